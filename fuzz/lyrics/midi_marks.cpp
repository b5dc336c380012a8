// The karaoke marks of a MIDI song (lyric and text events, "%" chords) as song start reads them from the
// player stream, on the engine's manual "no sound" device without fonts. Opening a stream makes its synth,
// so this target stays far below 10,000 inputs a second: the marks' reading and the file reader beneath it
// are fuzzed at speed by smf_reader and midi_events.
// Measured 158 inputs per CPU second (15 s beside a second target, ASan and UBSan); below 10,000 by the synth every
// opened stream makes.
#include "fuzz_file.h"
#include "lyrics/lyric_lines.h"
#include "lyrics/lyric_queries.h"
#include "lyrics/midi_karaoke_marks.h"
#include "platform/audio/audio.h"
#include "platform/audio/midi.h"
#include "platform/audio/midi_synth.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zv;
  static const bool engine = audio::init(0, audio::kSampleRate, audio::kDeviceManual);
  if (!engine) __builtin_trap();
  // One synth lives for the whole run: without one, each stream's new synth sets up the sound-font
  // library's types again and keeps what that allocates, and libFuzzer scans the heap after every input.
  static const audio::MidiSynth keepFontLibrary(false, audio::detail::MidiFontList{});
  const QString file = fuzz::writeInput(".mid", data, size);
  PlayerStreams = {};
  CurrentPlayerSlot = 0;
  PlayerStreams[0] = audio::midiStreamCreateFile(file.toStdString(), 0);
  if (!PlayerStreams[0]) return 0;
  ClearLyricLines();
  if (ReadMidiKaraokeMarks() != ktNoKar) GetSungTextAt(60000);
  audio::streamFree(PlayerStreams[0]);  // its syncs go with it
  PlayerStreams = {};
  for (auto* sync : {&TimeSigSyncHandle, &NoteSyncHandle, &ProgramSyncHandle, &TempoSyncHandle, &EventSyncHandle})
    *sync = 0;
  return 0;
}
