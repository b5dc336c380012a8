// The MIDI file reader alone (strict and lenient) and the song built from what it read: tempo map and
// marks. No synth: this is the fast target; midi_play.cpp plays what this one reads.
// Measured 3,662 inputs per CPU second (15 s beside a second target, ASan and UBSan); below 10,000 by libFuzzer's own
// feature-frequency bookkeeping over the reader's 700 edges (36%), then the comparison hooks.
#include "platform/audio/midi_song.h"
#include "platform/audio/smf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zv;
  const smf::Result strict = smf::read(data, size, {true});
  const smf::Result lenient = smf::read(data, size);
  if (strict.ok() && !lenient.ok()) __builtin_trap();  // lenient reading accepts whatever strict does
  if (!lenient.ok()) return 0;
  const audio::MidiSong song = audio::midiSongFromFile(lenient.file);
  if (song.tempo.frameAt(song.lengthTick) < 0) __builtin_trap();
  for (const auto& list : song.marks)
    for (std::size_t i = 1; i < list.size(); ++i)
      if (list[i].tick < list[i - 1].tick || list[i].pos < list[i - 1].pos) __builtin_trap();
  return 0;
}
