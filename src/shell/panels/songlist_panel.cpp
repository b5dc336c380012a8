/*
 * Runs the song-list chooser, the panel of slot buttons that opens a list, and the buttons that
 * edit, save and rename the F10 list. The ten slot buttons serve four groups: arranging them
 * writes the slot number into each Tag, and clicks and highlighting read it back, so tags must be
 * set before either. A click stores the slot in CurrentSonglist, then opens the list or, for the
 * F10 list, shows the function keys to choose one. F10 edits change the list in memory, redraw the
 * grid and save; questions are answered in callbacks, which check that the window still exists.
 */
#include "shell/panels/songlist_panel.h"

#include "library/lists/current_list.h"
#include "library/lists/f10_lists.h"
#include "library/lists/song_selection.h"
#include "library/songs/songlist_slots.h"
#include "library/windows/interface_utils.h"
#include "playback/messages/log.h"
#include "playback/messages/messages.h"
#include "playback/messages/questions.h"
#include "playback/state/options.h"
#include "playback/state/paths.h"
#include "shell/panels/panel_services.h"
#include "shell/panels/song_grid.h"
#include "shell/tick/tick_state.h"
#include "shell/window/main_window.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableWidget>

#include <filesystem>

namespace zv {

namespace {

// A widget without a Tag gives 0, which is also the number of the first slot.
int tagOf(const QObject* o) { return o->property("Tag").toInt(); }

int checkedGroup(TwMainW& w) {
  for (int g = 0; g < 4; ++g)
    if (w.RadioSongList[std::size_t(g)]->isChecked()) return g;
  // With no radio button checked the first group is shown.
  return 0;
}

// The open list read again after the F10 list changed, and the grid redrawn for it.
void refreshF10Grid(TwMainW& w) {
  // An empty search text brings back the whole list, not the filtered one.
  Read_SongListItems(QString(), QString(), false);
  BuildPlaylistGrid(w, GridSelColumn, GridSelRow, GridSelVisibleColumn);
}

// Pointer over the chooser or the function-key row: the tick's auto-hide waits. The panel's own enter
// and leave tell it: the pointer that goes from a slot button onto the panel between the buttons leaves
// the button, not the panel (taking the button's leave for the panel's hid the chooser under the pointer).
class PanelHover : public QObject {
public:
  // installEventFilter takes no ownership, so the parent is what deletes the filter. The flag is
  // kept as a pointer and has to outlive it.
  PanelHover(TwMainW& w, QWidget* panel, bool* flag) : QObject(w.WindowFilters), w_(w), panel_(panel), flag_(flag) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == panel_ && event->type() == QEvent::Enter) *flag_ = true;
    if (watched == panel_ && event->type() == QEvent::Leave) *flag_ = false;
    // One class serves two panels, but only the chooser has slot buttons to lay out again.
    // Returning false below lets the panel handle its events as usual.
    if (event->type() == QEvent::Resize && watched == w_.PanelLists) PanelListsResize(w_);
    return false;
  }

private:
  TwMainW& w_;
  QWidget* panel_;
  bool* flag_;
};

}  // namespace

