// The model's exchange with the song's arrays: load, write back and load again, the song-length limit,
// the 4097-chord limit, unnamed chords, bad input, the four status texts and the preview's marks.
#include "editor/editor_model.h"
#include "editor_fixtures.h"
#include "../playback/qstring_print.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using namespace Qt::StringLiterals;
using namespace test;

class EditorDataExchange : public EditorFixture {
protected:
  // The count is separate from the number of entries written, so a test can place chords beyond
  // what the model should read.
  void setChords(const std::vector<AUDIO_MARK>& chords, int nameCount) {
    for (std::size_t i = 0; i < chords.size(); ++i) ChordTimeline[i] = chords[i];
    ChordCount = nameCount;
    ChordNameCount = nameCount;
  }
};

TEST_F(EditorDataExchange, LoadWriteBackLoadGivesTheSameBlocks) {
  SongLengthSec = 30;
  // Covers the line-end forms: a leading LF gives a break before its syllable at the same time, a
  // trailing CR LF gives one after it, and a lone CR becomes a break by itself. The empty entries
  // at the end give no blocks.
  SyncLyrics = {{0, u"\nCiao "_s}, {500, u"a"_s}, {800, u"mo"_s}, {900, u"re\r\n"_s}, {1500, u"per"_s},
                {1700, u"ché "_s}, {2000, u"\r"_s}, {2500, u"“vo"_s}, {2600, u"la”"_s}, {0, u""_s}, {0, u""_s}};
  setChords({{400, u" Am\t"_s}, {1600, u"G7/B"_s}, {1600, u"C"_s}, {2000, u"Fa#m"_s}}, 4);

  model.LoadData();
  const std::vector<BlockSpec> loaded = {
      Brk(0),           Syl(0, u"Ciao "_s), Chd(400, u"Am"_s),  Syl(500, u"a"_s),     Syl(800, u"mo"_s),
      Syl(900, u"re"_s), Brk(900),           Syl(1500, u"per"_s), Chd(1600, u"G7/B"_s), Chd(1600, u"C"_s),
      Syl(1700, u"ché "_s), Brk(2000),       Chd(2000, u"Fa#m"_s), Syl(2500, u"“vo"_s), Syl(2600, u"la”"_s)};
  ASSERT_EQ(specsOf(model.FBlocks), loaded);
  // BlockSpec holds just time, kind and text, so the line groups are collected separately to be
  // compared after the second load.
  std::vector<int> groups;
  for (const TSylBlock& b : model.FBlocks) groups.push_back(b.LineGroup);

  model.WriteBack();
  // Eight syllables and three breaks. The input also had 11 entries, but split differently: its
  // two empty ones are gone and two breaks now stand apart from their syllables.
  EXPECT_EQ(SyncLyrics.size(), 11u);
  EXPECT_EQ(SyncLyrics[0].text, u"\n"_s);  // a break is a single LF
  EXPECT_EQ(SyncLyrics[5].text, u"\n"_s);
  EXPECT_EQ(ChordCount, 4);
  EXPECT_EQ(ChordNameCount, 4);
  EXPECT_EQ(ChordTimeline[0].text, u"Am"_s);
  EXPECT_EQ(ChordTimeline[4].pos, kFreeChordPos);  // the rest of the table is free

  // Emptied first, so that blocks left from the first load cannot make the second comparison pass.
  model.FBlocks.clear();
  model.FBlockCount = 0;
  model.LoadData();
  EXPECT_EQ(specsOf(model.FBlocks), loaded);
  std::vector<int> groupsAgain;
  for (const TSylBlock& b : model.FBlocks) groupsAgain.push_back(b.LineGroup);
  EXPECT_EQ(groupsAgain, groups);
}

TEST_F(EditorDataExchange, LoadResetsUndoSelectionAndCursor) {
  SyncLyrics = {{100, u"la"_s}};
  model.LoadData();
  model.FCurrentPos = 5000;
  // Gives the next load something to discard: an extra block that was not written back, an undo
  // step and a moved cursor.
  model.InsertChordAtCursor();
  model.FSelection = {0, 1};
  model.CopyBlocks();
  // Drops the calls made so far, so the last check sees those of the second load alone.
  recorder.calls.clear();
  model.LoadData();
  EXPECT_EQ(model.FUndoCount, 0);
  EXPECT_EQ(model.FRedoCount, 0);
  // The stack keeps its 50 slots even when empty; FUndoCount tells how many are in use.
  EXPECT_EQ(model.FUndoStack.size(), 50u);
  EXPECT_TRUE(model.FSelection.isEmpty());
  EXPECT_EQ(model.FSelectedIdx, -1);
  EXPECT_EQ(model.FCurrentPos, 0u);
  EXPECT_FALSE(model.FMeasured);
  EXPECT_EQ(model.FClipboard.size(), 2u);  // the clipboard lives as long as the window
  EXPECT_EQ(specsOf(model.FBlocks), (std::vector{Syl(100, u"la"_s)}));
  EXPECT_EQ(recorder.calls, (QStringList{u"undo buttons"_s, u"size"_s}));
}

TEST_F(EditorDataExchange, BlocksLaterThanTheSongStayButAreNotWritten) {
  // The limit is one second past the song's length and is inclusive: 11,000 ms is written and
  // 11,001 is not.
  SongLengthSec = 10;  // up to 11,000 ms
  setBlocks(model, {Syl(11000, u"last"_s), Chd(11000, u"C"_s), Brk(11001), Syl(11001, u"late"_s),
                    Chd(20000, u"G"_s)});
  model.WriteBack();
  EXPECT_EQ(model.FBlockCount, 5);
  ASSERT_EQ(SyncLyrics.size(), 1u);
  EXPECT_EQ(SyncLyrics[0].text, u"last"_s);
  EXPECT_EQ(ChordCount, 1);
  EXPECT_EQ(ChordTimeline[0].text, u"C"_s);
  model.BuildPreviewMarks();  // the preview shows them all
  // The break counts with the two syllables, which makes three.
  EXPECT_EQ(model.FTempKaraoke.size(), 3u);
  EXPECT_EQ(model.FTempChords.size(), 2u);
}

