/*
 * Builds timed lyrics and chords from the events of a MIDI file in two passes. The first collects
 * line texts and chord names and notes whether the file marks its line ends; the second walks the
 * same events again, cuts those lines into syllables and gives each piece and chord its time. The
 * second pass relies on the arrays and the flag left by the first, so the order is fixed. Moving
 * the bare line breaks is a separate step over the finished entries.
 */
#include "lyrics/syncro_midi.h"

#include "lyrics/chord_names.h"
#include "playback/midi/midi_file_utility.h"
#include "playback/state/player_state.h"
#include "playback/text/code_page.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace zv {
namespace {

// One less than the slots of SyncroLines: an index that has stopped here still points inside the
// array, at a slot the first pass leaves empty.
constexpr int kMaxLines = 1000;
constexpr int kMaxChordNames = 4096;
constexpr int kMaxEntries = 8192;
constexpr std::uint8_t kSyllableController = 31;
constexpr int kSyllablesToLineEnd = 127;

const QString kLineBreak(QChar(u'\n'));

bool isSysEx(const MFile2Events& e) { return e.Event == 0xF0; }

// At least six data bytes holding 20 24 somewhere: a message of this family.
bool isFamily(const MFile2Events& e) {
  const auto& m = e.Msg;
  if (!isSysEx(e) || m.size() < 6) return false;
  for (std::size_t i = 0; i + 1 < m.size(); ++i)
    if (m[i] == 0x20 && m[i + 1] == 0x24) return true;
  return false;
}

// The family test has already ensured six bytes, so index 4 exists; the seventh byte is needed for
// at least one character of text.
bool isLineText(const MFile2Events& e) { return isFamily(e) && e.Msg[4] >= 4 && e.Msg[4] <= 7 && e.Msg.size() > 6; }
bool isChordName(const MFile2Events& e) { return isFamily(e) && e.Msg[4] == 1; }

bool beginsWith(const MFile2Events& e, std::initializer_list<std::uint8_t> head) {
  return isSysEx(e) && e.Msg.size() >= head.size() && std::equal(head.begin(), head.end(), e.Msg.begin());
}
bool isLineEnd(const MFile2Events& e) {
  return beginsWith(e, {0x00, 0x20, 0x24, 0x00, 0x08, 0xF7}) && e.Msg.size() == 6;
}
// With six bytes or more, such a message also passes isChordName: it gives its name in the first
// pass and its time in the second.
bool isChordTime(const MFile2Events& e) { return beginsWith(e, {0x00, 0x20, 0x24, 0x00, 0x01}); }

// Control change 31 on channel 1: the syllable-end count, or -1 for any other event.
int syllableValue(const MFile2Events& e) { return e.Event == 0xB0 && e.Data1 == kSyllableController ? e.Data2 : -1; }

// Data bytes 6 up to the one before the last (the F7), one byte one character.
QString payloadText(const MFile2Events& e) {
  const auto& m = e.Msg;
  if (m.size() <= 6) return QString();
  // For 00 20 24 00 04 41 42 F7 the size is 8, so two bytes are taken from index 5: "AB".
  return FromCodePageBytes(reinterpret_cast<const char*>(m.data()) + 5, qsizetype(m.size()) - 6);
}

QString withoutBreaks(QString text) {
  text.remove(u'\r');
  text.remove(u'\n');
  return text;
}

// `count` characters of `line` from index `from`; nothing for a count or start outside it.
QString part(const QString& line, int from, int count) {
  if (count <= 0 || from < 0 || from >= line.size()) return QString();
  return line.mid(from, count);
}

}  // namespace

// Line-end messages carry 8 at index 4, so they do not match.
bool IsSyncroSysEx(const MFile2Events& Event) { return isLineText(Event) || isChordName(Event); }

int ReadSyncroLines() {
  // Lines and names of the song read before must not show through a shorter file.
  for (QString& l : SyncroLines) l.clear();
  for (QString& c : SyncroChords) c.clear();
  SyncroLineEndMarks = false;
  int lines = 0;
  int chords = 0;
  for (std::int32_t i = 0; i < MidiEventCount; ++i) {
    const MFile2Events& e = MidiEvents[std::size_t(i)];
    if (isLineText(e)) {
      if (lines >= kMaxLines) continue;
      QString text = payloadText(e);
      text.remove(u'\n');
      // The stored line keeps its carriage returns, because syllable offsets count characters of
      // this text; they are removed after cutting. LyricLines gets a trimmed copy, one index
      // higher.
      SyncroLines[std::size_t(lines)] = text;
      LyricLines[std::size_t(lines + 1)] = QString(text).remove(u'\r').trimmed();
      // An empty text does not advance the count, so the next line message reuses its slot.
      if (!text.isEmpty()) ++lines;
    } else if (isChordName(e)) {
      const QString name = payloadText(e);
      SyncroChords[std::size_t(chords)] = name;
      if (!name.isEmpty() && chords < kMaxChordNames) ++chords;
    } else if (syllableValue(e) == kSyllablesToLineEnd) {
      // One such value anywhere switches the whole file to the mode where line-end messages close
      // a line.
      SyncroLineEndMarks = true;
    }
  }
  return lines;
}

