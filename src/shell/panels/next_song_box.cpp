/*
 * Turns clicks, held buttons, drops and menu choices on the next-song box into changes of NextSong
 * or into a start. Key and tempo go into NextSong.OvTone and NextSong.OvTempo, so the song now
 * playing is not touched by them. For the tempo the press takes the first step itself and raises a
 * held flag, which the release or leaving the button drops again. The constructor also hooks the
 * karaoke panel's full-screen next label, so that panel has to be made before this box. START and
 * a double click on that label both end in NormalStart.
 */
#include "shell/panels/next_song_box.h"

#include "library/lists/song_selection.h"
#include "platform/desktop/url_open.h"
#include "playback/services/shell_services.h"
#include "playback/start/song_format.h"
#include "playback/state/player_state.h"
#include "shell/input/event_hook.h"
#include "shell/panels/karaoke_panel.h"
#include "shell/panels/transport_buttons.h"
#include "shell/tick/song_screen.h"
#include "shell/tick/tick_state.h"
#include "shell/window/main_window.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

namespace zv {

namespace {

// The kinds whose key can be moved before they start.
bool keyMoves(TMediaFileType kind) {
  switch (kind) {
    case mftMidi: case mftAudio: case mftVideo: case mftZMT: case mftYTB: case mftYTBS: case mftYTBC: return true;
    default: return false;
  }
}

void revealIfPresent(const QString& path) {
  // Nothing happens for a song without a path, or when its file has gone from the disk since it
  // was chosen. A folder does not count as a file either.
  if (!path.isEmpty() && QFileInfo(path).isFile()) TURL::Reveal(path);
}

void setTextColour(QLabel* label, const QColor& c) {
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, c);
  label->setPalette(p);
}

}  // namespace

TNextSongBox::TNextSongBox(TwMainW& window) : w_(window) {
  CreateControls();
  QObject* owner = w_.WindowFilters;
  HookEvents(RectangleNext, owner, [this](QObject*, QEvent* e) {
    switch (e->type()) {
      case QEvent::MouseButtonRelease:
        // The box acts on the release and only for the left button. The right button is left to
        // the context menu, which has its own signal below.
        if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) w_.RectangleNextClick();
        return true;
      default:
        return HandleFileDrag(e, [this](const QString& f) { return RectangleNextDragOver(f); },
                              [this](const QString& f) { RectangleNextDragDrop(f); });
    }
  });
  // The tempo buttons act while held: a press sets the flag, the release or leaving the button clears it.
  const auto holdButton = [this, owner](QPushButton* b, void (TNextSongBox::*down)(), void (TNextSongBox::*up)()) {
    HookEvents(b, owner, [this, down, up](QObject*, QEvent* e) {
      if (e->type() == QEvent::MouseButtonPress) (this->*down)();
      if (e->type() == QEvent::MouseButtonRelease || e->type() == QEvent::Leave) (this->*up)();
      // False lets the button go on with its own handling, such as drawing itself pressed.
      return false;
    });
  };
  holdButton(ButtonNextTempoPiu, &TNextSongBox::ButtonNextTempoPiuMouseDown, &TNextSongBox::ButtonNextTempoPiuMouseUp);
  holdButton(ButtonNextTempoMeno, &TNextSongBox::ButtonNextTempoMenoMouseDown,
             &TNextSongBox::ButtonNextTempoMenoMouseUp);
  // The full-screen next label of the karaoke panel (made before this box).
  QLabel* full = w_.KaraokePanel->LabelNextFullScreen;
  full->grabGesture(Qt::TapAndHoldGesture);
  HookEvents(full, owner, [this, full](QObject*, QEvent* e) {
    switch (e->type()) {
      case QEvent::MouseButtonDblClick: LabelNextFullScreenDblClick(); return true;
      // The press only changes the colour. The release does not change it back; the label stays
      // light until the pointer leaves it.
      case QEvent::MouseButtonPress: LabelNextFullScreenMouseDown(full); return true;
      case QEvent::Leave: LabelNextFullScreenMouseLeave(full); return false;
      // A long tap passes false, so it starts nothing and only sets StopGesture.
      // PanelKaraokeDoubleTap then skips one view switch.
      case QEvent::Gesture: LabelNextFullScreenGesture(false); return true;
      default: return false;
    }
  });
  QObject::connect(ButtonNextToneMeno, &QPushButton::clicked, &w_, [this] { ButtonNextToneMenoClick(); });
  QObject::connect(ButtonNextTonePiu, &QPushButton::clicked, &w_, [this] { ButtonNextTonePiuClick(); });
  QObject::connect(w_.ButtonModeNext, &QPushButton::clicked, &w_, [this] { w_.CycleMixTypes(-1); });
  QObject::connect(ButtonStatusStart, &QPushButton::clicked, &w_, [this] { ButtonStatusStartClick(); });
  QObject::connect(MenuNextLocate, &QAction::triggered, &w_, [this] { MenuNextLocateClick(); });
  QObject::connect(MenuNextStop, &QAction::triggered, &w_, [this] { w_.RectangleNextClick(); });
  QObject::connect(MenuPlayerLocate, &QAction::triggered, &w_, [this] { MenuPlayerLocateClick(); });
  // The signal comes only while the box has the Qt::CustomContextMenu policy. Its point is
  // relative to the box, but a popup needs screen coordinates.
  QObject::connect(RectangleNext, &QWidget::customContextMenuRequested, &w_,
                   [this](const QPoint& at) { PopupMenuNext->popup(RectangleNext->mapToGlobal(at)); });
  QObject::connect(RectanglePlayer, &QWidget::customContextMenuRequested, &w_,
                   [this](const QPoint& at) { PopupMenuPlayer->popup(RectanglePlayer->mapToGlobal(at)); });
}

