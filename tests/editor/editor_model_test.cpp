// The block model: geometry and hit test, snapping, lanes, marks to blocks, stable order and the refresh.
#include "editor/editor_model.h"
#include "editor_fixtures.h"
#include "../playback/qstring_print.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using namespace Qt::StringLiterals;
using namespace test;

using EditorModel = EditorFixture;

TEST_F(EditorModel, StartsWithTheDefaults) {
  EXPECT_EQ(model.FBlockCount, 0);
  EXPECT_FLOAT_EQ(model.FZoom, 0.15f);
  EXPECT_FLOAT_EQ(model.FDefaultZoom, 0.15f);
  EXPECT_FLOAT_EQ(model.FMarginLeft, 40);
  EXPECT_EQ(model.FMaxLanes, 6);
  EXPECT_EQ(model.FLaneCount, 1);
  EXPECT_EQ(model.FSnapMs, 10u);
  EXPECT_EQ(model.FChordSnapMs, 50u);
  EXPECT_EQ(model.FSelectedIdx, -1);
  EXPECT_EQ(model.FMaxUndo, 50);
  EXPECT_EQ(model.FUndoStack.size(), 50u);
  EXPECT_EQ(model.FRedoSelStack.size(), 50u);
}

TEST_F(EditorModel, GeometryAndHitTest) {
  // A chord and two syllables at one time: the second syllable goes to lane 1.
  setBlocks(model, {Chd(1000, u"Am"_s), Syl(1000, u"la"_s), Syl(1000, u"le"_s)});
  model.MeasureBlocks(fixedWidth);
  const float x = model.TimeToX(1000) + 5;
  EXPECT_FLOAT_EQ(model.TimeToX(1000), 190);
  ASSERT_EQ(model.FBlocks[2].Lane, 1);
  const struct {
    float y;
    int block;
  } cases[] = {
      {27, -1}, {28, 0}, {54, 0}, {55, -1},  // the chord spans y 28 to 54
      {62, -1},                               // between the chord lane and lane 0
      {63, 1},  {91, 1}, {92, -1},            // lane 0
      {96, -1}, {97, 2}, {125, 2}, {126, -1}, // lane 1 spans y 97 to 125
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    EXPECT_EQ(model.BlockAt(x, c.y), c.block);
  }
  // Across: the rectangle's edges belong to it.
  const TSylBlock& la = model.FBlocks[1];
  EXPECT_EQ(model.BlockAt(la.X, 70), 1);
  EXPECT_EQ(model.BlockAt(la.X + la.W, 70), 1);
  EXPECT_EQ(model.BlockAt(la.X + la.W + 0.5f, 70), -1);
  EXPECT_EQ(model.BlockAt(la.X - 0.5f, 70), -1);
}

TEST_F(EditorModel, MeasureSetsWidthsAndTheChordHeight) {
  setBlocks(model, {Syl(0, u"a"_s), Syl(1000, u"parola"_s), Brk(2000), Chd(3000, u"C"_s), Chd(4000, u"Dm7/F"_s)});
  model.FBlocks[3].H = model.FLaneHeight - 6;  // as an insertion leaves it
  model.MeasureBlocks(fixedWidth);
  EXPECT_FLOAT_EQ(model.FBlocks[0].W, 18);      // 7 + 10 is below the minimum
  EXPECT_FLOAT_EQ(model.FBlocks[1].W, 52);      // 6 x 7 + 10
  EXPECT_FLOAT_EQ(model.FBlocks[2].W, 18);      // a break is always the minimum
  EXPECT_FLOAT_EQ(model.FBlocks[3].W, 18);      // 9 + 8
  EXPECT_FLOAT_EQ(model.FBlocks[4].W, 53);      // 5 x 9 + 8
  EXPECT_FLOAT_EQ(model.FBlocks[3].H, 26);
  EXPECT_FLOAT_EQ(model.FBlocks[1].X, model.TimeToX(1000));
  EXPECT_TRUE(model.FMeasured);
  EXPECT_EQ(recorder.calls, QStringList{u"size"_s});
}

TEST_F(EditorModel, TimeAndPosition) {
  for (float x : {39.9f, 0.f, -500.f}) EXPECT_EQ(model.XToTime(x), 0u) << x;
  EXPECT_EQ(model.XToTime(40), 0u);
  EXPECT_EQ(model.XToTime(190), 1000u);
  model.FZoom = 1;
  EXPECT_EQ(model.XToTime(42.5f), 2u);  // halves to even
  EXPECT_EQ(model.XToTime(43.5f), 4u);
  EXPECT_EQ(model.XToTime(43.4f), 3u);
  EXPECT_EQ(model.XToTime(1e12f), 4294967295u);

  model.FZoom = 0.15f;
  EXPECT_EQ(model.SnapTime(1239), 1230u);
  EXPECT_EQ(model.SnapTime(1230), 1230u);
  EXPECT_EQ(model.SnapTime(9), 0u);
  model.FSnapMs = 0;
  EXPECT_EQ(model.SnapTime(1239), 1239u);

  EXPECT_EQ(model.MaxEditPos(), 1000u);  // a song of unknown length
  SongLengthSec = 185;
  EXPECT_EQ(model.MaxEditPos(), 186000u);
  SongLengthSec = -3;
  EXPECT_EQ(model.MaxEditPos(), 1000u);
}