void ConnectSonglistPanel(TwMainW& w) {
  w.PanelLists->installEventFilter(new PanelHover(w, w.PanelLists, &ListsPanelHover));
  for (QPushButton* b : w.SlistSpButton) {
    // The tag is read at the click, not here, because switching the group gives the same button
    // another slot.
    QObject::connect(b, &QPushButton::clicked, &w, [&w, b] { SlistSpButtonClick(w, tagOf(b)); });
  }
  w.PanelGridFn->installEventFilter(new PanelHover(w, w.PanelGridFn, &FnPanelHover));
  for (QRadioButton* r : w.RadioSongList)
    QObject::connect(r, &QRadioButton::clicked, &w, [&w, r] { RadioSongListClick(w, tagOf(r)); });
  QObject::connect(w.ButtonSongList, &QPushButton::clicked, &w, [&w] { ButtonSongListClick(w); });
  QObject::connect(w.ButtonCurrSonglist, &QPushButton::clicked, &w, [&w] { ImageSongListClick(w); });
  QObject::connect(w.ButtonMYSONGS, &QPushButton::clicked, &w, [&w] { ButtonMYSONGSClick(w); });
  QObject::connect(w.ButtonSlistInfo, &QPushButton::clicked, &w, [&w] { ButtonSlistInfoClick(w); });
  QObject::connect(w.ButtonSlistClose, &QPushButton::clicked, &w, [&w] { ButtonSlistCloseClick(w); });
  QObject::connect(w.ButtonSlClose2, &QPushButton::clicked, &w, [&w] { ButtonSlistCloseClick(w); });
  QObject::connect(w.ButtonAddF10, &QPushButton::clicked, &w, [&w] { ButtonAddF10Click(w); });
  QObject::connect(w.ButtonDelF10, &QPushButton::clicked, &w, [&w] { ButtonDelF10Click(w); });
  QObject::connect(w.ButtonClearF10, &QPushButton::clicked, &w, [&w] { ButtonClearF10Click(w); });
  QObject::connect(w.ButtonSaveF10, &QPushButton::clicked, &w, [&w] { ButtonSaveF10Click(w); });
  QObject::connect(w.ButtonF10Rename, &QPushButton::clicked, &w, [&w] { ButtonF10RenameClick(w); });
  // textEdited is not emitted by setText, so the correction below does not call this again.
  QObject::connect(w.EditF10Name, &QLineEdit::textEdited, &w, [&w](const QString& text) {
    const QString clean = FilterF10Name(text);
    if (clean == text) return;
    // setText puts the cursor at the end. The old position still fits, since each forbidden
    // character is replaced by exactly one other.
    const int cursor = w.EditF10Name->cursorPosition();
    w.EditF10Name->setText(clean);
    w.EditF10Name->setCursorPosition(cursor);
  });
}

void ButtonSongListClick(TwMainW& w) {
  if (w.StopGesture) {  // the long tap on the grid that booked a song also released this button
    w.StopGesture = false;
    return;
  }
  DrawSlists(w);
  PanelListsResize(w);
  w.PanelLists->show();
  w.StatusBar1->show();
  // With the F10 list open, the click also brings up the function keys that choose among its
  // lists. With DONT_HIDE_SONGLIST set this is left out, as SlistSpButtonClick would hide the
  // chooser just shown.
  if (CurrentSonglist == SlotF10List && !DONT_HIDE_SONGLIST) SlistSpButtonClick(w, SlotF10List);
  w.StopGesture = false;
}

void PanelListsResize(TwMainW& w) {
  // The last 75 pixels of the width stay free of slot buttons: a panel 675 wide gives six columns
  // of 100.
  ArrangeSongListButtons(w, checkedGroup(w), 0, w.PanelLists->width() - 75, w.PanelLists->height());
}

void RadioSongListClick(TwMainW& w, int group) {
  // Comes before the drawing: DrawSlists finds the open slot by the tags written here.
  ArrangeSongListButtons(w, group, 0, w.PanelLists->width() - 75, w.PanelLists->height());
  DrawSlists(w);
}

// Lays out two rows of six: slots in the first five columns, buttons 11 and 12 in the last. In
// group 2, button 7 stands second in the lower row and gets slot 2 x 10 + 7 - 1 = 26.
void ArrangeSongListButtons(TwMainW& w, int group, double left, double right, double height) {
  const double cw = (right - left) / 6, rh = height / 2;
  for (int n = 1; n <= 10; ++n) {
    QPushButton* b = w.SlistSpButton[std::size_t(n - 1)];
    const double x = left + cw * (n <= 5 ? n - 1 : n - 6);
    b->setGeometry(int(x), n <= 5 ? 0 : int(rh), int(cw), int(rh));
    const int slot = group * 10 + n - 1;
    b->setProperty("Tag", slot);
    b->setText(SonglistNames[slot]);
  }
  // These two are only placed; their tags and texts stay as they were, whatever the group.
  for (int n = 11; n <= 12; ++n)
    w.SlistSpButton[std::size_t(n - 1)]->setGeometry(int(left + 5 * cw), int(rh * (n - 11)), int(cw), int(rh));
}

void DrawSlists(TwMainW& w) {
  for (int n = 0; n < 10; ++n) {
    QPushButton* b = w.SlistSpButton[std::size_t(n)];
    // No button is marked while the open list belongs to another group.
    const bool open = tagOf(b) == CurrentSonglist;
    QFont f = b->font();
    f.setPointSize(open ? 14 : 12);
    f.setBold(open);
    f.setUnderline(open);
    b->setFont(f);
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, QColor::fromRgba(open ? 0xFFFFFAFA : 0xFFA9A9A9));
    b->setPalette(p);
  }
}

