// Standard MIDI File reading into the event array, tempo map, conversions and format-0 writing;
// see midi_file2.h. Parsing itself is the program's one SMF reader (platform/audio/smf_reader).
#include "playback/midi/midi_file2.h"

#include "platform/audio/smf_reader.h"
#include "playback/files/file_error.h"
#include "playback/files/whole_file.h"
#include "playback/messages/log.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace zv {
namespace {

constexpr std::uint64_t kDefaultTempo = 500'000;  // us per quarter before the first tempo event

using Real = long double;

// Nearest, halves to even (the default rounding mode), clipped to the result type.
std::uint64_t roundTicksOrMs(Real value) {
  // Written as a negated test so that NaN gives 0 too, along with zero and negative values.
  if (!(value > 0)) return 0;
  const Real r = std::nearbyint(value);
  // Tested before the cast, because converting a floating value beyond the integer's range is
  // undefined.
  if (r >= Real(std::numeric_limits<std::uint64_t>::max())) return std::numeric_limits<std::uint64_t>::max();
  return std::uint64_t(r);
}

QString withFileName(const char* text, const QString& fileName) {
  return QString::fromLatin1(text) + QStringLiteral("\r\n\r\n => ") + fileName;
}

// Errors without a text of their own here leave the switch and get the reader's general text with
// the file name.
QString parseErrorText(const smf::Result& r, const QString& fileName) {
  switch (r.error) {
    case smf::Error::CannotOpen: return QStringLiteral("Cannot open ") + fileName;
    case smf::Error::Empty:
    case smf::Error::BadHeaderId: return withFileName("File has invalid MIDI Header ID.", fileName);
    case smf::Error::BadHeaderLength: return withFileName("File has invalid MIDI Header length.", fileName);
    case smf::Error::BadTrackId: return withFileName("File has invalid MIDI Track ID.", fileName);
    case smf::Error::RunningStatus:
      return QStringLiteral("Status byte required for running status at,\r\n\r\n%1").arg(r.errorOffset);
    case smf::Error::SysExContinuation:
      return QStringLiteral("Expected to find a system exclusive continue byte at,\r\n\r\n%1").arg(r.errorOffset);
    case smf::Error::Truncated:
    case smf::Error::None: break;
  }
  return withFileName(smf::errorText(r.error), fileName);
}

// Strict reading (every format fault fails, as a tool that rewrites the file needs), except that data
// ending inside a track ends that track and the file there instead of failing.
smf::Result parse(const QByteArray& bytes) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
  smf::Result r = smf::read(data, std::size_t(bytes.size()), {true});
  // The second pass gets only the bytes before the place where the first one ran out. If it fails
  // as well, the caller sees that second error.
  if (r.error == smf::Error::Truncated) r = smf::read(data, r.errorOffset, {true});
  return r;
}

// The word follows the 4-byte ID, 4-byte length, format and track count, so it is at 12, plus 20
// bytes of RIFF wrapper if present. The high byte comes first: 01 E0 is 480. Call it only after a
// successful parse, as the size is not checked here.
std::uint16_t divisionWord(const QByteArray& bytes) {
  const qsizetype at = bytes.startsWith("RIFF") ? 20 + 12 : 12;
  return std::uint16_t((std::uint8_t(bytes[at]) << 8) | std::uint8_t(bytes[at + 1]));
}

// Clipped, not wrapped: a wrapped tick would move a late event back to the start of the song.
std::uint32_t position(std::uint64_t tick) {
  return std::uint32_t(std::min<std::uint64_t>(tick, std::numeric_limits<std::uint32_t>::max()));
}

bool isEndOfTrack(const MFile2Events& e) { return e.Event == 0xFF && e.Data1 == 0x2F; }

// High byte first, as MIDI files need: 480 in two bytes gives 01 E0.
void appendBe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int s = 8 * (bytes - 1); s >= 0; s -= 8) out.push_back(std::uint8_t(value >> s));
}

