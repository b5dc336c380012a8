// The block model: order, line numbers, lanes, geometry, hit test, marks to blocks and the refresh.
#include "editor/editor_model.h"

#include "playback/state/player_state.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zv {

namespace {

// One shared base listener stands in when none is set, so FListener is never null and is called
// without a check.
TEditorModelListener& noListener() {
  static TEditorModelListener none;
  return none;
}

}  // namespace

TEditorModel::TEditorModel() : FListener(&noListener()) { ResetUndo(); }

void TEditorModel::SetListener(TEditorModelListener* Listener) {
  FListener = Listener ? Listener : &noListener();
}

// The sort is stable because blocks often share a time: a mark "\nla" gives a break and a syllable
// at one position, and swapping them would put the syllable on the wrong line.
void TEditorModel::SortBlocksByPos() {
  std::stable_sort(FBlocks.begin(), FBlocks.end(),
                   [](const TSylBlock& a, const TSylBlock& b) { return a.Pos < b.Pos; });
}

// Needs the blocks in time order. A break belongs to the line it ends, so "la", break, "lo" get 0,
// 0 and 1.
void TEditorModel::AssignLineGroups() {
  int line = 0;
  for (TSylBlock& b : FBlocks) {
    b.LineGroup = line;
    if (b.Kind == bkNewLine) ++line;
  }
}

// Puts each lyric block in the lowest lane where it fits, which needs X and W measured and the
// blocks sorted. With a gap of 4, a block at X 100 and 30 wide blocks its lane until X 134.
void TEditorModel::AssignLanes() {
  // The last lyric block of each lane so far: the one a new block must clear.
  std::vector<const TSylBlock*> last(std::size_t(std::max(FMaxLanes, 0)), nullptr);
  FLaneCount = 1;
  for (TSylBlock& b : FBlocks) {
    if (b.Kind == bkChord) continue;
    // With no free lane the block keeps the lane it had.
    for (int j = 0; j < FMaxLanes; ++j) {
      const TSylBlock* before = last[std::size_t(j)];
      if (before == nullptr || b.X >= before->X + before->W + FBlockGap) {
        b.Lane = j;
        FLaneCount = std::max(FLaneCount, j + 1);
        break;
      }
    }
    if (b.Lane >= 0 && b.Lane < FMaxLanes) last[std::size_t(b.Lane)] = &b;
  }
}

void TEditorModel::MeasureBlocks(const TTextWidth& TextWidth) {
  for (TSylBlock& b : FBlocks) {
    b.X = TimeToX(b.Pos);
    switch (b.Kind) {
      case bkNewLine:
        b.W = FMinBlockW;
        break;
      case bkChord:
        b.W = std::max(TextWidth(b.Text, true) + 8, FMinBlockW);
        b.H = FChordLaneH - 6;
        break;
      case bkSyllable:
        b.W = std::max(TextWidth(b.Text, false) + 10, FMinBlockW);
        break;
    }
  }
  // The lanes depend on the X and W set above, and the timeline's height depends on the lane
  // count.
  AssignLanes();
  FMeasured = true;
  UpdateTimelineSize();
}

float TEditorModel::TimeToX(std::uint32_t Ms) const { return float(Ms) * FZoom + FMarginLeft; }

std::uint32_t TEditorModel::XToTime(float X) const {
  const double t = (double(X) - double(FMarginLeft)) / double(FZoom);
  // Written as a negated test so that NaN, for which each comparison is false, also returns 0.
  if (!(t > 0)) return 0;  // left of the margin, and NaN
  const double r = std::nearbyint(t);
  // Converting a double beyond the range of the integer type is undefined, so large values are
  // capped before the cast.
  if (r >= double(std::numeric_limits<std::uint32_t>::max())) return std::numeric_limits<std::uint32_t>::max();
  return std::uint32_t(r);
}

// Rounds down to the grid: with a step of 50, 1234 becomes 1200. A step of 0 turns snapping off
// and must not reach the division.
std::uint32_t TEditorModel::SnapTime(std::uint32_t Ms) const {
  return FSnapMs == 0 ? Ms : Ms / FSnapMs * FSnapMs;
}

// One second past the song's end: 180 seconds give 181000 ms, and a negative length counts as 0.
std::uint32_t TEditorModel::MaxEditPos() const {
  return std::uint32_t(std::max(SongLengthSec, 0)) * 1000u + 1000u;
}

float TEditorModel::BlockTop(const TSylBlock& Block) const {
  if (Block.Kind == bkChord) return FRulerHeight;
  // The 3 units above match the 3 left below, since lyric blocks are created 6 lower than their
  // lane.
  return FRulerHeight + FChordLaneH + float(Block.Lane) * FLaneHeight + 3;
}

