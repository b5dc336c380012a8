/*
 * Turns clicks, slider moves and raw mouse events of the playback controls into calls on the
 * player. ConnectTransportControls binds the signals and installs one event filter for what the
 * signals do not tell; both end in the routines below, which the header also offers to other
 * callers. Key, tempo, volumes and the held-button flags are globals shared with the rest of the
 * program, so a routine stores the new value first and then has it applied or painted. PlayPause
 * and ChangeKey choose their path by the kind of the current song.
 */
#include "shell/panels/transport_buttons.h"

#include "lyrics/chord_names.h"
#include "platform/audio/midi.h"
#include "playback/midi/channel_sends.h"
#include "playback/midi/midi_playback.h"
#include "playback/services/lyrics_services.h"
#include "playback/services/media_services.h"
#include "playback/start/song_start.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "playback/state/shell_state.h"
#include "playback/transport/sync_procs.h"
#include "playback/transport/transport.h"
#include "shell/mixer/mixer_panel.h"
#include "shell/panels/panel_services.h"
#include "shell/tick/song_screen.h"
#include "shell/tick/tick_state.h"
#include "shell/window/main_window.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QWidget>

#include <algorithm>

namespace zv {

namespace {

bool isSheet(TMediaFileType t) { return t == mftPdf || t == mftTxt || t == mftImg; }
// The kinds whose key ChangeKey shifts in the player itself; YouTube kinds get the shift through
// the panel services instead.
bool isPlayable(TMediaFileType t) { return t == mftMidi || t == mftAudio || t == mftVideo || t == mftZMT; }

void restartSameSong() { START_SONG(0, CurrentSong.filename, true, false, false); }

// State 1 is handled as playing and 2 as paused. A restart while playing passes the first test and
// only seeks back to the start position; without restart, a state other than 1 or 2 goes through
// the whole song start.
void playPauseVideo(TwMainW& w, bool restart) {
  const int state = Panels().VideoMediaState();
  if (state == 1 && !restart) {
    Media().VideoPause();
    w.SetPlayImage(0);
    return;
  }
  if (state != 2) {
    if (restart) {
      SeekToMs(StartPositionMs, false);
    } else {
      restartSameSong();  // loaded and started again
    }
    return;
  }
  w.RectangleVideo->setVisible(true);
  Panels().ShowMonitorVideoRectangle(true);
  // A paused video resumes in place only while VideoEndArmed is set; otherwise the song is started
  // anew.
  if (VideoEndArmed) {
    if (restart) {
      StartPaused = false;
      SeekToMs(StartPositionMs, false);
      AddSongToHistory();
    }
    Media().VideoPlay();
    w.SetPlayImage(1);
  } else {
    restartSameSong();  // the song's start shows whether it plays
  }
}

// Mouse presses, releases, enter and leave of the controls whose plain signals do not tell them.
class TransportEvents : public QObject {
public:
  // WindowFilters is the Qt parent and deletes the filter, so nobody has to keep the pointer. The
  // window must outlive it, because w_ is a plain reference.
  explicit TransportEvents(TwMainW& w) : QObject(w.WindowFilters), w_(w) {}

