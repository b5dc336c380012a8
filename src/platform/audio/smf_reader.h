// The one Standard MIDI File reader of the program: header, tracks and every event in file order
// with its absolute tick, for players and for file tools (a later reader/writer builds on it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zv::smf {

// One event as the file stores it. Channel messages keep their status with the channel in the
// low nibble; meta events have status 0xFF and `metaType`; SysEx (F0, F7) keep the bytes after the
// length, a final F7 included.
struct RawEvent {
  std::uint64_t tick = 0;        // absolute, from the start of its track
  std::uint8_t status = 0;       // 0x80..0xEF, 0xF0..0xFE, 0xFF
  std::uint8_t data1 = 0;        // first data byte; the type of a meta event
  std::uint8_t data2 = 0;        // second data byte (0 when the message has fewer)
  std::uint8_t metaType = 0;     // meta events only
  std::vector<std::uint8_t> data;  // meta and SysEx payload
  std::size_t fileOffset = 0;    // where the event starts in the file (for messages)
};

struct Track {
  std::vector<RawEvent> events;  // file order; the end-of-track event is not stored
  std::uint64_t endTick = 0;     // tick of the end of track; without one, of the last event read
  bool hadEndOfTrack = false;
};

enum class Error {
  None,
  CannotOpen,          // the file could not be read
  Empty,               // no data at all
  BadHeaderId,         // no "MThd" (also after a RIFF wrapper)
  BadHeaderLength,     // header length other than 6 (strict) or below 6
  BadTrackId,          // a track chunk does not start with "MTrk" (strict)
  RunningStatus,       // a data byte with no running status (strict)
  SysExContinuation,   // an F0 packet without F7 followed by something other than F7 (strict)
  Truncated,           // the data ended inside an event (strict)
};

struct File {
  int format = 0;
  int declaredTracks = 0;
  bool smpte = false;          // division in SMPTE frames
  int ticksPerQuarter = 0;     // for SMPTE files: ticks per second (frames x ticks per frame)
  std::vector<Track> tracks;   // the tracks actually read
  std::vector<std::string> warnings;  // what lenient reading recovered from
};

struct Result {
  Error error = Error::None;
  std::size_t errorOffset = 0;  // file offset of the fault
  File file;
  bool ok() const { return error == Error::None; }
};

struct Options {
  // Strict: every format fault fails the read (tools that rewrite files). Lenient: the file is read
  // as far as it makes sense (playback): wrong chunk lengths, truncated tracks, stray data bytes.
  bool strict = false;
};

Result read(const std::uint8_t* data, std::size_t size, const Options& options = {});
Result readFile(const std::string& path, const Options& options = {});

const char* errorText(Error error);

// Variable-length quantity helpers (also for the writers).
void appendVarLen(std::vector<std::uint8_t>& out, std::uint32_t value);

}  // namespace zv::smf
