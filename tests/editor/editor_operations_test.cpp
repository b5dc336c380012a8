// The editing operations as one table of starting blocks, operation and resulting blocks, then the
// clipboard's status texts, letter case and what every operation leaves: sorted, numbered blocks.
#include "editor/editor_model.h"
#include "editor_fixtures.h"
#include "../playback/qstring_print.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace zv {
namespace {

using namespace Qt::StringLiterals;
using namespace test;

// Marks an OpCase field that its row leaves unchecked. The value has to lie outside the real
// results: -1 is a valid selectedIdx (nothing selected) and 0 a valid undoSteps (no step taken).
constexpr int kAny = INT_MIN;

// Every test here starts with a 60-second song, so the last time a block can take is known, and
// can check the order and line numbers an operation leaves behind.
class EditorOperations : public EditorFixture {
protected:
  // The base set-up runs first, so the song length set here is the one each test starts with.
  void SetUp() override {
    EditorFixture::SetUp();
    SongLengthSec = 60;  // blocks up to 61,000 ms
  }

  // Sorted by time and numbered as the line breaks say.
  void expectSortedAndNumbered() {
    // A wrong count ends this helper at once, but not the test that called it: a fatal assertion
    // only returns from its own function.
    ASSERT_EQ(model.FBlockCount, int(model.FBlocks.size()));
    int line = 0;
    for (std::size_t i = 0; i < model.FBlocks.size(); ++i) {
      const TSylBlock& b = model.FBlocks[i];
      // Equal times are allowed, so the check is "not later than" and not "earlier than". The
      // first block has no predecessor to compare with.
      if (i > 0) EXPECT_LE(model.FBlocks[i - 1].Pos, b.Pos) << i;
      // A break carries the number of the line it ends, so the number is compared before it is
      // raised: a, break, b gives 0, 0, 1. Chords and syllables leave the number alone.
      EXPECT_EQ(b.LineGroup, line) << i;
      if (b.Kind == bkNewLine) ++line;
    }
  }
};

// One row of the table: the blocks loaded, the operation run on them and the blocks expected
// afterwards, in order. The two numbers at the end may be left out of a row.
struct OpCase {
  const char* name;
  std::vector<BlockSpec> start;
  // Sets cursor, selection or snap as the case needs before calling the operation. It may also
  // change SongLengthSec, which is not part of the model.
  std::function<void(TEditorModel&)> act;
  std::vector<BlockSpec> result;
  int selectedIdx = kAny;
  // Steps on the undo stack after the act, counted from a new model. A refused text still expects
  // 1, while an operation that finds no block to work on expects 0.
  int undoSteps = kAny;
};

// Eight characters over the 32 a chord name may have; k150 is 50 over a syllable's 100. At
// namespace scope the table's lambdas can use both without a capture.
const QString k40 = QString(40, u'x');
const QString k150 = QString(150, u'y');

TEST_F(EditorOperations, Table) {
  // Two blocks share 12,340 and the third comes one 10 ms snap step later, so an insertion at
  // 12,340 shows whether it lands behind the break and still before "b".
  const std::vector<BlockSpec> line = {Syl(12340, u"a"_s), Brk(12340), Syl(12350, u"b"_s)};
  // In the line break rows a break goes three quarters of the way from the syllable before it to
  // the one after: 1,000 + 0.75 x 1,000 = 1,750. The halves row gives 1,001.5, which becomes
  // 1,002, and 1,006.5, which becomes 1,006.
  const std::vector<OpCase> cases = {
      {"a syllable at 12,345 ms lands at 12,340 after every block there", line,
       [](TEditorModel& m) { m.FCurrentPos = 12345; m.InsertSyllableAtCursor(); },
       {Syl(12340, u"a"_s), Brk(12340), Syl(12340, u"new"_s), Syl(12350, u"b"_s)}, 2, 1},
      {"a line break at the cursor", line,
       [](TEditorModel& m) { m.FCurrentPos = 12359; m.InsertLineBreakAtCursor(); },
       {Syl(12340, u"a"_s), Brk(12340), Syl(12350, u"b"_s), Brk(12350)}, 3, 1},
      {"a chord at the cursor", {},
       [](TEditorModel& m) { m.FCurrentPos = 7; m.InsertChordAtCursor(); }, {Chd(0, u"C"_s)}, 0, 1},
      {"beyond the song's end the block takes the last time, snapped", {},
       [](TEditorModel& m) { SongLengthSec = 0; m.FSnapMs = 300; m.FCurrentPos = 99999; m.InsertSyllableAtCursor(); },
       {Syl(900, u"new"_s)}, 0, 1},
      {"a song of unknown length allows one second", {},
       [](TEditorModel& m) { SongLengthSec = 0; m.FCurrentPos = 5555; m.InsertLineBreakAtCursor(); },
       {Brk(1000)}, 0, 1},
      {"an insertion at an index past the end appends", line,
       [](TEditorModel& m) { m.InsertBlockAt(99, 20000, u"end"_s, bkSyllable); },
       {Syl(12340, u"a"_s), Brk(12340), Syl(12350, u"b"_s), Syl(20000, u"end"_s)}, 3, 1},

      {"an answer loses its leading percent signs", line,
       [](TEditorModel& m) { m.FSelectedIdx = 2; m.EditSelectedText(u"%%bo"_s); },
       {Syl(12340, u"a"_s), Brk(12340), Syl(12350, u"bo"_s)}, 2, 1},
      {"percent signs only change nothing but keep the undo step", line,
       [](TEditorModel& m) { m.FSelectedIdx = 0; m.EditSelectedText(u"%%%"_s); }, line, 0, 1},
      {"a dollar sign alone is refused", line,
       [](TEditorModel& m) { m.FSelectedIdx = 0; m.EditSelectedText(u"%$"_s); }, line, 0, 1},
      {"an empty answer is refused", line,
       [](TEditorModel& m) { m.FSelectedIdx = 0; m.EditSelectedText(QString()); }, line, 0, 1},
      {"a syllable may hold a dollar sign", line,
       [](TEditorModel& m) { m.FSelectedIdx = 0; m.EditSelectedText(u"5$"_s); },
       {Syl(12340, u"5$"_s), Brk(12340), Syl(12350, u"b"_s)}, 0, 1},
      {"a chord may not", {Chd(100, u"C"_s)},
       [](TEditorModel& m) { m.FSelectedIdx = 0; m.EditSelectedText(u"A$m"_s); }, {Chd(100, u"C"_s)}, 0, 1},
      {"a chord name is cut to 32 characters", {Chd(100, u"C"_s)},
       [](TEditorModel& m) { m.FSelectedIdx = 0; m.EditSelectedText(k40); }, {Chd(100, k40.left(32))}, 0, 1},
      {"a syllable to 100", {Syl(100, u"a"_s)},
       [](TEditorModel& m) { m.FSelectedIdx = 0; m.EditSelectedText(k150); }, {Syl(100, k150.left(100))}, 0, 1},
      {"a line break is not edited and takes no undo step", line,
       [](TEditorModel& m) { m.FSelectedIdx = 1; m.EditSelectedText(u"x"_s); }, line, 1, 0},
      {"an index that names no block edits nothing", line,
       [](TEditorModel& m) { m.FSelectedIdx = 3; m.EditSelectedText(u"x"_s); }, line, 3, 0},

      {"deleting the selected last block selects the new last one", line,
       [](TEditorModel& m) { m.FSelectedIdx = 2; m.DeleteSelected(); },
       {Syl(12340, u"a"_s), Brk(12340)}, 1, 1},
      {"deleting a block selects the one that followed it", line,
       [](TEditorModel& m) { m.FSelectedIdx = 0; m.DeleteSelected(); }, {Brk(12340), Syl(12350, u"b"_s)}, 0, 1},
      {"deleting the only block leaves nothing selected", {Syl(5, u"x"_s)},
       [](TEditorModel& m) { m.FSelectedIdx = 0; m.DeleteBlock(0); }, {}, -1, 1},
      {"deleting an index that names no block does nothing", line,
       [](TEditorModel& m) { m.DeleteBlock(3); m.DeleteBlock(-1); }, line, -1, 0},
      {"the selection goes, repeated and stale indexes ignored", line,
       [](TEditorModel& m) { m.FSelectedIdx = 1; m.FSelection = {2, 0, 2, 17, -4}; m.DeleteSelected(); },
       {Brk(12340)}, -1, 1},
      {"deleting an empty selection removes no block, not even the primary one", line,
       [](TEditorModel& m) { m.FSelectedIdx = 0; m.DeleteSelection(); }, line, -1, 1},
      {"delete with nothing selected does nothing", line, [](TEditorModel& m) { m.DeleteSelected(); }, line,
       -1, 0},

      {"copy at 10,000, 10,500 and 12,000, paste at 30,000",
       {Syl(10000, u"a"_s), Chd(10500, u"G"_s), Brk(12000), Syl(31000, u"z"_s)},
       [](TEditorModel& m) {
         // Picked out of time order on purpose: the distances are taken from the earliest block,
         // not from the first index, giving 0, 500 and 2,000 and so 30,000, 30,500 and 32,000
         // after the paste.
         m.FSelection = {2, 0, 1};
         m.CopyBlocks();
         // Moved between copy and paste because the paste takes its target from the cursor.
         m.FCurrentPos = 30000;
         m.PasteBlocks();
       },
       {Syl(10000, u"a"_s), Chd(10500, u"G"_s), Brk(12000), Syl(30000, u"a"_s), Chd(30500, u"G"_s),
        Syl(31000, u"z"_s), Brk(32000)},
       kAny, 1},
      {"a paste near the end piles the later blocks up at the last time",
       {Syl(10000, u"a"_s), Syl(10500, u"b"_s), Syl(12000, u"c"_s)},
       [](TEditorModel& m) {
         m.FSelection = {0, 1, 2};
         m.CopyBlocks();
         // The distances 0, 500 and 2,000 give 60,800, 61,300 and 62,800. The last two exceed
         // 61,000 and are held there, "b" still ahead of "c".
         m.FCurrentPos = 60800;
         m.PasteBlocks();
       },
       {Syl(10000, u"a"_s), Syl(10500, u"b"_s), Syl(12000, u"c"_s), Syl(60800, u"a"_s), Syl(61000, u"b"_s),
        Syl(61000, u"c"_s)},
       kAny, 1},
      {"a paste lands after the blocks at its time and twice pastes twice", {Syl(2000, u"x"_s)},
       [](TEditorModel& m) {
         // FSelection is empty, so the copy falls back on this one block.
         m.FSelectedIdx = 0;
         m.CopyBlocks();
         m.FCurrentPos = 2000;
         m.PasteBlocks();
         // The first paste leaves the clipboard filled, and each paste takes its own undo step.
         m.PasteBlocks();
       },
       {Syl(2000, u"x"_s), Syl(2000, u"x"_s), Syl(2000, u"x"_s)}, 0, 2},
      {"paste with an empty clipboard does nothing", line, [](TEditorModel& m) { m.PasteBlocks(); }, line, -1, 0},
      {"copy with nothing selected copies nothing", line,
       [](TEditorModel& m) { m.CopyBlocks(); m.PasteBlocks(); }, line, -1, 0},

      {"a break between 1,000 and 2,000 moves to 1,750",
       {Syl(1000, u"a"_s), Brk(1100), Syl(2000, u"b"_s)},
       [](TEditorModel& m) { m.OptimizeLineBreaks(); },
       {Syl(1000, u"a"_s), Brk(1750), Syl(2000, u"b"_s)}, -1, 1},
      {"halves go to even", {Syl(1000, u"a"_s), Brk(1000), Syl(1002, u"b"_s), Brk(1002), Syl(1008, u"c"_s)},
       [](TEditorModel& m) { m.OptimizeLineBreaks(); },
       {Syl(1000, u"a"_s), Brk(1002), Syl(1002, u"b"_s), Brk(1006), Syl(1008, u"c"_s)}, -1, 1},
      {"a break at the song's start keeps its time", {Brk(500), Syl(1000, u"a"_s), Syl(2000, u"b"_s)},
       [](TEditorModel& m) { m.OptimizeLineBreaks(); }, {Brk(500), Syl(1000, u"a"_s), Syl(2000, u"b"_s)}, -1,
       1},
      {"a break after the last syllable keeps its time", {Syl(1000, u"a"_s), Brk(3000)},
       [](TEditorModel& m) { m.OptimizeLineBreaks(); }, {Syl(1000, u"a"_s), Brk(3000)}, -1, 1},
      {"two breaks with a chord between become one break and the chord",
       {Syl(1000, u"a"_s), Brk(1500), Chd(1600, u"C"_s), Brk(1700), Syl(2000, u"b"_s)},
       [](TEditorModel& m) { m.OptimizeLineBreaks(); },
       {Syl(1000, u"a"_s), Chd(1600, u"C"_s), Brk(1750), Syl(2000, u"b"_s)}, -1, 1},
      {"a run of three breaks keeps one", {Syl(0, u"a"_s), Brk(10), Brk(20), Brk(30), Syl(100, u"b"_s)},
       [](TEditorModel& m) { m.OptimizeLineBreaks(); }, {Syl(0, u"a"_s), Brk(75), Syl(100, u"b"_s)}, -1, 1},
      {"a selection of lyrics limits the range",
       {Syl(0, u"a"_s), Brk(10), Syl(100, u"b"_s), Brk(110), Brk(120), Syl(200, u"c"_s)},
       [](TEditorModel& m) { m.FSelection = {4, 2}; m.OptimizeLineBreaks(); },
       {Syl(0, u"a"_s), Brk(10), Syl(100, u"b"_s), Brk(175), Syl(200, u"c"_s)}, -1, 1},
      {"a selection led by a chord optimizes everything",
       {Chd(5, u"C"_s), Syl(10, u"a"_s), Brk(20), Syl(110, u"b"_s), Brk(120), Brk(130), Syl(210, u"c"_s)},
       [](TEditorModel& m) { m.FSelection = {0, 1}; m.OptimizeLineBreaks(); },
       {Chd(5, u"C"_s), Syl(10, u"a"_s), Brk(85), Syl(110, u"b"_s), Brk(185), Syl(210, u"c"_s)}, -1, 1},
      {"optimize with no blocks does nothing", {}, [](TEditorModel& m) { m.OptimizeLineBreaks(); }, {}, -1, 0},
  };
  for (const OpCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Some rows set the length to 0, and replacing the model does not bring it back. Without this
    // line the rows after them would be limited to one second.
    SongLengthSec = 60;
    // A new model drops the blocks, selection, undo steps, snap value and clipboard of the row
    // before. The rows that paste from an empty clipboard depend on it.
    model = TEditorModel();
    // Attached again because the model has just been replaced.
    model.SetListener(&recorder);
    setBlocks(model, c.start);
    c.act(model);
    EXPECT_EQ(specsOf(model.FBlocks), c.result);
    if (c.selectedIdx != kAny) EXPECT_EQ(model.FSelectedIdx, c.selectedIdx);
    if (c.undoSteps != kAny) EXPECT_EQ(model.FUndoCount, c.undoSteps);
    // Runs after refused operations too, so a row that changes nothing must also leave the blocks
    // sorted and numbered.
    expectSortedAndNumbered();
  }
}

TEST_F(EditorOperations, CopyAndPasteReportOnTheStatusLine) {
  setBlocks(model, {Syl(10000, u"a"_s), Syl(10500, u"b"_s), Syl(12000, u"c"_s)});
  model.FSelection = {1, 2, 0};
  model.CopyBlocks();
  EXPECT_EQ(model.FUndoCount, 0);  // copying takes no undo step
  // The clipboard holds times relative to the earliest block, 10,000, and in time order, although
  // the selection was 1, 2, 0.
  EXPECT_EQ(specsOf(model.FClipboard), (std::vector{Syl(0, u"a"_s), Syl(500, u"b"_s), Syl(2000, u"c"_s)}));
  // 83,456 ms is 1 min 23.456 s. It lies past the 61,000 limit, and the status text still names
  // the cursor's own time.
  model.FCurrentPos = 83456;
  // Leaves only the paste's calls for the check below. The status texts are a list of their own
  // and keep the copy's message.
  recorder.calls.clear();
  model.PasteBlocks();
  EXPECT_EQ(recorder.statusTexts, (QStringList{u"Copied 3 blocks"_s, u"Pasted 3 blocks at 1:23.456"_s}));
  EXPECT_EQ(model.FSelection, (QList<int>{1, 2, 0}));  // the selection is left as it was
  // The paste's own text comes after the refreshed status line.
  EXPECT_EQ(recorder.calls, (QStringList{u"undo buttons"_s, u"size"_s, u"repaint"_s, u"preview"_s, u"status"_s}));
  EXPECT_EQ(model.FClipboard.size(), 3u);
}

TEST_F(EditorOperations, PastedBlocksStartUnmeasured) {
  setBlocks(model, {Chd(100, u"Am"_s)});
  // Gives the original a width and a height, so the zero width expected below proves that the copy
  // does not carry them over.
  model.MeasureBlocks(fixedWidth);
  model.FSelectedIdx = 0;
  model.CopyBlocks();
  model.FCurrentPos = 5000;
  model.PasteBlocks();
  // The paste at 5,000 sorts behind the original at 100, hence index 1. The reference holds only
  // while the block list stays unchanged.
  const TSylBlock& pasted = model.FBlocks[1];
  EXPECT_EQ(pasted.Kind, bkChord);
  EXPECT_FLOAT_EQ(pasted.W, 0);
  EXPECT_FLOAT_EQ(pasted.H, 28);  // the next measure makes it a chord's 26
  // The measure above had set this flag, so the paste must have cleared it.
  EXPECT_FALSE(model.FMeasured);
}

// The calls build on each other: each starts from the text the one before left, and the undo count
// at the end covers them all.
TEST_F(EditorOperations, LetterCaseChangesOnlyAsciiLettersOfSyllables) {
  const std::vector<BlockSpec> start = {Syl(0, u"perché "_s), Chd(10, u"Am"_s), Brk(20), Syl(30, u"ÀncOra"_s)};
  model.UpperCaseBlocks();  // no blocks: nothing to change, still one undo step
  setBlocks(model, start);
  model.UpperCaseBlocks();
  EXPECT_EQ(specsOf(model.FBlocks), (std::vector{Syl(0, u"PERCHé "_s), Chd(10, u"Am"_s), Brk(20),
                                                 Syl(30, u"ÀNCORA"_s)}));
  // Not the reverse of the upper case call: "ÀncOra" comes back as "Àncora", with À untouched both
  // times.
  model.LowerCaseBlocks();
  EXPECT_EQ(specsOf(model.FBlocks), (std::vector{Syl(0, u"perché "_s), Chd(10, u"Am"_s), Brk(20),
                                                 Syl(30, u"Àncora"_s)}));
  // With a selection only the selected syllables change; FSelectedIdx alone is a selection too.
  model.FSelection = {3, 1};
  // Block 3 is a syllable and block 1 the chord. Block 0 is not selected and must stay in lower
  // case.
  model.UpperCaseBlocks();
  EXPECT_EQ(model.FBlocks[0].Text, u"perché "_s);
  EXPECT_EQ(model.FBlocks[3].Text, u"ÀNCORA"_s);
  // Emptied so that FSelectedIdx is the only selection left.
  model.FSelection.clear();
  model.FSelectedIdx = 0;
  model.UpperCaseBlocks();
  EXPECT_EQ(model.FBlocks[0].Text, u"PERCHé "_s);
  // One step per case call: the one without blocks, the two over everything, the one on the
  // selection and the one on the single block. Loading blocks with setBlocks adds none.
  EXPECT_EQ(model.FUndoCount, 5);
}

}  // namespace
}  // namespace zv
