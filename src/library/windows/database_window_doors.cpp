// The windows the database window opens: the batch windows, the grid options and the songlist editor,
// each window-modal over it and centred on it.
#include "library/windows/database_window.h"

#include "library/windows/copy_move_songs_window.h"
#include "library/windows/delete_songs_window.h"
#include "library/windows/grid_options_window.h"
#include "library/windows/search_replace_songs_window.h"
#include "library/windows/songlist_editor_window.h"

namespace zv {

void TFormDB::CenterOver(QWidget* child) {
  child->move(x() + (width() - child->width()) / 2, y() + (height() - child->height()) / 2);
  child->setWindowModality(Qt::WindowModal);
  child->show();
}

void TFormDB::SpeedSearchClick() { CenterOver(new TFormSearchReplaceSongs(*this)); }
void TFormDB::SpeedCopySongslistClick() { OpenCopyMoveWindow(); }
void TFormDB::SpeedDeleteSongsClick() { OpenDeleteWindow(); }
void TFormDB::OpenDeleteWindow() { CenterOver(new TFormDeleteSongs(*this)); }
void TFormDB::OpenCopyMoveWindow() { CenterOver(new TFormCopyMoveSongs(*this)); }

void TFormDB::SpeedSonglistEditorClick() {
  CenterOver(TFormSonglistEditor::CreateEx(this, FScaleFactor, -2, false, true));
}

void TFormDB::SpeedCustomizeGridClick() {
  StoreColumnWidths();
  CenterOver(new TFormGridOptions(*this));
}

}  // namespace zv
