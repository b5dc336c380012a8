/*
 * Runs a grid of eighteen buttons that shows either the song's markers or the named F10 lists, as
 * FnButtonsMode says. FillFunctionKeyButtons writes the captions for the mode, so the mode must be
 * set before it is called. Clicks and simulated keys meet in FunctionKeyPressed, which counts
 * buttons from 1 while ButtFN counts from 0. The first sixteen buttons stand for markers or lists,
 * the last two for a mode switch and closing. UpdateFunctionKeys, called with a tick count,
 * recolours the markers or blinks buttons between presses.
 */
#include "shell/panels/function_keys.h"

#include "library/lists/current_list.h"
#include "library/lists/f10_lists.h"
#include "library/lists/song_selection.h"
#include "playback/messages/messages.h"
#include "playback/messages/questions.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "playback/state/song_markers.h"
#include "playback/transport/transport.h"
#include "shell/tick/tick_state.h"
#include "shell/window/main_window.h"
#include "shell/window/widget_opacity.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>

namespace zv {

namespace {

// Indexed like SongMarkers: a marker at index 10 named "Chorus" is captioned "Q: Chorus".
const char* const kKeyLabels[16] = {"1: ", "2: ", "3: ", "4: ", "5: ", "6: ", "7: ", "8: ",
                                    "9: ", "0: ", "Q: ", "W: ", "E: ", "R: ", "T: ", "Y: "};
const QColor kNormal(0xDC, 0xDC, 0xDC), kWhite(0xFF, 0xFF, 0xFF), kCurrent(0xFF, 0xFF, 0x00),
    kPending(0xFF, 0x8C, 0x00);

// Leaves early when the colour is already set, because UpdateFunctionKeys calls this for sixteen
// buttons at a time and each setPalette can cause a repaint.
void setTextColour(QPushButton* b, const QColor& c) {
  QPalette p = b->palette();
  if (p.color(QPalette::ButtonText) == c) return;
  p.setColor(QPalette::ButtonText, c);
  b->setPalette(p);
}

QString message(int n, const char* fallback) {
  return Messages[n].isEmpty() ? QString::fromUtf8(fallback) : Messages[n];
}

// Both parts must be unset: a marker with a name but position 0 still shows its caption, though
// FunctionKeyPressed does not jump to it.
bool markerEmpty(int i) { return SongMarkers[std::size_t(i)].Position == 0 && SongMarkers[std::size_t(i)].Name.isEmpty(); }

}  // namespace

// The window is the context object of these connections, so they end when it is destroyed.
TFunctionKeys::TFunctionKeys(TwMainW& window) : w_(window) {
  CreateControls();
  for (QPushButton* b : ButtFN) QObject::connect(b, &QPushButton::clicked, &w_, [this, b] { ButtFNClick(b); });
  QObject::connect(w_.ButtonMarkers, &QPushButton::clicked, &w_, [this] { ButtonMarkersClick(); });
}

void TFunctionKeys::ButtonMarkersClick() {
  FnButtonsMode = fnMarkers;
  FillFunctionKeyButtons(false);
  w_.PanelGridFn->show();
}

void TFunctionKeys::FillFunctionKeyButtons(bool noAutoHide) {
  // Blinking may have left a button at 0.4, so each fill starts from full opacity.
  for (QPushButton* b : ButtFN) SetWidgetOpacity(b, 1.0);
  FnPanelAutoHide = !noAutoHide;
  const bool midi = CurrentSong.tipo == mftMidi;
  if (FnButtonsMode == fnMarkers) {
    for (int n = 0; n < 16; ++n) {
      QPushButton* b = ButtFN[std::size_t(n)];
      b->setText(markerEmpty(n) ? QStringLiteral("-")
                                : QString::fromLatin1(kKeyLabels[n]) + SongMarkers[std::size_t(n)].Name);
      setTextColour(b, kNormal);
      b->setEnabled(true);
    }
    // The song type counts as well as the flag: MarkerSyncMode may still be on from a MIDI song,
    // but with another type a press seeks at once, so the caption is INSTANT.
    ButtFN[16]->setText(midi && MarkerSyncMode ? QStringLiteral("SYNC MET.") : QStringLiteral("INSTANT"));
    ButtFN[16]->setEnabled(midi);
    ButtFN[17]->setText(QStringLiteral("x [Ctrl + L]"));
    ButtFN[17]->setEnabled(true);
    return;
  }
  // The F10-open row (the saving row has no control that selects it).
  ReadF10ListNames();
  ButtFN[0]->setText(QStringLiteral("F10 CURRENT:\r\n") + F10_CURRENTNAME);
  setTextColour(ButtFN[0], kWhite);
  ButtFN[0]->setEnabled(true);
  for (int n = 1; n < 16; ++n) {
    QPushButton* b = ButtFN[std::size_t(n)];
    // Button 0 is the current list, so buttons 1 to 15 show names 0 to 14.
    const QString& name = NamedF10Lists[std::size_t(n - 1)];
    b->setText(name.isEmpty() ? QStringLiteral("-") : name);
    // A disabled empty slot keeps a click from passing its "-" on as a list name.
    b->setEnabled(!name.isEmpty());
    setTextColour(b, kNormal);
  }
  ButtFN[16]->setText(QStringLiteral("DELETE A LIST"));
  ButtFN[16]->setEnabled(true);
  ButtFN[17]->setText(QStringLiteral("x"));
  ButtFN[17]->setEnabled(true);
  // Each fill in list mode ends delete mode, so the blinking does not start again on the new
  // captions.
  FnDeleteMode = false;
}

void TFunctionKeys::ButtFNClick(QPushButton* button) { FunctionKeyPressed(button->property("Tag").toInt()); }

void TFunctionKeys::FunctionKeyPressed(int index) {
  if (index < 1 || index > 18) return;
  QPushButton* button = ButtFN[std::size_t(index - 1)];
  if (FnButtonsMode == fnMarkers) {
    if (index <= 16) {
      const int p = SongMarkers[std::size_t(index - 1)].Position;
      if (p == 0) return;
      if (!MarkerSyncMode || CurrentSong.tipo != mftMidi) {
        SeekToMs(p, false);
      } else {
        // Kept counted from 1, because 0 means that no jump is waiting. While it is not 0,
        // UpdateFunctionKeys leaves the colours alone, which keeps this button orange.
        PendingMarkerJump = index;
        setTextColour(button, kPending);
      }
    } else if (index == 17) {
      ToggleMarkerSyncMode();
    } else {
      w_.PanelGridFn->hide();
    }
    return;
  }
  if (index == 1) {
    w_.EditSearch->clear();
    w_.StringGrid1->setCurrentCell(-1, -1);
    w_.StringGrid1->scrollToTop();
    CurrentSonglist = SlotF10List;
    OPEN_SONGLIST(QString(), true);
    return;
  }
  if (index <= 16) {
    // The caption is the list's name. It is copied now, since the button may be filled with
    // another name before the question is answered.
    const QString caption = button->text();
    if (!FnDeleteMode) {
      if (!F10ListChanged) {
        OpenNamedF10List(caption);
        return;
      }
      // The answer can come after the window is gone; the pointer is then null, and it is tested
      // before anything else is used.
      QPointer<TwMainW> window(&w_);
      AskYesNoLater(&w_, message(132, "Current F10 list has been modified, do you want open a new F10 list anyway?"),
                    [this, window, caption](bool yes) {
                      if (window && yes) OpenNamedF10List(caption);
                    });
      return;
    }
    // Worked out before the question, so the file deleted is the one the question named.
    const QString path = NamedF10ListPath(caption);
    if (path.isEmpty() || !QFileInfo(path).isFile()) return;
    QPointer<TwMainW> window(&w_);
    AskYesNoLater(&w_, QFileInfo(path).fileName() + QStringLiteral("\n\r") + message(127, "Delete this F10 list?"),
                  [this, window, path](bool yes) {
                    if (!window) return;
                    // Either answer ends delete mode, so the next deletion needs button 17 again.
                    FnDeleteMode = false;
                    if (!yes) return;
                    if (!QFile::remove(path)) w_.Warning(QStringLiteral("The F10 list could not be deleted"));
                    // Filled after a failed removal too, so the buttons show the names as
                    // ReadF10ListNames finds them.
                    FillFunctionKeyButtons(false);
                  });
    return;
  }
  if (index == 17) {
    FnDeleteMode = !FnDeleteMode;
    // Leaving delete mode needs a fill to bring back the opacity of buttons caught in the dim half
    // of a blink.
    if (!FnDeleteMode) FillFunctionKeyButtons(false);
    return;
  }
  if (w_.StringGrid1->isVisible()) w_.StatusBar1->setVisible(DONT_HIDE_SONGLIST);
  w_.PanelGridFn->hide();
}

void TFunctionKeys::OpenNamedF10List(const QString& caption) {
  const QString path = NamedF10ListPath(caption);
  if (path.isEmpty()) return;  // no plain file name: nothing of another folder is read
  LOAD_F10(path, false);
  w_.EditSearch->clear();
  w_.StringGrid1->setCurrentCell(-1, -1);
  w_.StringGrid1->scrollToTop();
  CurrentSonglist = SlotF10List;
  // The next fill shows this name on the first button.
  F10_CURRENTNAME = caption;
  OPEN_SONGLIST(QString(), true);
}

void TFunctionKeys::ToggleMarkerSyncMode() {
  if (CurrentSong.tipo != mftMidi) return;
  MarkerSyncMode = !MarkerSyncMode;
  ButtFN[16]->setText(MarkerSyncMode ? QStringLiteral("SYNC MET.") : QStringLiteral("INSTANT"));
}

// The mode is forced to markers before the press, so the index cannot open or delete a list.
// Passing true turns FnPanelAutoHide off. An index outside 1 to 18 still shows the grid but
// presses nothing.
void TFunctionKeys::SimMarkersClick(int index) {
  FnButtonsMode = fnMarkers;
  FillFunctionKeyButtons(true);
  w_.PanelGridFn->show();
  FunctionKeyPressed(index);
}

void TFunctionKeys::GridLayoutFNResize() {
  // The stretches keep three rows of six at any size; nothing to place by hand.
  GridLayoutFN->invalidate();
}

void TFunctionKeys::UpdateFunctionKeys(int tick) {
  if (FnButtonsMode == fnMarkers) {
    if (PendingMarkerJump != 0) return;
    int current = -1;
    for (int n = 0; n < 16; ++n) {
      const int p = SongMarkers[std::size_t(n)].Position;
      // The highest index already reached wins, and position 0 is skipped. With positions 1000, 0
      // and 5000, index 0 is current at 4000 ms and index 2 at 6000 ms; before 1000 ms none is.
      if (p != 0 && std::uint32_t(p) <= PositionMs) current = n;
    }
    for (int n = 0; n < 16; ++n) setTextColour(ButtFN[std::size_t(n)], n == current ? kCurrent : kNormal);
    return;
  }
  // One blink step every fifth tick: dim at one, full at the next, so a whole cycle takes ten
  // ticks.
  if (tick % 5 != 0) return;
  const auto blink = [](QPushButton* b) { SetWidgetOpacity(b, WidgetOpacity(b) == 1.0 ? 0.4 : 1.0); };
  if (FnDeleteMode) {
    // Starts at 1 because the first button, the current list, opens even in delete mode.
    for (int n = 1; n < 16; ++n) blink(ButtFN[std::size_t(n)]);
  } else if (FnButtonsMode == fnF10Save) {
    blink(ButtFN[16]);
  }
}

}  // namespace zv
