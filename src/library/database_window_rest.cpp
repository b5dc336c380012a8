// Placeholder bodies while the window is built up.
#include "library/database_window.h"

namespace zv {
void TFormDB::SpeedNewDBClick() {}
void TFormDB::SpeedLoadDBClick() {}
void TFormDB::SpeedSaveDBClick() {}
void TFormDB::SpeedFilterOnClick() {}
void TFormDB::SpeedRemoveFilterClick() {}
void TFormDB::SpeedSelectAllClick() {}
void TFormDB::SpeedSearchClick() {}
void TFormDB::SpeedCopySongslistClick() {}
void TFormDB::SpeedOrphansClick() {}
void TFormDB::SpeedDeleteSongsClick() {}
void TFormDB::SpeedFontDecClick() {}
void TFormDB::SpeedFontIncClick() {}
void TFormDB::SpeedSonglistEditorClick() {}
void TFormDB::SpeedCustomizeGridClick() {}
void TFormDB::ButtonOrphansClick() {}
void TFormDB::GridDBCellClick(int, int) {}
void TFormDB::GridDBCellDblClick(int, int) {}
void TFormDB::ChangeSonglist() {}
void TFormDB::ChangeYesNo() {}
void TFormDB::Item1_InsertMediaClick() {}
void TFormDB::Item2_DeleteMediaClick() {}
void TFormDB::Item3_MoveSonglistClick() {}
void TFormDB::DBPopupMenuPopup() {}
void TFormDB::QueryDeleteMedia() {}
void TFormDB::BindSourceDB1SubDataSourceStateChange(bool) {}
bool TFormDB::FormKeyDown(int, Qt::KeyboardModifiers) { return false; }
// The default in QWidget ignores the event, which lets the key press travel on to the parent
// widget. Without this call the event would count as accepted and stop here.
void TFormDB::keyPressEvent(QKeyEvent* e) { QWidget::keyPressEvent(e); }
// The base filter returns false, so a watched object still gets its event; a true from here would
// swallow it.
bool TFormDB::eventFilter(QObject* w, QEvent* e) { return QWidget::eventFilter(w, e); }
void TFormDB::CreateFilterColumns() {}
void TFormDB::ApplyFilter() {}
// ImportDbEx calls this before it checks DMMain, so it must be able to run while no database is
// open.
void TFormDB::ClearFilter() {}
void TFormDB::EnsureSortIndexes(const QString&) {}
void TFormDB::GridDBHeaderClick(int) {}
void TFormDB::LoadSortSettings() {}
void TFormDB::StoreColumnWidths() {}
void TFormDB::UpdateComboSonglist() {}
void TFormDB::ApplyGridStyle() {}
QString TFormDB::GetColumnMember(const QString&) const { return {}; }
// The -1 is not a valid position, so a caller must test for it before indexing with the result.
int TFormDB::GetMemberIndex(const QString&) const { return -1; }
void TFormDB::ApplyTexts() {}
}  // namespace zv