// Writes the status byte for every event, never running status, so no event depends on the one
// before it.
void appendEventBytes(std::vector<std::uint8_t>& out, const MFile2Events& e) {
  out.push_back(e.Event);
  if (e.Event == 0xFF) out.push_back(e.Data1);
  if (e.Event == 0xFF || e.Event == 0xF0 || e.Event == 0xF7) {
    smf::appendVarLen(out, std::uint32_t(e.Msg.size()));
    out.insert(out.end(), e.Msg.begin(), e.Msg.end());
    return;
  }
  // F1, F2 and F3 are tested by the full status, since the high nibble is the same for all system
  // messages. Those not listed are written as the status byte alone.
  const std::uint8_t kind = e.Event & 0xF0;
  const bool two = (kind >= 0x80 && kind <= 0xB0) || kind == 0xE0 || e.Event == 0xF2;
  const bool one = kind == 0xC0 || kind == 0xD0 || e.Event == 0xF1 || e.Event == 0xF3;
  if (two || one) out.push_back(e.Data1);
  if (two) out.push_back(e.Data2);
}

}  // namespace

// Always returns false, so a reading step can end with `return fail(...)`. ClearList leaves
// FLastError alone.
bool TMidiFile2::fail(const QString& text) {
  ClearList();
  MidiEventCount = 0;  // no partial file for a caller to write back
  FLastError = text;
  LogTag(QStringLiteral("ReadFromFile"), text);
  return false;
}

// Format, division, duration and play ticks keep their last values. Pointers from GetTempo and
// GetTrack are invalid afterwards.
void TMidiFile2::ClearList() {
  FIsValid = false;
  FTrackList.clear();
  FTempoList.clear();
  FTrackCount = 0;
  FTempoCount = 0;
}