int ReadSyncroSyllables() {
  SyncLyrics.assign(std::size_t(kMaxEntries), AUDIO_MARK{});
  ClearChordTimeline();
  int entries = 0;
  int chordIndex = 0;
  int off = 0;
  int lineIndex = 0;
  bool lineEndSeen = false;
  CurrentSyncroLine.clear();
  const auto append = [&](std::uint32_t ms, const QString& text) {
    if (entries < kMaxEntries) SyncLyrics[std::size_t(entries++)] = AUDIO_MARK{ms, text};
  };
  // The first line-end message opens the first line; each later one moves to the next.
  const auto advanceLine = [&] {
    if (!lineEndSeen) {
      lineEndSeen = true;
      return;
    }
    CurrentSyncroLine.clear();
    if (lineIndex < kMaxLines) ++lineIndex;
  };
  const TMidiFile2* file = MidiFileObj.get();

  for (std::int32_t i = 0; i < MidiEventCount; ++i) {
    const MFile2Events& e = MidiEvents[std::size_t(i)];
    // Times beyond 32 bits are held at the maximum rather than wrapping to a small value.
    const std::uint32_t t = file ? std::uint32_t(std::min<std::uint64_t>(file->Tick2TimePos(e.Position),
                                                                         std::numeric_limits<std::uint32_t>::max()))
                                 : 0;
    const QString& line = SyncroLines[std::size_t(lineIndex)];
    const int v = syllableValue(e);
    if (v >= 1 && v <= kSyllablesToLineEnd) {
      QString piece;
      if (v < kSyllablesToLineEnd) {
        // The count leaves out the blanks before the syllable: they are added back.
        const int blanks = int(line.left(off + 1).count(u' '));
        piece = part(line, off, blanks + v - off);
        off = (v + blanks) & 0xFF;
      } else {
        piece = part(line, off, kSyllablesToLineEnd - off);
        // The line-end message then adds only what lies past character 127: a line of 140
        // characters leaves 13.
        off = kSyllablesToLineEnd;
      }
      piece = withoutBreaks(piece);
      if (!piece.isEmpty()) append(t, piece);
    } else if (isLineEnd(e)) {
      if (!SyncroLineEndMarks) advanceLine();
      CurrentSyncroLine = SyncroLines[std::size_t(lineIndex)];
      if (SyncroLineEndMarks) {
        // Taken before advanceLine, which may clear CurrentSyncroLine.
        const QString rest = withoutBreaks(part(CurrentSyncroLine, off, kSyllablesToLineEnd));
        advanceLine();
        if (!rest.isEmpty()) append(t, rest);
        // The break is an entry of its own here, so CenterNewlineMarks can move it; in the other
        // mode it heads the line's text and stays put.
        append(t, kLineBreak);
      } else if (!CurrentSyncroLine.isEmpty()) {
        append(t, kLineBreak + withoutBreaks(CurrentSyncroLine));
      }
      off = 0;
    } else if (isChordTime(e)) {
      const QString& name = SyncroChords[std::size_t(chordIndex)];
      ChordTimeline[std::size_t(chordIndex)] = AUDIO_MARK{t, name};
      // Without a name the index stays, so later chord times overwrite this slot and are not
      // counted.
      if (!name.isEmpty() && chordIndex < kMaxChordNames) ++chordIndex;
    }
  }
  if (chordIndex > 0) {
    ChordCount = chordIndex;
    CurrentSong.HaveChords = true;
    NormalizeChordNames(ChordCount);
  }
  SyncLyrics.resize(std::size_t(entries));
  return entries;
}

int ReadSyncroMidi(const QString& FileName) {
  ClearMidiEventArray();
  if (!MidiFileObj) CreateMidiFileObject();
  TMidiFile2& file = *MidiFileObj;
  if (!file.ReadFromFile(FileName)) return 0;
  // A format 0 file has a single track already in time order. Other formats can hold several, and
  // the second pass needs one time order to keep its line and offset in step.
  if (MidiEventCount >= 2 && file.Format() != 0) SortMidiEventArray(0, MidiEventCount - 1);
  return ReadSyncroLines() > 0 ? ReadSyncroSyllables() : 0;
}

void CenterNewlineMarks() {
  for (std::size_t i = 0; i + 1 < SyncLyrics.size(); ++i) {
    AUDIO_MARK& m = SyncLyrics[i];
    const std::uint32_t next = SyncLyrics[i + 1].pos;
    // A break at 1000 before an entry at 1600 moves to 1300. The sum is made in 64 bits because
    // two late times could overflow 32. Running this again would move the break further, to 1450.
    if (m.text == kLineBreak && next > m.pos) m.pos = std::uint32_t((std::uint64_t(m.pos) + next) / 2);
  }
}

}  // namespace zv