  // Returns true only for mouse presses and releases on the seek bars, which are handled
  // completely here; other events still reach their control.
  bool eventFilter(QObject* watched, QEvent* event) override {
    const auto type = event->type();
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);
    if (watched == w_.ButtonTempoPiu || watched == w_.ButtonTempoMeno) {
      const bool up = watched == w_.ButtonTempoPiu;
      if (type == QEvent::MouseButtonPress && mouse) {
        TempoButtonDown(up, mouse->button() == Qt::LeftButton);
      } else if (type == QEvent::MouseButtonRelease || type == QEvent::Leave) {
        (up ? TempoUpHeld : TempoDownHeld) = false;
      }
    } else if (watched == w_.ButtonFF || watched == w_.ButtonRR) {
      if (type == QEvent::Leave) Release_F_R();
    } else if (watched == w_.ProgressSeek || watched == w_.ProgressSeekBottom) {
      // Either bar seeks: the one the tick moves is the one shown.
      auto* bar = static_cast<QProgressBar*>(watched);
      // The press only moves the bar, the release does the seek. At x 100 of a width of 300 the
      // bar shows 33, while the seek gets the unrounded 33.33.
      if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) && mouse) {
        const float percent = SeekBarPercent(mouse->position().x(), bar->width());
        bar->setValue(int(percent));
        if (type == QEvent::MouseButtonRelease) SeekToPercent(false, percent);
        return true;
      }
      if (type == QEvent::Enter || type == QEvent::Leave) SeekBarHover = w_.StopGesture = type == QEvent::Enter;
    } else if (type == QEvent::MouseButtonRelease) {
      if (watched == w_.LabelTime) ShowRemainingTime = !ShowRemainingTime;
      if (watched == w_.ImageLoop) ImageLoopClick(w_);
      if (watched == w_.ImageMelody) ButtonMuteClick(w_);
      if (watched == w_.LabelHave2nd && !w_.PanelMixer->isVisible()) Panels().ButtonMixerClick();
    }
    return QObject::eventFilter(watched, event);
  }

private:
  TwMainW& w_;
};

}  // namespace

// Call once per window: a second call would add another filter and double each connection, so one
// click on the melody button would toggle it twice.
void ConnectTransportControls(TwMainW& w) {
  auto* events = new TransportEvents(w);
  for (QWidget* c : {static_cast<QWidget*>(w.ButtonTempoPiu), static_cast<QWidget*>(w.ButtonTempoMeno),
                     static_cast<QWidget*>(w.ButtonFF), static_cast<QWidget*>(w.ButtonRR),
                     static_cast<QWidget*>(w.ProgressSeek), static_cast<QWidget*>(w.ProgressSeekBottom),
                     static_cast<QWidget*>(w.LabelTime),
                     static_cast<QWidget*>(w.ImageLoop), static_cast<QWidget*>(w.ImageMelody),
                     static_cast<QWidget*>(w.LabelHave2nd)}) {
    c->installEventFilter(events);
  }
  QObject::connect(w.ButtonStartPlay, &QPushButton::clicked, &w, [&w] { ButtonStartPlayClick(w); });
  QObject::connect(w.ButtonPlay, &QPushButton::clicked, &w, [&w] { PlayPause(w, false); });
  QObject::connect(w.ButtonStop, &QPushButton::clicked, &w, [&w] { ButtonStopClick(w); });
  QObject::connect(w.ButtonTonePiu, &QPushButton::clicked, &w, [] { ChangeKey(+1); });
  QObject::connect(w.ButtonToneMeno, &QPushButton::clicked, &w, [] { ChangeKey(-1); });
  QObject::connect(w.ButtonFF, &QPushButton::pressed, &w, [] { FFHeld = true; });
  QObject::connect(w.ButtonRR, &QPushButton::pressed, &w, [] { RWHeld = true; });
  QObject::connect(w.ButtonFF, &QPushButton::released, &w, &Release_F_R);
  QObject::connect(w.ButtonRR, &QPushButton::released, &w, &Release_F_R);
  // A click adds one step on release, beyond those the tick made while the button was held.
  QObject::connect(w.ButtonFF, &QPushButton::clicked, &w, [] { SeekBySeconds(+3); });
  QObject::connect(w.ButtonRR, &QPushButton::clicked, &w, [] { SeekBySeconds(-3); });
  // valueChanged also fires when code moves a slider, not only when the user does.
  QObject::connect(w.SongVolume, &QSlider::valueChanged, &w, [](int v) { SetSongVolume(float(v)); });
  QObject::connect(w.TrackMainVolume, &QSlider::valueChanged, &w, &TrackMainVolumeChange);
  QObject::connect(w.SecondTrackVolume, &QSlider::valueChanged, &w, [&w](int v) { SecondTrackVolumeChange(w, v); });
  QObject::connect(w.ButtonMute, &QPushButton::clicked, &w, [&w] { ButtonMuteClick(w); });
  // The connections above paint nothing until something is clicked, so the first caption is set
  // here.
  ButtonMutePaint(w);
}

