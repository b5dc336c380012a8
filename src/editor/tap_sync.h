// Tap-sync recording without the window: the typed text cut into tokens (lines, words, syllables or one
// chord per line), the taps that stamp them, the undo of a tap, and the stamped tokens made blocks of the
// editor's model, replacing or merged with the old lyrics or chords.
#pragma once

#include "editor/editor_model.h"
#include "editor/sync_text_view.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace zv {

enum TTapMode : std::uint8_t { tmLine, tmWord, tmSyllable };

// The lyric blocks as lines of text (a line per line break, blanks at its right end removed).
QString LyricsAsText(const TEditorModel::TBlocks& Blocks);
// The chord names, one per line.
QString ChordListText(const TEditorModel::TBlocks& Blocks);
// Leading blanks and control characters off every line; empty lines off both ends.
QStringList TrimInputText(const QStringList& Lines);
// Some line is longer than 50 characters.
bool HasLongInputLines(const QStringList& Lines);

class TTapSync {
public:
  std::vector<TSyncBlock> FSyncBlocks;
  int FSyncIndex = 0;  // the next token to stamp
  bool FSyncArmed = false;
  std::vector<std::uint32_t> FSyncTimestamps;  // ms, one per token
  bool FSyncIsChordMode = false;
  bool FSyncAppendMode = false;

  void AddSyncBlock(const QString& Text, bool IsNewLine);
  // The tokens of the memo's lines; the recording is prepared again (index 0, not armed).
  void BuildSyncBlocks(const QStringList& Lines, TTapMode Mode);
  // Long text tokens cut into words and a line break put before a piece that would pass MaxChars.
  void WrapSyncBlocks(int MaxChars);
  // Armed at the first token, every stamp 0.
  void ArmSync();
  // Stamps Ms on the next token and on the line breaks right after it. The index of the stamped token,
  // or -1 when not armed or every token is stamped.
  int Tap(std::uint32_t Ms);
  bool AllStamped() const { return FSyncIndex >= int(FSyncBlocks.size()); }

  struct TUntap {
    int current;          // the token tapped before, now shown as the last stamped one (-1: none)
    std::uint32_t seekMs; // its stamp, or 0: where the song goes back to
  };
  // Takes back the last tap (with the line breaks stamped with it); nothing while not armed or before
  // the first tap.
  std::optional<TUntap> Untap();

  // The first FSyncIndex tokens become blocks of Model (one undo step first); false when none was
  // stamped. The recording's state is left for the caller to end (EndSync).
  bool CommitSync(TEditorModel& Model) const;
  // Back to idle: not armed, no chord mode, no append mode.
  void EndSync();
};

}  // namespace zv
