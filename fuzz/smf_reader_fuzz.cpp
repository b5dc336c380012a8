// libFuzzer target: the MIDI file reader (strict and lenient), the song built from what it read,
// and the sequencer playing, jumping in and ending that song. Built and run by scripts/fuzz.sh.
#include "platform/audio/engine_internal.h"
#include "platform/audio/midi_sequencer.h"
#include "platform/audio/smf_reader.h"

#include <vector>

namespace zv::audio::detail {
// The fuzzer links the MIDI modules without the engine core: fonts never get handles here.
Handle nextHandle() { return 1; }
}  // namespace zv::audio::detail

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zv;
  const smf::Result strict = smf::read(data, size, {true});
  const smf::Result lenient = smf::read(data, size);
  if (strict.ok() && !lenient.ok()) __builtin_trap();  // lenient reading accepts whatever strict does
  if (!lenient.ok()) return 0;
  auto song = std::make_shared<const audio::MidiSong>(audio::midiSongFromFile(lenient.file));
  if (song->tempo.frameAt(song->lengthTick) < 0) __builtin_trap();
  for (const auto& list : song->marks)
    for (std::size_t i = 1; i < list.size(); ++i)
      if (list[i].tick < list[i - 1].tick || list[i].pos < list[i - 1].pos) __builtin_trap();

  // Making a synth costs far more than reading: play one input in four (chosen by its bytes).
  std::uint32_t hash = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
  if (hash % 4 != 0) return 0;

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
