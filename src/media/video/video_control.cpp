// Both video paths behind one set of transport routines.
#include "video_control.h"

#include "ff_engine.h"
#include "playback/gui/delayed_call.h"
#include "playback/messages/log.h"
#include "playback/services/media_services.h"
#include "playback/services/shell_services.h"
#include "playback/start/video_soundtrack.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "playback/state/run_mode.h"
#include "playback/transport/sync_procs.h"
#include "playback/transport/transport.h"
#include "video_image.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <chrono>
#include <cmath>
#include <thread>
#include <typeinfo>

namespace zv::media {

namespace {

QPointer<QWidget> mainHost;
std::function<QWidget*()> monitorHost;
std::function<std::uint32_t()> soundPositionMs = [] { return 0u; };
LegacyPlayerFactory legacyFactory = MakeQtLegacyPlayer;
QObject legacyContext;  // the legacy mode's delayed steps die with a mode switch's VideoDone

constexpr int kRealignEveryTicks = 25;
// A clip that ends before its place shows (a few pictures long) ends once the place shows, which draws its
// last picture; a place that never shows holds the end a second at most.
constexpr int kEndWaitsAtMost = 5;
int endWaits = 0;
constexpr int kDurationPolls = 51;
constexpr int kDurationPollMs = 10;
constexpr int kLegacyDurationTries = 101;

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

QWidget* monitorPlace() { return monitorHost ? monitorHost() : nullptr; }

// The output fills its host (align client).
void fill(QWidget* host, QWidget* child) {
  if (!host || !child) return;
  if (!host->layout()) {
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  host->layout()->addWidget(child);
}

TVideoImage* makeImage(QWidget* host) {
  auto* image = new TVideoImage(host);
  fill(host, image);
  image->show();
  return image;
}

// The sound can run past the last picture (its track is the longer one): the song ends with the later.
bool soundGoesOn() {
  const audio::Handle h = CurrentStream();
  return h && audio::channelIsActive(h) != audio::kStopped;
}

void tellNotValid() {
  LogMsg(QLatin1String(kFileNotValid));
  Shell().Warning(QLatin1String(kFileNotValid));
}

// Neither picture nor sound: the user is told, and the transport shows that nothing plays.
void notValid() {
  tellNotValid();
  Shell().SetPlayButtonImage(0);
}

// A file whose pictures stop short of its length is damaged: told once a load, when its data ends.
bool cutTold = false;
void tellWhenCut() {
  if (cutTold || !FFReachedEOF() || !FFEndedShort()) return;
  cutTold = true;
  tellNotValid();
}

void endOfVideo() {
  if (CurrentSlotLoop) {
    Video_Play();
    return;
  }
  if (!EndOfSong(QStringLiteral("Ended Video"))) VideoEndArmed = false;
}

void runVideoTimer() {
  if (VideoTimer && !VideoTimer->isActive()) VideoTimer->start();
}

void clearLegacy() {
  if (LegacyPlayerMain) LegacyPlayerMain->Clear();
  if (LegacyPlayerMonitor) LegacyPlayerMonitor->Clear();
}

void legacyWaitDuration(int tries) {
  if (SongLengthSec == 0 && LegacyPlayerMain && tries < kLegacyDurationTries) {
    SongLengthSec = int(LegacyPlayerMain->Duration() / 10000000);
    if (SongLengthSec == 0) {
      CallLater(&legacyContext, kDurationPollMs, [tries] { legacyWaitDuration(tries + 1); });
      return;
    }
  }
  CallLater(&legacyContext, 200, [] { VideoEndArmed = true; });
}

// At exit, while the application still exists: the timer and the platform players go before the
// program's static data.
void shutdownVideo() {
  delete VideoTimer;
  VideoTimer = nullptr;
  LegacyPlayerMain.reset();
  LegacyPlayerMonitor.reset();
}

}  // namespace

QWidget* LegacyPlayerControlMain() { return LegacyPlayerMain ? LegacyPlayerMain->Control() : nullptr; }
QWidget* LegacyPlayerControlMonitor() { return LegacyPlayerMonitor ? LegacyPlayerMonitor->Control() : nullptr; }

void SetVideoHosts(QWidget* main, std::function<QWidget*()> monitor) {
  mainHost = main;
  monitorHost = std::move(monitor);
}

void ShowMonitorVideoPlace(bool visible) {
  if (QWidget* monitor = monitorPlace()) monitor->setVisible(visible);
}

void SetVideoSoundPositionMs(std::function<std::uint32_t()> positionMs) { soundPositionMs = std::move(positionMs); }

void SetLegacyPlayerFactory(LegacyPlayerFactory factory) { legacyFactory = std::move(factory); }

void VideoInit() {
  if (VIDEO_LEGACY_MODE) {
    if (!LegacyPlayerMain && mainHost) {
      LegacyPlayerMain = legacyFactory(mainHost);
      fill(mainHost, LegacyPlayerMain->Control());
    }
    QWidget* monitor = monitorPlace();
    if (monitor && !LegacyPlayerMonitor) {
      LegacyPlayerMonitor = legacyFactory(monitor);
      fill(monitor, LegacyPlayerMonitor->Control());
      LegacyPlayerMonitor->Control()->show();
    }
    LegacyVideoReady = true;
  } else {
    if (!FFVideoReady) {
      if (!FFEngineInit()) {
        LogMsg(QStringLiteral("FFEngine Init FAILED (zfflibs/dylib mancanti?)"));
        return;
      }
      FFVideoReady = true;
      LogMsg(QStringLiteral("FFEngine Init OK"));
    }
    if (!VideoImageMain && mainHost) {
      VideoImageMain = makeImage(mainHost);
    }
    QWidget* monitor = monitorPlace();
    if (!VideoImageMonitor && monitor) {
      VideoImageMonitor = makeImage(monitor);
    }
    const auto wrap = VIDEO_KEEP_RATIO ? TVideoImage::WrapMode::Fit : TVideoImage::WrapMode::Stretch;
    if (VideoImageMain) VideoImageMain->SetWrapMode(wrap);
    if (VideoImageMonitor) VideoImageMonitor->SetWrapMode(wrap);
    FFSetFrameRate(VIDEO_MAX_FPS);
    FFSetResolution(VIDEO_MAX_RESOLUTION);
    FFSetOutputs(VideoImageMain, VideoImageMonitor);
  }
  if (!VideoTimer) {
    static const bool atExit = [] {
      qAddPostRoutine(shutdownVideo);
      return true;
    }();
    (void)atExit;
    VideoTimer = new QTimer;
    VideoTimer->setInterval(200);
    QObject::connect(VideoTimer, &QTimer::timeout, [] { onVTimerTimer(); });
    // It runs from a video's load until another kind of song is current.
  }
}

void VideoDone() {
  delete VideoTimer;
  VideoTimer = nullptr;
  if (VIDEO_LEGACY_MODE) {
    clearLegacy();
    LegacyPlayerMain.reset();
    LegacyPlayerMonitor.reset();
    LegacyVideoReady = false;
  } else {
    if (FFVideoReady) FFStop();
    FFSetOutputs(nullptr, nullptr);
    delete VideoImageMain.data();
    delete VideoImageMonitor.data();
    FFVideoReady = false;
  }
}

void Video_Load() {
  const QString file = CurrentSong.filename;
  try {
    Load_Audio_BASS(file, true);  // without it the picture plays silent
    SongLengthSec = 0;
    VideoPicturePlays = false;
    cutTold = false;
    if (VIDEO_LEGACY_MODE) {
      VideoInit();
      runVideoTimer();
      clearLegacy();
      if (LegacyPlayerMain) LegacyPlayerMain->SetFileName(file);
      if (LegacyPlayerMonitor) LegacyPlayerMonitor->SetFileName(file);
      // The platform player loads its media from window events: the check runs after a timer, not a sleep.
      CallLater(&legacyContext, 100, [] {
        if (!LegacyPlayerMain || !LegacyPlayerMain->HasMedia()) {
          notValid();
          clearLegacy();
          return;
        }
        SetKeyShift(KeyShift);
        LegacyPlayerMain->SetVolume(0);
        if (LegacyPlayerMonitor) LegacyPlayerMonitor->SetVolume(0);
        SetSongVolume(float(SongVolume));
        legacyWaitDuration(0);
        LogInt64(QStringLiteral("TOTAL_DURATION legacy"), std::uint32_t(SongLengthSec));
      });
      return;
    }
    if (FFVideoReady) FFClearOutputs();
    VideoInit();
    runVideoTimer();
    if (QFileInfo(file).isFile()) LogMsg(QStringLiteral("File exist"));
    if (FFLoad(file, false)) {
      SetKeyShift(KeyShift);
      SetSongVolume(float(SongVolume));
      VideoEndArmed = true;
      VideoPicturePlays = true;
      LogTag(QStringLiteral("FFvideoload filename"), file);
    } else {
      notValid();  // no engine: nothing plays, the sound neither
      VideoEndArmed = false;
    }
  } catch (const std::exception& e) {
    VideoEndArmed = false;
    LogTag(QStringLiteral("VideoLoad error:") + QString::fromLatin1(typeid(e).name()), QString::fromUtf8(e.what()));
    if (VIDEO_LEGACY_MODE) clearLegacy();
    else if (FFVideoReady) FFStop();
  }
}

void Video_Play() {
  runVideoTimer();
  if (!VIDEO_LEGACY_MODE) {
    if (!FFVideoReady) {
      Shell().SetPlayButtonImage(0);
      return;
    }
    LogMsg(QStringLiteral("VIDEO PLAY"));
    if (VideoImageMain) VideoImageMain->show();
    if (VideoImageMonitor) VideoImageMonitor->show();
    VideoRealignTicks = 0;
    endWaits = 0;
    FFPlay();
    const double audioSec = std::max(0.0, FFGetPosition() - VIDEO_AUDIODELAY / 1000.0);
    const auto position = std::int64_t(std::llround(audioSec * 10000000.0));
    SetVideoAudioPosition(position);
    VideoAudioCommand(0);
    // Near the start the sound cannot wait VIDEO_AUDIODELAY behind the picture at 0: the picture goes
    // ahead by what is missing instead of waiting for the first realignment, 5 s later.
    const double leadMs = (FFGetPosition() - audioSec) * 1000.0;
    if (leadMs < VIDEO_AUDIODELAY) FFReAlign(int(std::llround(leadMs - VIDEO_AUDIODELAY)));
    if (SongLengthSec == 0) {
      double duration = 0;
      for (int i = 0; i < kDurationPolls; ++i) {
        duration = FFGetDuration();
        if (duration > 0) break;
        // A file whose picture cannot be opened ends its run at once: no need to wait for a length.
        if (FFRenderer && FFRenderer->DecodeLoopDone() && FFGetState() == psIdle && duration < 0 && i > 0) break;
        sleepMs(kDurationPollMs);
      }
      SongLengthSec = duration > 0 ? int(duration) : 0;
      if (SongLengthSec != 0) VideoEndArmed = true;  // an unknown length stays armed: the end of file ends it
      if (duration < 0 && FFRenderer && FFRenderer->DecodeLoopDone() && FFGetState() == psIdle) {
        // No picture: the sound's own end ends the song, like an audio song's.
        VideoPicturePlays = false;
        VideoEndArmed = false;
        if (!CurrentStream()) notValid();
        else SongLengthSec = int(audio::channelBytes2Seconds(CurrentStream(), audio::channelGetLength(CurrentStream())));
      }
      LogInt64(QStringLiteral("TOTAL_DURATION"), std::uint32_t(SongLengthSec));
    }
    LogInt64(QStringLiteral("video play FF"), std::uint32_t(std::llround(audioSec * 1000.0)));
    return;
  }
  if (QWidget* c = LegacyPlayerControlMain()) c->show();
  if (LegacyPlayerMain) LegacyPlayerMain->Play();
  if (LegacyPlayerMonitor && LegacyPlayerMonitor->HasMedia()) {
    LegacyPlayerMonitor->Control()->show();
    LegacyPlayerMonitor->Play();
  }
  const std::int64_t now = LegacyPlayerMain ? LegacyPlayerMain->CurrentTime() : 0;
  SetVideoAudioPosition(now);
  CallLater(&legacyContext, 120, [sound = CurrentStream()] {
    if (CurrentStream() == sound) VideoAudioCommand(0);
  });
  LogInt64(QStringLiteral("video align"), std::uint32_t(now));
}

void VideoPause() {
  if (VIDEO_LEGACY_MODE) {
    if (LegacyPlayerMain && LegacyPlayerMain->HasMedia()) LegacyPlayerMain->Pause();
    if (LegacyPlayerMonitor && LegacyPlayerMonitor->HasMedia()) LegacyPlayerMonitor->Pause();
  } else if (FFVideoReady) {
    FFPause();
  }
  VideoAudioCommand(1);
}

void VideoStop() {
  LogMsg(QStringLiteral("video stop"));
  if (PLAYNEXT_MODE == TPlayNextMode(0)) VideoAudioCommand(2);
  if (VIDEO_LEGACY_MODE) {
    if (LegacyPlayerMain && LegacyPlayerMain->HasMedia()) {
      LegacyPlayerMain->Pause();
      if (LegacyPlayerMonitor) LegacyPlayerMonitor->Pause();
      VideoSeek(0);
      LogMsg(QStringLiteral("video stopped"));
      VideoMediaState = 2;
    }
    return;
  }
  if (FFVideoReady) {
    FFStop();
    FFClearOutputs();
    LogMsg(QStringLiteral("video stopped FF"));
  }
  VideoMediaState = 2;
  VideoEndArmed = false;
}

void VideoSeek(std::int64_t p) {
  if (VIDEO_LEGACY_MODE) {
    if (!LegacyPlayerMain) return;
    LegacyPlayerMain->SetCurrentTime(p);
    if (LegacyPlayerMonitor) LegacyPlayerMonitor->SetCurrentTime(p);
    // The sound follows the player once it has moved; a song started meanwhile keeps its own position.
    CallLater(&legacyContext, 500, [sound = CurrentStream()] {
      if (LegacyPlayerMain && CurrentStream() == sound) SetVideoAudioPosition(LegacyPlayerMain->CurrentTime());
    });
    return;
  }
  if (!FFVideoReady) return;
  VideoRealignTicks = 0;
  FFSeek(std::max(0.0, VIDEO_AUDIODELAY / 1000.0 + double(p) / 10000000.0));
  SetVideoAudioPosition(p);
}

void VideoPollState() {
  if (VIDEO_LEGACY_MODE) {
    if (LegacyPlayerMain) VideoMediaState = std::uint8_t(LegacyPlayerMain->State());
  } else if (FFVideoReady) {
    VideoMediaState = FFGetState() == psPlaying ? 1 : 2;
  }
}

void VideoSafeStop() {
  if (!FFVideoReady && !LegacyVideoReady) return;
  LogMsg(QStringLiteral("safe video timing"));
  VideoStop();
  VideoEndArmed = false;
  sleepMs(100);
}

void onVTimerTimer() {
  if (CurrentSong.tipo != mftVideo) {
    if (VideoTimer) VideoTimer->stop();  // the next video's load starts it again
    return;
  }
  if (!VIDEO_LEGACY_MODE) {
    if (!FFVideoReady) return;
    VideoPollState();
    const TPlayerState state = FFGetState();
    const double position = FFGetPosition();
    if (++VideoRealignTicks >= kRealignEveryTicks) {
      VideoRealignTicks = 0;
      if (state == psPlaying && !FadeRunning) {
        const auto v = std::int64_t(std::llround(position * 1000.0));
        // The sound's position now, not the tick's copy, which can be 100 ms old.
        const std::int64_t soundMs = soundPositionMs();
        if (soundMs != 0 && (SongLengthSec == 0 || soundMs < std::int64_t(SongLengthSec) * 1000 - 500))
          FFReAlign(int(v - soundMs - VIDEO_AUDIODELAY));
      }
    }
    tellWhenCut();
    if (VideoEndArmed && FFReachedEOF() && !soundGoesOn()) {
      const bool placeShows = VideoImageMain && VideoImageMain->isVisible();
      if (!placeShows && ++endWaits < kEndWaitsAtMost) return;
      endWaits = 0;
      FFAckEOF();
      OnDrawTimer();  // the last picture can come just before the end: it is drawn before the next song
      endOfVideo();
    }
    return;
  }
  if (!LegacyPlayerMain) return;
  if (VideoMediaState == 2 && VideoEndArmed && SongLengthSec != 0 &&
      LegacyPlayerMain->CurrentTime() + 500 >= std::int64_t(SongLengthSec) * 10000000)
    endOfVideo();
}

}  // namespace zv::media
