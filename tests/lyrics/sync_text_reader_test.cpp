// Sync-text blocks: the places they are read from, the pairs, and broken blocks.
#include "lyrics/sync_text_reader.h"
#include "lyrics_fixtures.h"
#include "../playback/qstring_print.h"
#include "playback/state/paths.h"
#include "playback/text/code_page.h"
#include "qt_file_fixtures.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using namespace Qt::StringLiterals;
using test::writeFileBytes;

// Each test writes a song file with a tagged block, points CurrentSong at it, and calls the
// readers, which take their paths from globals and leave their results in the global lyric and
// chord tables. A block may sit at the end of the song, in a side file in the store folder or in a
// member unpacked to the temp folder, and the tests settle which one wins. Because all of this
// state is shared, the lyric model is reset before and after each test and the folders point into
// a temporary directory.
class SyncText : public ::testing::Test {
protected:
  void SetUp() override {
    test::resetLyricModel();
    StoreFolder = dir("STORE");
    TempFolder = dir("temp");
  }
  void TearDown() override {
    test::resetLyricModel();
    // The folders are about to vanish with the temporary directory, so the globals must not go on
    // naming them.
    StoreFolder.clear();
    TempFolder.clear();
  }
  QString dir(const char* name) const { return QString::fromStdString(tmp_.file(name)); }
  // An audio-like file with the block appended in the code page.
  QString song(const char* name, const QString& block, int audioBytes = 5000) {
    const QString path = dir(name);
    // The block goes last because the readers search the end of the file.
    writeFileBytes(path, test::fakeAudio(audioBytes) + ToCodePageBytes(block));
    CurrentSong.filename = path;
    return path;
  }
  test::TempDir tmp_;
};

using test::Entries;
using test::entriesOf;

TEST_F(SyncText, LyricsSectionGivesEntriesAndLines) {
  // A section is a run of time|text| pairs. The break at 2000 and the one that opens "\nwor" at
  // 2500 follow each other, so an empty line stands between "Hello" and "world".
  song("a.mp3", u"<ZV5SYNCT>1000|Hel|1500|lo|2000|\n|2500|\nwor|3000|ld|0||/<ZV5SYNCT>"_s);
  ASSERT_TRUE(ReadSyncTextLyrics(false));
  EXPECT_EQ(entriesOf(SyncLyrics), (Entries{{1000, u"Hel"_s}, {1500, u"lo"_s}, {2000, u"\n"_s}, {2500, u"\nwor"_s},
                               {3000, u"ld"_s}, {0, u""_s}}));
  EXPECT_EQ(LyricLines[0], u"Hello"_s);
  EXPECT_EQ(LyricLines[1], u""_s);
  EXPECT_EQ(LyricLines[2], u"world"_s);
  // After the read the index stands on the last line filled.
  EXPECT_EQ(CurrentLineIndex, 2);
}

TEST_F(SyncText, ChordSectionGivesSortedChords) {
  // The pairs are out of order on purpose: G at 3000 comes before C at 1000. The reader sorts them
  // and strips the "%" and the blank from "%C ".
  song("a.mp3", u"<ZV5CHORD>0||3000|G|1000|%C |/<ZV5CHORD>"_s);
  ASSERT_TRUE(ReadSyncTextChords(false));
  // The empty chord at 0 counts too, so C is at index 1 and G at 2. The entry after the last one
  // carries kFreeChordPos as its time.
  EXPECT_EQ(ChordCount, 3);
  EXPECT_EQ(ChordNameCount, 3);
  EXPECT_EQ(ChordTimeline[0].text, u""_s);
  EXPECT_EQ(ChordTimeline[1].pos, 1000u);
  EXPECT_EQ(ChordTimeline[1].text, u"C"_s);
  EXPECT_EQ(ChordTimeline[2].text, u"G"_s);
  EXPECT_EQ(ChordTimeline[3].pos, kFreeChordPos);
  // Letter names leave -1 here, while the "DO" in the package test gives 1.
  EXPECT_EQ(ChordNotation, -1);
}