// Uses the X and W from the last MeasureBlocks. Edges count as inside, and where blocks overlap
// the first in FBlocks wins.
int TEditorModel::BlockAt(float X, float Y) const {
  for (int i = 0; i < FBlockCount; ++i) {
    const TSylBlock& b = FBlocks[std::size_t(i)];
    const float top = BlockTop(b);
    if (X >= b.X && X <= b.X + b.W && Y >= top && Y <= top + b.H) return i;
  }
  return -1;
}

// Appends without sorting or numbering, which is left to the caller, and keeps FBlockCount equal
// to the vector's size.
void TEditorModel::AddBlock(std::uint32_t Pos, const QString& Text, TBlockKind Kind, float H) {
  TSylBlock b;
  b.Pos = Pos;
  b.Text = Text;
  b.Kind = Kind;
  b.H = H;
  FBlocks.push_back(std::move(b));
  FBlockCount = int(FBlocks.size());
}

// Splits each mark at its line ends, and all pieces take the mark's time. "\r\nHello" gives one
// break and one syllable, while "\n\r" gives two breaks.
void TEditorModel::MarksToBlocks(const std::vector<TLyricMark>& Marks, int Count) {
  FBlocks.clear();
  FBlockCount = 0;
  const int n = std::clamp(Count, 0, int(Marks.size()));
  FBlocks.reserve(std::size_t(n) * 2);
  bool seenTimed = false;
  for (int k = 0; k < n; ++k) {
    const TLyricMark& m = Marks[std::size_t(k)];
    // Entries at 0 after a timed one are the array's empty trailers.
    if (m.pos == 0 && seenTimed) break;
    if (m.pos != 0) seenTimed = true;
    QStringView rest = m.text;
    while (!rest.isEmpty()) {
      if (rest.front() == u'\r' || rest.front() == u'\n') {
        const bool pair = rest.front() == u'\r' && rest.size() > 1 && rest[1] == u'\n';
        rest = rest.mid(pair ? 2 : 1);
        // The "$" is only a placeholder; WriteBack and BuildPreviewMarks go by the kind and put
        // out "\n".
        AddBlock(m.pos, QStringLiteral("$"), bkNewLine, FLaneHeight - 6);
        continue;
      }
      qsizetype end = 0;
      while (end < rest.size() && rest[end] != u'\r' && rest[end] != u'\n') ++end;
      AddBlock(m.pos, rest.left(end).toString(), bkSyllable, FLaneHeight - 6);
      rest = rest.mid(end);
    }
  }
  FBlocks.shrink_to_fit();
  SortBlocksByPos();
  AssignLineGroups();
}

QSizeF TEditorModel::TimelineSize(float ScrollBoxHeight) const {
  const float width = TimeToX(MaxEditPos()) + 40;
  float height = FRulerHeight + FChordLaneH + float(FLaneCount) * FLaneHeight + 16;
  // Stretches the timeline to fill a tall window: a height of 200 in a box of 300 becomes 250, but
  // in a box of 240 it stays 200.
  if (ScrollBoxHeight > height + 50) height = ScrollBoxHeight - 50;
  return {width, height};
}

void TEditorModel::UpdateTimelineSize() { FListener->UpdateTimelineSize(); }

// Sorting can move blocks, so indices taken before this call may point to other blocks;
// SelectedBlockCopies and ReselectBlocks carry a selection across.
void TEditorModel::BlocksChanged() {
  SortBlocksByPos();
  AssignLineGroups();
  RefreshViews();
}

void TEditorModel::RefreshViews() {
  FMeasured = false;
  UpdateTimelineSize();
  FListener->RepaintTimeline();
  FListener->RefreshPreview();
  FListener->UpdateStatus();
}

int TEditorModel::FindSameBlock(const TSylBlock& Copy, const QList<int>& Taken) const {
  for (int i = 0; i < FBlockCount; ++i) {
    const TSylBlock& b = FBlocks[std::size_t(i)];
    if (b.Pos == Copy.Pos && b.Kind == Copy.Kind && b.Text == Copy.Text && !Taken.contains(i)) return i;
  }
  return -1;
}

void TEditorModel::ReselectBlocks(const TBlocks& Copies) {
  FSelection.clear();
  for (const TSylBlock& c : Copies) {
    // Passing the growing selection as taken gives two identical copies two different blocks.
    const int i = FindSameBlock(c, FSelection);
    if (i >= 0) FSelection.append(i);
  }
}

TEditorModel::TBlocks TEditorModel::SelectedBlockCopies() const {
  TBlocks copies;
  copies.reserve(std::size_t(FSelection.size()));
  for (int i : FSelection)
    if (ValidIndex(i)) copies.push_back(FBlocks[std::size_t(i)]);
  return copies;
}

}  // namespace zv
