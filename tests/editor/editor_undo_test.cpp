// Undo and redo: fifty snapshots each way, a change ends the redo history, the selection found again by
// block identity, and nothing happens with nothing stored.
#include "editor/editor_model.h"
#include "editor_fixtures.h"
#include "../playback/qstring_print.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using namespace Qt::StringLiterals;
using namespace test;

class EditorUndo : public EditorFixture {
protected:
  void SetUp() override {
    EditorFixture::SetUp();
    SongLengthSec = 600;
  }
  void change(int n) {
    model.FCurrentPos = std::uint32_t(n) * 100;
    model.InsertSyllableAtCursor();
  }
};

TEST_F(EditorUndo, FiftyOneChangesLeaveFiftyStepsAndTheFirstStateIsGone) {
  for (int n = 1; n <= 51; ++n) change(n);
  EXPECT_EQ(model.FUndoCount, 50);
  int undone = 0;
  while (model.FUndoCount > 0) {
    model.Undo();
    ++undone;
  }
  EXPECT_EQ(undone, 50);
  EXPECT_EQ(model.FRedoCount, 50);
  // The oldest state left is the one after the first change, not the empty timeline.
  EXPECT_EQ(specsOf(model.FBlocks), (std::vector{Syl(100, u"new"_s)}));
  model.Undo();
  EXPECT_EQ(model.FBlockCount, 1);
  // Everything can be redone again.
  while (model.FRedoCount > 0) model.Redo();
  EXPECT_EQ(model.FBlockCount, 51);
  EXPECT_EQ(model.FUndoCount, 50);
}

TEST_F(EditorUndo, UndoUndoThenAChangeLeavesNoRedo) {
  for (int n = 1; n <= 3; ++n) change(n);
  model.Undo();
  model.Undo();
  EXPECT_EQ(model.FRedoCount, 2);
  EXPECT_EQ(model.FUndoCount, 1);
  change(9);
  EXPECT_EQ(model.FRedoCount, 0);
  EXPECT_EQ(model.FUndoCount, 2);
  model.Redo();  // nothing to redo
  EXPECT_EQ(specsOf(model.FBlocks), (std::vector{Syl(100, u"new"_s), Syl(900, u"new"_s)}));
}

TEST_F(EditorUndo, UndoAndRedoSwapTheBlocksAndRefreshWithoutSorting) {
  setBlocks(model, {Syl(100, u"a"_s), Brk(200), Syl(300, u"b"_s)});
  model.FSelectedIdx = 0;
  model.EditSelectedText(u"A"_s);
  recorder.calls.clear();
  model.Undo();
  EXPECT_EQ(specsOf(model.FBlocks), (std::vector{Syl(100, u"a"_s), Brk(200), Syl(300, u"b"_s)}));
  EXPECT_EQ(model.FSelectedIdx, -1);
  EXPECT_FALSE(model.FMeasured);
  EXPECT_EQ(recorder.calls,
            (QStringList{u"size"_s, u"repaint"_s, u"preview"_s, u"status"_s, u"undo buttons"_s}));
  model.Redo();
  EXPECT_EQ(model.FBlocks[0].Text, u"A"_s);
  EXPECT_EQ(model.FBlocks[2].LineGroup, 1);  // the snapshot keeps its line numbers
  EXPECT_EQ(model.FUndoCount, 1);
  EXPECT_EQ(model.FRedoCount, 0);
}

TEST_F(EditorUndo, UndoingADeletionSelectsTheDeletedBlocksAgain) {
  // Two blocks equal in time, kind and text: the earlier one is selected first.
  setBlocks(model, {Syl(1000, u"la"_s), Syl(1000, u"la"_s), Syl(2000, u"b"_s), Chd(2000, u"C"_s)});
  model.FSelection = {3, 1};
  model.DeleteSelected();
  EXPECT_EQ(specsOf(model.FBlocks), (std::vector{Syl(1000, u"la"_s), Syl(2000, u"b"_s)}));
  model.Undo();
  EXPECT_EQ(model.FBlockCount, 4);
  EXPECT_EQ(model.FSelection, (QList<int>{3, 0}));
  EXPECT_EQ(model.FSelectedIdx, -1);
  // Redo goes back to the deletion with nothing of it left to select.
  model.Redo();
  EXPECT_EQ(model.FBlockCount, 2);
  EXPECT_TRUE(model.FSelection.isEmpty());
  // Undone again, the selection redo stored with those blocks comes back.
  model.Undo();
  EXPECT_EQ(model.FSelection, (QList<int>{3, 0}));
}

TEST_F(EditorUndo, APlainSnapshotRestoresTheSameBlocks) {
  setBlocks(model, {Syl(100, u"a"_s), Syl(300, u"b"_s)});
  model.PushUndo();  // what a click on a block takes before a drag that may not come
  model.Undo();
  EXPECT_EQ(specsOf(model.FBlocks), (std::vector{Syl(100, u"a"_s), Syl(300, u"b"_s)}));
  EXPECT_EQ(model.FRedoCount, 1);
}

TEST_F(EditorUndo, NothingStoredChangesNothing) {
  setBlocks(model, {Syl(100, u"a"_s)});
  model.FSelectedIdx = 0;
  model.FSelection = {0};
  model.Undo();
  model.Redo();
  EXPECT_EQ(specsOf(model.FBlocks), (std::vector{Syl(100, u"a"_s)}));
  EXPECT_EQ(model.FSelectedIdx, 0);
  EXPECT_EQ(model.FSelection, (QList<int>{0}));
  EXPECT_EQ(model.FUndoCount, 0);
  EXPECT_EQ(model.FRedoCount, 0);
  EXPECT_TRUE(recorder.calls.isEmpty());
}

TEST_F(EditorUndo, EveryChangeUpdatesTheButtons) {
  change(1);
  EXPECT_EQ(recorder.undoButtonUpdates, 1);
  model.Undo();
  model.Redo();
  EXPECT_EQ(recorder.undoButtonUpdates, 3);
  model.CopyBlocks();  // no snapshot, no update
  EXPECT_EQ(recorder.undoButtonUpdates, 3);
}

}  // namespace
}  // namespace zv