void ButtonStartPlayClick(TwMainW& w) {
  if (PLAYNEXT_MODE != pnStart && !NO_AUTOSTART) {
    FadeOutAndNext();
  } else {
    NormalStart(w);
  }
  // Hovering over a seek bar sets this flag; a start takes it back.
  w.StopGesture = false;
}

void ButtonStopClick(TwMainW& w) {
  if (IsYoutubeKind(CurrentSong.tipo)) Panels().YoutubeStopClick();
  stop();
  RESET_INTERFACE(w, 1);
}

// Video, sheets and YouTube are dealt with first and return, so the stream is asked for its state
// only for the remaining kinds. With restart set, a playing or paused stream begins again from the
// start point, while a stopped one falls through to PlayPauseSong like the plain button.
void PlayPause(TwMainW& w, bool restart) {
  const TMediaFileType kind = CurrentSong.tipo;
  if (kind == mftnone) return;
  if (kind == mftVideo) {
    playPauseVideo(w, restart);
    return;
  }
  if (isSheet(kind)) {
    // A sheet has no paused state here: each press opens it again.
    restartSameSong();
    return;
  }
  if (IsYoutubeKind(kind)) {
    Panels().YoutubePlayClick();
    return;
  }
  const int active = ChannelIsActive(CurrentStream());
  if (restart && (active == audio::kPlaying || active == audio::kPaused)) {
    // From the start point again, without loading the song again.
    if (kind == mftMidi) {
      StartMidiPlayback();
    } else if (kind == mftAudio) {
      // CD+G pictures build up packet by packet, so they are reset before the audio begins again.
      if (CurrentSong.KarType == ktCDG) Lyrics().CdgResetAndRewind();
      StartAudioPlayback();
    } else {
      StartMultitrackPlayback();
    }
    return;
  }
  // A result other than these three leaves the image as it was.
  const int result = PlayPauseSong();
  if (result == audio::kStopped || result == audio::kPlaying) {
    w.SetPlayImage(1);
  } else if (result == audio::kPaused) {
    w.SetPlayImage(0);
  }
}

// The limit is tested before the step and only in its direction: at 12 a +1 is ignored, but a -1
// still gives 11. It holds for steps of one, so pass nothing larger.
void ChangeKey(int step) {
  if (step > 0 ? KeyShift >= 12 : KeyShift <= -12) return;
  const TMediaFileType kind = CurrentSong.tipo;
  if (isPlayable(kind)) {
    KeyShift += step;
    // The player gets the total shift, the chords only the difference: from 3 with step +1 they
    // are passed 4 and 1.
    SetKeyShift(KeyShift);
    TransposeChords(step);
  } else if (IsYoutubeKind(kind)) {
    KeyShift += step;
    Panels().YoutubeToneSet(KeyShift);
  }
}

void TempoButtonDown(bool up, bool leftButton) {
  if (leftButton) {
    StepTempo(up);
    (up ? TempoUpHeld : TempoDownHeld) = true;
    HeldStepTaken = true;
  } else {
    SetTempoFactor(1.0);
  }
}

void StepTempo(bool up) {
  if (up && TempoFactor < 2.0) SetTempoFactor(TempoFactor + 0.01);
  else if (!up && TempoFactor > 0.5) SetTempoFactor(TempoFactor - 0.01);
}

// Whole percents: 199 still steps up to 200 and 51 down to 50, and there the tests stop it.
void StepNextTempo(bool up) {
  if (up && NextSong.OvTempo <= 199) ++NextSong.OvTempo;
  else if (!up && NextSong.OvTempo >= 51) --NextSong.OvTempo;
}

