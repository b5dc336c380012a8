#include "lyrics/midi_karaoke_marks.h"

#include "lyrics/chord_names.h"
#include "lyrics/lyric_lines.h"
#include "platform/audio/midi.h"
#include "playback/text/code_page.h"
#include "playback/transport/sync_procs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace zv {
namespace {

constexpr int kMaxMarks = 8192;
constexpr int kMinLyricMarks = 11;
constexpr int kMinTextMarks = 21;
constexpr int kMaxChords = 4096;  // entries 0..4095
constexpr int kFewLines = 9;      // a last line index up to this: the lyric events hold no real lyrics
constexpr int kFewChords = 9;

const QString kBreak(QChar(u'\n'));

struct TimedMark {
  std::uint32_t ms = 0;
  QString text;
};

// The marks of one kind as the stream gives them: `count` of them in all, and the first 8192 whose
// time and text can be read.
struct MarkList {
  int count = 0;
  std::vector<TimedMark> marks;
};

MarkList readMarks(audio::Handle stream, std::uint32_t type) {
  MarkList list;
  std::vector<audio::MidiMark> marks;
  if (!stream || !audio::midiStreamGetMarks(stream, -1, type, marks)) return list;
  list.count = int(marks.size());
  if (marks.size() > std::size_t(kMaxMarks)) marks.resize(std::size_t(kMaxMarks));
  for (const audio::MidiMark& m : marks) {
    const double seconds = audio::channelBytes2Seconds(stream, m.pos);
    // A mark past the longest time a mark holds (about 49 days, from absurd tempos and delta times) is
    // never reached: it is left out like one whose time cannot be read.
    if (seconds < 0.0 || seconds * 1000.0 >= double(std::numeric_limits<std::uint32_t>::max()) || m.text.empty())
      continue;
    const QString text = FromCodePageBytes(m.text.data(), qsizetype(m.text.size()));
    if (!text.isEmpty()) list.marks.push_back({std::uint32_t(std::trunc(seconds * 1000.0)), text});
  }
  return list;
}

void addChord(std::uint32_t ms, const QString& name) {
  ChordTimeline[std::size_t(ChordCount)] = AUDIO_MARK{ms, name};
  ++ChordCount;
}

void appendEntry(std::uint32_t ms, const QString& text) {
  SyncLyrics.push_back(AUDIO_MARK{ms, text});
  ++SyncLyricCount;
}

void resetLineState() {
  LineBreakPending = false;
  CurrentLineIndex = 0;
  SyncLyricCount = 0;
  SyncLyrics.clear();
  SyllableTimes.clear();
}

// Every mark into timed entries: "%" marks become chords while there is room, the rest build the lines.
// A mark that opens a new line gets its break before it; a mark ending in CR or LF gets it after itself.
// A break is timed with the first syllable of the line it opens: timed with the syllable before it, the
// screen would leave a line as soon as its last syllable starts.
void buildEntries(const std::vector<TimedMark>& marks) {
  QString line;
  bool breakOwed = false;
  for (const TimedMark& m : marks) {
    if (m.text.startsWith(u'%') && ChordCount < kMaxChords) {
      addChord(m.ms, m.text.mid(1));
      continue;
    }
    const QString prev = line;
    const int lineBefore = CurrentLineIndex;
    const bool pendingBefore = LineBreakPending;
    bool broke = false;
    line = AddLyricTextEx(line, m.text, true, broke);
    // A line started afresh holds only this mark; otherwise the mark is what was added at the end
    // (comparing texts would lose a syllable that repeats the line it starts, as "la" then "/la").
    const bool restarted = pendingBefore || CurrentLineIndex != lineBefore || prev.isEmpty();
    QString piece = restarted ? line : line.mid(prev.size());
    piece.remove(u'\r');
    piece.remove(u'\n');
    if (broke) breakOwed = true;
    if (!piece.isEmpty()) {
      if (breakOwed) appendEntry(m.ms, kBreak);
      breakOwed = false;
      appendEntry(m.ms, piece);
    }
    if (LineBreakPending) breakOwed = true;
  }
  // A break after the last syllable opens no line: the last line stays on the screen.
}

void sortChordsByTime() {
  std::stable_sort(ChordTimeline.begin(), ChordTimeline.begin() + ChordCount,
                   [](const AUDIO_MARK& a, const AUDIO_MARK& b) { return a.pos < b.pos; });
}

void freeChordsFrom(int index) {
  for (int i = index; i < ChordCount; ++i) ChordTimeline[std::size_t(i)] = AUDIO_MARK{kFreeChordPos, QString()};
  ChordCount = std::min(ChordCount, index);
}

// Removes the old handle from the stream and, with a stream, sets the sync anew.
void setStreamSync(audio::Handle stream, std::atomic<audio::Handle>& handle, std::uint32_t type, std::uint64_t param,
                   audio::SyncProc proc) {
  if (const audio::Handle old = handle.exchange(0)) audio::channelRemoveSync(stream, old);
  if (stream) handle = audio::channelSetSync(stream, type, param, std::move(proc));
}

void registerStreamSyncs(audio::Handle stream) {
  constexpr std::uint32_t kEventSync = audio::kSyncMidiEvent | audio::kSyncMixTime;
  setStreamSync(stream, NoteSyncHandle, kEventSync, audio::kMidiEventNote, NoteEventSyncProc);
  setStreamSync(stream, ProgramSyncHandle, kEventSync, audio::kMidiEventProgram, ProgramEventSyncProc);
  setStreamSync(stream, TempoSyncHandle, kEventSync, audio::kMidiEventTempo, TempoEventSyncProc);
  setStreamSync(stream, EventSyncHandle, kEventSync, 0, ControlEventSyncProc);
  setStreamSync(stream, TimeSigSyncHandle, audio::kSyncMidiMark, audio::kMidiMarkTimeSig, TimeSigSyncProc);
}

}  // namespace

