// The song's named positions from a MIDI file, a package header and a sync-text block.
#include "../log_capture.h"
#include "platform/audio/midi.h"
#include "playback/players/zmt_package.h"
#include "playback/state/paths.h"
#include "playback/state/player_state.h"
#include "playback/state/song_markers.h"
#include "../qstring_print.h"
#include "qt_file_fixtures.h"
#include "smf_writer.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// Fills SongMarkers from sync text, a package header and MIDI events, and compares the result as a
// list of positions and names. This helper copies just the first SongMarkerCount entries, so
// leftovers behind them do not matter. The sync-text reader takes its input from CurrentSong, so a
// test sets the file name and kind before calling it; the MIDI reader uses the stream in the
// current player slot. The fixture moves the store and temp folders into its own directory and
// puts them back afterwards.
QList<std::pair<int, QString>> markers() {
  QList<std::pair<int, QString>> out;
  for (int i = 0; i < SongMarkerCount; ++i) out.append({SongMarkers[std::size_t(i)].Position, SongMarkers[std::size_t(i)].Name});
  return out;
}

class SongMarkersTest : public ::testing::Test {
protected:
  void SetUp() override {
    oldStore = StoreFolder;
    oldTemp = TempFolder;
    StoreFolder = path("store");
    TempFolder = path("temp");
    ClearCurrentSong();
  }
  void TearDown() override {
    StoreFolder = oldStore;
    TempFolder = oldTemp;
    ClearCurrentSong();
    ClearMarkers();
  }
  QString path(const std::string& name) const { return QString::fromStdString(dir.file(name)); }
  // The closing mark is a slash followed by the whole opening mark. Inside, a position and its
  // name each end with a bar.
  static QByteArray block(const QByteArray& pairs) { return "<ZV5LOCAT>" + pairs + "/<ZV5LOCAT>"; }
  // A song file of `size` bytes of sound followed by the block.
  QString song(const std::string& name, const QByteArray& pairs, int size = 4000) {
    // The filler stands for the sound data, so the reader has to find the block behind other
    // bytes.
    return test::writeFileBytes(path(name), QByteArray(size, '\x11') + block(pairs));
  }
  test::TempDir dir;
  QString oldStore, oldTemp;
};

TEST_F(SongMarkersTest, SyncTextPairs) {
  // Pairs whose position is 0, negative or not a number are dropped, an empty name is kept, and a
  // double quote becomes two single ones. Of twelve pairs the first ten are taken.
  const struct {
    const char* pairs;
    QList<std::pair<int, QString>> expected;
  } cases[] = {
      {"15000|Chorus|0|Intro|42000|Solo|", {{15000, "Chorus"}, {42000, "Solo"}}},
      {"1|a|2|b|3|c|4|d|5|e|6|f|7|g|8|h|9|i|10|j|11|k|12|l|", {{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}, {5, "e"},
                                                                {6, "f"}, {7, "g"}, {8, "h"}, {9, "i"}, {10, "j"}}},
      {"30000|Say \"hi\"|x|y|-5|z|", {{30000, "Say ''hi''"}}},
      {"20000||25000|Bridge|", {{20000, ""}, {25000, "Bridge"}}},
  };
  for (const auto& c : cases) {
    CurrentSong.filename = song("song.mp3", c.pairs, 300 * 1024);  // past the 256 KiB tail
    CurrentSong.tipo = mftAudio;
    EXPECT_EQ(FillMarkersFromSyncText(false), c.expected.size()) << c.pairs;
    EXPECT_EQ(markers(), c.expected) << c.pairs;
  }
}