// Opens the list of a slot, or hides the chooser for the tag -255. viaCurrentControl tells that
// the click came from the button of the current list, which opens the F10 list directly instead of
// asking for one on the function keys.
void SlistSpButtonClick(TwMainW& w, int tag, bool viaCurrentControl) {
  if (tag == -255) {
    w.PanelLists->hide();
    return;
  }
  // Only a change of list drops the search text and the cursor. A click on the slot already open
  // keeps the text, and the list is opened with it as the filter.
  if (tag != CurrentSonglist) {
    w.EditSearch->clear();
    // Row -1 leaves the grid without a current cell, so the old list's position is not carried
    // into the new one.
    w.StringGrid1->setCurrentCell(-1, 0);
    w.StringGrid1->clearSelection();
    w.StringGrid1->scrollToTop();
  }
  // Must be set before the list is opened, as OPEN_SONGLIST is given only the filter and not the
  // slot.
  CurrentSonglist = tag;
  if (tag == SlotF10List && !viaCurrentControl) {
    // The F10 list to open is chosen on the function keys: the default one or a named one.
    Panels().ShowF10ListKeys();
    w.StatusBar1->show();
    w.PanelGridFn->show();
  } else {
    OPEN_SONGLIST(w.EditSearch->text().trimmed(), false);
  }
  if (DONT_HIDE_SONGLIST) {
    w.PanelLists->hide();
    w.StringGrid1->viewport()->update();
  }
}

void ImageSongListClick(TwMainW& w) {
  w.ButtonCurrSonglist->setProperty("Tag", CurrentSonglist);
  // The tag equals CurrentSonglist, so the search text is kept and the list opens again with it.
  SlistSpButtonClick(w, CurrentSonglist, true);
}

void ImageSlistChngClick(TwMainW& w) {
  w.StatusBar1->show();
  DrawSlists(w);
  PanelListsResize(w);
  w.PanelLists->show();
  if (CurrentSonglist == SlotF10List) SlistSpButtonClick(w, SlotF10List);
}

void SlistSpButtonGesture(TwMainW& w, int tag) {
  if (tag == -255) return;
  // The old list is hidden before CurrentSonglist moves on. BrowseSlotFolder gets no argument, so
  // the slot has to be stored before that call.
  if (w.StringGrid1->isVisible()) HideSongList();
  CurrentSonglist = tag;
  Panels().BrowseSlotFolder();
}

void ButtonSlistInfoClick(TwMainW& w) {
  if (CurrentSonglist == SlotDemoSongs) {
    ShowMessage(QStringLiteral("(info) DEMO SONG LIST!"));
  } else if (CurrentSonglist == SlotYouTubeCatalogue) {
    ShowMessage(QStringLiteral("(info) Youtube SONG LIST!"));
  } else if (CurrentSonglist >= 0 && CurrentSonglist < 40) {
    w.EditSearch->clear();
    Panels().OpenSonglistEditor(CurrentSonglist);
  }
}

void ButtonSlistCloseClick(TwMainW&) { HideSongList(); }

void ButtonMYSONGSClick(TwMainW& w) {
  HideSongList();
  SlistSpButtonClick(w, w.ButtonMYSONGS->property("Tag").toInt());
}

void ButtonAddF10Click(TwMainW& w) {
  const int r = GetCurrentSongIndex();  // the song under the cursor, in either layout
  // Covers a cursor on no song, such as the closing row below the last one, where the index would
  // run past the list.
  if (r < 0 || r >= int(CurrentListSongs.size())) return;
  const QString path = GetSongPath(r);
  AddToF10List(path, false, CurrentListSongs[std::size_t(r)].ID);
  w.Warning(path + QStringLiteral("\r\n") + QStringLiteral("Inserted in F10"));
}