void StripLineBreaks(std::span<QString> lines, int high, int count) {
  const int n = std::min({count, high + 1, int(lines.size())});
  for (int i = 0; i < n; ++i) {
    lines[std::size_t(i)].remove(u'\r');
    lines[std::size_t(i)].remove(u'\n');
  }
}

int ReadMidiLyricLines(int slot) {
  const audio::Handle stream =
      slot >= 0 && slot < int(PlayerStreams.size()) ? PlayerStreams[std::size_t(slot)] : audio::Handle(0);
  resetLineState();
  ChordCount = 0;
  int result = 0;

  const MarkList lyrics = readMarks(stream, audio::kMidiMarkLyric);
  const MarkList texts = readMarks(stream, audio::kMidiMarkText);
  int lyricChords = 0;  // the chords of the lyric events' own "%" marks
  if (lyrics.count >= kMinLyricMarks) {
    buildEntries(lyrics.marks);
    lyricChords = ChordCount;
    // Few chords among the lyrics: the text events carry them.
    if (ChordCount <= kFewChords && texts.count >= kMinTextMarks)
      for (const TimedMark& m : texts.marks)
        if (ChordCount < kMaxChords) addChord(m.ms, m.text);
    WrapSyncLyrics();
    result = 1;
  }

  if (CurrentLineIndex <= kFewLines && texts.count >= kMinTextMarks) {
    // The text events are the lyrics now: they are no chords, and the lyric events' own chords (kept)
    // may interleave with the chords among the text events.
    freeChordsFrom(lyricChords);
    resetLineState();
    buildEntries(texts.marks);
    sortChordsByTime();
    result = SyncLyricCount != 0 ? 2 : 1;
    WrapSyncLyrics();
  }
  // The count-down bars want the onset of every entry that carries text, and only those.
  if (result != 0) BuildSyllableTimes();
  return result;
}

TKarType ReadMidiKaraokeMarks() {
  const audio::Handle stream = CurrentStream();
  if (const audio::Handle old = TimeSigSyncHandle.exchange(0)) audio::channelRemoveSync(stream, old);
  ClearChordTimeline();
  SyllableTimes.clear();
  SyncLyrics.clear();
  ChordCount = 0;

  const int lines = ReadMidiLyricLines(CurrentPlayerSlot);
  registerStreamSyncs(stream);
  if (ChordCount != 0) {
    CurrentSong.HaveChords = true;
    NormalizeChordNames(ChordCount);
  }
  const TKarType kind = CurrentLineIndex == 0 ? ktNoKar : lines == 2 ? ktText : lines == 1 ? ktLyrics : ktNoKar;
  StripLineBreaks(LyricLines, kLyricLineCount - 1, CurrentLineIndex);
  CurrentLineIndex = 0;
  return kind;
}

}  // namespace zv
