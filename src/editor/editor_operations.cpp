// The editing operations: insertions at the cursor, text edits, deletions, copy and paste, letter case and
// the placing of line breaks. Each takes its undo step before it changes a block.
#include "editor/editor_model.h"

#include "library/windows/interface_utils.h"

#include <algorithm>
#include <cmath>

namespace zv {

std::vector<int> TEditorModel::SelectionIndexes() const {
  std::vector<int> indexes;
  for (int i : FSelection)
    if (ValidIndex(i)) indexes.push_back(i);
  // FSelection keeps the order in which blocks were added, and std::unique removes only
  // neighbouring repeats, so the sort has to come first.
  SortIndexes(indexes);
  // An index listed twice would otherwise remove or copy a block twice.
  indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
  return indexes;
}

std::vector<int> TEditorModel::TargetIndexes() const {
  // A selection that holds only stale indexes gives an empty list; it does not fall back to
  // FSelectedIdx.
  if (!FSelection.isEmpty()) return SelectionIndexes();
  if (ValidIndex(FSelectedIdx)) return {FSelectedIdx};
  return {};
}

int TEditorModel::InsertIndexAfter(std::uint32_t Pos) const {
  // upper_bound needs FBlocks sorted by Pos and puts a new block behind those at the same time:
  // with blocks at 100, 200, 200 and 300, Pos 200 gives index 3.
  const auto it = std::upper_bound(FBlocks.begin(), FBlocks.end(), Pos,
                                   [](std::uint32_t t, const TSylBlock& b) { return t < b.Pos; });
  return int(it - FBlocks.begin());
}

void TEditorModel::SortIndexes(std::vector<int>& Indexes) { std::sort(Indexes.begin(), Indexes.end()); }

void TEditorModel::InsertBlockAt(int Index, std::uint32_t Pos, const QString& Text, TBlockKind Kind) {
  PushUndo();
  TSylBlock b;
  b.Pos = Pos;
  b.Text = Kind == bkNewLine ? QStringLiteral("$") : Text;
  b.Kind = Kind;
  b.H = FLaneHeight - 6;  // a chord's height is corrected by the next measurement
  const int at = std::clamp(Index, 0, FBlockCount);
  FBlocks.insert(FBlocks.begin() + at, std::move(b));
  FBlockCount = int(FBlocks.size());
  FSelectedIdx = at;
  BlocksChanged();
}

void TEditorModel::InsertSyllableAtCursor() {
  const std::uint32_t t = SnapTime(std::min(FCurrentPos, MaxEditPos()));
  // The index is searched with the snapped time, which is also the block's Pos, so the stable sort
  // in BlocksChanged leaves the block where it is and FSelectedIdx still names it.
  InsertBlockAt(InsertIndexAfter(t), t, QStringLiteral("new"), bkSyllable);
}

void TEditorModel::InsertLineBreakAtCursor() {
  const std::uint32_t t = SnapTime(std::min(FCurrentPos, MaxEditPos()));
  InsertBlockAt(InsertIndexAfter(t), t, QString(), bkNewLine);
}

void TEditorModel::InsertChordAtCursor() {
  const std::uint32_t t = SnapTime(std::min(FCurrentPos, MaxEditPos()));
  InsertBlockAt(InsertIndexAfter(t), t, QStringLiteral("C"), bkChord);
}

void TEditorModel::EditSelectedText(const QString& Answer) {
  if (!ValidIndex(FSelectedIdx) || FBlocks[std::size_t(FSelectedIdx)].Kind == bkNewLine) return;
  PushUndo();  // taken on OK: a refused answer keeps it
  TSylBlock& b = FBlocks[std::size_t(FSelectedIdx)];
  QString text = Answer;
  qsizetype percent = 0;
  while (percent < text.size() && text[percent] == u'%') ++percent;
  text.remove(0, percent);
  if (text.isEmpty() || text == u"$") return;
  if (b.Kind == bkChord && text.contains(u'$')) return;
  b.Text = text.left(b.Kind == bkChord ? 32 : 100);
  BlocksChanged();
}

void TEditorModel::DeleteSelected() {
  if (!FSelection.isEmpty())
    DeleteSelection();
  else if (FSelectedIdx != -1)
    DeleteBlock(FSelectedIdx);
}

void TEditorModel::DeleteSelection() {
  PushUndo();
  const std::vector<int> indexes = SelectionIndexes();
  // Erasing from the highest index down keeps the remaining indexes right: with 2 and 5, removing
  // 2 first would move block 5 to 4.
  for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) FBlocks.erase(FBlocks.begin() + *it);
  FBlockCount = int(FBlocks.size());
  FSelection.clear();
  FSelectedIdx = -1;
  BlocksChanged();
}

void TEditorModel::DeleteBlock(int Index) {
  if (!ValidIndex(Index)) return;
  PushUndo();
  FBlocks.erase(FBlocks.begin() + Index);
  FBlockCount = int(FBlocks.size());
  // When the selected block itself goes, the index stays and names the block that followed it.
  // After the last of five blocks goes, 4 drops to 3; an emptied list gives -1.
  if (FSelectedIdx > FBlockCount - 1) FSelectedIdx = FBlockCount - 1;
  BlocksChanged();
}