TEST_F(EditorModel, LanesTakeTheFirstFreeLaneAndSixIsTheMost) {
  std::vector<BlockSpec> seven;
  for (int i = 0; i < 7; ++i) seven.push_back(Syl(1000, u"la"_s));
  setBlocks(model, seven);
  model.FBlocks[6].Lane = 3;  // its lane from an earlier measure
  model.MeasureBlocks(fixedWidth);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(model.FBlocks[std::size_t(i)].Lane, i);
  EXPECT_EQ(model.FBlocks[6].Lane, 3);  // no lane is free: it keeps its old one
  EXPECT_EQ(model.FLaneCount, 6);

  // A new block (lane 0) with no free lane stays in lane 0; chords take no lane.
  seven.back() = Syl(1000, u"new"_s);
  seven.push_back(Chd(1000, u"C"_s));
  setBlocks(model, seven);
  model.MeasureBlocks(fixedWidth);
  EXPECT_EQ(model.FBlocks[6].Lane, 0);
  EXPECT_EQ(model.FLaneCount, 6);
}

TEST_F(EditorModel, LaneIsFreeOnceTheGapIsKept) {
  // "la" is 24 pixels wide; at zoom 1 a block 26 pixels later clears it with the 2-pixel gap.
  model.FZoom = 1;
  setBlocks(model, {Syl(0, u"la"_s), Syl(25, u"x"_s), Syl(26, u"y"_s), Syl(30, u"z"_s)});
  model.MeasureBlocks(fixedWidth);
  EXPECT_EQ(model.FBlocks[0].Lane, 0);
  EXPECT_EQ(model.FBlocks[1].Lane, 1);  // 25 < 0 + 24 + 2
  EXPECT_EQ(model.FBlocks[2].Lane, 0);  // 26 is exactly clear
  EXPECT_EQ(model.FBlocks[3].Lane, 2);  // lane 0 ends at 26 + 18 + 2, lane 1 at 25 + 18 + 2
  EXPECT_EQ(model.FLaneCount, 3);

  // With nothing overlapping one lane is in use, whatever the lanes were before.
  setBlocks(model, {Syl(0, u"a"_s), Syl(1000, u"b"_s)});
  model.FBlocks[1].Lane = 4;
  model.MeasureBlocks(fixedWidth);
  EXPECT_EQ(model.FBlocks[1].Lane, 0);
  EXPECT_EQ(model.FLaneCount, 1);
}

