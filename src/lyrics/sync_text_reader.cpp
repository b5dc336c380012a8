/*
 * Turns the sync-text sections of the current song into timed entries. Both readers clear their
 * target first, cut the section at its first NUL and hand it to the same pair parser. The lyrics
 * then fill the display lines, while the chords are put in time order and copied into the chord
 * timeline. An empty section ends either reader with false.
 */
#include "lyrics/sync_text_reader.h"

#include "lyrics/chord_names.h"
#include "lyrics/lyric_lines.h"
#include "playback/files/sync_text_section.h"
#include "playback/messages/log.h"

#include <algorithm>
#include <limits>

namespace zv {
namespace {

// Text up to its first NUL: a zero-filled tail ends the section.
QString beforeNul(const QString& text) {
  const qsizetype nul = text.indexOf(QChar(u'\0'));
  return nul < 0 ? text : text.left(nul);
}

bool allDigits(const QString& s) {
  // Only ASCII digits pass and an empty string does not, so the conversion in classifyTime can
  // fail only on a number that is too large.
  return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A time that is no number at all, versus one that is a number but not a usable time.
enum class TimeField { Valid, Broken, NotANumber };

// Writes value only for Valid. "-5" and "4294967296" are Broken, while "-", "+5" and an empty
// field are NotANumber.
TimeField classifyTime(const QString& field, std::uint32_t& value) {
  const bool negative = field.startsWith(u'-') && allDigits(field.mid(1));
  if (negative) return TimeField::Broken;
  if (!allDigits(field)) return TimeField::NotANumber;
  bool ok = false;
  const qulonglong v = field.toULongLong(&ok);
  if (!ok || v > std::numeric_limits<std::uint32_t>::max()) return TimeField::Broken;
  value = std::uint32_t(v);
  return TimeField::Valid;
}

}  // namespace

QString ReadSyncTextSection(const QString& tag, bool isWav) { return ReadSyncTextTagSection(tag, isWav); }

std::vector<AUDIO_MARK> ParseSyncTextPairs(const QString& section) {
  QString text = section;
  text.replace(u'"', QStringLiteral("''"));
  const QStringList fields = text.split(u'|', Qt::KeepEmptyParts);
  std::vector<AUDIO_MARK> out;
  out.reserve(std::size_t(fields.size() / 2 + 1));
  for (qsizetype f = 0; f < fields.size(); ++f) {
    std::uint32_t time = 0;
    switch (classifyTime(fields[f], time)) {
      case TimeField::Broken:
        ++f;  // its text goes with it
        continue;
      case TimeField::NotANumber:
        if (!out.empty()) {
          // In "0|a|b|500|c" the field "b" stands where a time is expected, so it is joined back
          // to give "a|b", and "500" is tried as the next time.
          out.back().text += u'|' + fields[f];
          continue;
        }
        time = 0;
        break;
      case TimeField::Valid:
        break;
    }
    out.push_back(AUDIO_MARK{time, f + 1 < fields.size() ? fields[f + 1] : QString()});
    ++f;
  }
  return out;
}

bool ReadSyncTextLyrics(bool isWav) {
  SyncLyrics.clear();
  const QString section = beforeNul(ReadSyncTextSection(kSyncTextLyricsTag, isWav));
  if (section.isEmpty()) return false;
  SyncLyrics = ParseSyncTextPairs(section);
  FillLyricLinesFromEntries();
  return true;
}

bool ReadSyncTextChords(bool isWav) {
  ClearChordTimeline();
  const QString section = beforeNul(ReadSyncTextSection(kSyncTextChordsTag, isWav));
  if (section.isEmpty()) return false;
  std::vector<AUDIO_MARK> chords = ParseSyncTextPairs(section);
  // The chord bar and the count-down walk the timeline in time order.
  std::stable_sort(chords.begin(), chords.end(), [](const AUDIO_MARK& a, const AUDIO_MARK& b) { return a.pos < b.pos; });
  int count = 0;
  for (const AUDIO_MARK& c : chords) {
    // The index stops at kChordTimelineSize - 1; once count gets there, each further chord
    // overwrites that slot and ChordCount grows no more.
    ChordTimeline[std::size_t(std::min(count, kChordTimelineSize - 1))] = c;
    if (count < kChordTimelineSize - 1) ++count;
  }
  ChordCount = count;
  NormalizeChordNames(count);
  return true;
}

}  // namespace zv
