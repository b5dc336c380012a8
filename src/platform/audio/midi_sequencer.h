// Plays a MIDI song into its synth at sample-exact times: renders up to the next event, applies it,
// goes on. Keeps the tick clock (tempo events, injected tempo), the channel states, transposition,
// the end (with an optional release tail) and the state rebuild after a jump.
#pragma once

#include "midi_channel_state.h"
#include "midi_song.h"
#include "midi_synth.h"

#include <array>
#include <cstdint>
#include <memory>

namespace zv::audio {

class MidiSequencer {
public:
  // Told of what the song does while it renders; `frame` counts from the start of the render call.
  // Every callback may call back into the sequencer (inject, seek).
  class Listener {
  public:
    virtual ~Listener() = default;
    // The file's own events before they act; false drops one. `seeking`: replayed by a jump.
    virtual bool filter(MidiEvent& event, bool seeking) { return true; }
    // A file event as the file has it (also when the filter dropped it), after it acted.
    virtual void fileEvent(const MidiEvent& event, std::int64_t frame) {}
    virtual void markReached(std::uint32_t type, std::uint32_t index, std::int64_t frame) {}
    // Tick syncs: the first target at or after `from`, or -1.
    virtual std::int64_t nextTickTarget(std::int64_t from) { return -1; }
    virtual void tickReached(std::int64_t tick, std::int64_t frame) {}
  };

  struct Options {
    bool decayEnd = false;  // end after the release tail of the last notes
    bool endless = false;   // an empty stream of live events: never ends
  };

  MidiSequencer(std::shared_ptr<const MidiSong> song, std::unique_ptr<MidiSynth> synth, Options options);

  void setListener(Listener* listener) { listener_ = listener ? listener : &silent_; }
  std::int64_t render(float* out, std::int64_t frames);
  // Applies at once: at the current frame, or at the event being played when called from a callback.
  void inject(std::uint32_t type, int chan, std::uint32_t param);
  bool seekTick(std::int64_t tick);
  bool seekFrame(std::int64_t frame);

  std::int64_t positionFrame() const;  // stays at the end while the last notes ring on
  std::int64_t positionTick() const;
  std::int64_t lengthFrames() const;
  std::int64_t lengthTicks() const;
  std::int64_t eventValue(int chan, std::uint32_t type) const;  // -1: no such value
  std::uint32_t tempo() const { return tempo_; }
  bool ended() const { return ended_; }
  const MidiSong& song() const { return *song_; }
  MidiSynth& synth() { return *synth_; }

private:
  void dispatch(const MidiSongItem& item, std::int64_t frame);
  void apply(std::uint32_t type, int chan, std::uint32_t param);
  void resetChannels();
  MidiTimeNum numOfTick(std::int64_t tick) const;
  std::int64_t frameOfTick(std::int64_t tick) const;
  std::int64_t lastTickAt(std::int64_t frame) const;  // the last tick whose frame is at or before (-1 none)

  std::shared_ptr<const MidiSong> song_;
  std::unique_ptr<MidiSynth> synth_;
  Options options_;
  Listener silent_;
  Listener* listener_ = &silent_;

  std::array<MidiChannelState, 16> channels_;
  std::array<std::array<std::int8_t, 128>, 16> sounding_{};  // key played for each file key, -1 none
  std::array<std::int64_t, 10> globalFx_{};                   // reverb/chorus parameters 32..41

  std::size_t nextItem_ = 0;
  std::int64_t clockFrame_ = 0;
  std::int64_t anchorTick_ = 0;
  MidiTimeNum anchorNum_ = 0;
  std::uint32_t tempo_ = MidiTempoMap::kDefaultTempo;
  std::int64_t dispatchTick_ = -1;  // the tick of the event being played, -1 between events
  std::int64_t tickFloor_ = 0;      // tick syncs below this have had their turn
  std::int64_t lastTick_ = 0;       // the last tick played
  std::int64_t decayFrames_ = 0;
  std::uint64_t seeks_ = 0;
  bool decaying_ = false;
  bool ended_ = false;
};

}  // namespace zv::audio
