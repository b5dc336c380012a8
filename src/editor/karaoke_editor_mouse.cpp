// The timeline's mouse: selecting, Ctrl and Shift selections, dragging with the chord snap, the rubber
// band, click to seek, the popup menu, edge scrolling and the preview page's clicks.
#include "editor/karaoke_editor_window.h"

#include "playback/state/player_state.h"
#include "playback/transport/transport.h"

#include <QCursor>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zv {

namespace {

// Syllables and line breaks count as one group and chords as the other, so a syllable with a line
// break gives true and a syllable with a chord gives false. The selection code relies on this to
// keep chords apart from lyric blocks.
bool sameGroup(TBlockKind a, TBlockKind b) { return (a == bkChord) == (b == bkChord); }


// The nearest block to APos whose kind passes `take`, the first on a tie; -1 when none.
template <class Take>
int nearestBlock(const TEditorModel& m, std::uint32_t APos, Take take) {
  int best = -1;
  std::int64_t bestDistance = 0;
  for (int i = 0; i < m.FBlockCount; ++i) {
    const TSylBlock& b = m.FBlocks[std::size_t(i)];
    if (!take(b.Kind)) continue;
    // Both positions are unsigned, so they are widened before subtracting: 100 against 300 gives
    // 200 here, where a 32-bit unsigned difference would wrap to a huge number.
    const std::int64_t d = std::llabs(std::int64_t(b.Pos) - std::int64_t(APos));
    if (best < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace

// Read live: the tick's PlayerActiveState may be up to 100 ms old (Rec right after a stop would not start).
int TFormKaraokeEditor::activityNow() { return ChannelIsActive(CurrentStream()); }

// A press decides what the later moves and the release will mean: it starts a band, leaves an
// empty click pending, or arms a drag. TimelineMouseMove and TimelineMouseUp read just those flags
// and do not look at the button again.
void TFormKaraokeEditor::TimelineMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X, float Y) {
  TEditorModel& m = FModel;
  const int idx = m.BlockAt(X, Y);
  const bool ctrl = Shift.testFlag(Qt::ControlModifier);
  if (Button == Qt::RightButton) {
    // A right click on a block inside the selection keeps the group, and one outside it drops the
    // group before the clicked block becomes the current one.
    if (!IsSelected(idx)) m.FSelection.clear();
    m.FSelectedIdx = idx;
    RepaintTimeline();
    UpdateStatus();
    if (idx == -1 && activityNow() == audio::kPaused) SeekToX(X);
    PopupMenuPopup();
    FPopup->popup(FPaintBox->mapToGlobal(QPointF(X, Y).toPoint()));
    return;
  }
  if (Button != Qt::LeftButton) return;
  if (idx == -1) {
    // With Ctrl the band begins at once. A plain press may still be a click to seek or the start
    // of a band, so it waits in FPendingEmptyClick until the mouse moves far enough or the button
    // is released.
    if (ctrl) {
      FMarqueeActive = true;
      FMarqueeStart = FMarqueeEnd = QPointF(X, Y);
      FLastMouseX = X;
    } else {
      m.FSelectedIdx = -1;
      m.FSelection.clear();
      FPendingEmptyClick = true;
      FPendingEmptyPos = QPointF(X, Y);
    }
    RepaintTimeline();
    UpdateStatus();
    return;
  }
  const TBlockKind kind = m.FBlocks[std::size_t(idx)].Kind;
  if (ctrl) {
    // Ctrl toggles the block. A new one joins only if it is of the same group as the first
    // selected block, so with a chord at the front a Ctrl click on a syllable leaves the selection
    // as it was. The clicked block becomes the current one in either case.
    if (IsSelected(idx)) {
      m.FSelection.removeAll(idx);
    } else if (m.FSelection.isEmpty() ||
               (m.ValidIndex(m.FSelection.front()) && sameGroup(m.FBlocks[std::size_t(m.FSelection.front())].Kind, kind))) {
      m.FSelection.append(idx);
    }
    m.FSelectedIdx = idx;
  } else if (Shift.testFlag(Qt::ShiftModifier) && m.FSelectedIdx >= 0 && m.ValidIndex(m.FSelectedIdx)) {
    // The group of the old current block decides what the range takes, not that of the clicked
    // one. From current block 5 a Shift click on block 2 walks 2 to 5 and skips the blocks of the
    // other group.
    const TBlockKind anchor = m.FBlocks[std::size_t(m.FSelectedIdx)].Kind;
    m.FSelection.clear();
    for (int i = std::min(m.FSelectedIdx, idx); i <= std::max(m.FSelectedIdx, idx); ++i)
      if (sameGroup(m.FBlocks[std::size_t(i)].Kind, anchor)) m.FSelection.append(i);
    m.FSelectedIdx = idx;
  } else {
    // A plain press on a selected block keeps the selection, which is what lets a whole group be
    // dragged by one of its members.
    if (!IsSelected(idx)) m.FSelection.clear();
    m.FSelectedIdx = idx;
    // With movement locked the press still selects, but TimelineMouseMove finds no drag to carry
    // on.
    FDragging = !FLockMoving;
    FDragStartX = X;
    // DragTo measures from these two values, taken at the press, so rounding and snapping do not
    // add up from one mouse move to the next.
    FDragOrigPos = m.FBlocks[std::size_t(idx)].Pos;
    FLastMouseX = X;
    if (!m.FSelection.isEmpty()) {
      // The start position of each selected block, by index. DragTo adds the shift to these and
      // not to the current positions, so blocks squeezed against time 0 regain their spacing when
      // the mouse comes back.
      FMultiDragOrigPos = std::make_unique<QHash<int, std::uint32_t>>();
      for (int i : m.FSelection)
        if (m.ValidIndex(i)) FMultiDragOrigPos->insert(i, m.FBlocks[std::size_t(i)].Pos);
    }
    // The undo state has to be stored here, while the blocks still have their old positions;
    // DragTo overwrites them directly.
    m.PushUndo();
  }
  RepaintTimeline();
  UpdateStatus();
}

void TFormKaraokeEditor::TimelineMouseMove(Qt::KeyboardModifiers, float X, float Y) {
  if (FPendingEmptyClick) {
    // A shake of up to 6 pixels on both axes still counts as a click. At 7 pixels on either axis
    // the press becomes a band, which starts from the press point and not from where the mouse is
    // now.
    if (std::abs(X - FPendingEmptyPos.x()) > 6 || std::abs(Y - FPendingEmptyPos.y()) > 6) {
      FPendingEmptyClick = false;
      FMarqueeActive = true;
      FMarqueeStart = FPendingEmptyPos;
      FMarqueeEnd = QPointF(X, Y);
    } else {
      return;
    }
  }
  if (FMarqueeActive) {
    FMarqueeEnd = QPointF(X, Y);
    AutoScrollAtEdge(X);
    // AutoScrollAtEdge may have shifted X along with the view, so the band's end is set again to
    // stay under the pointer.
    FMarqueeEnd.setX(X);
    FLastMouseX = X;
    RepaintTimeline();
  } else if (FDragging && FModel.FSelectedIdx >= 0) {
    // The scroll must come before DragTo: it corrects X for the moved view, and the block then
    // keeps up with the pointer.
    AutoScrollAtEdge(X);
    FLastMouseX = X;
    DragTo(X);
  }
}

void TFormKaraokeEditor::TimelineMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, float X, float) {
  TEditorModel& m = FModel;
  if (FPendingEmptyClick) {
    FPendingEmptyClick = false;
    if (FMarqueeActive)
      FMarqueeActive = false;
    else
      SeekToX(X);
    RepaintTimeline();
    return;
  }
  if (FMarqueeActive) {
    FMarqueeActive = false;
    // A band pulled to the left or upwards has a negative width or height. Normalizing puts its
    // edges in order, which the comparisons below depend on.
    const QRectF band = QRectF(FMarqueeStart, FMarqueeEnd).normalized();
    m.FSelection.clear();
    int firstKind = -1;
    for (int i = 0; i < m.FBlockCount; ++i) {
      const TSylBlock& b = m.FBlocks[std::size_t(i)];
      const float top = m.BlockTop(b);
      // Touching is enough, even edge to edge; the block need not lie wholly inside the band.
      const bool touches = b.X <= band.right() && b.X + b.W >= band.left() && top <= band.bottom() &&
                           top + b.H >= band.top();
      if (!touches) continue;
      // The first touched block in index order settles the group. If that is a syllable, chords
      // under the same band are left out.
      if (firstKind < 0) firstKind = b.Kind;
      if (sameGroup(TBlockKind(firstKind), b.Kind)) m.FSelection.append(i);
    }
    RepaintTimeline();
    UpdateStatus();
    return;
  }
  if (FDragging) {
    FDragging = false;
    FSnapTargetIdx = -1;
    if (m.FSelection.isEmpty()) {
      if (m.ValidIndex(m.FSelectedIdx)) {
        // Indexes are not relied on across BlocksChanged: the block is copied first and then
        // looked up by its content to get its index afterwards.
        const TSylBlock copy = m.FBlocks[std::size_t(m.FSelectedIdx)];
        m.BlocksChanged();
        m.FSelectedIdx = m.FindSameBlock(copy, {});
      }
    } else {
      // The same care for a group: copies are taken first and reselected after the change. The
      // stored start positions are keyed by the old indexes, so they are dropped.
      const TEditorModel::TBlocks copies = m.SelectedBlockCopies();
      m.BlocksChanged();
      m.ReselectBlocks(copies);
      m.FSelectedIdx = -1;
      FMultiDragOrigPos.reset();
    }
    RepaintTimeline();
    UpdateStatus();
  }
}

void TFormKaraokeEditor::DragTo(float X) {
  TEditorModel& m = FModel;
  if (!m.ValidIndex(m.FSelectedIdx)) return;
  const double last = m.MaxEditPos();
  // FZoom is in pixels per millisecond. A block grabbed at 1000 ms and pulled 25 pixels to the
  // right at zoom 0.1 gets 1000 + 25 / 0.1 = 1250 ms, before any snapping.
  const double raw = std::nearbyint(double(FDragOrigPos) + double(X - FDragStartX) / double(m.FZoom));
  // The clamp has to precede the cast, since a drag past the left end gives a negative time that
  // an unsigned value cannot hold.
  std::uint32_t t = m.SnapTime(std::uint32_t(std::clamp(raw, 0.0, last)));
  FSnapTargetIdx = -1;
  TSylBlock& dragged = m.FBlocks[std::size_t(m.FSelectedIdx)];
  // A chord dragged alone is drawn to the start of the nearest syllable. With FChordSnapMs at 50,
  // a chord at 1040 beside a syllable at 1000 lands on 1000, and one at 1060 stays. FSnapTargetIdx
  // tells PaintBlocks where to draw the mark.
  if (m.FSelection.isEmpty() && dragged.Kind == bkChord) {
    const int best = nearestBlock(m, t, [](TBlockKind k) { return k == bkSyllable; });
    if (best >= 0 && std::llabs(std::int64_t(m.FBlocks[std::size_t(best)].Pos) - std::int64_t(t)) <=
                         std::int64_t(m.FChordSnapMs)) {
      t = m.FBlocks[std::size_t(best)].Pos;
      FSnapTargetIdx = best;
    }
  }
  if (!m.FSelection.isEmpty() && FMultiDragOrigPos) {
    // The grabbed block's snapped time fixes one signed shift for the whole group: from 1000 to
    // 900 it is -100, and a member that began at 1500 goes to 1400.
    const std::int64_t offset = std::int64_t(t) - std::int64_t(FDragOrigPos);
    for (int i : m.FSelection) {
      const auto it = FMultiDragOrigPos->constFind(i);
      if (it == FMultiDragOrigPos->constEnd() || !m.ValidIndex(i)) continue;
      TSylBlock& b = m.FBlocks[std::size_t(i)];
      // Each member is clamped on its own, so one that reaches an end stops there while the others
      // go on.
      b.Pos = std::uint32_t(std::clamp<std::int64_t>(std::int64_t(*it) + offset, 0, std::int64_t(last)));
      // X is updated by hand so that the block follows the mouse; BlocksChanged waits for the
      // release.
      b.X = m.TimeToX(b.Pos);
    }
  } else {
    dragged.Pos = t;
    dragged.X = m.TimeToX(t);
  }
  UpdateStatus();
  RepaintTimeline();
}

// Each move within 30 pixels of an edge scrolls by up to 15 pixels. With the view at 200 and X at
// 220 the view goes to 185 and X to 205, so the pointer keeps its place on the screen.
void TFormKaraokeEditor::AutoScrollAtEdge(float& X) {
  const float v = ViewportX();
  const float w = ScrollBoxWidth();
  if (X < v + 30)
    SetViewportX(std::max(0.0f, v - 15));
  else if (X > v + w - 30)
    SetViewportX(v + 15);
  else
    return;
  // The view is read back because the scroll bar may have stopped at its end; X must shift by the
  // real step.
  X += ViewportX() - v;
}

void TFormKaraokeEditor::SeekToX(float X) {
  FModel.FCurrentPos = FModel.XToTime(X);
  RepaintTimeline();
  UpdateStatus();
  // SeekToMs takes an int, so a time beyond the largest int is capped and cannot turn negative.
  SeekToMs(int(std::min<std::uint32_t>(FModel.FCurrentPos, 0x7FFFFFFF)), true);
}

void TFormKaraokeEditor::TimelineDblClick() {
  // Ending the drag first keeps later mouse moves from shifting the block while its text is being
  // edited.
  FDragging = false;
  if (FModel.ValidIndex(FModel.FSelectedIdx) && FModel.FBlocks[std::size_t(FModel.FSelectedIdx)].Kind != bkNewLine)
    EditSelectedText();
}


void TFormKaraokeEditor::PreviewSyllableClick(std::uint32_t APos) {
  // Line breaks count here, so a click near the end of a line may select the break itself. The
  // double click below accepts just syllables, as EditSelectedText refuses a line break.
  const int i = nearestBlock(FModel, APos, [](TBlockKind k) { return k != bkChord; });
  if (i < 0) return;
  FModel.FSelectedIdx = i;
  FModel.FCurrentPos = FModel.FBlocks[std::size_t(i)].Pos;
  SeekToMs(int(FModel.FCurrentPos), true);
  FollowCursor();
  RepaintTimeline();
  UpdateStatus();
}

void TFormKaraokeEditor::PreviewSyllableDblClick(std::uint32_t APos) {
  const int i = nearestBlock(FModel, APos, [](TBlockKind k) { return k == bkSyllable; });
  if (i < 0) return;
  FModel.FSelectedIdx = i;
  FModel.FCurrentPos = FModel.FBlocks[std::size_t(i)].Pos;
  FollowCursor();
  RepaintTimeline();
  UpdateStatus();
  EditSelectedText();
}

void TFormKaraokeEditor::SelectAllOfKind() {
  TEditorModel& m = FModel;
  if (m.FBlockCount == 0) return;
  // This has to be worked out before the selection is cleared, since its first block may be what
  // says chords. With neither a current nor a selected chord, the syllables and line breaks are
  // taken.
  const bool chords = (m.ValidIndex(m.FSelectedIdx) && m.FBlocks[std::size_t(m.FSelectedIdx)].Kind == bkChord) ||
                      (!m.FSelection.isEmpty() && m.ValidIndex(m.FSelection.front()) &&
                       m.FBlocks[std::size_t(m.FSelection.front())].Kind == bkChord);
  m.FSelection.clear();
  for (int i = 0; i < m.FBlockCount; ++i)
    if ((m.FBlocks[std::size_t(i)].Kind == bkChord) == chords) m.FSelection.append(i);
  RepaintTimeline();
  UpdateStatus();
}

}  // namespace zv
