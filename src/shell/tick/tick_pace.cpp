// The main tick's pace: every 100 ms while one of its duties moves with time (a song under way, a fade,
// a start pending, a held button, a panel counting to its auto-hide, the mixer's meters, a blinking key
// row), once a second while the player rests. The user's input and a song's start bring the 100 ms pace
// back at once, so that what they change shows as soon as it did with the tick always running.
#include "playback/players/back_songs_player.h"
#include "playback/state/player_state.h"
#include "playback/state/shell_state.h"
#include "platform/audio/audio.h"
#include "shell/panels/function_keys.h"
#include "shell/tick/next_song_start.h"
#include "shell/tick/tick_state.h"
#include "shell/window/main_window.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace zv {

namespace {

constexpr int kTickMs = 100;
// What changes while the player rests comes with an event the waker sees, or a song's start; the slow
// tick is there for whatever changes without one (a window the system closed, say).
constexpr int kRestingTickMs = 1000;

// Watches the whole application, only while the tick rests: the first input of the user wakes it.
class TTickWaker : public QObject {
public:
  explicit TTickWaker(TwMainW& w) : QObject(w.WindowFilters), w_(w) {}
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Enter:
      case QEvent::Leave:
      case QEvent::Drop:
      case QEvent::Close:
        w_.WakeTick();
        break;
      default:
        break;
    }
    return false;
  }

private:
  TwMainW& w_;
};

}  // namespace

bool TwMainW::TickNeeded() const {
  if (!InitDone) return true;
  const bool songUnderWay =
      PlayerActiveState != audio::kStopped ||
      (!PlaybackEnded && (CurrentSong.tipo == mftVideo || IsYoutubeKind(CurrentSong.tipo)));
  const bool held = FFHeld || RWHeld || TempoUpHeld || TempoDownHeld || NextTempoUpHeld || NextTempoDownHeld;
  const bool cuePlays =
      CueStream && PanelPreascolto->isVisible() && audio::channelIsActive(CueStream) != audio::kStopped;
  const bool listsCounting = PanelLists->isVisible() && !ListsPanelHover;
  const bool keysMove = PanelGridFn->isVisible() && (FnDeleteMode || FnButtonsMode == fnF10Save ||
                                                     (FnPanelAutoHide && !FnPanelHover));
  return songUnderWay || held || cuePlays || listsCounting || keysMove || FadeRunning || PlayNextRequested ||
         BackgroundPlayRequested || BackSongPlaying || TIME_TO_SEEKOFF > 0 || PanelMixer->isVisible() ||
         (NextSongStart && NextSongStart->Pending());
}

void TwMainW::WakeTick() {
  // A tick not started yet (or stopped) is left as it is.
  if (!TimerEvent || !TimerEvent->isActive() || TimerEvent->interval() == kTickMs) return;
  if (TickWaker) qApp->removeEventFilter(TickWaker);
  TimerEvent->start(kTickMs);
}

void TwMainW::PaceTick() {
  if (!TimerEvent->isActive()) return;  // stopped for the exit
  if (TickNeeded()) {
    WakeTick();
    return;
  }
  if (TimerEvent->interval() == kRestingTickMs) return;
  TimerEvent->start(kRestingTickMs);
  if (!TickWaker) TickWaker = new TTickWaker(*this);
  qApp->installEventFilter(TickWaker);
}

}  // namespace zv
