// The end of a song and the hand-off to the next, driven by a stand-in for the main tick; and the
// MIDI syncs that keep the mixer, the tempo and the beats up to date while a song plays.
#include "fake_song_list.h"
#include "../player_fixture.h"
#include "playback/midi/midi_playback.h"
#include "playback/start/song_start.h"
#include "playback/transport/sync_procs.h"
#include "playback/transport/transport.h"

namespace zv {
namespace {

using test::PlayerTest;
using test::SmfTrack;

// The open list: its next-song caption on the fake main window.
struct FakeLibrary : test::FakeSongList {
  FakeLibrary(std::vector<SongRow> rows, test::FakeShell& shell)
      : FakeSongList(std::move(rows), [&shell](const QString& caption) { shell.next = caption; }) {}
};

class SongChainTest : public PlayerTest {
protected:
  void TearDown() override {
    InstallLibraryServices(nullptr);
    PlayerTest::TearDown();
  }

  // Renders in 100 ms steps like the main tick, starting CurrentSong whenever the end asks for it.
  // Returns the titles started, in order.
  QStringList runTick(int seconds) {
    QStringList started{CurrentSong.title};
    for (int i = 0; i < seconds * 10; ++i) {
      render(4410);
      if (PlayNextRequested.exchange(false)) {
        PlaySongAt(1, QString());
        started << CurrentSong.title;
      }
    }
    return started;
  }

