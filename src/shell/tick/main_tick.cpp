// The 100 ms main tick: the one place where what the audio callbacks leave (position, beat, lyric and
// chord progress, end-of-song and play-next requests) reaches the screen. It rests while nothing moves
// (tick_pace.cpp).
#include "shell/tick/main_tick.h"

#include "library/files/song_events.h"
#include "library/songs/songlist_slots.h"
#include "lyrics/karaoke_screen.h"
#include "lyrics/lyric_queries.h"
#include "platform/audio/audio.h"
#include "playback/messages/log.h"
#include "playback/players/cue_player.h"
#include "playback/services/library_services.h"
#include "playback/services/shell_services.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "playback/state/run_mode.h"
#include "playback/state/shell_state.h"
#include "playback/transport/sync_procs.h"
#include "playback/transport/transport.h"
#include "shell/panels/transport_buttons.h"
#include "shell/tick/next_song_start.h"
#include "shell/tick/tick_services.h"
#include "shell/tick/tick_state.h"
#include "shell/tick/tick_texts.h"
#include "shell/window/main_window.h"
#include "shell/window/widget_opacity.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTimer>
#include <QVariantAnimation>

#include <cmath>
#include <utility>

namespace zv {

namespace {

// Controls are written only when their value changes, so a tick does not repaint them ten times a second.
void setText(QLabel* label, const QString& text) {
  if (label->text() != text) label->setText(text);
}

// A button whose property was never set reads as 0 here, so index 0 writes nothing to it.
void setImageIndex(QWidget* button, int index) {
  if (button->property("imageIndex").toInt() != index) button->setProperty("imageIndex", index);
}

// A count-down of the melody or the chords: 1 hides the bar, 1000..120000 starts it, any other value
// leaves it as it is.
template <class Show>
void countDown(int wait, Show show) {
  if (wait == 1) {
    // Both callers take 0 as the order to stop the animation and hide the bar.
    show(0u);
  } else if (wait >= 1000 && wait <= 120000) {
    show(unsigned(wait));
  }
}

// Auto-hide of a panel the pointer left: hidden on the tick after its counter reached `limit`.
void autoHide(QWidget* panel, bool watch, int& counter, int limit) {
  // The counter rises only while the panel is visible and unwatched by the pointer. With limit 21
  // it reaches 21 after 21 ticks and the 22nd hides the panel, about 2.2 s at 100 ms a tick. The
  // tick after that finds the panel hidden and sets the counter back to 0.
  if (!panel->isVisible() || !watch) {
    counter = 0;
    return;
  }
  if (counter >= limit) panel->hide();
  ++counter;
}

}  // namespace

// Uses the player state stored by the last tick but asks for the position afresh, so it moves on
// between ticks. At 10 s with an offset of 0.5 s it gives 9500.
double LyricClockMs() {
  if (PlayerActiveState != audio::kPlaying && PlayerActiveState != audio::kPaused) return -1.0;
  return CurrentPositionSec() * 1000.0 - LyricTimeOffset * 1000.0;
}

void TwMainW::TimerEventTimer() {
  TickOnce();
  PaceTick();
}

// The order matters: the player state is read first, then the position, then the lyrics, chords
// and events that depend on it. Held buttons and the requests left by other code come last.
void TwMainW::TickOnce() {
  if (!InitDone) return;
  const bool midi = CurrentSong.tipo == mftMidi;

  // Song and next-song labels.
  setText(LabelTempo, TempoLabelText(midi, TempoFactor, CurrentBpm));
  setText(LabelTone, QStringLiteral("Key ") + QString::number(KeyShift));
  setText(LabelTimeSig, midi ? TimeSignatureText.get() : QStringLiteral("-"));
  setText(LabelMet, midi ? QString::number(BarNumber) + QLatin1Char(':') + QString::number(BeatInBar)
                         : QStringLiteral("-"));
  setText(LabelToneNext, NextToneLabelText(NextSong));
  setText(LabelSonglistName, SonglistNames[Library().CurrentSonglist()]);
  setText(LabelTempoNext, NextTempoLabelText(NextSong));

  // Read once per tick and kept; the tests below, LyricClockMs and TimerTempoGapTimer all use this
  // stored value.
  PlayerActiveState = ChannelIsActive(CurrentStream());
  if (CurrentSong.tipo == mftVideo) TickDuties().VideoPollState();

  // After the end of a song the time, lyrics and events stand still until PrepareSongScreen clears
  // the flag.
  if (!PlaybackEnded) {
    if (PlayerActiveState == audio::kPlaying || PlayerActiveState == audio::kPaused) {
      const double position = CurrentPositionSec();
      PositionMs = std::uint32_t(std::trunc(position * 1000));
      PositionSec = position;
      const double length = CurrentLengthSec();
      if (ShowRemainingTime) {
        setText(LabelTimeTitle, QStringLiteral("Remaining"));
        setText(LabelTime, QLatin1Char('-') + SecondsToMinSec(std::int32_t(std::trunc(length - position))));
      } else {
        setText(LabelTimeTitle, QStringLiteral("Current"));
        setText(LabelTime, SecondsToMinSec(std::int32_t(std::trunc(position))));
      }
      if (LabelFullScreenTime->isVisible()) setText(LabelFullScreenTime, LabelTime->text());
      // The bar is left alone while the pointer is over it, and a length of 0 must not reach the
      // division. The value is a truncated percentage: 30 s of 240 s gives 12.
      if (!SeekBarHover && length > 0) {
        QProgressBar* seek = ProgressSeek->isVisible() ? ProgressSeek : ProgressSeekBottom;
        const int value = int(position / length * 100);
        if (seek->value() != value) seek->setValue(value);
      }

      // Widened to a signed type before the subtraction, because the lyric time can lie before
      // zero: 200 ms with an offset of 0.5 s gives -300, where unsigned arithmetic would wrap.
      const int t = int(std::int64_t(PositionMs) - Nearest(LyricTimeOffset * 1000));
      if (USE_PROGRESS_MELODY && !SyllableTimes.empty()) {
        countDown(NextSyllableWait(t), [this](unsigned ms) {
          setProgressMelody(ms);
          if (KaraokeMonitorOn) TickDuties().MonitorSetProgressMelody(ms);
        });
      }
      if (USE_PROGRESS_CHORDS) countDown(NextChordWait(t), [this](unsigned ms) { setProgressChord(ms); });
      if (CurrentSong.HaveChords) {
        const int i = GetChordIndexAt(t);
        if (i != CurrentChordIndex) {
          tchords = ChordRowAt(i);
          // The new chords are already in tchords, but with the animation the boxes keep their old
          // text while the row slides left by the width of the first box. The first chord of a
          // song has no row to slide away, so it is filled in directly.
          if (USE_CHORD_ANIMATION && CurrentChordIndex >= 0) {
            SAnimationChord->stop();
            SAnimationChord->setEndValue(-double(ListChords->visualItemRect(ChordBoxItems[0]).width()));
            ListChords->Freeze();
            SAnimationChord->start();  // its end refills the row
          } else {
            FillChordLabels();
          }
          // Set after the branch, which still needs the previous index to recognise the first
          // chord.
          CurrentChordIndex = i;
        }
      }
    }
    // The YouTube player keeps its own clock; the caption and the song events follow it.
    if (IsYoutubeKind(CurrentSong.tipo)) {
      PositionSec = TickDuties().YtbCurrentTime();
      // A negative time is raised to 0 first, since converting it to an unsigned number is
      // undefined.
      PositionMs = std::uint32_t(std::trunc(std::max(0.0, PositionSec) * 1000));
    }

    const TKarType kar = CurrentSong.KarType;
    // Worked out again rather than taken from t above, because the YouTube branch may have
    // replaced PositionMs since, and t exists only while the channel plays or is paused.
    const int lyricTime = int(std::int64_t(PositionMs) - Nearest(LyricTimeOffset * 1000));
    if (kar != ktNoKar && kar != ktCDG) SungText = GetSungTextAt(lyricTime);
    if (kar != ktNoKar && kar != ktCDG && CurrentLineIndex < kDisplayLyricLines) {
      // RESET_INTERFACE sets DrawnLineIndex to -1, so the first line of a song also counts as a
      // change. One index serves both screens, so they scroll on the same tick.
      if (CurrentLineIndex != DrawnLineIndex) {
        DrawnLineIndex = CurrentLineIndex;
        if (KaraokeScreen) {
          KaraokeScreen->ScrollLines(float(KAR_SCROLL_TIME) / 1000.0f);
          KaraokeScreen->StretchLabels(int(KAR_MODE_LINES));
        }
        if (KaraokeMonitorOn && KaraokeMonitorScreen) {
          KaraokeMonitorScreen->ScrollLines(float(KARMONITOR_SCROLL_TIME) / 1000.0f);
          KaraokeMonitorScreen->StretchLabels(int(KARMONITOR_MODE_LINES));
        }
      }
      // The songbook replaces only the main karaoke screen; the monitor below draws in either
      // case.
      if (SONGBOOKMODE_MAINSCREEN) {
        TickDuties().SongBookSetCurrentPos(std::uint32_t(std::trunc(PositionSec * 1000)));
      } else if (KaraokeScreen) {
        KaraokeScreen->DrawKaraoke();
      }
      if (KaraokeMonitorOn && KaraokeMonitorScreen) KaraokeMonitorScreen->DrawKaraoke();
    }

    if (PlayerActiveState != audio::kStopped && TickDuties().KaraokeEditorVisible())
      TickDuties().KaraokeEditorSetCurrentPos(std::uint32_t(std::trunc(PositionSec * 1000)));
    if (kar == ktCDG) TickDuties().CdgAdvanceAndDraw(PositionMs);
    if (FullScreenView) {
      ImageMelody->setVisible(midi);
      // A melody channel at volume 0 shows its picture faint instead of hiding it.
      if (midi) SetWidgetOpacity(ImageMelody, ChannelVolume[std::size_t(TR4_NUMT)] == 0 ? 0.15 : 0.6);
    }
    // Comes after the YouTube clock was copied, so events follow that position too.
    if (HasSongEvents) FireEventsUpTo(PositionMs);
    if (HostedMode) setWindowTitle(HostedCaption(RemoteSongId, CurrentSong.filename, PositionSec));
  }

  // The cue player's time.
  if (CueStream && PanelPreascolto->isVisible()) {
    setText(LabelPreTime, ChannelIsActive(CueStream) != audio::kStopped ? CueTimeText(CuePositionMs())
                                                                         : QStringLiteral("00:00:000"));
  }
  if (PanelMixer->isVisible()) TickDuties().UpdateMixerStrips();
  if (!PanelKaraoke->isVisible()) PanelKaraoke->show();  // hidden by the song screen's preparation

  // Held buttons repeat their step.
  if (FFHeld) {
    // Moves 3 s on every tick while held; forward wins if both flags are set.
    SeekBySeconds(3);
  } else if (RWHeld) {
    SeekBySeconds(-3);
  }
  // The exchange reads and clears the flag in one go, so a step already taken holds back the tempo
  // repeats for one tick only.
  if (!std::exchange(HeldStepTaken, false)) {
    if (TempoUpHeld || TempoDownHeld) StepTempo(TempoUpHeld);
    if (NextTempoUpHeld || NextTempoDownHeld) StepNextTempo(NextTempoUpHeld);
  }

  const bool modeNext = !FadeRunning && !NO_AUTOSTART;
  if (ButtonModeNext->isEnabled() != modeNext) ButtonModeNext->setEnabled(modeNext);
  // Reduced by the timer's own interval, so the count follows elapsed time even if the tick is set
  // to another pace.
  if (TIME_TO_SEEKOFF > 0) TIME_TO_SEEKOFF -= TimerEvent->interval();

  // The next song, after the optional wait; the tick that takes the request does nothing more.
  if (PlayNextRequested.exchange(false)) {
    NextSongStart->Request();
    // Leaving here keeps TimerEventTag and a waiting BackgroundPlayRequested unchanged for the
    // next tick.
    return;
  }

  if (PanelGridFn->isVisible()) TickDuties().UpdateFunctionKeys(TimerEventTag);
  // Slower work runs on every fifth value of the tag, about twice a second at 100 ms a tick.
  if (TimerEventTag % 5 == 0) {
    // The beat sync can miss the first beat of a MIDI song; it is armed again while it still counts 0:1.
    if (midi && PositionSec > 4.0 && BarNumber == 0 && BeatInBar == 1) METRONOME_ALIGN();
    TickDuties().MirrorSearchChecks();
  }
  TimerEventTag = TimerEventTag >= 1000 ? 0 : TimerEventTag + 1;
  autoHide(PanelLists, !ListsPanelHover, PanelListsTag, 21);
  autoHide(PanelGridFn, FnPanelAutoHide && !FnPanelHover, PanelGridFnTag, 26);
  // RESET_INTERFACE raises this request in its light mode when background music is on.
  if (BackgroundPlayRequested.exchange(false)) TickDuties().StartBackgroundTimer();
  if (TickDuties().BackSongsPlaying()) ButtonBackGround->update();
  setImageIndex(ButtonKarMon, KaraokeMonitorOn ? 18 : 6);
  if (ButtonKarMon->isChecked() != KaraokeMonitorOn) ButtonKarMon->setChecked(KaraokeMonitorOn);  // closed on its own
  setImageIndex(ButtonMixer, PanelMixer->isVisible() ? 20 : 19);
}

void TwMainW::TimerTempoGapTimer() {
  // Adds the drift of a quarter second of playback. At TempoFactor 1.2 the offset changes by 0.25
  // - 0.3 = -0.05 s, which moves the lyrics ahead by that much; at 1.0 it stays put.
  if (PlayerActiveState == audio::kPlaying) LyricTimeOffset += 0.25 - TempoFactor * 0.25;
}

// The animation is built on the first call and reused, owned by the window. Running out hides the
// bar; stop() does not emit finished, so a restart does not hide it.
void TwMainW::setProgressMelody(unsigned ms) {
  if (!FMelodyAnim) {
    FMelodyAnim = new QPropertyAnimation(ProgressMelody, "paintedValue", this);
    FMelodyAnim->setStartValue(100);
    FMelodyAnim->setEndValue(0);
    connect(FMelodyAnim, &QPropertyAnimation::finished, ProgressMelody, &QWidget::hide);
  }
  FMelodyAnim->stop();
  if (ms != 0) {
    ProgressMelody->show();
    ProgressMelody->setValue(100);
    FMelodyAnim->setDuration(int(ms));
    FMelodyAnim->start();
  } else {
    ProgressMelody->hide();
  }
}

void TwMainW::setProgressChord(unsigned ms) {
  Panimationchord->stop();
  if (ms != 0) {
    Progresschord->show();
    Panimationchord->setDuration(int(ms));
    Panimationchord->start();
  } else {
    Progresschord->hide();
    // The last count-down may have left any length, so the duration returns to 1000 ms.
    Panimationchord->setDuration(1000);
  }
}

// tchords must hold an entry for each box, as the index is not checked.
void TwMainW::FillChordLabels() {
  for (std::size_t k = 0; k < ChordBoxItems.size(); ++k) {
    const QString text = ChordInShownNotation(tchords[k]);
    if (ChordBoxItems[k]->text() != text) ChordBoxItems[k]->setText(text);
  }
}

void TwMainW::SAnimationChordFinish() {
  // Reads tchords only now, so if the chord changed again during the slide, the newest row is
  // shown.
  ListChords->Refill([this] { FillChordLabels(); });
}

}  // namespace zv
