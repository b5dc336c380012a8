// The real program on a manual engine with a two-second WAV as the next song of its (empty) list, for
// the songs that end into it: videos, and files that cannot be shown.
#pragma once

#include "../../media/video_fixtures.h"
#include "../fake_clock.h"
#include "../shell_fixture.h"

#include "media/video/ff_engine.h"
#include "playback/start/song_start.h"

#include <cmath>

namespace zv::test {

class VideoSongsTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    startWithManualEngine();
    WAIT_BEFORE = 1;
    next = dir.file("next.wav");
    writeWav16(next, sine16(330, 0.5, 44100 * 2, 44100, 2), 44100, 2);
  }
  void TearDown() override {
    media::FFStop();
    ShellTest::TearDown();
  }
  void step() {
    stepProgram([this](int ms) { clock.advance(ms); });
  }
  // Steps the program in real time, 100 ms of sound a step, as the picture runs on the real clock,
  // until `done` or `ms` passed.
  template <class Pred>
  bool runUntil(Pred done, int ms = 8000) {
    return stepInRealTime([this] { step(); }, done, ms);
  }
  // Starts the file with the WAV as the list's next song (the test's list is empty).
  void play(const std::string& file) {
    START_SONG(0, QString::fromStdString(file), false, false, false);
    nextIsTheWav();
  }
  void nextIsTheWav() {
    NextSong = {};
    NextSong.filename = QString::fromStdString(next);
    NextSong.tipo = mftAudio;
    NextSongIsStop = false;
  }
  // The WAV's own stream plays: the name alone is set at the end, before the next song has started.
  bool nextSongPlays() {
    const audio::Handle h = CurrentStream();
    return CurrentSong.filename == QString::fromStdString(next) && !PlayNextRequested &&
           audio::channelIsActive(h) == audio::kPlaying &&
           std::abs(audio::channelBytes2Seconds(h, audio::channelGetLength(h)) - 2.0) < 0.01;
  }

  FakeClock clock;
  TempDir dir;
  std::string next;
};

}  // namespace zv::test