void ButtonDelF10Click(TwMainW& w) {
  // The entry of the row under the cursor, also in a search or in pages of columns.
  const int entry = F10ListIndexOfSong(GetCurrentSongIndex());
  if (entry >= 0) {
    DeleteFromF10List(entry);
    Read_SongListItems(QString(), w.EditSearch->text().trimmed(), false);  // the search shown stays
    BuildPlaylistGrid(w, GridSelColumn, GridSelRow, GridSelVisibleColumn);
  }
  // Runs even when no entry was deleted.
  SaveF10List(F10ListFilePath);
}

void ButtonClearF10Click(TwMainW& w) {
  const QString text = Messages[129].isEmpty() ? QStringLiteral("Clear F10 custom list?") : Messages[129];
  // The answer may come after this function has returned and the window has gone; the QPointer is
  // null then, where a plain reference would dangle.
  QPointer<TwMainW> window(&w);
  AskYesNoLater(&w, text, [window](bool yes) {
    if (!yes || !window) return;
    F10List.clear();
    refreshF10Grid(*window);
    SaveF10List(F10ListFilePath);
    // The list has just been written, so no change is left to save.
    F10ListChanged = false;
  });
}

QString FilterF10Name(const QString& name) {
  // Characters that could form a path or trouble a file name become underscores: "a/b:c" gives
  // "a_b_c". The length stays the same, which the cursor handling in ConnectSonglistPanel relies
  // on.
  static const QString forbidden = QStringLiteral("#<$+%>!'&*|{}/:\\@");
  QString out = name;
  for (QChar c : forbidden) out.replace(c, QLatin1Char('_'));
  return out;
}

void ButtonSaveF10Click(TwMainW& w) {
  const QString name = FilterF10Name(w.EditF10Name->text());
  // An empty list is not saved, so it cannot replace a stored one.
  if (F10List.empty() || name.isEmpty()) return;
  // The list saved under a name is the current named list: Rename acts on it next.
  QPointer<TwMainW> window(&w);
  SalvaNuovaF10(name, [window, name](bool saved) {
    if (!saved) return;
    // Set only after a successful save, and even if the window has closed meanwhile, because the
    // name belongs to the stored list and not to the field.
    F10_CURRENTNAME = name;
    if (window) window->EditF10Name->setText(name);
  });
}

void ButtonF10RenameClick(TwMainW& w) {
  const QString name = FilterF10Name(w.EditF10Name->text());
  // Both names are plain file names inside the store folder, the stored one included.
  const QString oldPath = NamedF10ListPath(F10_CURRENTNAME);
  const QString newPath = NamedF10ListPath(name);
  // An empty path stands for a name that cannot be used. The old file must exist, so a list never
  // saved cannot be renamed.
  if (name.isEmpty() || oldPath.isEmpty() || newPath.isEmpty() || !QFileInfo(oldPath).isFile()) {
    ShowMessage(QStringLiteral("List do not exist. Save before"));
    return;
  }
  // The same name needs no question and no file operation.
  if (newPath == oldPath) return;
  QString text = QStringLiteral("Rename the F10 list :") + QStringLiteral("\n\r") + QFileInfo(oldPath).fileName() +
                 QStringLiteral(" to :") + QFileInfo(newPath).fileName();
  if (QFileInfo::exists(newPath)) {
    // Another saved list has that name: the rename would replace it.
    text += QStringLiteral("\n\r") + name + QStringLiteral("\n\r") +
            (Messages[126].isEmpty() ? QStringLiteral("F10 already exist, Overwrite?") : Messages[126]);
  }
  QPointer<TwMainW> window(&w);
  AskYesNoLater(&w, text, [window, name, oldPath, newPath](bool yes) {
    // Without the window nothing is renamed, even after a yes.
    if (!window) return;
    if (!yes) {
      // A refusal puts the stored name back, so the field does not show a name the list does not
      // have.
      window->EditF10Name->setText(F10_CURRENTNAME);
      return;
    }
    // With an error_code the rename reports a failure instead of throwing out of the callback.
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(oldPath).toStdString(), QFile::encodeName(newPath).toStdString(), error);
    if (error) {
      LogTag(QStringLiteral("ButtonF10RenameClick"), QString::fromStdString(error.message()));
      ShowMessage(QStringLiteral("ERROR :Cannot rename F10 list"));
      return;
    }
    // Reached only after the file has moved; after a failure the old name stays current and still
    // matches its file. The names are then read again from the store.
    F10_CURRENTNAME = name;
    ReadF10ListNames();
  });
}

}  // namespace zv