  std::vector<SongRow> threeSongs() {
    std::vector<SongRow> rows;
    for (int i = 0; i < 3; ++i) {
      const std::string name = "s" + std::to_string(i) + ".wav";
      rows.push_back({i + 1, QString::fromStdString(wavSong(name, 0.5, 300.0 + 100 * i)), "Song " + QString::number(i), {}, {}});
    }
    return rows;
  }
};

TEST_F(SongChainTest, AListOfThreeSongsPlaysThroughOnItsOwn) {
  FakeLibrary library(threeSongs(), shell);
  InstallLibraryServices(&library);
  CreatePlayedSongSet();
  PlaySongAt(0, QString());
  const QStringList started = runTick(4);
  EXPECT_EQ(started, (QStringList{"Song 0", "Song 1", "Song 2"}));
  EXPECT_TRUE(PlaybackEnded);
  EXPECT_EQ(audio::channelIsActive(CurrentStream()), audio::kStopped);
  EXPECT_TRUE(shell.lastResetKeep);  // the last end met "STOP"
  EXPECT_TRUE(SongWasPlayed(3));
  FreePlayedSongSet();
}

TEST_F(SongChainTest, ASongTitledStopStillPlaysNext) {
  auto rows = threeSongs();
  rows[1].title = "STOP";
  FakeLibrary library(rows, shell);
  InstallLibraryServices(&library);
  PlaySongAt(0, QString());
  EXPECT_EQ(runTick(4), (QStringList{"Song 0", "STOP", "Song 2"}));
}

TEST_F(SongChainTest, StopAfterEverySong) {
  FakeLibrary library(threeSongs(), shell);
  library.stopAfterEach = true;
  InstallLibraryServices(&library);
  PlaySongAt(0, QString());
  EXPECT_EQ(runTick(2), (QStringList{"Song 0"}));
  EXPECT_TRUE(PlaybackEnded);
  EXPECT_FALSE(PlayNextRequested);
}

TEST_F(SongChainTest, ALoopingSlotRestartsTheSong) {
  struct LoopingLibrary : LibraryServices {
    bool SonglistLoop(int) override { return true; }
  } library;
  InstallLibraryServices(&library);
  PlaySongAt(0, QString::fromStdString(wavSong("a.wav", 0.3)));
  runTick(1);
  EXPECT_FALSE(PlaybackEnded);
  EXPECT_EQ(audio::channelIsActive(CurrentStream()), audio::kPlaying);
}

TEST_F(SongChainTest, AJumpKeepsProgramVolumeAndPanOfEveryChannel) {
  SmfTrack t;
  t.tempo(0, 500000);
  for (int ch : {0, 1, 3}) t.program(0, ch, 10 + ch).control(0, ch, 10, 20 + ch).control(0, ch, 7, 90);
  t.program(960, 1, 30).control(960, 3, 10, 100);  // changes at 1 s
  for (int i = 0; i < 8; ++i) t.note(std::uint32_t(i * 480), 400, 0, 60);
  PlaySongAt(0, QString::fromStdString(midiSong("jump.mid", {t})));
  render(4410);
  SeekToMs(3000, false);
  EXPECT_EQ(ChannelProgram[0], 10);
  EXPECT_EQ(ChannelProgram[1], 30);
  EXPECT_EQ(ChannelPan[0], 20);
  EXPECT_EQ(ChannelPan[3], 100);
  const audio::Handle h = CurrentStream();
  EXPECT_EQ(audio::midiStreamGetEvent(h, 1, audio::kMidiEventProgram), 30);
  EXPECT_EQ(audio::midiStreamGetEvent(h, 3, audio::kMidiEventPan), 100);
  EXPECT_EQ(audio::midiStreamGetEvent(h, 0, audio::kMidiEventVolume), 90);
  SeekToMs(500, false);
  EXPECT_EQ(ChannelProgram[1], 11);
  EXPECT_EQ(audio::midiStreamGetEvent(h, 1, audio::kMidiEventProgram), 11);
}

TEST_F(SongChainTest, ALockedChannelKeepsTheUsersSoundAfterAJump) {
  SmfTrack t;
  t.program(0, 2, 5).program(480, 2, 6);
  for (int i = 0; i < 8; ++i) t.note(std::uint32_t(i * 480), 400, 2, 60);
  PlaySongAt(0, QString::fromStdString(midiSong("lock.mid", {t})));
  ChannelProgramLock[2] = 1;
  ChannelProgram[2] = 40;
  SeekToMs(2000, false);
  EXPECT_EQ(ChannelProgram[2], 40);
  render(4410);
  EXPECT_EQ(audio::midiStreamGetEvent(CurrentStream(), 2, audio::kMidiEventProgram), 40);
}

TEST_F(SongChainTest, TempoEventsFollowTheTempoFactor) {
  SmfTrack t;
  t.tempo(0, 500000).tempo(960, 400000);
  for (int i = 0; i < 12; ++i) t.note(std::uint32_t(i * 240), 200, 0, 60);
  PlaySongAt(0, QString::fromStdString(midiSong("tempo.mid", {t})));
  // The karaoke reader registers the tempo sync in the program; here the test does.
  TempoSyncHandle = audio::channelSetSync(CurrentStream(), audio::kSyncMidiEvent | audio::kSyncMixTime,
                                          audio::kMidiEventTempo, TempoEventSyncProc);
  EXPECT_EQ(FileBpm, 120);
  SetTempoFactor(1.25);
  EXPECT_EQ(CurrentBpm, 150);
  render(44100 * 2);  // past the file's second tempo (150 BPM), played 1.25 times faster
  EXPECT_EQ(CurrentBpm, 188);
  EXPECT_EQ(audio::midiStreamGetEvent(CurrentStream(), 0, audio::kMidiEventTempo), 320000);
}

TEST_F(SongChainTest, BeatsCountBarsAndClickOnEveryBeat) {
  SmfTrack t;
  t.timeSignature(0, 4, 2);
  for (int i = 0; i < 16; ++i) t.note(std::uint32_t(i * 480), 200, 0, 60);
  PlaySongAt(0, QString::fromStdString(midiSong("beats.mid", {t})));
  EXPECT_EQ(TicksPerBeat, 480);
  render(44100 * 2 + 2205);  // 2.05 s at 120 BPM: beat 5 (bar 1, beat 1) has passed
  EXPECT_EQ(BarNumber, 1);
  EXPECT_EQ(BeatInBar, 1);
  EXPECT_EQ(NextBeatTick, 5 * 480);
}

TEST_F(SongChainTest, TimeSignatureTexts) {
  struct Case {
    const char* text;
    const char* shown;
    int beats, unit;
  } cases[] = {{"3/4 24 8", "3/4", 3, 4}, {"12/8", "12/8", 12, 8}, {"", "N/D", 4, 4}, {"x/4", "N/D", 4, 4}, {"4/0 24", "N/D", 4, 4}};
  for (const auto& c : cases) {
    ApplyTimeSignatureText(c.text);
    EXPECT_EQ(TimeSignatureText.get(), c.shown) << c.text;
    EXPECT_EQ(BeatsPerBar, c.beats) << c.text;
    EXPECT_EQ(BeatUnit, c.unit) << c.text;
  }
}

}  // namespace
}  // namespace zv
