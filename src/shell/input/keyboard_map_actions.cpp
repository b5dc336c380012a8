// The keyboard map's two tables: the player map while the song grid is hidden, the songlist map while
// it is shown; the F-keys open songlist slots in both.
#include "shell/input/keyboard_map.h"

#include "library/files/file_search.h"
#include "library/lists/current_list.h"
#include "library/lists/song_selection.h"
#include "playback/services/media_services.h"
#include "playback/services/shell_services.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "playback/state/run_mode.h"
#include "playback/state/shell_state.h"
#include "playback/transport/transport.h"
#include "shell/panels/function_keys.h"
#include "shell/panels/karaoke_panel.h"
#include "shell/panels/next_song_box.h"
#include "shell/panels/panel_services.h"
#include "shell/panels/song_grid.h"
#include "shell/panels/song_grid_state.h"
#include "shell/panels/song_search.h"
#include "shell/panels/songlist_panel.h"
#include "shell/panels/transport_buttons.h"
#include "shell/tick/song_screen.h"
#include "shell/tick/tick_state.h"
#include "shell/window/karaoke_monitor_button.h"
#include "shell/window/main_window.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTableWidget>

namespace zv {

namespace {

// The tables compare the held modifiers with these for equality, so Ctrl+Shift+F does not count as
// Ctrl+F.
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kShiftCtrl = Qt::ShiftModifier | Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kAltCtrl = Qt::AltModifier | Qt::ControlModifier;

bool cuePanelShown(TwMainW& w) { return w.PanelPreascolto->isVisible(); }
bool markersRowShown(TwMainW& w) { return FnButtonsMode == fnMarkers && w.PanelGridFn->isVisible(); }
bool textSheetShown(TwMainW& w) {
  return w.PanelTEXT->isVisible() || CurrentSong.tipo == mftTxt || CurrentSong.ExtraType == efText;
}
bool pdfSheetShown() {
  return Panels().PdfSheetShown() || CurrentSong.tipo == mftPdf || CurrentSong.ExtraType == efPdf;
}
bool tempoKind() { return CurrentSong.tipo == mftMidi || CurrentSong.tipo == mftAudio || CurrentSong.tipo == mftZMT; }

void scrollText(TwMainW& w, int by) {
  QScrollBar* bar = w.KaraokePanel->Memo1->verticalScrollBar();
  bar->setValue(bar->value() + by);
}

// F-keys and the keys that open the current slot.
void openSlotFromPlayer(TwMainW& w, int slot) {
  // The search text survives only when the same slot is opened again; otherwise text typed for
  // another list would be handed to the new one.
  if (slot != LastOpenedSonglist) w.EditSearch->clear();
  CurrentSonglist = slot;
  OPEN_SONGLIST(w.EditSearch->text(), true);
}
void openSlotFromList(TwMainW& w, int slot) {
  if (slot == LastOpenedSonglist) return;
  CurrentSonglist = slot;
  HideSongList();
  w.EditSearch->clear();
  OPEN_SONGLIST(QString(), true);
}

void showMarkersRow(TwMainW& w, bool autoHide) {
  FnButtonsMode = fnMarkers;
  w.FnKeys->FillFunctionKeyButtons(autoHide);
  w.PanelGridFn->show();
}

// A letter or digit that the markers row, the mixer's instrument mode or the player takes.
void markerOrChannel(TwMainW& w, int marker, int channel, const std::function<void()>& otherwise) {
  // One key has up to three meanings, tried in this order: the markers row, the mixer's instrument
  // mode, the player. With a null last argument the key does nothing in the player, yet the caller
  // still counts it as used.
  if (markersRowShown(w)) w.FnKeys->SimMarkersClick(marker);
  else if (w.FMixerInstrumentMode) Panels().ToggleChannelMute(channel);
  else if (otherwise) otherwise();
}

// The character rows of the player map; false when the character is not in the table.
bool playerCharacter(TwMainW& w, QChar c) {
  // Only capitals are listed because FormKeyDown turns a to z into upper case before the call. A
  // character found here counts as used even when its action has nothing to do, such as M with a
  // song that is neither MIDI nor audio.
  switch (c.unicode()) {
    case ' ':
      if (cuePanelShown(w)) Panels().ButtonPrePauseClick();
      else PlayPause(w, false);
      return true;
    case 'F':
      if (cuePanelShown(w)) Panels().ButtonPreFWClick();
      else SeekBySeconds(3);
      w.STOP_KEY = false;  // held, it repeats
      return true;
    case 'R':
      // Q W E R T Y carry on from the digits: markers 11 to 16 and, counted from 0, channels 10 to
      // 15. R is the fourth of them, so marker 14 and channel 13.
      markerOrChannel(w, 14, 13, [&w] {
        if (cuePanelShown(w)) Panels().ButtonPreRWClick();
        else SeekBySeconds(-3);
        w.STOP_KEY = false;
      });
      return true;
    case 'M':
      if (CurrentSong.tipo == mftMidi) {
        ButtonMuteClick(w);
        ButtonMutePaint(w);
      } else if (CurrentSong.tipo == mftAudio) {
        // The old volume is not kept: 60 goes to 0 and comes back as 100.
        w.SecondTrackVolume->setValue(w.SecondTrackVolume->value() == 0 ? 100 : 0);
      }
      return true;
    case 'B': Panels().KeepBassAndDrums(); return true;
    case 'D': Panels().SoloDrums(); return true;
    case 'A': Panels().UnmuteAllChannels(); return true;
    case 'X': Panels().ButtonMixerClick(); return true;
    case 'I':
      Panels().ButtonMixerClick();
      // While this flag is set and the markers row is hidden, the digits and Q to Y toggle channel
      // mutes.
      w.FMixerInstrumentMode = true;
      return true;
    case '-':
    case 189: ChangeKey(-1); return true;
    case '+':
    case 187: ChangeKey(+1); return true;
    case 'Q':
      markerOrChannel(w, 11, 10, [&w] {
        w.CycleMixTypes(pnFadeOut);
        FadeOutAndNext();
      });
      return true;
    case 'W': markerOrChannel(w, 12, 11, nullptr); return true;
    case 'E': markerOrChannel(w, 13, 12, nullptr); return true;
    case 'T': markerOrChannel(w, 15, 14, [] { SetTempoFactor(1.0); }); return true;
    case 'Y':
      markerOrChannel(w, 16, 15, [&w] {
        const int mode = PLAYNEXT_MODE;
        if (mode < pnMix1 || mode > pnMix3) w.CycleMixTypes(pnMix1);
        FadeOutAndNext();
      });
      return true;
    case 'H':
      if (cuePanelShown(w)) Panels().ButtonPreTestClick();
      else w.CycleMixTypes(-1);
      return true;
    case 'O':
      if (cuePanelShown(w)) Panels().ButtonPrePlayClick();
      else PlayPause(w, true);
      return true;
    case 'Z': w.KaraokePanel->PanelKaraokeDblClick(); return true;
    case 'L':
    case 'K': {
      const bool forward = c == QLatin1Char('L');
      // A text sheet wins over a PDF here when both count as shown, while Page Up and Page Down in
      // playerKey ask for the PDF first.
      if (textSheetShown(w)) scrollText(w, forward ? 200 : -200);
      else if (pdfSheetShown()) forward ? Panels().PdfSheetNextPage() : Panels().PdfSheetPrevPage();
      return true;
    }
    case 'J':
      if (w.ButtonPre->isEnabled()) {
        if (cuePanelShown(w)) Panels().ButtonPreSetClick();
        else Panels().ButtonPreClick();
      }
      return true;
    default: break;
  }
  // Only the ASCII digits pass, so digitValue gives 1 to 9 and 0 stands for ten: 7 means marker 7
  // or channel index 6, 0 means marker 10 or channel index 9.
  if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
    const int n = c == QLatin1Char('0') ? 10 : c.digitValue();
    if (markersRowShown(w)) w.FnKeys->SimMarkersClick(n);
    else if (!w.FMixerInstrumentMode) showMarkersRow(w, true);
    else Panels().ToggleChannelMute(n - 1);
    return true;
  }
  return false;
}

// The virtual keys of the player map; false when the key is not in the table.
bool playerKey(TwMainW& w, int key, Qt::KeyboardModifiers shift) {
  if (const int slot = SlotOfFunctionKey(key, shift); slot >= 0) {
    openSlotFromPlayer(w, slot);
    return true;
  }
  switch (key) {
    case VK_PAUSE: PlayPause(w, false); return true;
    case VK_BACK:
      // A plain Backspace in a box was already held back by keyStaysInBox; this leaves
      // Ctrl+Backspace to the box as well.
      if (w.IN_EDITCONTROL) return false;
      openSlotFromPlayer(w, CurrentSonglist);
      w.EditSearch->setFocus();
      return true;
    case VK_RETURN:
      if (cuePanelShown(w)) {
        Panels().ButtonPreSetClick();
        Panels().ButtonPreClick();
      } else {
        NormalStart(w);
      }
      return true;
    case VK_ESCAPE:
      // The first case that fits is the only one of this chain to act, so a visible cue panel is
      // dealt with before playback.
      if (cuePanelShown(w)) {
        Panels().ButtonPreClick();
      } else if (IsYoutubeKind(CurrentSong.tipo) && YtbPlayerState != 0) {
        ButtonStopClick(w);
      } else if (CurrentSong.tipo == mftPdf) {
        Shell().ClosePdfSheet();
      } else if (PlayerActiveState == 0) {
        if (BackgroundMusicOn) ButtonStopClick(w);
        else w.KaraokePanel->ShowPlayerControls(true);
      } else {
        ButtonStopClick(w);
      }
      if (w.PanelMixer->isVisible() && FULLSCREEN_MIXER) Panels().ButtonMixerClick();
      return true;
    case VK_PRIOR:
    case VK_NEXT: {
      const bool up = key == VK_PRIOR;
      // The tempo keys only raise a flag here; FormKeyUp drops all four when a key is released, so
      // the flag lasts as long as the key is held.
      if (shift == kCtrl) {
        (up ? NextTempoUpHeld : NextTempoDownHeld) = true;
      } else if (pdfSheetShown()) {
        up ? Panels().PdfSheetPrevPage() : Panels().PdfSheetNextPage();
      } else if (textSheetShown(w)) {
        scrollText(w, (up ? -1 : 1) * w.KaraokePanel->Memo1->height());
      } else if (tempoKind()) {
        (up ? TempoUpHeld : TempoDownHeld) = true;
      }
      return true;
    }
    case VK_END: w.RectangleNextClick(); return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: openSlotFromPlayer(w, CurrentSonglist); return true;
    case VK_BROWSER_BACK:
      if (auto* web = w.findChild<QWidget*>(QStringLiteral("PanelWebSearch")); web && web->isVisible()) web->hide();
      if (w.SongSearch->PanelLecters->isVisible()) w.SongSearch->PanelLecters->hide();
      else if (w.StringGrid1->isVisible() || w.PanelLists->isVisible()) HideSongList();
      else if (w.PanelMixer->isVisible() && FULLSCREEN_MIXER) Panels().ButtonMixerClick();
      else w.KaraokePanel->ShowPlayerControls(true);
      return true;
    default: break;
  }
  // Letters arrive as key codes only with Ctrl or Alt held, and their codes equal the capitals
  // used as labels here.
  if (shift == kCtrl) {
    switch (key) {
      case VK_INSERT: case VK_SUBTRACT: case VK_OEM_MINUS: w.NextBox->ButtonNextToneMenoClick(); return true;
      case VK_HELP: case VK_ADD: case VK_OEM_PLUS: w.NextBox->ButtonNextTonePiuClick(); return true;
      case 'F': Panels().ButtonCueFWClick(); return true;
      case 'K': ButtonKarMonClick(w); return true;
      case 'L': {
        // Read before anything changes, since it decides both how the buttons are filled and
        // whether the row is shown.
        const bool hidden = !w.PanelGridFn->isVisible();
        FnButtonsMode = fnMarkers;
        w.FnKeys->FillFunctionKeyButtons(hidden);
        w.PanelGridFn->setVisible(hidden);
        return true;
      }
      case 'Q': case 'S': Panels().QuickSave(); return true;
      case 'R': Panels().ButtonCueRWClick(); return true;
      default: return false;
    }
  }
  if (shift == kAltCtrl && key == 'D') {
    Panels().DBClick();
    return true;
  }
  if (shift == kShiftCtrl && key == 'M') {
    Panels().ButtonMetronomeClick();
    return true;
  }
  return false;
}

// The grid's movement keys; false when the key is left to the grid.
bool moveInGrid(TwMainW& w, int key) {
  QTableWidget* grid = w.StringGrid1;
  // Qt gives -1 when no cell is current; the move then starts from the first row or column.
  const TGridPlace at{std::max(0, grid->currentRow()), std::max(0, grid->currentColumn()), GridFirstColumn};
  const TGridLayoutSize size{SONGLIST_BOTTOM, int(SONGLIST_ROWS), int(SONGLIST_COLS), GridColumnTotal,
                             int(CurrentListSongs.size())};
  const TGridMove move = NavigateSongGrid(key, at, size);
  if (move.kind == TGridMoveKind::PassOn) {
    // Without the focus the grid would not get the key, so the first press only moves the focus
    // there and counts as used.
    if ((key == VK_UP || key == VK_DOWN) && !grid->hasFocus()) {
      grid->setFocus();
      return true;
    }
    return false;
  }
  // A new first column means other songs in the cells, so the grid is rebuilt; the call takes the
  // column counted over the whole list, such as 2 + 2 = 4, besides the visible one. On the same
  // page moving the current cell is enough.
  if (move.to.firstColumn != GridFirstColumn) {
    BuildPlaylistGrid(w, move.to.firstColumn + move.to.column, move.to.row, move.to.column);
  } else {
    grid->setCurrentCell(move.to.row, move.to.column);
  }
  if (grid->currentRow() >= 0) grid->scrollTo(grid->model()->index(grid->currentRow(), grid->currentColumn()));
  grid->viewport()->update();
  UpdateSlistOld(w);
  return true;
}

void selectFoundRow(TwMainW& w, int index) {
  if (index < 0 || SONGLIST_BOTTOM) return;  // the multi-column layout was paged by the search itself
  w.StringGrid1->setFocus();
  w.StringGrid1->setCurrentCell(index, 0);
  w.StringGrid1->scrollTo(w.StringGrid1->model()->index(index, 0));
}

// The songlist map; false when the key is not in the table.
bool songlistKey(TwMainW& w, int key, QChar c, Qt::KeyboardModifiers shift) {
  // Space and plus are commands, so they cannot start a jump; any other character searches by
  // initial and counts as used even when no song is found.
  if (key == 0) {
    if (c == QLatin1Char(' ')) w.KaraokePanel->ButtonBookClick();
    else if (c == QLatin1Char('+')) ButtonAddF10Click(w);
    else selectFoundRow(w, JumpToInitial(c, GetCurrentSongIndex()));
    return true;
  }
  if (const int slot = SlotOfFunctionKey(key, shift); slot >= 0) {
    openSlotFromList(w, slot);
    return true;
  }
  switch (key) {
    case VK_BACK:
      if (w.IN_EDITCONTROL) return false;
      w.EditSearch->setFocus();
      return true;
    case VK_RETURN: NormalStart(w); return true;
    case VK_ESCAPE:
      // Escape takes two presses from a box: the first moves the focus to the grid, the second
      // hides the list.
      if (w.IN_EDITCONTROL) w.StringGrid1->setFocus();
      else HideSongList();
      return true;
    case VK_INSERT: ButtonAddF10Click(w); return true;
    case VK_DELETE:
      // The key is used up in every list, but only in SlotF10List does it delete.
      if (CurrentSonglist == SlotF10List) ButtonDelF10Click(w);
      return true;
    case VK_UP:
    case VK_DOWN:
      if (shift == kCtrl) {
        key == VK_UP ? ButtonMoveUpClick(w) : ButtonMoveDownClick(w);
        return true;
      }
      // False here means the grid moves the cursor itself, as for a step within a column.
      return moveInGrid(w, key);
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END: return moveInGrid(w, key);
    case VK_BROWSER_BACK: HideSongList(); return true;
    default: return false;
  }
}

// While a text box has the focus it keeps what it types and the keys it edits with; true when the key
// stays with the box.
bool keyStaysInBox(TwMainW& w, int key, Qt::KeyboardModifiers shift) {
  // Shortcuts with Ctrl or Alt go to the tables even while a box has the focus.
  if (!w.IN_EDITCONTROL || (shift & (Qt::ControlModifier | Qt::AltModifier))) return false;
  if (key == 0) return true;
  switch (key) {
    case VK_BACK: case VK_DELETE: case VK_INSERT: case VK_HOME: case VK_END: case VK_LEFT: case VK_RIGHT: return true;
    default: break;
  }
  const QWidget* box = QApplication::focusWidget();
  // Enter in these three boxes stays theirs; in any other box, the search box included, it goes on
  // to the table.
  const bool ownEnter = box == w.EditStartPoint || box == w.EditF10Name ||
                        (box && box->objectName() == QLatin1String("EditWebSearch"));
  if (key == VK_RETURN) return ownEnter;
  if (key == VK_ESCAPE) return box == w.EditStartPoint;
  return false;
}

}  // namespace

