// The MIDI stream source; see midi_source.h.
#include "midi_source.h"

namespace zv::audio {

MidiSource::MidiSource(std::shared_ptr<const MidiSong> song, std::unique_ptr<MidiSynth> synth,
                       MidiSequencer::Options options)
    : sequencer_(std::move(song), std::move(synth), options) {
  // The sequencer keeps this bare pointer, so the source has to stay at its address.
  sequencer_.setListener(this);
}

std::int64_t MidiSource::read(float* out, std::int64_t frames, SyncHost& host) {
  // The previous host is put back afterwards, so a nested read would not leave the outer one
  // without its host.
  SyncHost* outer = host_;
  host_ = &host;
  const std::int64_t n = sequencer_.render(out, frames);
  host_ = outer;
  return n;
}

bool MidiSource::seekTick(std::int64_t tick) {
  // The end tick itself is a valid target. A negative length sets no upper limit.
  if (tick < 0 || (tickLength() >= 0 && tick > tickLength())) return false;
  return sequencer_.seekTick(tick);
}

void MidiSource::setFilter(MidiFilterProc proc, bool seeking) {
  filter_ = proc ? std::make_shared<const MidiFilterProc>(std::move(proc)) : nullptr;
  filterSeeking_ = seeking;
}

bool MidiSource::filter(MidiEvent& event, bool seeking) {
  // True lets the event through, so without a filter nothing is dropped.
  if (!filter_ || (seeking && !filterSeeking_)) return true;
  // Held by a copy so that the filter may replace or remove itself while it runs.
  const auto proc = filter_;
  return (*proc)(handle_, event.track, event, seeking);
}

void MidiSource::fileEvent(const MidiEvent& event, std::int64_t frame) {
  if (!host_ || !host_->hasSync(kSyncMidiEvent)) return;
  const std::uint32_t type = event.type;
  // A sync parameter of 0 matches every event type, any other value just its own.
  host_->fire(kSyncMidiEvent, [type](std::uint64_t p) { return p == 0 || p == type; },
              midiSyncData(type, event.chan, event.param), frame);
}

void MidiSource::markReached(std::uint32_t type, std::uint32_t index, std::int64_t frame) {
  if (!host_ || !host_->hasSync(kSyncMidiMark)) return;
  host_->fire(kSyncMidiMark, [type](std::uint64_t p) { return p == type; }, index, frame);
}

// Picks the smallest target not below `from`: with syncs at 480 and 960, 481 gives 960.
std::int64_t MidiSource::nextTickTarget(std::int64_t from) {
  if (!host_ || !host_->hasSync(kSyncMidiTick)) return -1;
  std::int64_t best = -1;
  host_->forEachSyncParam(kSyncMidiTick, [&](std::uint64_t p) {
    const auto t = std::int64_t(p);
    if (t >= from && (best < 0 || t < best)) best = t;
  });
  return best;
}

void MidiSource::tickReached(std::int64_t tick, std::int64_t frame) {
  if (!host_) return;
  // Syncs are matched on the full tick; only the reported data is cut to 32 bits, which still
  // holds kMidiMaxTick.
  host_->fire(kSyncMidiTick, [tick](std::uint64_t p) { return std::int64_t(p) == tick; }, std::uint32_t(tick), frame);
}

}  // namespace zv::audio
