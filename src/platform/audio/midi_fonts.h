// Sound fonts for the MIDI streams: loaded once from memory through FluidSynth's loader callbacks
// into one hidden host synth, and shared by every stream synth (each sees them in priority order).
#pragma once

#include "audio.h"
#include "midi.h"

#include <fluidsynth/types.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zv::audio::detail {

struct MidiFontData;
using MidiFontRef = std::shared_ptr<MidiFontData>;

struct MidiFontSlot {
  MidiFontRef font;
  int preset = -1;  // -1: every preset of the font; else only that program of the font's `bank`
  int bank = 0;     // with preset -1: added to the font's own bank numbers
};
using MidiFontList = std::vector<MidiFontSlot>;

// Loads a font of `bytes` bytes through a reader, read(offset, buffer, count) (false on failure),
// during the call only. Null with `error` set (kErrFileForm for data that is not a sound font).
// Call without the engine lock.
using FontReadFn = std::function<bool(std::size_t offset, void* buffer, std::size_t count)>;
MidiFontRef loadMidiFont(std::size_t bytes, const FontReadFn& read, int& error);

// The preset a stream plays for (bank, program): the first slot of the list that has it.
fluid_preset_t* findMidiPreset(const MidiFontList& fonts, int bank, int program);
// The name of a preset of one font, or empty.
std::string midiPresetName(const MidiFontData& font, int program, int bank);
// Every preset of one font, in the font's order.
std::vector<MidiPresetName> midiPresetList(const MidiFontData& font);

// The settings every stream synth is made with (44,100 Hz, 16 audio groups, no own locking).
fluid_settings_t* midiSynthSettings();

// Font handles and the default list of new streams; call with engineLock() held.
Handle registerMidiFont(MidiFontRef font);
MidiFontRef midiFontOf(Handle font);
bool unregisterMidiFont(Handle font);
MidiFontList& defaultMidiFonts();

}  // namespace zv::audio::detail
