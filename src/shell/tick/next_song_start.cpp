/*
 * Carries a play-next request through an optional video stop and an optional count-down to
 * PlaySongAt without blocking the window. Request opens the chain, beginWait picks the count-down
 * or the direct start, and CallLater moves it on. Each delayed call compares the generation it was
 * given with the current one and does nothing if they differ.
 */
#include "shell/tick/next_song_start.h"

#include "playback/gui/delayed_call.h"
#include "playback/messages/log.h"
#include "playback/services/media_services.h"
#include "playback/start/song_start.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "shell/tick/tick_services.h"
#include "shell/window/main_window.h"

#include <QLabel>

namespace zv {

namespace {
constexpr int kVideoStopMs = 500;
constexpr int kSecondMs = 1000;
}  // namespace

void TNextSongStart::Request() {
  if (Pending()) return;  // the pending start plays CurrentSong, which is already the newest
  if (CurrentSong.tipo == mftVideo) {
    Media().VideoStop();
    VideoEndArmed = false;
    phase_ = Phase::VideoStop;
    const int generation = generation_;
    CallLater(&w_, kVideoStopMs, [this, generation] {
      if (generation == generation_) beginWait();
    });
    return;
  }
  beginWait();
}

void TNextSongStart::beginWait() {
  if (WAIT_BEFORE > 0) {
    count(int(WAIT_BEFORE));
  } else {
    startNext();
  }
}

// Arms itself again each second: a wait of 3 shows 3, 2 and 1, then starts the song.
void TNextSongStart::count(int seconds) {
  phase_ = Phase::Counting;
  seconds_ = seconds;
  w_.PanelWait->show();
  w_.LabelWait->setText(QStringLiteral("Wait seconds : -") + QString::number(seconds));
  const int generation = generation_;
  CallLater(&w_, kSecondMs, [this, generation, seconds] {
    if (generation != generation_) return;
    if (seconds > 1) {
      count(seconds - 1);
    } else {
      w_.PanelWait->hide();
      startNext();
    }
  });
}

void TNextSongStart::startNext() {
  // Idle before PlaySongAt, so a Cancel made during the start finds nothing pending.
  phase_ = Phase::Idle;
  seconds_ = 0;
  ++generation_;
  if (BackgroundMusicOn && (NextSongIsStop || WAIT_ALWAYS))
    TickDuties().StartBackgroundTimer();
  PlaySongAt(1, QString());
}

void TNextSongStart::Cancel() {
  if (!Pending()) return;
  LogMsg(QStringLiteral("next song start cancelled"));
  phase_ = Phase::Idle;
  seconds_ = 0;
  ++generation_;
  w_.PanelWait->hide();
}

}  // namespace zv
