// The model's exchange with the song's lyric and chord arrays, the status line and the preview's marks.
#include "editor/editor_model.h"

#include "library/windows/interface_utils.h"
#include "lyrics/chord_names.h"
#include "playback/state/player_state.h"

#include <algorithm>

namespace zv {

// Replaces the whole model with the song's arrays. The lyrics must come first, since MarksToBlocks
// clears FBlocks and would drop chords added before it.
void TEditorModel::LoadData() {
  ResetUndo();
  FListener->UpdateUndoButtons();
  FBlocks.clear();
  FBlockCount = 0;
  if (!SyncLyrics.empty()) MarksToBlocks(SyncLyrics, int(SyncLyrics.size()));
  const int chords = std::clamp(ChordNameCount, 0, kChordTimelineSize);
  for (int i = 0; i < chords; ++i) {
    const AUDIO_MARK& entry = ChordTimeline[std::size_t(i)];
    // A name of blanks only is no chord either: it would make a block with no text.
    const QString name = TrimControlChars(entry.text);
    if (name.isEmpty()) continue;
    AddBlock(entry.pos, name, bkChord, FChordLaneH - 6);
  }
  // MarksToBlocks has sorted the lyrics alone. The chords were appended behind them, so order and
  // line numbers are worked out again; at equal times a lyric block stays ahead of a chord.
  SortBlocksByPos();
  AssignLineGroups();
  FSelection.clear();
  FSelectedIdx = -1;
  FCurrentPos = 0;
  FMeasured = false;
  UpdateTimelineSize();
}

// Blocks past MaxEditPos are left out of the song's arrays but stay in FBlocks. A mark "la\r" that
// was loaded as two blocks goes back as two entries, "la" and "\n", at the same time.
void TEditorModel::WriteBack() {
  SortBlocksByPos();
  const std::uint32_t last = MaxEditPos();
  std::vector<AUDIO_MARK> lyrics;
  for (const TSylBlock& b : FBlocks)
    if (b.Kind != bkChord && b.Pos <= last)
      lyrics.push_back({b.Pos, b.Kind == bkNewLine ? QStringLiteral("\n") : b.Text});
  SyncLyrics = std::move(lyrics);

  // Cleared first so that slots beyond the new count keep no old chord. If there are too many
  // chords, the earliest ones are kept, because the blocks are sorted.
  ClearChordTimeline();
  int written = 0;
  for (const TSylBlock& b : FBlocks) {
    if (written >= kChordTimelineSize) break;
    if (b.Kind == bkChord && b.Pos <= last) ChordTimeline[std::size_t(written++)] = {b.Pos, b.Text};
  }
  ChordCount = written;
  ChordNameCount = written;
}

QString TEditorModel::StatusText() const {
  const QString cursor = FormatTimeMs(FCurrentPos);
  if (FSelection.size() >= 2)
    return QStringLiteral("Selected: %1 blocks  |  Cursor: %2").arg(FSelection.size()).arg(cursor);
  if (!ValidIndex(FSelectedIdx))
    return QStringLiteral("Blocks: %1  |  Cursor: %2").arg(FBlockCount).arg(cursor);
  const TSylBlock& b = FBlocks[std::size_t(FSelectedIdx)];
  const QString head =
      QStringLiteral("Block %1/%2  |  %3  |  ").arg(FSelectedIdx + 1).arg(FBlockCount).arg(FormatTimeMs(b.Pos));
  if (b.Kind == bkNewLine) return head + QStringLiteral("LINE BREAK");
  // The text is joined on rather than passed to arg(), so a "%1" typed in a lyric shows as it is.
  return head + u'"' + b.Text + u'"';
}

// Unlike WriteBack this applies no time limit and does not sort, so it relies on FBlocks being in
// order.
void TEditorModel::BuildPreviewMarks() {
  FTempKaraoke.clear();
  FTempChords.clear();
  for (const TSylBlock& b : FBlocks) {
    if (b.Kind == bkChord)
      FTempChords.push_back({b.Pos, b.Text});
    else
      FTempKaraoke.push_back({b.Pos, b.Kind == bkNewLine ? QStringLiteral("\n") : b.Text});
  }
}

}  // namespace zv