TEST_F(SongMarkersTest, SyncTextSources) {
  CurrentSong.filename = song("Song.wav", "15000|Own block|");
  CurrentSong.tipo = mftAudio;
  // The side file carries the full song name plus .ztx. With true it wins over the block in the
  // song; with false it is passed over.
  test::writeFileBytes(StoreFolder + "/Song.wav.ztx", block("9000|Side file|"));
  FillMarkersFromSyncText(true);
  EXPECT_EQ(markers(), (QList<std::pair<int, QString>>{{9000, "Side file"}}));
  FillMarkersFromSyncText(false);
  EXPECT_EQ(markers(), (QList<std::pair<int, QString>>{{15000, "Own block"}}));

  test::writeFileBytes(StoreFolder + "/Song.wav.ztx", block("1000|Side|"));  // under 10 characters
  // The side file is still there, but its block is too short to be used, so the song's own block
  // is read even with true.
  FillMarkersFromSyncText(true);
  EXPECT_EQ(markers(), (QList<std::pair<int, QString>>{{15000, "Own block"}}));

  CurrentSong.filename = song("pack.zmt", "7000|Package tail|");
  CurrentSong.tipo = mftZMT;
  FillMarkersFromSyncText(false);
  EXPECT_EQ(markers(), (QList<std::pair<int, QString>>{{7000, "Package tail"}}));
  // Once the unpacked member exists, it goes before the block at the end of the package, even with
  // false.
  test::writeFileBytes(ZmtFolder() + "/zmt_syn.ztx", block("8000|Member block|"));
  FillMarkersFromSyncText(false);
  EXPECT_EQ(markers(), (QList<std::pair<int, QString>>{{8000, "Member block"}}));

  CurrentSong.filename = path("missing.mp3");
  CurrentSong.tipo = mftAudio;
  EXPECT_EQ(FillMarkersFromSyncText(true), 0);
  // A marker was left from the step before, so this also shows that a missing file empties the
  // list.
  EXPECT_EQ(SongMarkerCount, 0);
}

TEST_F(SongMarkersTest, PackageHeaderSlots) {
  Tzmt h;
  h.setLocPos(0, 1000);
  h.setLocName(0, "Intro");
  h.setLocPos(3, 5000);
  h.setLocName(3, QString::fromUtf8("Ritornello è"));
  // A position of -1 marks an unused slot, so its name is ignored. The used slots 0, 3 and 7 come
  // out packed together, in slot order.
  h.setLocPos(5, -1);
  h.setLocName(5, "Never");
  h.setLocPos(7, 9000);
  // The name is exactly 16 characters long and must come back whole.
  h.setLocName(7, "Sixteen bytes!!!");
  EXPECT_EQ(FillMarkersFromZmtHeader(h), 3);
  EXPECT_EQ(markers(), (QList<std::pair<int, QString>>{
                           {1000, "Intro"}, {5000, QString::fromUtf8("Ritornello è")}, {9000, "Sixteen bytes!!!"}}));
}

TEST_F(SongMarkersTest, MidiMarkerEvents) {
  // The fixture opens no audio device, so this test does it before creating a stream.
  ASSERT_TRUE(audio::init(0, audio::kSampleRate, audio::kDeviceManual));
  test::SmfTrack track;
  track.tempo(0, 500000);
  // Meta type 6 is the marker event of MIDI files. There are more markers than fit and their names
  // are too long, so both limits show: 16 markers, each name cut to 16 characters.
  for (int i = 0; i < 20; ++i) track.meta(std::uint32_t(i) * 480, 6, "Marker number " + std::to_string(i) + " long");
  track.note(0, 480, 0, 60).end(20 * 480);
  test::writeSmf(dir.file("song.mid"), 0, 480, {track});
  CurrentPlayerSlot = 0;
  PlayerStreams[0] = audio::midiStreamCreateFile(dir.file("song.mid"), audio::kStreamDecode);
  ASSERT_NE(PlayerStreams[0], 0u);
  test::LogCapture log;
  EXPECT_EQ(FillMarkersFromMidi(), 16);
  EXPECT_EQ(SongMarkers[0].Name, "Marker number 0 ");
  // Unlike in sync text, a marker at position 0 is kept here.
  EXPECT_EQ(SongMarkers[0].Position, 0);
  EXPECT_EQ(SongMarkers[15].Name, "Marker number 15");
  EXPECT_EQ(SongMarkers[15].Position, 7500);  // beat 15 at 120 bpm
  // The name is logged after the cut: the first of the two spaces is its own last character. Beat
  // 3 at 500 ms a beat is 1500.
  EXPECT_TRUE(log.lines().contains("loc:Marker number 3  log: 1500"));
  PlayerStreams = {};
  audio::freeAll();
  EXPECT_EQ(FillMarkersFromMidi(), 0);  // no stream
}

}  // namespace
}  // namespace zv
