/*
 * Cuts typed lines into tokens, stamps them with times tap by tap and turns the stamped ones into
 * model blocks. The calls run BuildSyncBlocks, WrapSyncBlocks where lines need a limit, ArmSync,
 * then Tap and Untap, CommitSync and at last EndSync. The chord and append flags steer both
 * building and committing, so they are set before the first and cleared after the second.
 * FSyncIndex separates the stamped tokens from the rest.
 */
#include "editor/tap_sync.h"

#include "library/windows/interface_utils.h"
#include "lyrics/lyric_mark.h"

#include <algorithm>

namespace zv {

namespace {

bool isBlankOrControl(QChar c) { return c.unicode() <= 32; }

QString trimLeft(const QString& s) {
  qsizetype i = 0;
  while (i < s.size() && isBlankOrControl(s[i])) ++i;
  return s.mid(i);
}

QString trimRightBlanks(const QString& s) {
  qsizetype n = s.size();
  while (n > 0 && s[n - 1] == u' ') --n;
  return s.left(n);
}

}  // namespace

QString LyricsAsText(const TEditorModel::TBlocks& Blocks) {
  QStringList lines;
  QString line;
  for (const TSylBlock& b : Blocks) {
    if (b.Kind == bkChord) continue;
    if (b.Kind == bkNewLine) {
      lines << trimRightBlanks(line);
      line.clear();
    } else {
      line += b.Text;
    }
  }
  // Text after the last break keeps its trailing blanks, and a final break adds no empty line.
  if (!line.isEmpty()) lines << line;
  return lines.join(u'\n');
}

QString ChordListText(const TEditorModel::TBlocks& Blocks) {
  QStringList names;
  for (const TSylBlock& b : Blocks)
    if (b.Kind == bkChord) names << b.Text;
  return names.join(u'\n');
}

QStringList TrimInputText(const QStringList& Lines) {
  QStringList out;
  out.reserve(Lines.size());
  for (const QString& l : Lines) out << trimLeft(l);
  while (!out.isEmpty() && TrimControlChars(out.front()).isEmpty()) out.removeFirst();
  while (!out.isEmpty() && TrimControlChars(out.back()).isEmpty()) out.removeLast();
  return out;
}

bool HasLongInputLines(const QStringList& Lines) {
  return std::any_of(Lines.begin(), Lines.end(), [](const QString& l) { return l.size() > 50; });
}

void TTapSync::AddSyncBlock(const QString& Text, bool IsNewLine) {
  FSyncBlocks.push_back({IsNewLine ? QString() : Text, IsNewLine});
}

void TTapSync::BuildSyncBlocks(const QStringList& Lines, TTapMode Mode) {
  FSyncBlocks.clear();
  for (qsizetype i = 0; i < Lines.size(); ++i) {
    const QString& line = Lines[i];
    if (FSyncIsChordMode) {
      const QString name = TrimControlChars(line);
      if (!name.isEmpty()) AddSyncBlock(name, false);
      continue;
    }
    switch (Mode) {
      case tmLine:
        if (!line.isEmpty()) AddSyncBlock(line, false);
        break;
      case tmWord:
        for (const QString& word : SplitWords(line)) AddSyncBlock(word, false);
        break;
      case tmSyllable:
        for (const QString& word : SplitWords(line))
          for (const QString& syllable : SplitWordSyllables(word)) AddSyncBlock(syllable, false);
        break;
    }
    // The last line gets a break only in append mode. The lines "a b" and "c" cut by word give a,
    // b, break, c, and when appending one more break.
    if (i < Lines.size() - 1 || FSyncAppendMode) AddSyncBlock(QString(), true);
  }
  FSyncIndex = 0;
  FSyncArmed = false;
}

// A single word longer than MaxChars stays whole. With MaxChars 12, texts of 5, 6 and 4 characters
// get a break before the third, as 11 + 4 passes 12. Runs before ArmSync, which sizes the stamps
// to the tokens.
void TTapSync::WrapSyncBlocks(int MaxChars) {
  std::vector<TSyncBlock> wrapped;
  qsizetype length = 0;
  for (const TSyncBlock& b : FSyncBlocks) {
    if (b.IsNewLine) {
      wrapped.push_back(b);
      length = 0;
      continue;
    }
    const QStringList pieces = b.Text.size() > MaxChars ? SplitWords(b.Text) : QStringList{b.Text};
    for (const QString& piece : pieces) {
      if (length > 0 && length + piece.size() > MaxChars) {
        wrapped.push_back({QString(), true});
        length = 0;
      }
      wrapped.push_back({piece, false});
      length += piece.size();
    }
  }
  FSyncBlocks = std::move(wrapped);
}

void TTapSync::ArmSync() {
  FSyncArmed = true;
  FSyncIndex = 0;
  FSyncTimestamps.assign(FSyncBlocks.size(), 0);
}

// Breaks that follow a token share its stamp and need no tap of their own. With A, break, B the
// first tap stamps 0 and 1 and returns 0, the second stamps 2 and returns 2, and a third returns
// -1.
int TTapSync::Tap(std::uint32_t Ms) {
  if (!FSyncArmed || AllStamped()) return -1;
  if (FSyncTimestamps.size() != FSyncBlocks.size()) FSyncTimestamps.resize(FSyncBlocks.size(), 0);
  const int start = FSyncIndex;
  do {
    FSyncTimestamps[std::size_t(FSyncIndex)] = Ms;
    ++FSyncIndex;
  } while (!AllStamped() && FSyncBlocks[std::size_t(FSyncIndex)].IsNewLine);
  return start;
}

// Both loops step back over breaks, first to the token being undone, then to the one before it.
// With A, break, B stamped, the index goes from 3 to 2 and A is returned; the next call takes it
// to 0 and returns -1. Old stamps stay in place, as CommitSync reads only those below the index.
std::optional<TTapSync::TUntap> TTapSync::Untap() {
  if (!FSyncArmed || FSyncIndex <= 0) return std::nullopt;
  const auto isBreak = [this](int i) { return FSyncBlocks[std::size_t(i)].IsNewLine; };
  --FSyncIndex;
  while (FSyncIndex > 0 && isBreak(FSyncIndex)) --FSyncIndex;
  int i = FSyncIndex - 1;
  while (i > 0 && isBreak(i)) --i;
  return TUntap{i, i < 0 ? 0u : FSyncTimestamps[std::size_t(i)]};
}

bool TTapSync::CommitSync(TEditorModel& Model) const {
  const int applied = std::min(FSyncIndex, int(FSyncBlocks.size()));
  // Tested before PushUndo, so an empty recording leaves no undo step.
  if (applied <= 0) return false;
  Model.PushUndo();
  if (!FSyncIsChordMode) {
    std::vector<TLyricMark> marks;
    marks.reserve(std::size_t(applied));
    for (int k = 0; k < applied; ++k) {
      const TSyncBlock& b = FSyncBlocks[std::size_t(k)];
      marks.push_back({FSyncTimestamps[std::size_t(k)], b.IsNewLine ? QStringLiteral("\n") : b.Text});
    }
    // The old blocks are copied before MarksToBlocks and put back after it: chords alone when
    // replacing, everything when appending.
    TEditorModel::TBlocks kept;
    for (const TSylBlock& b : Model.FBlocks)
      if (FSyncAppendMode || b.Kind == bkChord) kept.push_back(b);
    Model.MarksToBlocks(marks, int(marks.size()));
    Model.FBlocks.insert(FSyncAppendMode ? Model.FBlocks.begin() : Model.FBlocks.end(), kept.begin(), kept.end());
  } else {
    if (!FSyncAppendMode)
      std::erase_if(Model.FBlocks, [](const TSylBlock& b) { return b.Kind == bkChord; });
    Model.FBlockCount = int(Model.FBlocks.size());
    for (int k = 0; k < applied; ++k) {
      const TSyncBlock& b = FSyncBlocks[std::size_t(k)];
      if (b.IsNewLine) continue;  // chords carry none; a break has no name to show
      Model.AddBlock(FSyncTimestamps[std::size_t(k)], b.Text, bkChord, Model.FChordLaneH - 6);
    }
  }
  Model.FBlockCount = int(Model.FBlocks.size());
  Model.SortBlocksByPos();
  Model.AssignLineGroups();
  return true;
}

void TTapSync::EndSync() {
  FSyncArmed = false;
  FSyncIsChordMode = false;
  FSyncAppendMode = false;
}

}  // namespace zv
