// The karaoke editor's model without any widget: the blocks of the timeline with their order, lines, lanes
// and geometry, the editing operations and the clipboard, undo and redo, and the exchange with the song's
// lyric and chord arrays. The editor window owns one, draws it and feeds it mouse, keys and taps.
#pragma once

#include "editor/editor_model_listener.h"
#include "editor/syl_block.h"
#include "lyrics/lyric_mark.h"

#include <QList>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace zv {

class TEditorModel {
public:
  // Width in pixels of a syllable's text (ChordFont false) or a chord name's (true).
  using TTextWidth = std::function<float(const QString& Text, bool ChordFont)>;
  using TBlocks = std::vector<TSylBlock>;

  TEditorModel();

  // nullptr installs the do-nothing listener. The listener must outlive the model or be replaced first.
  void SetListener(TEditorModelListener* Listener);

  // ---- block model ------------------------------------------------------------------------------
  TBlocks FBlocks;  // sorted by Pos (stable) after every operation; its size is FBlockCount
  int FBlockCount = 0;
  float FZoom = 0.15f;  // pixels per ms
  float FDefaultZoom = 0.15f;
  float FMarginLeft = 40;
  float FRulerHeight = 28;
  float FChordLaneH = 32;
  float FLaneHeight = 34;
  int FMaxLanes = 6;
  int FLaneCount = 1;
  float FMinBlockW = 18;
  float FBlockGap = 2;
  std::uint32_t FSnapMs = 10;  // 0: no snapping
  std::uint32_t FChordSnapMs = 50;
  bool FMeasured = false;

  // ---- selection, clipboard, cursor -------------------------------------------------------------
  int FSelectedIdx = -1;
  QList<int> FSelection;  // in the order the blocks were added
  TBlocks FClipboard;     // Pos relative to the earliest copied block
  std::uint32_t FCurrentPos = 0;

  // ---- undo and redo: whole snapshots, the selection as block copies ----------------------------
  std::vector<TBlocks> FUndoStack;
  std::vector<TBlocks> FUndoSelStack;
  int FUndoCount = 0;
  std::vector<TBlocks> FRedoStack;
  std::vector<TBlocks> FRedoSelStack;
  int FRedoCount = 0;
  int FMaxUndo = 50;

  // ---- the marks the preview page shows ----------------------------------------------------------
  std::vector<TLyricMark> FTempKaraoke;
  std::vector<TLyricMark> FTempChords;

  // ---- model --------------------------------------------------------------------------------------
  bool ValidIndex(int Index) const { return Index >= 0 && Index < FBlockCount; }
  void SortBlocksByPos();
  void AssignLineGroups();
  void AssignLanes();
  // X, W (and a chord's H) of every block, then the lanes; FMeasured := true; UpdateTimelineSize.
  void MeasureBlocks(const TTextWidth& TextWidth);
  float TimeToX(std::uint32_t Ms) const;
  std::uint32_t XToTime(float X) const;
  std::uint32_t SnapTime(std::uint32_t Ms) const;
  // One second after the end of the song (SongLengthSec).
  std::uint32_t MaxEditPos() const;
  // Top edge of a block on the timeline surface: the chord lane for chords, else its lyric lane.
  float BlockTop(const TSylBlock& Block) const;
  // The first block whose rectangle holds the point (edges included), or -1.
  int BlockAt(float X, float Y) const;
  // Every block dropped; lyric blocks built from the first Count marks, sorted and numbered.
  void MarksToBlocks(const std::vector<TLyricMark>& Marks, int Count);
  // Appends one block, unsorted: Lane, LineGroup, X, W 0 and H as given.
  void AddBlock(std::uint32_t Pos, const QString& Text, TBlockKind Kind, float H);
  // The size the timeline surface takes inside a scroll box of that height.
  QSizeF TimelineSize(float ScrollBoxHeight) const;
  void UpdateTimelineSize();
  // Sort, number, then the views: the refresh every editing operation ends with.
  void BlocksChanged();
  // The views' part of a refresh: FMeasured := false, timeline size, repaint, preview, status.
  void RefreshViews();

  // Block identity: the first block equal to Copy in Pos, Kind and Text whose index is not in Taken; -1.
  int FindSameBlock(const TSylBlock& Copy, const QList<int>& Taken) const;
  // FSelection := the blocks found again for Copies, in their order (those not found are left out).
  void ReselectBlocks(const TBlocks& Copies);
  // The blocks at the valid indexes of FSelection, in list order.
  TBlocks SelectedBlockCopies() const;

  // ---- editing operations -------------------------------------------------------------------------
  void InsertBlockAt(int Index, std::uint32_t Pos, const QString& Text, TBlockKind Kind);
  void InsertSyllableAtCursor();
  void InsertLineBreakAtCursor();
  void InsertChordAtCursor();
  // Applies an answer of the edit question to block FSelectedIdx (not a line break): an undo step, then
  // leading "%" removed; an empty answer, "$", or for a chord any "$", changes nothing; cut to 32
  // characters for a chord, 100 for a syllable.
  void EditSelectedText(const QString& Answer);
  void DeleteSelected();
  void DeleteSelection();
  void DeleteBlock(int Index);
  void CopyBlocks();
  void PasteBlocks();
  // ASCII letters of the syllables in the selection, or of all syllables when nothing is selected.
  void UpperCaseBlocks();
  void LowerCaseBlocks();
  // One line break of each run, each moved to three quarters of the gap between its syllables.
  void OptimizeLineBreaks();
  static void SortIndexes(std::vector<int>& Indexes);

  // ---- undo and redo ------------------------------------------------------------------------------
  void ResetUndo();
  void PushUndo();
  void Undo();
  void Redo();

  // ---- exchange with the song's arrays ------------------------------------------------------------
  // Undo reset, SyncLyrics and the named ChordTimeline entries into blocks, sorted and numbered, nothing
  // selected, cursor 0.
  void LoadData();
  // SyncLyrics and ChordTimeline (at most 4097 chords, ChordCount and ChordNameCount) from the blocks up to
  // MaxEditPos.
  void WriteBack();
  // The status line for the selection, the selected block or the whole timeline.
  QString StatusText() const;
  // FTempKaraoke (lyric blocks, a break as LF) and FTempChords.
  void BuildPreviewMarks();

private:
  // The valid indexes of FSelection, ascending and without repeats.
  std::vector<int> SelectionIndexes() const;
  // Those of FSelection when it is not empty, else FSelectedIdx alone when it names a block.
  std::vector<int> TargetIndexes() const;
  int InsertIndexAfter(std::uint32_t Pos) const;
  void ConvertCase(bool Upper);
  void RestoreSnapshot(TBlocks& Blocks, TBlocks& Selected);
  static void DropOldestSnapshot(std::vector<TBlocks>& Stack, std::vector<TBlocks>& SelStack);

  TEditorModelListener* FListener;
};

}  // namespace zv
