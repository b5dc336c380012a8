// The stand-alone metronome: a looping one-bar click stream in the current player slot, at an even tempo
// of 40 to 240 beats per minute; a tempo change takes effect at the end of the loop.
#pragma once

#include "platform/audio/audio.h"
#include "platform/audio/midi_events.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace zv {

inline constexpr unsigned kMetronomeMinBpm = 40;
inline constexpr unsigned kMetronomeMaxBpm = 240;
inline constexpr int kMetronomePpqn = 100;

inline std::atomic<unsigned> MetronomeBpm{120};  // kept for the run
inline std::atomic<bool> MetronomeTempoChanged{false};
inline audio::Handle MetronomeStream = 0;  // the click stream while it exists (GUI thread)

// Microseconds per quarter note of the click pattern: 120 / bpm x 125,000, truncated.
std::uint32_t MetronomeTempo(unsigned bpm);
// The five events of one loop: tempo, the drum program, the click (key 33), its release, the end at 400.
std::vector<audio::MidiEvent> MetronomeClickPattern(unsigned bpm);

// Silences the song that plays, frees the slot's stream and starts the click in its place.
void StartMetronome();
// Stops and frees the metronome's own click stream; a song that plays is left alone.
void StopMetronome();
// Two beats per minute down (not below 40) or up (not above 240); the change is taken at the loop's end.
void MetronomeSlower();
void MetronomeFaster();

}  // namespace zv