bool TMidiFile2::ReadFromFile(const QString& FileName) {
  MidiEventCount = 0;
  ClearList();
  FLastError.clear();
  QByteArray bytes;
  try {
    bytes = ReadWholeFile(FileName);
  } catch (const FileError& e) {
    return fail(e.message());
  }
  const smf::Result r = parse(bytes);
  if (!r.ok()) return fail(parseErrorText(r, FileName));
  const smf::File& f = r.file;
  if (f.ticksPerQuarter <= 0) return fail(withFileName("File has invalid MIDI division.", FileName));
  auto tooManyEvents = [&] {
    return fail(QStringLiteral("File has more MIDI events than the %1 that can be held.\r\n\r\n => %2")
                    .arg(MidiEventCapacity)
                    .arg(FileName));
  };

  // Tempo map in tick order; of two tempo events at one tick the first wins, the second is dropped from
  // the map and from the events. Tempo events too short or of tempo 0 stay plain meta events.
  std::map<std::uint64_t, std::uint64_t> tempoAt;  // tick -> us per quarter
  std::vector<TMidiTrack> tracks;
  std::uint64_t playTicks = 0;
  for (const smf::Track& t : f.tracks) {
    for (const smf::RawEvent& e : t.events) {
      if (e.status == 0xFF && e.metaType == 0x51 && e.data.size() >= 3) {
        // Three bytes, high first: 07 A1 20 is 500,000 us per quarter.
        const std::uint64_t tempo = (std::uint64_t(e.data[0]) << 16) | (e.data[1] << 8) | e.data[2];
        // emplace refuses a tick already in the map, whichever track it came from, and that event
        // is then skipped.
        if (tempo != 0 && !tempoAt.emplace(e.tick, tempo).second) continue;
      }
      if (!AppendMidiEvent(e.status, e.data1, e.data2, e.data, position(e.tick))) return tooManyEvents();
    }
    // The reader does not keep the end-of-track event; it stands at the track's length in ticks.
    if (t.hadEndOfTrack && !AppendMidiEvent(0xFF, 0x2F, 0, {}, position(t.endTick))) return tooManyEvents();
    TMidiTrack track;
    track.EndOfTrack = t.hadEndOfTrack;
    tracks.push_back(track);
    // Format 0 takes the track's own end; the other formats take the longest track.
    playTicks = f.format == 0 ? t.endTick : std::max(playTicks, t.endTick);
  }

  std::vector<TTempoData> tempos;
  tempos.reserve(tempoAt.size() + 1);
  // TimePos is filled in below. With SMPTE timing it stays 0, as ticks then have a fixed length.
  for (const auto& [tick, tempo] : tempoAt) tempos.push_back(TTempoData{tick, 0, tempo});
  const Real ticks = f.ticksPerQuarter;
  Real lastTime = 0;  // unrounded time of the last tempo entry
  if (!f.smpte) {
    for (std::size_t i = 0; i < tempos.size(); ++i) {
      // Before the first entry a quarter lasts the default 500 ms. With 480 ticks per quarter,
      // 600,000 us from tick 960 and 300,000 us from 1920, the entries get 1000 ms and 1000 + 2 *
      // 600 = 2200 ms. The sum stays unrounded so that rounding errors do not add up.
      if (i == 0)
        lastTime = Real(tempos[0].TickPos) / ticks * 500;
      else
        lastTime += Real(tempos[i].TickPos - tempos[i - 1].TickPos) / ticks * Real(tempos[i - 1].Tempo) / 1000;
      tempos[i].TimePos = roundTicksOrMs(lastTime);
    }
  }
  Real duration;
  if (f.smpte) {
    duration = Real(playTicks) / ticks * 1000;
  } else if (tempos.empty()) {
    duration = Real(playTicks) / ticks * Real(kDefaultTempo) / 1000;
  } else {
    duration = lastTime;
    const TTempoData& last = tempos.back();
    // The check keeps the unsigned difference from wrapping when the last tempo lies at or after
    // the end.
    if (playTicks > last.TickPos) duration += Real(playTicks - last.TickPos) / ticks * Real(last.Tempo) / 1000;
  }
  // Added after the duration is worked out, so a successful read always leaves at least one entry.
  if (tempos.empty()) tempos.push_back(TTempoData{0, 0, kDefaultTempo});

  // The members are set only from here on, past the last failure exit.
  FFormat = std::uint16_t(f.format);
  FTickUnit = f.smpte ? 1 : 0;
  FTicksPerQuarter = std::uint16_t(f.ticksPerQuarter);
  FDivision = divisionWord(bytes);
  FTrackList = std::move(tracks);
  // The count is clipped to 16 bits while the list keeps every track; GetTrack goes by the count.
  FTrackCount = std::uint16_t(std::min<std::size_t>(FTrackList.size(), 0xFFFF));
  FTempoList = std::move(tempos);
  FTempoCount = std::uint16_t(std::min<std::size_t>(FTempoList.size(), 0xFFFF));
  FDuration = roundTicksOrMs(duration);
  FPlayTicks = playTicks;
  FIsSoftKaraoke = false;
  // A file whose duration rounds to 0 ms still returns true but is not Valid.
  FIsValid = FTrackCount != 0 && FDuration != 0;
  return true;
}

// Points into FTempoList, so it holds only until the next read or ClearList; null outside the
// counted entries.
PTempoData TMidiFile2::GetTempo(std::int32_t Index) const {
  return Index >= 0 && Index < FTempoCount ? &FTempoList[std::size_t(Index)] : nullptr;
}

const TMidiTrack* TMidiFile2::GetTrack(std::int32_t Index) const {
  return Index >= 0 && Index < FTrackCount ? &FTrackList[std::size_t(Index)] : nullptr;
}

std::uint64_t TMidiFile2::Tick2TimePos(std::uint64_t TickVal) const {
  if (!FIsValid || TickVal == 0 || FTicksPerQuarter == 0) return 0;
  const Real ticks = FTicksPerQuarter;
  if (FTickUnit == 1) return roundTicksOrMs(Real(TickVal) / ticks * 1000);
  // Finds the first entry after the tick; the one before it is in force. A tick exactly on an
  // entry uses that entry.
  auto after = std::upper_bound(FTempoList.begin(), FTempoList.end(), TickVal,
                                [](std::uint64_t tick, const TTempoData& d) { return tick < d.TickPos; });
  if (after == FTempoList.begin()) return roundTicksOrMs(Real(TickVal) / ticks * Real(kDefaultTempo) / 1000);
  const TTempoData& t = *(after - 1);
  // In the map with 600,000 us from tick 960 (1000 ms) at 480 ticks per quarter, tick 1440 gives
  // 1000 + 600 = 1600 ms.
  return roundTicksOrMs(Real(t.TimePos) + Real(TickVal - t.TickPos) / ticks * Real(t.Tempo) / 1000);
}

