// The MIDI saver: a format-1 karaoke song comes back as one format-0 track holding every other event at
// its tick, the new lyrics once and its end of track where it was; read by the MIDI lyric reader on an
// engine stream of the saved file, the timing loads into the model as it was edited.
#include "editor/song_savers.h"
#include "editor_fixtures.h"
#include "lyrics/midi_karaoke_marks.h"
#include "platform/audio/smf_reader.h"
#include "../lyrics/syncro_fixtures.h"
#include "../playback/player_fixture.h"
#include "../playback/qstring_print.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

namespace zv {
namespace {

using namespace Qt::StringLiterals;
using namespace test;

using Ev = std::tuple<std::uint64_t, int, int, int, std::vector<std::uint8_t>>;  // tick, status, d1, d2, data

std::multiset<Ev> eventsOf(const smf::File& f) {
  std::multiset<Ev> out;
  for (const smf::Track& t : f.tracks)
    for (const smf::RawEvent& e : t.events) out.insert({e.tick, e.status, e.data1, e.data2, e.data});
  return out;
}

std::vector<std::uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

class MidiSaver : public PlayerTest {
protected:
  void SetUp() override {
    PlayerTest::SetUp();
    resetSongArrays();
    SongLengthSec = 60;
  }
  void TearDown() override {
    resetSongArrays();
    PlayerTest::TearDown();
  }
  TEditorModel model;
};

TEST_F(MidiSaver, Format1SongKeepsItsEventsAndTakesTheNewLyrics) {
  SmfTrack conductor, band, words;
  conductor.meta(0, 3, "Conductor").tempo(0, 500000).tempo(960, 600000).tempo(960, 400000);
  conductor.timeSignature(0, 4, 2).raw(0, {0xFF, 0x59, 0x02, 0x01, 0x00}).meta(0, 2, "(c) us").end(7680);
  band.meta(0, 3, "Piano").program(0, 0, 4).control(0, 0, 7, 100).note(480, 240, 0, 60).pitchBend(600, 0, 9000);
  band.meta(480, 6, "Verse").meta(720, 7, "cue").sysex(100, {0x7E, 0x7F, 0x09, 0x01, 0xF7}).end(7680);
  words.meta(0, 3, "Words").meta(0, 1, "@KMIDI KARAOKE FILE").meta(0, 1, "@TTitle").meta(10, 1, "plain text");
  words.meta(480, 5, "old").meta(960, 5, "lyric").sysex(480, syncroLine("a line")).end(7680);
  const std::string path = midiSong("song.mid", {conductor, words, band});
  CurrentSong.filename = QString::fromStdString(path);

  const smf::Result before = smf::readFile(path);
  ASSERT_TRUE(before.ok());
  std::multiset<Ev> kept;
  for (const Ev& e : eventsOf(before.file)) {
    const auto& [tick, status, d1, d2, data] = e;
    const bool lyric = status == 0xFF && d1 == 5;
    const bool text = status == 0xFF && d1 == 1 && (data.empty() || data[0] != '@');
    const bool sync = status == 0xF0 && data.size() > 3 && data[0] == 0 && data[1] == 0x20 && data[2] == 0x24;
    const bool droppedTempo = status == 0xFF && d1 == 0x51 && tick == 960 && data[0] == 0x09;  // 600000 gives way
    if (!lyric && !text && !sync && !droppedTempo) kept.insert(e);
  }

  // 120 BPM up to tick 960 (1000 ms), then 150 BPM: 480 ticks are 400 ms.
  std::vector<BlockSpec> edited = {Chd(250, u"Am"_s), Syl(250, u"Ciào "_s), Syl(500, u"“mon|do”"_s), Brk(1000),
                                         Syl(1400, u"per"_s), Chd(1400, u"G"_s), Syl(1800, u"ché"_s)};
  for (std::uint32_t i = 0; i < 10; ++i) edited.push_back(Syl(2200 + 400 * i, u"la"_s));  // the reader needs 11
  setBlocks(model, edited);
  model.WriteBack();
  ASSERT_EQ(SaveMidiText(CurrentSong.filename), 0);

  const smf::Result after = smf::readFile(path);
  ASSERT_TRUE(after.ok());
  EXPECT_EQ(after.file.format, 0);
  ASSERT_EQ(after.file.tracks.size(), 1u);
  // The song's closing rest stays: its one end of track where the tracks ended, after the last event.
  EXPECT_TRUE(after.file.tracks[0].hadEndOfTrack);
  EXPECT_EQ(after.file.tracks[0].endTick, 7680u);
  std::multiset<Ev> others, lyrics;
  for (const Ev& e : eventsOf(after.file)) (std::get<1>(e) == 0xFF && std::get<2>(e) == 5 ? lyrics : others).insert(e);
  EXPECT_EQ(others, kept);
  std::multiset<Ev> expectedLyrics = {
      {240, 0xFF, 5, 0, bytes("%Am")},      {240, 0xFF, 5, 0, bytes("Ci\xE0o ")}, {480, 0xFF, 5, 0, bytes("\x93mon|do\x94")},
      {960, 0xFF, 5, 0, bytes("\r")},        {1440, 0xFF, 5, 0, bytes("per")},   {1440, 0xFF, 5, 0, bytes("%G")},
      {1920, 0xFF, 5, 0, bytes("ch\xE9")}};
  for (std::uint64_t i = 0; i < 10; ++i) expectedLyrics.insert({2400 + 480 * i, 0xFF, 5, 0, bytes("la")});
  EXPECT_EQ(lyrics, expectedLyrics);

  // Back through the engine's stream and the lyric reader into the model.
  resetSongArrays();
  SongLengthSec = 60;
  PlayerStreams[0] = audio::midiStreamCreateFile(path, 0);
  ASSERT_NE(PlayerStreams[0], 0u);
  EXPECT_EQ(ReadMidiKaraokeMarks(), ktLyrics);
  model.FBlocks.clear();
  model.FBlockCount = 0;
  model.LoadData();
  std::vector<BlockSpec> back = specsOf(model.FBlocks);
  ASSERT_EQ(back.size(), edited.size()) << ::testing::PrintToString(back);
  // The lyric reader puts a line break with the syllable it precedes.
  std::vector<BlockSpec> sortedEdited = edited;
  for (BlockSpec& b : sortedEdited)
    if (b.kind == bkNewLine) b.pos = 1400;
  setBlocks(model, sortedEdited);
  sortedEdited = specsOf(model.FBlocks);
  // Blocks of one time may come back in another order of kinds: compare kind by kind.
  const auto byKind = [](const BlockSpec& a, const BlockSpec& b) { return a.kind < b.kind; };
  std::stable_sort(back.begin(), back.end(), byKind);
  std::stable_sort(sortedEdited.begin(), sortedEdited.end(), byKind);
  for (std::size_t i = 0; i < back.size(); ++i) {
    EXPECT_EQ(back[i].kind, sortedEdited[i].kind) << i;
    EXPECT_EQ(back[i].text, sortedEdited[i].text) << i;
    EXPECT_NEAR(double(back[i].pos), double(sortedEdited[i].pos), 2.0) << i;  // within a tick
  }
}

}  // namespace
}  // namespace zv
