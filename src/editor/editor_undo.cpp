// Undo and redo: whole snapshots of the blocks, with the selected blocks kept as copies and found again
// by block identity.
#include "editor/editor_model.h"

#include <algorithm>

namespace zv {

// The stacks are filled to FMaxUndo entries because the methods below write to them by index; the
// counters, not the vector sizes, tell how many entries hold a snapshot. They must have this size
// before the first PushUndo.
void TEditorModel::ResetUndo() {
  FUndoCount = 0;
  FRedoCount = 0;
  FMaxUndo = 50;
  for (std::vector<TBlocks>* stack : {&FUndoStack, &FUndoSelStack, &FRedoStack, &FRedoSelStack})
    stack->assign(std::size_t(FMaxUndo), TBlocks{});
}

void TEditorModel::DropOldestSnapshot(std::vector<TBlocks>& Stack, std::vector<TBlocks>& SelStack) {
  // The oldest entry moves to the end, where the caller writes the new snapshot over it: with 50
  // entries, slot 0 becomes slot 49.
  std::rotate(Stack.begin(), Stack.begin() + 1, Stack.end());
  std::rotate(SelStack.begin(), SelStack.begin() + 1, SelStack.end());
}

void TEditorModel::PushUndo() {
  if (FUndoCount >= FMaxUndo) {
    DropOldestSnapshot(FUndoStack, FUndoSelStack);
    FUndoCount = FMaxUndo - 1;
  }
  FUndoStack[std::size_t(FUndoCount)] = FBlocks;
  FUndoSelStack[std::size_t(FUndoCount)] = SelectedBlockCopies();
  ++FUndoCount;
  FRedoCount = 0;  // a new change ends the redo history
  FListener->UpdateUndoButtons();
}

void TEditorModel::RestoreSnapshot(TBlocks& Blocks, TBlocks& Selected) {
  FBlocks = std::move(Blocks);
  FBlockCount = int(FBlocks.size());
  // FBlocks must hold the snapshot already, since the copies are searched in it.
  ReselectBlocks(Selected);
  Blocks.clear();
  Selected.clear();
  FSelectedIdx = -1;
  RefreshViews();
  FListener->UpdateUndoButtons();
}

void TEditorModel::Undo() {
  if (FUndoCount <= 0) return;
  if (FRedoCount >= FMaxUndo) FRedoCount = FMaxUndo - 1;  // the newest redo slot is reused
  // Taken before FBlocks is moved away, because the copies are read from it.
  FRedoSelStack[std::size_t(FRedoCount)] = SelectedBlockCopies();
  FRedoStack[std::size_t(FRedoCount)] = std::move(FBlocks);
  ++FRedoCount;
  --FUndoCount;
  RestoreSnapshot(FUndoStack[std::size_t(FUndoCount)], FUndoSelStack[std::size_t(FUndoCount)]);
}

// Does not go through PushUndo, which would set FRedoCount to 0 and end the redo history halfway.
void TEditorModel::Redo() {
  if (FRedoCount <= 0) return;
  if (FUndoCount >= FMaxUndo) {
    DropOldestSnapshot(FUndoStack, FUndoSelStack);
    FUndoCount = FMaxUndo - 1;
  }
  FUndoSelStack[std::size_t(FUndoCount)] = SelectedBlockCopies();
  FUndoStack[std::size_t(FUndoCount)] = std::move(FBlocks);
  ++FUndoCount;
  --FRedoCount;
  RestoreSnapshot(FRedoStack[std::size_t(FRedoCount)], FRedoSelStack[std::size_t(FRedoCount)]);
}

}  // namespace zv