TEST_F(EditorModel, MarksToBlocks) {
  const struct {
    const char* name;
    std::vector<TLyricMark> marks;
    std::vector<BlockSpec> blocks;
  } cases[] = {
      {"a letter, CR, LF and a letter give three blocks at one time",
       {{500, u"a\r\nb"_s}},
       {Syl(500, u"a"_s), Brk(500), Syl(500, u"b"_s)}},
      {"LF and two letters: the break first", {{700, u"\nla"_s}}, {Brk(700), Syl(700, u"la"_s)}},
      {"a run of CR and LF: one break per CR LF pair, lone CR or lone LF",
       {{100, u"\r\r\n\n\rx\n"_s}},
       {Brk(100), Brk(100), Brk(100), Brk(100), Syl(100, u"x"_s), Brk(100)}},
      {"trailing zeros dropped, leading zeros kept",
       {{0, u"in"_s}, {0, u"tro "_s}, {300, u"ciao"_s}, {0, u""_s}, {0, u"late"_s}},
       {Syl(0, u"in"_s), Syl(0, u"tro "_s), Syl(300, u"ciao"_s)}},
      {"empty texts give no block", {{0, u""_s}, {200, u""_s}, {300, u"x"_s}}, {Syl(300, u"x"_s)}},
      {"marks out of order are sorted, equal times keep their order",
       {{900, u"c"_s}, {100, u"a"_s}, {900, u"d"_s}, {100, u"b"_s}},
       {Syl(100, u"a"_s), Syl(100, u"b"_s), Syl(900, u"c"_s), Syl(900, u"d"_s)}},
      {"no marks", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setBlocks(model, {Chd(50, u"C"_s)});  // every old block goes, chords included
    model.MarksToBlocks(c.marks, int(c.marks.size()));
    EXPECT_EQ(specsOf(model.FBlocks), c.blocks);
    EXPECT_EQ(model.FBlockCount, int(c.blocks.size()));
    for (const TSylBlock& b : model.FBlocks) EXPECT_FLOAT_EQ(b.H, 28);
  }
  // Count bounds the marks read; a count past the array reads what is there.
  const std::vector<TLyricMark> marks = {{10, u"a"_s}, {20, u"b"_s}};
  model.MarksToBlocks(marks, 1);
  EXPECT_EQ(specsOf(model.FBlocks), (std::vector{Syl(10, u"a"_s)}));
  model.MarksToBlocks(marks, 99);
  EXPECT_EQ(model.FBlockCount, 2);
  model.MarksToBlocks(marks, -1);
  EXPECT_EQ(model.FBlockCount, 0);
}

TEST_F(EditorModel, LineGroupsEndWithTheirBreak) {
  model.MarksToBlocks({{100, u"a"_s}, {150, u"\n"_s}, {200, u"b"_s}, {250, u"\n\n"_s}, {300, u"c"_s}}, 5);
  model.AddBlock(210, u"G"_s, bkChord, 26);
  model.BlocksChanged();
  std::vector<int> groups;
  for (const TSylBlock& b : model.FBlocks) groups.push_back(b.LineGroup);
  // a, break | b, G, break | break | c
  EXPECT_EQ(groups, (std::vector{0, 0, 1, 1, 1, 2, 3}));
}

TEST_F(EditorModel, EqualTimesKeepTheirOrderThroughEverySort) {
  setBlocks(model, {Syl(500, u"z"_s), Chd(500, u"C"_s), Brk(500), Syl(500, u"a"_s), Syl(100, u"first"_s)});
  const std::vector<BlockSpec> expected = {Syl(100, u"first"_s), Syl(500, u"z"_s), Chd(500, u"C"_s), Brk(500),
                                           Syl(500, u"a"_s)};
  EXPECT_EQ(specsOf(model.FBlocks), expected);
  model.BlocksChanged();
  EXPECT_EQ(specsOf(model.FBlocks), expected);
  model.FCurrentPos = 500;
  model.InsertSyllableAtCursor();  // after every block at 500
  EXPECT_EQ(model.FBlocks.back().Text, u"new"_s);
  model.Undo();
  EXPECT_EQ(specsOf(model.FBlocks), expected);
  model.WriteBack();
  model.LoadData();
  // Written back and read again the chord comes after the lyrics of its time.
  EXPECT_EQ(specsOf(model.FBlocks), (std::vector{Syl(100, u"first"_s), Syl(500, u"z"_s), Brk(500),
                                                 Syl(500, u"a"_s), Chd(500, u"C"_s)}));
}

TEST_F(EditorModel, TimelineSize) {
  SongLengthSec = 10;
  model.FLaneCount = 2;
  EXPECT_FLOAT_EQ(float(model.TimelineSize(0).width()), 40 + 11000 * 0.15f + 40);
  EXPECT_EQ(model.TimelineSize(0).height(), 28 + 32 + 68 + 16);
  EXPECT_EQ(model.TimelineSize(194).height(), 144);  // not taller than the height + 50
  EXPECT_EQ(model.TimelineSize(195).height(), 145);
  EXPECT_EQ(model.TimelineSize(400).height(), 350);
}

TEST_F(EditorModel, BlocksChangedSortsNumbersAndRefreshesInOrder) {
  setBlocks(model, {Syl(100, u"a"_s), Syl(200, u"b"_s)});
  model.FMeasured = true;
  model.FBlocks[0].Pos = 300;  // as a drag leaves it
  model.BlocksChanged();
  EXPECT_EQ(specsOf(model.FBlocks), (std::vector{Syl(200, u"b"_s), Syl(300, u"a"_s)}));
  EXPECT_FALSE(model.FMeasured);
  EXPECT_EQ(recorder.calls, (QStringList{u"size"_s, u"repaint"_s, u"preview"_s, u"status"_s}));
}

TEST_F(EditorModel, BlockIdentityFindsTheFirstMatchNotYetTaken) {
  setBlocks(model, {Syl(100, u"la"_s), Syl(100, u"La"_s), Syl(100, u"la"_s), Brk(100), Syl(200, u"la"_s)});
  const TSylBlock la = model.FBlocks[0];
  EXPECT_EQ(model.FindSameBlock(la, {}), 0);
  EXPECT_EQ(model.FindSameBlock(la, {0}), 2);  // the text compare is exact: "La" differs
  EXPECT_EQ(model.FindSameBlock(la, {0, 2}), -1);
  TSylBlock other = la;
  other.Kind = bkChord;
  EXPECT_EQ(model.FindSameBlock(other, {}), -1);

  model.ReselectBlocks({la, la, la, model.FBlocks[4], model.FBlocks[3]});
  EXPECT_EQ(model.FSelection, (QList<int>{0, 2, 4, 3}));
  model.FSelection = {4, 99, -1, 1};
  EXPECT_EQ(specsOf(model.SelectedBlockCopies()), (std::vector{Syl(200, u"la"_s), Syl(100, u"La"_s)}));
}

}  // namespace
}  // namespace zv