TEST_F(SyncText, PairsOfBrokenBlocks) {
  struct Case {
    const char* name;
    QString section;
    Entries expected;
  };
  // A bar ends a text only where a time follows it: in "1000|a|b|2000|c" the "b" is no number, so
  // the text is "a|b". 4294967295 is the largest 32-bit unsigned value and is kept, while
  // 99999999999 does not fit and takes its text with it.
  const std::vector<Case> cases = {
      {"a bar inside a text stays in the text", u"1000|a|b|2000|c|0|"_s,
       {{1000, u"a|b"_s}, {2000, u"c"_s}, {0, u""_s}}},
      {"negative and huge times drop their pair", u"-5|x|1000|a|99999999999|y|2000|b"_s,
       {{1000, u"a"_s}, {2000, u"b"_s}}},
      {"the largest time is kept", u"4294967295|end"_s, {{4294967295u, u"end"_s}}},
      {"times out of order stay in order read", u"2000|b|1000|a"_s, {{2000, u"b"_s}, {1000, u"a"_s}}},
      {"a first time that is no number reads as 0", u"x|a|100|b"_s, {{0, u"a"_s}, {100, u"b"_s}}},
      {"a last time without its text", u"100|a|200"_s, {{100, u"a"_s}, {200, u""_s}}},
      {"double quotes come back as two apostrophes", u"100|say \"hi\""_s, {{100, u"say ''hi''"_s}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The parser works on the section alone, without a file, and does not sort; the chord reader
    // does that later.
    EXPECT_EQ(entriesOf(ParseSyncTextPairs(c.section)), c.expected);
  }
}

TEST_F(SyncText, SectionsThatCountAsAbsent) {
  const std::vector<std::pair<const char*, QString>> cases = {
      {"no end tag", u"<ZV5SYNCT>1000|Hello|2000|world|0||"_s},
      {"a short section", u"<ZV5SYNCT>1|a|0||/<ZV5SYNCT>"_s},
      {"only the chords", u"<ZV5CHORD>0||1000|C|2000|G|/<ZV5CHORD>"_s},
      {"end tag before the start tag", u"/<ZV5SYNCT><ZV5SYNCT>1000|Hello|2000|world|0||"_s},
      {"a section of zeros", u"<ZV5SYNCT>"_s + QString(30, QChar(u'\0')) + u"/<ZV5SYNCT>"_s},
  };
  for (const auto& [name, block] : cases) {
    SCOPED_TRACE(name);
    // Each pass overwrites the same file, so only the current block can be found.
    song("b.mp3", block);
    EXPECT_FALSE(ReadSyncTextLyrics(false));
    EXPECT_TRUE(SyncLyrics.empty());
  }
  // A song that cannot be opened is reported like one without a block.
  CurrentSong.filename = dir("missing.mp3");
  EXPECT_FALSE(ReadSyncTextLyrics(false));
  EXPECT_FALSE(ReadSyncTextChords(false));
}

TEST_F(SyncText, ABlockMoreThan256KiBBeforeTheEndIsNotFound) {
  const QString path = dir("far.mp3");
  // The block is written first here, so song() cannot be used. The 300 KiB behind it put its end
  // 44 KiB outside the 256 KiB that are searched.
  writeFileBytes(path, ToCodePageBytes(u"<ZV5SYNCT>1000|Hello|2000|world|0||/<ZV5SYNCT>"_s) + test::fakeAudio(300 * 1024));
  CurrentSong.filename = path;
  EXPECT_FALSE(ReadSyncTextLyrics(false));
}

TEST_F(SyncText, WavSideFileWinsOverTheAppendedBlock) {
  song("take.wav", u"<ZV5SYNCT>1000|appended|2000|block|0||/<ZV5SYNCT>"_s);
  // The side file is UTF-8, whereas the appended block is in the code page, so the accented letter
  // shows that each source is decoded in its own way.
  writeFileBytes(StoreFolder + u"/take.wav.ztx"_s, u"<ZV5SYNCT>1000|side|2000|fil\u00e9|0||/<ZV5SYNCT>"_s.toUtf8());
  ASSERT_TRUE(ReadSyncTextLyrics(true));
  EXPECT_EQ(LyricLines[0], u"sidefil\u00e9"_s);
  // Without this, the lines of the first read would still be there and could be mistaken for the
  // result of the second.
  ClearLyricLines();
  ASSERT_TRUE(ReadSyncTextLyrics(false));  // not a WAV: the side file is not asked
  EXPECT_EQ(LyricLines[0], u"appendedblock"_s);
}

TEST_F(SyncText, PackageMemberThenPackageTail) {
  song("song.zmt", u"<ZV5SYNCT>1000|package|2000|tail|0||/<ZV5SYNCT>"_s);
  // The type is set after song(), and no member file exists yet, so the first read falls back to
  // the block at the end of the package.
  CurrentSong.tipo = mftZMT;
  ASSERT_TRUE(ReadSyncTextLyrics(false));
  EXPECT_EQ(SyncLyrics[0].text, u"package"_s);
  writeFileBytes(TempFolder + u"/zmtmp/zmt_syn.ztx"_s,
                 u"<ZV5SYNCT>1000|mem|2000|ber|0||/<ZV5SYNCT><ZV5CHORD>0||1000|DO|/<ZV5CHORD>"_s.toUtf8());
  // With the member in place the same call now prefers it, and its entries replace those of the
  // tail.
  ASSERT_TRUE(ReadSyncTextLyrics(false));
  EXPECT_EQ(SyncLyrics[0].text, u"mem"_s);
  ASSERT_TRUE(ReadSyncTextChords(false));
  // Index 0 holds the empty chord from "0||". The package's tail has no chord section, so this one
  // can only come from the member.
  EXPECT_EQ(ChordTimeline[1].text, u"DO"_s);
  EXPECT_EQ(ChordNotation, 1);
}

TEST_F(SyncText, MoreChordsThanTheTableHolds) {
  QString block = u"<ZV5CHORD>0||"_s;
  // With the leading "0||" this makes 5001 pairs, the last at 5000 * 10 = 50000 ms.
  for (int i = 1; i <= 5000; ++i) block += QString::number(i * 10) + u"|C|"_s;
  song("many.mp3", block + u"/<ZV5CHORD>"_s);
  ASSERT_TRUE(ReadSyncTextChords(false));
  // The count stops one short of the table size, and the slot after the counted entries holds the
  // time of the last pair, not the free mark seen in a shorter list.
  EXPECT_EQ(ChordCount, kChordTimelineSize - 1);
  EXPECT_EQ(ChordTimeline[kChordTimelineSize - 1].pos, 50000u);  // the last pair
}

}  // namespace
}  // namespace zv
