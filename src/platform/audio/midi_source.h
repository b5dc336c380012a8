// A MIDI stream as the engine sees it: a decode source over the sequencer that reports the
// stream's MIDI syncs (events, marks, ticks) at their frames and runs its event filter.
#pragma once

#include "audio.h"
#include "midi_sequencer.h"
#include "source.h"

#include <functional>
#include <memory>

namespace zv::audio {

using MidiFilterProc = std::function<bool(Handle stream, int track, MidiEvent& event, bool seeking)>;

// The listener base is private, so the callbacks are out of reach for other users of the source
// while the sequencer still gets them.
class MidiSource final : public Source, private MidiSequencer::Listener {
public:
  MidiSource(std::shared_ptr<const MidiSong> song, std::unique_ptr<MidiSynth> synth, MidiSequencer::Options options);

  int sampleRate() const override { return kSampleRate; }
  int channels() const override { return kChannels; }
  std::int64_t read(float* out, std::int64_t frames, SyncHost& host) override;
  // `exact` makes no difference here: both kinds of seek take the same path.
  bool seek(std::int64_t frame, bool exact) override { return sequencer_.seekFrame(frame); }
  std::int64_t length() const override { return sequencer_.lengthFrames(); }
  std::int64_t position() const override { return sequencer_.positionFrame(); }
  std::int64_t tickLength() const override { return sequencer_.lengthTicks(); }
  std::int64_t tickPosition() const override { return sequencer_.positionTick(); }
  bool seekTick(std::int64_t tick) override;
  float ppqn() const override { return float(sequencer_.song().ppqn); }

  // The source has to remain this sequencer's listener; setting another one would cut off its
  // syncs and filter.
  MidiSequencer& sequencer() { return sequencer_; }
  const MidiSequencer& sequencer() const { return sequencer_; }
  // The filter receives this handle as its stream, and gets 0 until it is set.
  void setHandle(Handle handle) { handle_ = handle; }
  void setFilter(MidiFilterProc proc, bool seeking);

private:
  bool filter(MidiEvent& event, bool seeking) override;
  void fileEvent(const MidiEvent& event, std::int64_t frame) override;
  void markReached(std::uint32_t type, std::uint32_t index, std::int64_t frame) override;
  std::int64_t nextTickTarget(std::int64_t from) override;
  void tickReached(std::int64_t tick, std::int64_t frame) override;

  MidiSequencer sequencer_;
  SyncHost* host_ = nullptr;  // while read() runs
  Handle handle_ = 0;
  // Null when no filter is set. Shared, so that a running call can keep its function alive.
  std::shared_ptr<const MidiFilterProc> filter_;
  // When false, events replayed by a jump skip the filter and all take effect.
  bool filterSeeking_ = false;
};

}  // namespace zv::audio
