/*
 * Builds display lines in the shared lyric state, either piece by piece as karaoke text is added
 * or in one pass over finished SyncLyrics entries. CurrentLineIndex tells which line is being
 * written, and LineBreakPending carries a line end from one AddLyricTextEx call to the next. Both
 * whole-list passes append to LyricLines: WrapSyncLyrics clears it first, while
 * FillLyricLinesFromEntries adds to what is there. BuildSyllableTimes takes the entries as they
 * stand when it is called.
 */
#include "lyrics/lyric_lines.h"

#include "playback/state/player_state.h"

#include <vector>

namespace zv {
namespace {

const QChar kLF(u'\n');
const QChar kCR(u'\r');

bool isLineStartChar(QChar c) { return c == u'/' || c == u'\\' || c == u'<' || c == u'>'; }
bool isBreakChar(QChar c) { return c == kLF || c == kCR; }

void storeLine(int index, const QString& text) {
  if (index >= 0 && index < kLyricLineCount) LyricLines[std::size_t(index)] = text;
}

void appendLine(int index, const QString& text) {
  if (index >= 0 && index < kLyricLineCount) LyricLines[std::size_t(index)] += text;
}

QString withoutBreaks(QString text) {
  text.remove(kCR);
  text.remove(kLF);
  return text;
}

}  // namespace

bool IsBareBreak(const QString& text) { return text.size() == 1 && isBreakChar(text[0]); }

QString AddLyricTextEx(const QString& line, const QString& mark, bool store, bool& broke) {
  broke = false;
  QString current = line;
  // The previous piece ended its line, so the text passed in is finished and dropped. `broke`
  // stays false here, because the break was already due after that piece.
  if (LineBreakPending) {
    ++CurrentLineIndex;
    current.clear();
    LineBreakPending = false;
  }
  if (mark.isEmpty()) return current;

  const QChar first = mark[0];
  // Tested after the pending break is settled, so a piece that is not shown still moves on to the
  // next line.
  if (first == u'%' || first == u'@') return current;

  // A piece that opens a new line ends the one built so far; an empty line is not ended twice.
  const auto startNewLine = [&](const QString& piece) {
    // When the line is empty the index stays, and the piece fills the line already open.
    if (!current.isEmpty()) {
      if (store) storeLine(CurrentLineIndex, current);
      ++CurrentLineIndex;
      broke = true;
    }
    return piece;
  };

  QString result;
  // A final break character is set aside, so that only a break further inside sends the piece to a
  // new line: "la" + LF is joined to the current line, LF + "la" opens one.
  const bool endsLine = isBreakChar(mark.back());
  const QString inner = endsLine ? mark.left(mark.size() - 1) : mark;
  if (isLineStartChar(first)) {
    // "\ word": the blank after the mark would start the line on nothing and put it off centre.
    qsizetype blanks = 1;
    while (blanks < mark.size() && mark[blanks] == u' ') ++blanks;
    result = startNewLine(mark.mid(blanks));
  } else if (inner.contains(kCR) || inner.contains(kLF)) {
    result = startNewLine(withoutBreaks(mark));
  } else {
    result = current + mark;
  }
  // The returned line may still end in its break character; only the stored copy is stripped. The
  // next call discards that line through LineBreakPending.
  if (store) storeLine(CurrentLineIndex, withoutBreaks(result));
  if (endsLine) LineBreakPending = true;
  return result;
}

QString AddLyricText(const QString& line, const QString& mark, bool store) {
  bool broke = false;
  return AddLyricTextEx(line, mark, store, broke);
}

void ClearLyricLines() {
  for (QString& l : LyricLines) l.clear();
}

// `j` is the display line being filled and `w` its length so far; every break put into `out`
// advances `j` and resets `w`, which keeps entries and LyricLines in step.
void WrapSyncLyrics() {
  if (MaxLyricLineChars == 0 || SyncLyricCount <= 0) return;
  const int count = std::min<int>(SyncLyricCount, int(SyncLyrics.size()));
  std::vector<AUDIO_MARK> out;
  out.reserve(std::size_t(2 * count + 1));
  ClearLyricLines();
  int j = 0;
  int w = 0;
  const auto breakEntry = [](std::uint32_t pos) { return AUDIO_MARK{pos, QString(kLF)}; };

  for (int k = 0; k < count; ++k) {
    const AUDIO_MARK& entry = SyncLyrics[std::size_t(k)];
    QString t = entry.text;
    if (IsBareBreak(t)) {
      out.push_back(entry);
      ++j;
      w = 0;
      continue;
    }
    if (!t.isEmpty() && isBreakChar(t[0])) {
      // Leading breaks become one separate break entry, and none is added while the line is still
      // empty.
      if (w > 0) {
        out.push_back(breakEntry(entry.pos));
        ++j;
        w = 0;
      }
      qsizetype lead = 0;
      while (lead < t.size() && isBreakChar(t[lead])) ++lead;
      t.remove(0, lead);
    }
    t = withoutBreaks(t);
    const int length = int(t.size());

    bool before = false, after = false;
    // A full line is broken only at a blank. With a limit of 10 and 12 characters so far, " love"
    // gets the break before it, "love " is added and then followed by one, and "love" just
    // lengthens the line.
    if (w >= MaxLyricLineChars && length > 0) {
      if (t.startsWith(u' ')) before = true;
      else if (t.endsWith(u' ')) after = true;
    }
    // A break already standing next to the planned one does the job; a second would leave an empty
    // line.
    if (before && !out.empty() && IsBareBreak(out.back().text)) before = false;
    if (after && k + 1 < count && IsBareBreak(SyncLyrics[std::size_t(k + 1)].text)) after = false;

    if (before) {
      // Taking the time of the entry before it keeps the list in time order.
      out.push_back(breakEntry(out.empty() ? entry.pos : out.back().pos));
      ++j;
      w = 0;
    }
    out.push_back(AUDIO_MARK{entry.pos, t});
    appendLine(j, t);
    w += length;
    if (after) {
      out.push_back(breakEntry(entry.pos));
      ++j;
      w = 0;
    }
  }
  // Replaced only now, since the loop reads SyncLyrics by reference and looks one entry ahead.
  SyncLyrics = std::move(out);
  SyncLyricCount = int(SyncLyrics.size());
  CurrentLineIndex = j;
}

void BuildSyllableTimes() {
  SyllableTimes.clear();
  SyllableTimes.reserve(SyncLyrics.size() + 1);
  // The leading 0 stands for the start of the song, so the first syllable is at index 1: "la" at
  // 500, a break at 700 and "li" at 900 give 0, 500, 900.
  SyllableTimes.push_back(0);
  for (const AUDIO_MARK& m : SyncLyrics)
    if (!m.text.isEmpty() && !IsBareBreak(m.text)) SyllableTimes.push_back(m.pos);
}

void FillLyricLinesFromEntries() {
  CurrentLineIndex = 0;
  for (AUDIO_MARK& m : SyncLyrics) {
    QString t = m.text;
    t.replace(kCR, kLF);
    const qsizetype firstLF = t.indexOf(kLF);
    // The break moves to the front and the text on both sides of it is joined on the new line:
    // "ab" LF "cd" becomes LF "abcd". An entry already beginning with LF is kept.
    if (firstLF > 0) t = kLF + withoutBreaks(t);
    m.text = t;
    if (firstLF >= 0) ++CurrentLineIndex;
    appendLine(CurrentLineIndex, withoutBreaks(t));
  }
}

}  // namespace zv