std::uint64_t TMidiFile2::Time2TickPos(std::uint64_t TimeVal) const {
  if (!FIsValid || TimeVal == 0 || FTicksPerQuarter == 0 || FTempoList.empty()) return 0;
  const Real ticks = FTicksPerQuarter;
  const Real time = Real(TimeVal);
  if (FTickUnit == 1) return roundTicksOrMs(time * ticks / 1000);
  const TTempoData& first = FTempoList.front();
  // One tempo from time 0 needs no search: 1000 ms at 480 ticks and 500,000 us gives 960.
  if (FTempoList.size() == 1 && first.TimePos == 0) return roundTicksOrMs(time * ticks / Real(first.Tempo) * 1000);
  // Stays at the last entry unless a later one starts after the time. Of entries rounded to the
  // same ms the last is used.
  std::size_t index = FTempoList.size() - 1;
  for (std::size_t i = 1; i < FTempoList.size(); ++i) {
    if (FTempoList[i].TimePos > TimeVal) {
      index = i - 1;
      break;
    }
  }
  const TTempoData& t = FTempoList[index];
  // Only entry 0 can start after the time asked for. Returning here also keeps the unsigned
  // subtraction below from wrapping.
  if (index == 0 && TimeVal < t.TimePos) return roundTicksOrMs(time * 1000 / Real(kDefaultTempo) * ticks);
  return roundTicksOrMs(Real(t.TickPos) + Real(TimeVal - t.TimePos) * 1000 / Real(t.Tempo) * ticks);
}

bool TMidiFile2::SaveToFile(const QString& FileName, std::span<const MFile2Events> Events) const {
  // The division is 0 until a read has succeeded, and without it the ticks would have no length.
  if (FDivision == 0) {
    LogTag(QStringLiteral("SaveToFile"), QStringLiteral("no MIDI division read, not written: ") + FileName);
    return false;
  }
  std::vector<std::uint8_t> body;
  body.reserve(Events.size() * 4 + 4);
  std::uint32_t previous = 0, end = 0;
  bool backwards = false;
  for (const MFile2Events& e : Events) {
    if (isEndOfTrack(e)) {  // one inside the track would end it for every reader
      end = std::max(end, e.Position);
      continue;
    }
    // An event before the previous one goes at the previous one's tick: a negative delta does not exist.
    backwards |= e.Position < previous;
    // After an event at 120, one at 100 is written with delta 0 and `previous` stays 120.
    const std::uint32_t at = std::max(e.Position, previous);
    smf::appendVarLen(body, at - previous);
    previous = at;
    appendEventBytes(body, e);
  }
  if (backwards) LogTag(QStringLiteral("SaveToFile"), QStringLiteral("events out of time order: ") + FileName);
  // With the latest end at 1920 and the last event at 1440 the closing delta is 480; an earlier
  // end gives 0.
  smf::appendVarLen(body, std::max(end, previous) - previous);
  body.insert(body.end(), {0xFF, 0x2F, 0x00});

  std::vector<std::uint8_t> file{'M', 'T', 'h', 'd'};
  // 22 is the 14-byte file header plus the track's 8-byte ID and length.
  file.reserve(body.size() + 22);
  appendBe(file, 6, 4);
  appendBe(file, 0, 2);
  appendBe(file, 1, 2);
  // The raw word, not FTicksPerQuarter, which for SMPTE files holds ticks per second.
  appendBe(file, FDivision, 2);
  file.insert(file.end(), {'M', 'T', 'r', 'k'});
  appendBe(file, std::uint32_t(body.size()), 4);
  file.insert(file.end(), body.begin(), body.end());
  try {
    // fromRawData does not copy, so `file` must live until the call returns.
    ReplaceFileContents(FileName,
                        QByteArray::fromRawData(reinterpret_cast<const char*>(file.data()), qsizetype(file.size())));
  } catch (const FileError& e) {
    LogTag(QStringLiteral("SaveToFile"), e.message());
    return false;
  }
  return true;
}

}  // namespace zv
