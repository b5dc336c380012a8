// A Standard MIDI File for the text side of the program (lyric readers, song import, karaoke editor):
// reads formats 0, 1 and 2 (also in a RIFF RMID wrapper) into the global MIDI event array, keeps the tempo
// map for tick/time conversion, and writes a format-0 file from a flat list of events.
#pragma once

#include "playback/midi/midi_event_array.h"

#include <QString>
#include <cstdint>
#include <span>
#include <vector>

namespace zv {

// One tempo-map entry: microseconds per quarter from TickPos on, TimePos being that tick's time in ms.
struct TTempoData {
  std::uint64_t TickPos = 0;
  std::uint64_t TimePos = 0;
  std::uint64_t Tempo = 0;
};
using PTempoData = const TTempoData*;

// One track read; its events live in MidiEvents, not here.
struct TMidiTrack {
  bool Active = true;
  bool EndOfTrack = false;  // the track closed with an end-of-track event
  QString TrackName, TrackKeyword, Copyright, Instrument;
  std::int32_t PlayPos = 0;
  std::int32_t EventCount() const { return 0; }
};

class TMidiFile2 {
public:
  // Replaces MidiEvents with every event of the file (tracks one after the other, file order) and builds
  // the tempo map. True when the file parsed; Valid() tells in addition whether it has tracks and a
  // duration. On false the object is emptied, MidiEvents holds nothing and LastError() says why.
  bool ReadFromFile(const QString& FileName);

  // Format 0, one track, the division of the last file read. The one end of track is written last, at the
  // latest end of track of the list when that lies after the last event (a song's closing rest stays).
  // The old file is replaced only by a complete new one.
  bool SaveToFile(const QString& FileName, std::span<const MFile2Events> Events) const;

  // Through the tempo map (500,000 us per quarter before the first tempo); 0 when not Valid or for 0.
  std::uint64_t Time2TickPos(std::uint64_t TimeVal) const;
  std::uint64_t Tick2TimePos(std::uint64_t TickVal) const;

  PTempoData GetTempo(std::int32_t Index) const;
  const TMidiTrack* GetTrack(std::int32_t Index) const;
  void ClearList();

  bool Valid() const { return FIsValid; }
  std::uint16_t Format() const { return FFormat; }
  bool IsSoftKaraoke() const { return FIsSoftKaraoke; }
  std::uint16_t TickUnit() const { return FTickUnit; }             // 0 ticks per quarter, 1 SMPTE
  std::uint16_t TicksPerQuarter() const { return FTicksPerQuarter; }  // SMPTE: ticks per second
  std::uint16_t TrackCount() const { return FTrackCount; }
  std::uint16_t TempoCount() const { return FTempoCount; }
  std::uint64_t Duration() const { return FDuration; }  // ms
  std::uint64_t PlayTicks() const { return FPlayTicks; }
  const QString& LastError() const { return FLastError; }

private:
  bool fail(const QString& text);

  bool FIsValid = false;
  std::uint16_t FFormat = 0;
  bool FIsSoftKaraoke = false;
  std::uint16_t FTickUnit = 0;
  std::uint16_t FTicksPerQuarter = 0;
  std::uint16_t FDivision = 0;  // the header's division word as read, written back by SaveToFile
  std::vector<TMidiTrack> FTrackList;
  std::vector<TTempoData> FTempoList;  // in tick order
  std::uint16_t FTrackCount = 0;
  std::uint16_t FTempoCount = 0;
  std::uint64_t FDuration = 0;
  std::uint64_t FPlayTicks = 0;
  QString FLastError;
};

}  // namespace zv