void TEditorModel::CopyBlocks() {
  const std::vector<int> indexes = TargetIndexes();
  if (indexes.empty()) return;
  // The indexes ascend and the blocks are sorted by Pos, so the first one is the earliest: copies
  // of blocks at 1500 and 1800 are stored at 0 and 300.
  const std::uint32_t base = FBlocks[std::size_t(indexes.front())].Pos;
  FClipboard.clear();
  for (int i : indexes) {
    TSylBlock b = FBlocks[std::size_t(i)];
    // The min keeps the unsigned subtraction from wrapping below zero.
    b.Pos -= std::min(b.Pos, base);
    FClipboard.push_back(std::move(b));
  }
  FListener->ShowStatusText(QString::asprintf("Copied %d blocks", int(FClipboard.size())));
}

void TEditorModel::PasteBlocks() {
  if (FClipboard.empty()) return;
  PushUndo();
  const std::uint64_t last = MaxEditPos();
  for (const TSylBlock& entry : FClipboard) {
    TSylBlock b = entry;
    // The sum is made in 64 bits, so it cannot wrap before it is limited to the last position. In
    // a long enough song, offsets 0 and 300 with the cursor at 10000 land at 10000 and 10300.
    b.Pos = std::uint32_t(std::min(std::uint64_t(FCurrentPos) + entry.Pos, last));
    b.Lane = 0;
    b.LineGroup = 0;
    b.X = 0;
    b.W = 0;
    b.H = FLaneHeight - 6;
    // Searched anew for each entry because earlier ones have already shifted the list; entries
    // with equal times keep their clipboard order.
    const int at = InsertIndexAfter(b.Pos);
    FBlocks.insert(FBlocks.begin() + at, std::move(b));
  }
  FBlockCount = int(FBlocks.size());
  BlocksChanged();
  FListener->ShowStatusText(QStringLiteral("Pasted %1 blocks at %2")
                                .arg(FClipboard.size())
                                .arg(FormatTimeMs(FCurrentPos)));
}

void TEditorModel::ConvertCase(bool Upper) {
  std::vector<int> indexes = TargetIndexes();
  if (indexes.empty() && FSelection.isEmpty() && FSelectedIdx == -1) {
    indexes.resize(std::size_t(FBlockCount));
    for (int i = 0; i < FBlockCount; ++i) indexes[std::size_t(i)] = i;
  }
  PushUndo();
  for (int i : indexes) {
    TSylBlock& b = FBlocks[std::size_t(i)];
    if (b.Kind == bkSyllable) b.Text = Upper ? AsciiUpperCase(b.Text) : AsciiLowerCase(b.Text);
  }
  BlocksChanged();
}

void TEditorModel::UpperCaseBlocks() { ConvertCase(true); }
void TEditorModel::LowerCaseBlocks() { ConvertCase(false); }

void TEditorModel::OptimizeLineBreaks() {
  int first = 0, last = FBlockCount - 1;
  if (FSelection.size() > 1 && ValidIndex(FSelection.front()) &&
      FBlocks[std::size_t(FSelection.front())].Kind != bkChord) {
    const std::vector<int> indexes = SelectionIndexes();
    // The range runs from the lowest to the highest selected index, so unselected blocks between
    // them are treated too.
    first = indexes.front();
    last = indexes.back();
  }
  if (last < first) return;
  PushUndo();
  const auto kindAt = [this](int i) { return FBlocks[std::size_t(i)].Kind; };

  // One line break of each run survives; chords between them stay.
  for (int i = first; i < last;) {
    if (kindAt(i) != bkNewLine) {
      ++i;
      continue;
    }
    int j = i + 1;
    while (j <= last && kindAt(j) == bkChord) ++j;
    if (j <= last && kindAt(j) == bkNewLine) {
      // i stays on the surviving break, which is then compared with the next one: break, chord,
      // break, break ends as break, chord.
      FBlocks.erase(FBlocks.begin() + j);
      --last;
    } else {
      ++i;
    }
  }
  // Must be up to date here, since nearestSyllable uses it as its upper bound.
  FBlockCount = int(FBlocks.size());

  // Each break goes three quarters of the way from the syllable before it to the one after it.
  const auto nearestSyllable = [&](int from, int step) -> const TSylBlock* {
    // Looks past chords, also beyond first and last, and gives up at another line break or the end
    // of the list.
    for (int k = from; k >= 0 && k < FBlockCount; k += step) {
      const TBlockKind kind = kindAt(k);
      if (kind == bkSyllable) return &FBlocks[std::size_t(k)];
      if (kind == bkNewLine) return nullptr;
    }
    return nullptr;
  };
  for (int i = first; i <= last; ++i) {
    if (kindAt(i) != bkNewLine) continue;
    const TSylBlock* prev = nearestSyllable(i - 1, -1);
    const TSylBlock* next = nearestSyllable(i + 1, 1);
    // The comparison also keeps the unsigned difference from wrapping. Syllables at 1000 and 2000
    // put the break at 1750; without a syllable on both sides it stays where it is.
    if (prev && next && prev->Pos < next->Pos)
      FBlocks[std::size_t(i)].Pos =
          std::uint32_t(std::nearbyint(double(prev->Pos) + double(next->Pos - prev->Pos) * 0.75));
  }

  SortBlocksByPos();
  AssignLineGroups();
  FSelection.clear();
  FSelectedIdx = -1;
  BlocksChanged();
}

}  // namespace zv
