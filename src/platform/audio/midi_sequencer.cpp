// The MIDI sequencer; see midi_sequencer.h.
#include "midi_sequencer.h"

#include <algorithm>
#include <limits>

namespace zv::audio {
namespace {

constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
// Upper limit for the release after the end of a song, 20 seconds or 882,000 frames at 44,100 Hz,
// so that a voice that never falls silent cannot keep the stream alive.
constexpr std::int64_t kMaxDecayFrames = std::int64_t(kSampleRate) * 20;

// Integer division in C++ rounds toward zero; this rounds down, as times before the anchor need.
// For -7 / 2 the quotient is -3 with remainder -1, the signs differ, and the result becomes -4.
MidiTimeNum floorDiv(MidiTimeNum a, MidiTimeNum b) {
  MidiTimeNum q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace

MidiSequencer::MidiSequencer(std::shared_ptr<const MidiSong> song, std::unique_ptr<MidiSynth> synth, Options options)
    : song_(std::move(song)), synth_(std::move(synth)), options_(options) {
  for (int c = 0; c < 16; ++c) channels_[c] = MidiChannelState(c);
  // -1 marks an effect parameter nobody has set; resetChannels sends only the others to the synth.
  globalFx_.fill(-1);
  seekTick(0);
}

// Song time is an exact integer counted from an anchor (tick, time, tempo). Rounding happens only
// on conversion to frames, so it does not add up over a long song.
MidiTimeNum MidiSequencer::numOfTick(std::int64_t tick) const {
  return MidiTempoMap::advance(anchorNum_, tick - anchorTick_, tempo_);
}

std::int64_t MidiSequencer::frameOfTick(std::int64_t tick) const { return song_->tempo.roundFrames(numOfTick(tick)); }

std::int64_t MidiSequencer::lastTickAt(std::int64_t frame) const {
  const MidiTimeNum perTick = MidiTimeNum(tempo_) * kSampleRate;
  // The division gives a first guess. frameOfTick rounds, so the guess can be off near a frame
  // boundary, and the two loops below move it to the last tick whose rounded frame is not after
  // `frame`.
  std::int64_t t = anchorTick_ + std::int64_t(floorDiv(MidiTimeNum(frame) * song_->tempo.denominator() - anchorNum_, perTick));
  while (frameOfTick(t + 1) <= frame) ++t;
  while (t >= 0 && frameOfTick(t) > frame) --t;
  return std::max<std::int64_t>(t, -1);  // -1: before the first tick
}

std::int64_t MidiSequencer::positionTick() const {
  // lastTick_ keeps the position from falling behind an event or tick sync that has already been
  // delivered.
  std::int64_t t = std::max(lastTick_, lastTickAt(clockFrame_));
  return options_.endless ? t : std::min(t, song_->lengthTick);
}

// The release of the last notes sounds after the end of track (a decaying end): the song's position
// does not run past its end meanwhile.
std::int64_t MidiSequencer::positionFrame() const {
  if (options_.endless || !(decaying_ || ended_)) return clockFrame_;
  return std::min(clockFrame_, frameOfTick(song_->lengthTick));
}

std::int64_t MidiSequencer::lengthFrames() const { return options_.endless ? -1 : song_->tempo.frameAt(song_->lengthTick); }
std::int64_t MidiSequencer::lengthTicks() const { return options_.endless ? -1 : song_->lengthTick; }

std::int64_t MidiSequencer::eventValue(int chan, std::uint32_t type) const {
  if (chan < 0 || chan > 15) return -1;
  // Tempo belongs to the whole stream, so each valid channel gives the same answer, including a
  // tempo that was injected.
  if (type == kMidiEventTempo) return tempo_;
  if (type >= kMidiEventReverbTime && type <= kMidiEventChorusLevel) return globalFx_[type - kMidiEventReverbTime];
  return channels_[chan].value(type);
}

void MidiSequencer::resetChannels() {
  synth_->reset();
  // The global effect parameters are the engine user's settings, not the song's: they stay.
  for (std::size_t i = 0; i < globalFx_.size(); ++i)
    if (globalFx_[i] >= 0) synth_->reverbParam(std::uint32_t(kMidiEventReverbTime + i), std::uint32_t(globalFx_[i]));
  for (int c = 0; c < 16; ++c) {
    channels_[c].reset(c);
    // sounding_ holds, for each key as the song names it, the key actually sent to the synth, or
    // -1 when none is tracked.
    sounding_[c].fill(-1);
    synth_->setMixLevel(c, channels_[c].mixLevel);
    const MidiChannelState& s = channels_[c];
    // Sends the power-on values of the stored state, so that synth and channels_ agree after the
    // reset.
    for (int cc : {7, 10, 11, 91, 93}) synth_->control(c, cc, s.cc[std::size_t(cc)]);
  }
}

// Resets everything, then replays the settings before `tick` so the channels sound as if the song
// had played up to there. Items exactly at `tick` are left for render: on a seek to 480, a program
// change at 480 is played, not chased.
bool MidiSequencer::seekTick(std::int64_t tick) {
  if (tick < 0) return false;
  if (!options_.endless) tick = std::min(tick, song_->lengthTick);
  // Lets render notice that a callback has jumped while it was working through due events.
  ++seeks_;
  resetChannels();
  const auto& items = song_->items;
  std::size_t i = 0;
  for (; i < items.size() && items[i].tick < tick; ++i) {
    const MidiSongItem& it = items[i];
    if (it.kind == MidiSongItem::SysEx) {
      synth_->sysex(song_->sysex[it.param]);
      continue;
    }
    // Notes are skipped so that old ones do not sound at the new position. Tempo events are
    // skipped because the song's tempo map supplies the tempo below.
    if (it.kind != MidiSongItem::Event || it.type == kMidiEventNote || it.type == kMidiEventTempo) continue;
    MidiEvent ev = song_->eventOf(it);
    if (listener_->filter(ev, true)) apply(ev.type, ev.chan, ev.param);
  }
  nextItem_ = i;
  anchorTick_ = tick;
  anchorNum_ = song_->tempo.numAt(tick);
  tempo_ = song_->tempo.tempoAt(tick);
  clockFrame_ = song_->tempo.frameAt(tick);
  tickFloor_ = tick;
  lastTick_ = tick;
  dispatchTick_ = -1;
  decaying_ = ended_ = false;
  decayFrames_ = 0;
  return true;
}

bool MidiSequencer::seekFrame(std::int64_t frame) {
  if (frame < 0 || (!options_.endless && frame > lengthFrames())) return false;
  return seekTick(song_->tempo.tickAtFrame(frame));
}

void MidiSequencer::inject(std::uint32_t type, int chan, std::uint32_t param) { apply(type, chan & 15, param); }

// Sends the event to the synth and then records it in the channel state. Cases that return early
// either hold no lasting channel value or have stored it themselves.
void MidiSequencer::apply(std::uint32_t type, int chan, std::uint32_t param) {
  chan &= 15;
  MidiChannelState& s = channels_[chan];
  const int v = int(param & 0x7F);
  switch (type) {
    case kMidiEventNote: {
      const int key = int(param & 0x7F);
      const int velocity = int((param >> 8) & 0x7F);
      // Note-off releases the key recorded at note-on, so a transpose change in between leaves no
      // note hanging. Key 60 with transpose 102 sounds as 62; if transpose goes back to 100, the
      // note-off still releases 62.
      std::int8_t& playing = sounding_[chan][key];
      if (velocity == 0) {
        if (playing >= 0) synth_->noteOff(chan, playing);
        playing = -1;
        return;
      }
      const int shifted = s.drums ? key : key + s.transpose - 100;
      // A note moved outside the MIDI range is dropped: key 120 with transpose 110 would be 130.
      if (shifted < 0 || shifted > 127) return;
      playing = std::int8_t(shifted);
      synth_->noteOn(chan, shifted, velocity);
      return;
    }
    case kMidiEventProgram: synth_->program(chan, v); break;
    case kMidiEventBank: synth_->control(chan, 0, v); break;
    case kMidiEventBankLsb: synth_->control(chan, 32, v); break;
    case kMidiEventPitch: synth_->pitchBend(chan, int(param & 0x3FFF)); break;
    case kMidiEventPitchRange: synth_->pitchRange(chan, int(param & 0xFF)); break;
    case kMidiEventChanPressure: synth_->channelPressure(chan, v); break;
    case kMidiEventKeyPressure: {
      const int playing = sounding_[chan][param & 0x7F];
      if (playing >= 0) synth_->keyPressure(chan, playing, int((param >> 8) & 0x7F));
      return;
    }
    case kMidiEventDrums: synth_->setDrums(chan, param != 0); break;
    case kMidiEventModulation: synth_->control(chan, 1, v); break;
    case kMidiEventVolume: synth_->control(chan, 7, v); break;
    case kMidiEventPan: synth_->control(chan, 10, v); break;
    case kMidiEventExpression: synth_->control(chan, 11, v); break;
    case kMidiEventSustain: synth_->control(chan, 64, v); break;
    case kMidiEventSoftPedal: synth_->control(chan, 67, v); break;
    case kMidiEventReverb: synth_->control(chan, 91, v); break;
    case kMidiEventChorus: synth_->control(chan, 93, v); break;
    case kMidiEventMixLevel:
      // Stored first because apply limits the level to 1000, and the synth must get the limited
      // value.
      s.apply(type, param);
      synth_->setMixLevel(chan, s.mixLevel);
      return;
    case kMidiEventSoundOff:
      synth_->control(chan, 120, 0);
      sounding_[chan].fill(-1);
      return;
    case kMidiEventNotesOff:
      synth_->control(chan, 123, 0);
      sounding_[chan].fill(-1);
      return;
    case kMidiEventResetControllers: synth_->control(chan, 121, 0); break;
    case kMidiEventFineTune: synth_->fineTune(chan, int(param & 0x3FFF)); break;
    case kMidiEventCoarseTune: synth_->coarseTune(chan, v); break;
    case kMidiEventControl: synth_->control(chan, int(param & 0x7F), int((param >> 8) & 0x7F)); break;
    case kMidiEventSystem: {
      // A system reset brings every channel back to power-on; the engine's own settings stay.
      std::array<std::pair<int, int>, 16> kept;
      for (int c = 0; c < 16; ++c) kept[c] = {channels_[c].transpose, channels_[c].mixLevel};
      resetChannels();
      for (int c = 0; c < 16; ++c) {
        channels_[c].transpose = kept[c].first;
        channels_[c].mixLevel = kept[c].second;
        synth_->setMixLevel(c, kept[c].second);
      }
      return;
    }
    case kMidiEventTempo: {
      // A zero tempo is ignored, as lastTickAt divides by a value proportional to the tempo.
      if ((param & 0xFFFFFF) == 0) return;
      // From inside an event's callback the new tempo starts at that event; otherwise at the next tick.
      const std::int64_t at = dispatchTick_ >= 0 ? dispatchTick_ : lastTickAt(clockFrame_ - 1) + 1;
      // Must come before the next two lines: the time of the new anchor is worked out with the old
      // anchor and the old tempo. Taking the larger tick keeps the anchor from moving backwards.
      anchorNum_ = numOfTick(std::max(at, anchorTick_));
      anchorTick_ = std::max(at, anchorTick_);
      tempo_ = param & 0xFFFFFF;
      return;
    }
    default:
      if (type >= kMidiEventReverbTime && type <= kMidiEventChorusLevel) {
        globalFx_[type - kMidiEventReverbTime] = param;
        synth_->reverbParam(type, param);
      }
      break;
  }
  s.apply(type, param);
}

void MidiSequencer::dispatch(const MidiSongItem& item, std::int64_t frame) {
  // Marks the tick being delivered, so a tempo change made from a callback starts exactly there.
  dispatchTick_ = item.tick;
  lastTick_ = std::max(lastTick_, item.tick);
  switch (item.kind) {
    case MidiSongItem::Mark: listener_->markReached(item.type, item.param, frame); break;
    case MidiSongItem::SysEx: synth_->sysex(song_->sysex[item.param]); break;
    case MidiSongItem::Event: {
      MidiEvent ev = song_->eventOf(item);
      // The listener is told of the event as it stands in the song, even when the filter has
      // changed or dropped it.
      const MidiEvent original = ev;
      if (listener_->filter(ev, false)) apply(ev.type, ev.chan, ev.param);
      // Set again because a seek made from the filter's callback clears it.
      dispatchTick_ = item.tick;
      listener_->fileEvent(original, frame);
      break;
    }
  }
  dispatchTick_ = -1;
}

// Fills `out` with interleaved stereo, delivering events between stretches of synth output.
// Returns fewer than `frames` only once the song has ended, and callbacks get their frame as an
// offset within this call.
std::int64_t MidiSequencer::render(float* out, std::int64_t frames) {
  const auto& items = song_->items;
  std::int64_t produced = 0;
  tickFloor_ = std::max(tickFloor_, lastTickAt(clockFrame_));
  for (;;) {
    // Everything due at this frame, events before tick syncs of the same tick. A callback that
    // jumps back to its own event each time would keep this going forever: after a second jump at
    // one output frame, a frame is rendered first.
    const std::uint64_t seeksBefore = seeks_;
    while (!ended_ && seeks_ - seeksBefore < 2) {
      const std::int64_t itemTick = nextItem_ < items.size() ? items[nextItem_].tick : kNever;
      const std::int64_t target = listener_->nextTickTarget(tickFloor_);
      const bool takeItem = itemTick != kNever && (target < 0 || itemTick <= target);
      if (takeItem) {
        if (frameOfTick(itemTick) > clockFrame_) break;
        // nextItem_ moves on before the callbacks run, so a seek made inside one sets it for good.
        // tickFloor_ is advanced ahead of tickReached below for the same reason.
        dispatch(items[nextItem_++], produced);
      } else if (target >= 0 && frameOfTick(target) <= clockFrame_) {
        tickFloor_ = target + 1;
        lastTick_ = std::max(lastTick_, target);
        listener_->tickReached(target, produced);
      } else {
        break;
      }
    }
    if (!ended_ && !decaying_ && !options_.endless && nextItem_ >= items.size() &&
        clockFrame_ >= frameOfTick(song_->lengthTick)) {
      lastTick_ = std::max(lastTick_, song_->lengthTick);
      if (options_.decayEnd && synth_->activeVoices() > 0) decaying_ = true;
      else ended_ = true;
    }
    if (ended_ || produced >= frames) break;
    std::int64_t n = frames - produced;
    if (decaying_) {
      // Short blocks during the release, so the check for silent voices comes often and the end is
      // found soon.
      n = std::min<std::int64_t>(n, 256);
    } else {
      std::int64_t next = kNever;
      if (nextItem_ < items.size()) next = frameOfTick(items[nextItem_].tick);
      const std::int64_t target = listener_->nextTickTarget(tickFloor_);
      if (target >= 0) next = std::min(next, frameOfTick(target));
      if (!options_.endless) next = std::min(next, frameOfTick(song_->lengthTick));
      // Renders only up to the next due item. At clock 1000 with an event at frame 1300 and 512
      // frames wanted, 300 are rendered, the event is delivered, then up to 212 follow. The
      // minimum of 1 guarantees progress when something is already due after repeated jumps.
      if (next != kNever) n = std::min(n, std::max<std::int64_t>(next - clockFrame_, 1));
    }
    synth_->render(out + 2 * produced, n);
    produced += n;
    clockFrame_ += n;
    if (decaying_) {
      decayFrames_ += n;
      if (synth_->activeVoices() == 0 || decayFrames_ >= kMaxDecayFrames) ended_ = true;
    }
  }
  return produced;
}

}  // namespace zv::audio