// Clearing both arguments tells the filter that the key was used; a return that leaves them alone
// lets Qt deliver the event. Whether the grid is visible decides which of the two tables is asked.
void TwMainW::FormKeyDown(int& key, QChar& keyChar, Qt::KeyboardModifiers shift) {
  if (HostedMode) return;
  ConfirmExit = true;
  if (keyChar >= QLatin1Char('a') && keyChar <= QLatin1Char('z')) keyChar = keyChar.toUpper();
  // Typing a character takes Shift on many layouts: for the character rows only Ctrl and Alt count.
  const Qt::KeyboardModifiers held = key == 0 ? shift & ~Qt::ShiftModifier : shift;
  if (keyStaysInBox(*this, key, held)) return;
  if (key == VK_ESCAPE && IN_EDITCONTROL && !StringGrid1->isVisible()) {
    StringGrid1->setFocus();  // a box's Escape gives the focus back to the grid
    key = 0;
    return;
  }
  bool acted = false;
  if (!StringGrid1->isVisible()) {
    // STOP_KEY stays set until a release, so a held Space toggles playback once. F and R clear it
    // again and so repeat; presses with Ctrl do not set it.
    if (STOP_KEY) return;
    if (held == Qt::NoModifier) STOP_KEY = true;
    acted = key == 0 ? (held == Qt::NoModifier && playerCharacter(*this, keyChar)) : playerKey(*this, key, held);
  } else {
    // Set but not tested here, so held arrows keep moving through the list. If the press hides the
    // list, its repeats find the flag set and do nothing in the player.
    if (held == Qt::NoModifier) STOP_KEY = true;
    acted = (key != 0 || held == Qt::NoModifier) && songlistKey(*this, key, keyChar, held);
  }
  if (acted) {
    key = 0;
    keyChar = QChar();
  }
}

// Repeats do not arrive here, as the filter drops their releases; any real release ends the hold,
// whichever key it was.
void TwMainW::FormKeyUp(int&, QChar&, Qt::KeyboardModifiers) {
  STOP_KEY = false;
  TempoUpHeld = TempoDownHeld = NextTempoUpHeld = NextTempoDownHeld = false;
}

}  // namespace zv
