// MIDI event and mark numbers of the engine's MIDI streams, and the records they are read in.
// Numbers below 100 are those the player's code uses; 100 and up are the engine's own.
#pragma once

#include <cstdint>
#include <string>

namespace zv::audio {

enum MidiEventType : std::uint32_t {
  kMidiEventEnd = 0,             // event lists: the end of the list (its tick is the length)
  kMidiEventNote = 1,            // key + velocity * 256 (velocity 0 = note off)
  kMidiEventProgram = 2,         // 0..127
  kMidiEventChanPressure = 3,    // 0..127
  kMidiEventPitch = 4,           // 0..16383, 8192 = centre
  kMidiEventPitchRange = 5,      // semitones
  kMidiEventDrums = 6,           // 1 = the channel plays drum kits, 0 = melodic
  kMidiEventBank = 10,           // bank select MSB
  kMidiEventModulation = 11,
  kMidiEventVolume = 12,
  kMidiEventPan = 13,
  kMidiEventExpression = 14,
  kMidiEventSustain = 15,
  kMidiEventSoundOff = 16,       // all sound off
  kMidiEventResetControllers = 17,
  kMidiEventNotesOff = 18,       // all notes off
  kMidiEventReverb = 23,         // reverb send
  kMidiEventChorus = 24,         // chorus send
  // Global effect parameters (channel ignored).
  kMidiEventReverbTime = 32,     // milliseconds of decay
  kMidiEventReverbDelay = 33,    // milliseconds (kept; the synth has no pre-delay)
  kMidiEventReverbLowCut = 34,   // Hz (kept)
  kMidiEventReverbHighCut = 35,  // Hz / 100: the damping above it
  kMidiEventChorusDepth = 38,    // tenths of a millisecond
  kMidiEventChorusRate = 39,     // tenths of a Hz
  kMidiEventChorusLevel = 41,    // 0..1000 (100 = unity)
  kMidiEventSoftPedal = 60,
  kMidiEventSystem = 61,         // system reset: kMidiSystemGm .. kMidiSystemGs
  kMidiEventBankLsb = 70,
  kMidiEventTranspose = 100,     // semitones + 100 (drum channels keep their keys)
  kMidiEventFineTune = 101,      // 0..16383, 8192 = none, +-100 cents
  kMidiEventMixLevel = 102,      // our own channel gain in percent, 0..1000 (100 = unity)
  kMidiEventTempo = 103,         // microseconds per quarter note (channel 0)
  kMidiEventKeyPressure = 104,   // key + pressure * 256
  kMidiEventControl = 105,       // any other controller: number + value * 256
  kMidiEventCoarseTune = 106,    // semitones + 64
};

enum MidiSystemMode : std::uint32_t {
  kMidiSystemGm = 1,
  kMidiSystemGm2 = 2,
  kMidiSystemXg = 3,
  kMidiSystemGs = 4,
};

enum MidiMarkType : std::uint32_t {
  kMidiMarkMarker = 0,   // meta 06
  kMidiMarkCue = 1,      // meta 07
  kMidiMarkLyric = 2,    // meta 05
  kMidiMarkText = 3,     // meta 01
  kMidiMarkTimeSig = 4,  // meta 58, text "n/d clocks notes"
  kMidiMarkKeySig = 5,   // meta 59, text "sharps(-flats) minor", e.g. "-3 0"
  kMidiMarkTypeCount = 6,
};

// One event of a stream's event list, or one to inject / build a stream from.
struct MidiEvent {
  std::uint32_t type = kMidiEventEnd;
  std::uint32_t param = 0;
  int chan = 0;
  int track = 0;
  std::int64_t tick = 0;
  std::int64_t pos = 0;  // byte position (the file's own timing)
};

struct MidiMark {
  int track = 0;
  std::int64_t pos = 0;  // byte position
  std::int64_t tick = 0;
  std::string text;      // the event's bytes as they stand
};

// Data of an event sync: parameter, channel and event type packed into 32 bits.
constexpr std::uint32_t midiSyncData(std::uint32_t type, int chan, std::uint32_t param) {
  return (param & 0xFFFF) | (std::uint32_t(chan & 0xFF) << 16) | ((type & 0xFF) << 24);
}

}  // namespace zv::audio
