// The sequencer playing, jumping in and ending a song read by the MIDI file reader. Slow by nature, far
// below 10,000 inputs a second: a synth is made and rendered for one input in four, and making one costs
// more than reading a hundred files; smf_reader.cpp is the fast target over the same reader.
// Measured 379 inputs per CPU second (15 s beside a second target, ASan and UBSan); below 10,000 by a synth made and
// rendered for one input in four.
#include "platform/audio/engine_internal.h"
#include "platform/audio/midi_sequencer.h"
#include "platform/audio/smf_reader.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zv;
  const smf::Result read = smf::read(data, size);
  if (!read.ok()) return 0;
  auto song = std::make_shared<const audio::MidiSong>(audio::midiSongFromFile(read.file));

  // Making a synth costs far more than reading: play one input in four (chosen by its bytes).
  std::uint32_t hash = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
  if (hash % 4 != 0) return 0;

  // One synth lives for the whole run: without one, each new synth sets up the sound-font library's
  // types again and keeps what that allocates, so every input would leave memory behind and make
  // libFuzzer scan the whole heap for leaks after it.
  static const audio::MidiSynth keepFontLibrary(false, audio::detail::MidiFontList{});
  audio::MidiSequencer::Options options;
  options.decayEnd = size % 2 == 1;
  audio::MidiSequencer seq(song, std::make_unique<audio::MidiSynth>(false, audio::detail::MidiFontList{}), options);
  std::vector<float> out(2 * 1024);
  std::int64_t rendered = 0;
  // A bounded amount of audio: enough to pass many events, jump and reach short ends.
  for (int block = 0; block < 8 && !seq.ended(); ++block) {
    const std::int64_t got = seq.render(out.data(), 1024);
    if (got < 0 || got > 1024) __builtin_trap();
    rendered += got;
    if (block == 3) seq.seekTick(song->lengthTick / 2);
    if (seq.positionTick() < 0) __builtin_trap();
  }
  if (!seq.seekFrame(seq.lengthFrames())) __builtin_trap();
  seq.render(out.data(), 1024);
  return 0;
}