// Clears both directions, whichever button was let go.
void Release_F_R() { FFHeld = RWHeld = false; }

// A release can come from outside the bar, because the pressed widget keeps the mouse: x -5 gives
// 0, and x 250 of a width of 200 gives 100. A bar without width gives 0 instead of a division by
// zero.
float SeekBarPercent(double x, double width) {
  if (width <= 0) return 0.0f;
  return float(std::clamp(x / width * 100.0, 0.0, 100.0));
}

void TrackMainVolumeChange(int value) {
  // Negative values are cut to 0 before the unsigned cast, which would turn -1 into 4294967295.
  MAIN_VOLUME = std::uint32_t(std::max(0, value));
  SetSongVolume(float(SongVolume));  // the new master level applies at once
}

// The level is stored first, since SendChannelMixLevel is passed only the channel. The cap of 200
// also keeps the value within the 8-bit entry.
void TrackVolChange(int channel, int value) {
  if (channel < 0 || channel > 15) return;
  // Up to twice the file's own level, as the mixer's bar goes.
  ChannelVolume[std::size_t(channel)] = std::uint8_t(std::clamp(value, 0, 200));
  SendChannelMixLevel(channel);
  Panels().UpdateMixerStripCaption(channel);
}

void SecondTrackVolumeChange(TwMainW& w, int value) {
  CompanionVolume = value;
  // The song volume itself is unchanged; it is set again so that the companion's new level takes
  // effect.
  SetSongVolume(float(SongVolume));
  LabelHave2ndPaint(w);
}

void ButtonMuteClick(TwMainW& w) {
  w.ButtonMute->setProperty("Tag", TR4_NUMT);
  Panels().ToggleChannelMute(TR4_NUMT);
  // Painted after the toggle, because the caption is read from ChannelVolume.
  ButtonMutePaint(w);
}

// Without a stream only the loop flag and the image change. With one, the end sync is in place
// before the loop bit is cleared, so the stream cannot reach its end with nothing to handle it.
void ImageLoopClick(TwMainW& w) {
  CurrentSlotLoop = false;
  if (const audio::Handle h = CurrentStream()) {
    audio::channelRemoveSync(h, EndSyncHandle);  // never two end syncs on one stream
    EndSyncHandle = audio::channelSetSync(h, audio::kSyncEnd, 0, EndSyncProc);
    audio::channelFlags(h, 0, audio::kSampleLoop);
  }
  w.ImageLoop->hide();
}

void SetSeekMode(TwMainW& w, bool active) {
  w.ProgressSeek->setEnabled(active);
  w.ProgressSeek->setFixedHeight(active ? 29 : 14);
  if (active) w.TIME_TO_SEEKOFF = 2000;
}

void ButtonMutePaint(TwMainW& w) {
  // Any level above 0 counts as on. The clamp keeps the index inside the 16 channels.
  const bool on = ChannelVolume[std::size_t(std::clamp<int>(TR4_NUMT, 0, 15))] != 0;
  w.ButtonMute->setText(on ? QStringLiteral("Melody ON") : QStringLiteral("Melody OFF"));
  w.ButtonMute->setStyleSheet(on ? QStringLiteral("color: #00CED1; font-size: 10pt;")
                                 : QStringLiteral("color: #F08080; font-size: 10pt;"));
}

void LabelHave2ndPaint(TwMainW& w) {
  const bool on = CompanionVolume != 0;
  w.LabelHave2nd->setText(on ? QStringLiteral("+2nd Track ON") : QStringLiteral("+2nd Track OFF"));
  w.LabelHave2nd->setStyleSheet(on ? QStringLiteral("color: #00CED1; font-size: 12pt;")
                                   : QStringLiteral("color: #F08080; font-size: 12pt;"));
}

}  // namespace zv
