// MIDI streams of the audio engine: from a MIDI file, from a list of events, or empty for live
// events; event injection, event lists and marks, filters, per-channel output, and sound fonts.
// Event and mark numbers are in midi_events.h. Positions are bytes of the engine's format.
#pragma once

#include "audio.h"
#include "midi_events.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace zv::audio {

// ---- streams -------------------------------------------------------------------------------
// Flags as for streamCreateFile, plus kMidiDecayEnd and kMidiNoFx. Every new stream plays with
// the default fonts. A file that is not a MIDI file gives 0 (kErrFileForm); a damaged one plays
// what could be read.
Handle midiStreamCreateFile(const std::string& path, std::uint32_t flags);
Handle midiStreamCreateMemory(const void* data, std::size_t bytes, std::uint32_t flags);
// An endless stream of `channels` channels (1..16) played only by injected events.
Handle midiStreamCreate(int channels, std::uint32_t flags);
// A stream of `events` (type, param, chan, tick) at `ppqn` ticks per quarter note; an end event
// gives the length (a looping bar), else the last event does.
Handle midiStreamCreateEvents(const std::vector<MidiEvent>& events, int ppqn, std::uint32_t flags);

// ---- events --------------------------------------------------------------------------------
// Injects one event: it acts at the next block, or at once when called from a mix-time sync.
bool midiStreamEvent(Handle stream, int chan, std::uint32_t type, std::uint32_t param);
// The value in force on a channel (injected values included); -1 on error.
std::int64_t midiStreamGetEvent(Handle stream, int chan, std::uint32_t type);
// The file's own events of one type (0: all), of one track (-1: all tracks merged by position).
bool midiStreamGetEvents(Handle stream, int track, std::uint32_t type, std::vector<MidiEvent>& events);
// Marks of one type; one mark by its index (fails past the last one).
bool midiStreamGetMarks(Handle stream, int track, std::uint32_t type, std::vector<MidiMark>& marks);
bool midiStreamGetMark(Handle stream, std::uint32_t type, std::uint32_t index, MidiMark& mark);

// Called for each of the file's own events before it acts (on the mixing thread: keep it short);
// it may change the event, and returning false drops it. With `seeking` it also sees the events
// replayed by a set position. An empty proc removes the filter.
using MidiFilterProc = std::function<bool(Handle stream, int track, MidiEvent& event, bool seeking)>;
bool midiStreamSetFilter(Handle stream, bool seeking, MidiFilterProc proc);

// Per-channel output: processes one MIDI channel's dry stereo signal before the stream's mix (the
// place of a channel's own effects). An empty proc removes it.
using MidiChannelProc = std::function<void(float* stereo, int frames)>;
bool midiStreamSetChannelProc(Handle stream, int chan, MidiChannelProc proc);

// ---- sound fonts ---------------------------------------------------------------------------
struct MidiFont {
  Handle font = 0;
  int preset = -1;  // -1: all presets of the font
  int bank = 0;     // with preset -1: offset added to the font's banks; else the bank of `preset`
};

// A font from a file, or from memory (read during the call only). 0 with kErrFileForm when the
// data is not a sound font, kErrFileOpen when the file cannot be read.
Handle midiFontInit(const std::string& path, std::uint32_t flags);
Handle midiFontInitMemory(const void* data, std::size_t bytes, std::uint32_t flags);
// A font of `bytes` bytes read through `read(offset, buffer, count)` during the call (e.g. decoding
// a stored form as it is read, with no second copy of the whole font).
Handle midiFontInitReader(std::size_t bytes, std::function<bool(std::size_t offset, void* buffer, std::size_t count)> read,
                          std::uint32_t flags);
// Fonts load every sample at init: these only check the handle.
bool midiFontLoad(Handle font, int preset, int bank);
bool midiFontUnload(Handle font, int preset, int bank);
bool midiStreamLoadSamples(Handle stream);
// The name of a preset (drum kits are bank 128); false when the font has no such preset.
bool midiFontGetPreset(Handle font, int preset, int bank, std::string& name);
// Every preset of a font (drum kits at bank 128): one pass, for reading all the names at once.
struct MidiPresetName {
  int program = 0;
  int bank = 0;
  std::string name;
};
bool midiFontGetPresets(Handle font, std::vector<MidiPresetName>& presets);
// Frees the handle; streams that play with the font keep it until they are freed.
bool midiFontFree(Handle font);
// The fonts of a stream in priority order (the first that has a preset plays it); stream 0 sets
// the default list of new streams.
bool midiStreamSetFonts(Handle stream, const std::vector<MidiFont>& fonts);

}  // namespace zv::audio