TEST_F(EditorDataExchange, AtMost4097ChordsAreWritten) {
  SongLengthSec = 1000;
  std::vector<BlockSpec> chords;
  // Added from the latest to the earliest, so setBlocks has to sort them. The last lies at 499,900
  // ms, well inside the length limit, so the chord limit alone decides what is cut.
  for (int i = 5000; i-- > 0;) chords.push_back(Chd(std::uint32_t(i) * 100, u"C%1"_s.arg(i)));
  setBlocks(model, chords);
  model.WriteBack();
  EXPECT_EQ(ChordCount, 4097);
  EXPECT_EQ(ChordNameCount, 4097);
  EXPECT_EQ(ChordTimeline[0].pos, 0u);  // the first ones by time
  EXPECT_EQ(ChordTimeline[4096].text, u"C4096"_s);
  EXPECT_TRUE(SyncLyrics.empty());
  model.LoadData();
  EXPECT_EQ(model.FBlockCount, 4097);
}

TEST_F(EditorDataExchange, LoadSkipsUnnamedChordsAndReadsOnlyTheNamedCount) {
  // The literal is split after \x01 because D is a hex digit and would otherwise be read as part
  // of the escape. The control character and the blanks are trimmed from the name, and an entry
  // with nothing left is skipped.
  setChords({{100, u""_s}, {200, u"  \t"_s}, {300, u"\x01" u"Dm "_s}, {400, u"E"_s}, {500, u"F"_s}}, 4);
  model.LoadData();
  // Entry 4 lies beyond ChordNameCount - 1.
  EXPECT_EQ(specsOf(model.FBlocks), (std::vector{Chd(300, u"Dm"_s), Chd(400, u"E"_s)}));
  EXPECT_FLOAT_EQ(model.FBlocks[0].H, 26);
  for (int count : {-5, 0}) {
    ChordNameCount = count;
    model.LoadData();
    EXPECT_EQ(model.FBlockCount, 0) << count;
  }
  ChordNameCount = 99999;  // no more than the table holds
  model.LoadData();
  // Dm, E and now F, which the smaller count had hidden; the two unnamed entries are still
  // skipped.
  EXPECT_EQ(model.FBlockCount, 3);
}

// The fixture has already emptied the arrays and set the song length to 0.
TEST_F(EditorDataExchange, NoLyricsNoChordsAndAnUnknownSongLength) {
  model.LoadData();
  EXPECT_EQ(model.FBlockCount, 0);
  model.WriteBack();
  EXPECT_TRUE(SyncLyrics.empty());
  EXPECT_EQ(ChordCount, 0);
  model.BuildPreviewMarks();
  EXPECT_TRUE(model.FTempKaraoke.empty());
  EXPECT_TRUE(model.FTempChords.empty());
  // SongLengthSec 0: insertions and pastes stay within the first second.
  model.FCurrentPos = 400000;
  model.InsertSyllableAtCursor();
  model.FSelectedIdx = 0;
  model.CopyBlocks();
  model.PasteBlocks();
  EXPECT_EQ(specsOf(model.FBlocks), (std::vector{Syl(1000, u"new"_s), Syl(1000, u"new"_s)}));
}

// Two or more selected blocks take precedence over FSelectedIdx, while a selection of one does
// not. Index 3 is just past the three blocks and reads as no selection. Times are minutes, seconds
// and milliseconds: 83,456 ms is 1:23.456.
TEST_F(EditorDataExchange, StatusTexts) {
  setBlocks(model, {Syl(1500, u"ciao "_s), Brk(2000), Chd(83456, u"Am"_s)});
  model.FCurrentPos = 61001;
  const struct {
    const char* name;
    QList<int> selection;
    int selected;
    QString text;
  } cases[] = {
      {"a selection of two", {0, 2}, 1, u"Selected: 2 blocks  |  Cursor: 1:01.001"_s},
      {"no block selected", {}, -1, u"Blocks: 3  |  Cursor: 1:01.001"_s},
      {"an index that names no block", {}, 3, u"Blocks: 3  |  Cursor: 1:01.001"_s},
      {"a selection of one shows the selected block", {0}, 1, u"Block 2/3  |  0:02.000  |  LINE BREAK"_s},
      {"a syllable", {}, 0, u"Block 1/3  |  0:01.500  |  \"ciao \""_s},
      {"a chord", {}, 2, u"Block 3/3  |  1:23.456  |  \"Am\""_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    model.FSelection = c.selection;
    model.FSelectedIdx = c.selected;
    EXPECT_EQ(model.StatusText(), c.text);
  }
}

TEST_F(EditorDataExchange, PreviewMarksSplitLyricsFromChords) {
  setBlocks(model, {Syl(100, u"la "_s), Chd(100, u"C"_s), Brk(200), Syl(300, u"le"_s), Chd(400, u"G"_s)});
  model.BuildPreviewMarks();
  // A break block holds "$" as its text, yet the preview gets a line feed in its place.
  EXPECT_EQ(entriesOf(model.FTempKaraoke), (Entries{{100, u"la "_s}, {200, u"\n"_s}, {300, u"le"_s}}));
  EXPECT_EQ(entriesOf(model.FTempChords), (Entries{{100, u"C"_s}, {400, u"G"_s}}));
}

}  // namespace
}  // namespace zv
