// Shared set-up of the player tests: the engine on a manual "no sound" device, the test bank as
// the synth's font, a fake main window that records what the player asks of it, and song files.
#pragma once

#include "platform/audio/audio.h"
#include "platform/audio/midi.h"
#include "playback/messages/log.h"
#include "playback/services/library_services.h"
#include "playback/services/shell_services.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "smf_writer.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>

namespace zv::test {

// Most overrides only store what the player passed, for a test to read afterwards. NextCaption
// works the other way: a test fills in next and the player reads it.
class FakeShell : public ShellServices {
public:
  QStringList warnings;
  QString title, singer, next;
  // No button image has been set yet; 0 could be a real index.
  int playImage = -1;
  int resets = 0;
  bool lastResetKeep = false;
  void SetPlayButtonImage(int index) override { playImage = index; }
  void SetCurrentCaptions(const QString& t, const QString& s) override {
    title = t;
    singer = s;
  }
  QString CurrentCaption() const override { return title; }
  QString NextCaption() const override { return next; }
  void Warning(const QString& text) override { warnings << text; }
  void ResetInterface(bool keep) override {
    ++resets;
    lastResetKeep = keep;
  }
  // The one override that changes player state: starting a song relies on the shell to clear the
  // ended flag.
  void PrepareSongScreen() override { PlaybackEnded = false; }
};

// Player state lives in globals that outlast a test, so SetUp gives them known values and TearDown
// detaches whatever points into the fixture.
class PlayerTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A failed assertion here skips the test body, but TearDown still runs.
    ASSERT_TRUE(audio::init(0, audio::kSampleRate, audio::kDeviceManual));
    font = audio::midiFontInit(testSoundFont(), 0);
    ASSERT_NE(font, 0u);
    audio::midiStreamSetFonts(0, {{font, -1, 0}});
    SET_DEFAULT_OPTIONS();
    // Set after the defaults, so it holds whatever they choose.
    FAST_AUDIO = false;
    // The player keeps using this member until TearDown installs null, which must happen before
    // the fixture is destroyed.
    InstallShellServices(&shell);
    // The lambda captures this fixture, so the earlier presenter is kept and put back in TearDown.
    previousPresenter = SetInfoMessagePresenter([this](const QString& text) { messages << text; });
    PlayerStreams = {};
    TrackStreams = {};
    CurrentPlayerSlot = 0;
    ClearCurrentSong();
    KeyShift = 0;
    TempoFactor = 1.0;
    SongVolume = 100;
    StartPositionMs = 0;
    PlaybackEnded = false;
    PlayNextRequested = false;
    NextSongIsStop = false;
  }
  void TearDown() override {
    InstallShellServices(nullptr);
    SetInfoMessagePresenter(previousPresenter);
    // The slots are emptied before freeAll, so none still refers to a stream once the engine is
    // gone.
    PlayerStreams = {};
    TrackStreams = {};
    CompanionActive = false;
    audio::freeAll();
  }

  std::string wavSong(const std::string& name, double seconds, double hz = 440.0) {
    const std::string path = dir.file(name);
    // The cast drops any part of a frame: 0.5 seconds gives 22050 frames of two channels.
    writeWav16(path, sine16(hz, 0.5, std::int64_t(seconds * 44100), 44100, 2), 44100, 2);
    return path;
  }
  std::string midiSong(const std::string& name, const std::vector<SmfTrack>& tracks, int ppqn = 480) {
    const std::string path = dir.file(name);
    // A format 0 file holds a single track, so several tracks need format 1.
    writeSmf(path, tracks.size() > 1 ? 1 : 0, ppqn, tracks);
    return path;
  }
  // Two seconds of notes on channels 0 and 3 at 120 BPM.
  std::string simpleMidi(const std::string& name = "song.mid") {
    SmfTrack t;
    t.tempo(0, 500000).program(0, 0, 0).program(0, 3, 40);
    // At 500000 microseconds per quarter and 480 ticks per quarter, a note starts every half
    // second. Each lasts 400 ticks, leaving a gap of 80; the last ends at tick 1840, about 1.92
    // seconds in.
    for (int i = 0; i < 4; ++i) t.note(std::uint32_t(i * 480), 400, 0, 60 + i).note(std::uint32_t(i * 480), 400, 3, 67);
    return midiSong(name, {t});
  }

  std::vector<float> render(std::int64_t frames) {
    // Frames are stereo, so the buffer holds two floats for each: 100 frames give 200 values.
    std::vector<float> out(std::size_t(frames) * 2);
    audio::renderDevice(0, out.data(), frames);
    QCoreApplication::processEvents();  // what the syncs posted to the GUI thread
    return out;
  }
  static float peak(const std::vector<float>& v) {
    float p = 0.0f;
    // The absolute value makes negative swings count too; an empty buffer gives 0.
    for (float x : v) p = std::max(p, std::fabs(x));
    return p;
  }

  TempDir dir;
  FakeShell shell;
  QStringList messages;
  InfoMessagePresenter previousPresenter;
  audio::Handle font = 0;
};

}  // namespace zv::test