bool TNextSongBox::RectangleNextDragOver(const QString& firstFile) const {
  // Only the first file of a drag is judged, by its format alone.
  return !firstFile.isEmpty() && GetFileFormatMime(firstFile) != TZonvaleSongFormatMime::NONE;
}

void TNextSongBox::RectangleNextDragDrop(const QString& firstFile) { w_.LabelNext->setText(SelectSong(-1, firstFile)); }

// 255 is "no override": the first press counts from 0, never from 255.
void TNextSongBox::ButtonNextToneMenoClick() {
  const int now = NextSong.OvTone == 255 ? 0 : NextSong.OvTone;
  if (now < -11 || !keyMoves(NextSong.tipo)) return;
  NextSong.OvTone = now - 1;
}

void TNextSongBox::ButtonNextTonePiuClick() {
  // From 255 the first press gives 1; counting from 255 itself would fail the limit test below and
  // the button would do nothing.
  const int now = NextSong.OvTone == 255 ? 0 : NextSong.OvTone;
  // The limit looks at the value before the step: 11 still passes and becomes 12, while 12 stays.
  // Kinds that keyMoves refuses keep their override unchanged.
  if (now > 11 || !keyMoves(NextSong.tipo)) return;
  NextSong.OvTone = now + 1;
}

// 0 is "no override": a hold starts from the song's own 100 %, not from a frozen 0. The press steps at
// once, as the song's own tempo buttons do.
void TNextSongBox::ButtonNextTempoPiuMouseDown() {
  // Fewer kinds than keyMoves accepts: a video's key can be moved here, but not its tempo.
  if (NextSong.tipo != mftMidi && NextSong.tipo != mftAudio) return;
  if (NextSong.OvTempo == 0) NextSong.OvTempo = 100;
  StepNextTempo(true);
  NextTempoUpHeld = true;
  // Records that this press has already made its step.
  HeldStepTaken = true;
}
// This also runs when the pointer just passes over the button without a press, so it may do no
// more than clear the flag.
void TNextSongBox::ButtonNextTempoPiuMouseUp() { NextTempoUpHeld = false; }

void TNextSongBox::ButtonNextTempoMenoMouseDown() {
  if (NextSong.tipo != mftMidi && NextSong.tipo != mftAudio) return;
  // An override of 0 becomes 100 before the step down, so the first step is taken from the normal
  // tempo.
  if (NextSong.OvTempo == 0) NextSong.OvTempo = 100;
  StepNextTempo(false);
  NextTempoDownHeld = true;
  HeldStepTaken = true;
}
void TNextSongBox::ButtonNextTempoMenoMouseUp() { NextTempoDownHeld = false; }

void TNextSongBox::ButtonStatusStartClick() { NormalStart(w_); }
void TNextSongBox::LabelNextFullScreenDblClick() { NormalStart(w_); }

// Both kinds of tap set StopGesture, so the panel under the label does not switch its view as
// well; only a double tap starts playing.
void TNextSongBox::LabelNextFullScreenGesture(bool doubleTap) {
  w_.StopGesture = true;
  if (doubleTap) ButtonStartPlayClick(w_);
}

void TNextSongBox::LabelNextFullScreenMouseDown(QLabel* label) { setTextColour(label, QColor(0xF0, 0xF8, 0xFF)); }
// Puts back the colour that the karaoke panel's CreateControls gave the label.
void TNextSongBox::LabelNextFullScreenMouseLeave(QLabel* label) { setTextColour(label, QColor(0x00, 0xBF, 0xFF)); }

void TNextSongBox::MenuNextLocateClick() { revealIfPresent(NextSong.filename); }
void TNextSongBox::MenuPlayerLocateClick() { revealIfPresent(CurrentSong.filename); }

}  // namespace zv
