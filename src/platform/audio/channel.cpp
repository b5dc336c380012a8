/*
 * Renders one stream into a device's mix and fires the syncs that fall due on the way. mixInto has
 * pull read the source, then applies effects, volume and pan; pull and advanceSlides report events
 * through fire, which runs a procedure at once or queues it with a due time. Slides are read per
 * frame during the mix but move on only in advanceSlides, so that call has to follow mixInto for
 * the same block. The positions saved around the pull let heardPosition and heardTick estimate
 * what plays now. A mix-time procedure can leave the channel freed, hence the repeated checks of
 * that flag.
 */
#include "channel.h"

#include "engine_state.h"
#include "tempo_source.h"

#include <algorithm>
#include <cmath>

namespace zv::audio::detail {

// Linear and held at the end value: from 1 to 0 over 100 frames with done at 25, valueAfter(25)
// gives t = 0.5 and so 0.5. A slide without length is already at its target, which also avoids
// dividing by zero.
float Slide::valueAfter(std::int64_t frames) const {
  if (total <= 0) return to;
  const double t = std::min<double>(1.0, double(done + frames) / double(total));
  return float(from + (to - from) * t);
}

Channel::Channel(Handle h, std::unique_ptr<Source> src, std::uint32_t f)
    : handle(h), source(std::move(src)), flags(f), decode(f & kStreamDecode), int16(f & kSample16) {}

int Channel::rate() const { return int16 ? source->sampleRate() : kSampleRate; }
int Channel::channelCount() const { return int16 ? source->channels() : kChannels; }

std::int64_t Channel::pull(float* out, std::int64_t frames) {
  const int chans = channelCount();
  std::int64_t done = 0;
  bool emptyRound = false;  // a looping stream with nothing in it must not spin
  while (done < frames && !freed) {
    const std::int64_t before = source->position();
    const std::int64_t got = source->read(out + done * chans, frames - done, *this);
    if (got > 0) firePositionSyncs(before, source->position());
    done += got;
    if (done >= frames) break;
    if (freed) break;
    // The source is exhausted: END fires here, at this very frame.
    ended = true;
    fire(kSyncEnd, [](std::uint64_t) { return true; }, 0, done);
    // One empty round is allowed, as the source may simply have been at its end; a second in a row
    // after the rewind means there is nothing to loop, and ended stays true.
    if (!(flags & kSampleLoop) || freed || (got == 0 && emptyRound)) break;
    emptyRound = got == 0;
    source->seek(0, true);
    ended = false;
  }
  // The caller's buffer is padded with silence, but the return value counts only real frames.
  if (done < frames) std::fill(out + done * chans, out + frames * chans, 0.0f);
  return done;
}

// The range is half-open, so a sync on the boundary of two reads fires once. With 4 bytes per
// frame, frames 100 to 150 cover bytes 400 to 599; a sync at 600 waits for the next read.
void Channel::firePositionSyncs(std::int64_t fromFrame, std::int64_t toFrame) {
  if (!hasSync(kSyncPos)) return;
  const std::int64_t fromByte = fromFrame * bytesPerFrame(), toByte = toFrame * bytesPerFrame();
  fire(kSyncPos,
       [&](std::uint64_t param) { return std::int64_t(param) >= fromByte && std::int64_t(param) < toByte; }, 0,
       0);
}

double Channel::heardFraction() const {
  if (blockTime == std::chrono::steady_clock::time_point{} || activity != kPlaying || blockFrames <= 0) return 1.0;
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - blockTime).count();
  return std::clamp(elapsed * kSampleRate / double(blockFrames), 0.0, 1.0);
}

// A position set since the block (or a loop inside it) reads as the source has it.
std::int64_t Channel::heardPosition() const {
  const std::int64_t now = source->position();
  if (now != posAfter || posAfter < posBefore) return now;
  // With 1000 before the block, 3000 after it and a quarter of it played, this gives 1500.
  return posBefore + std::int64_t(double(posAfter - posBefore) * heardFraction());
}

std::int64_t Channel::heardTick() const {
  const std::int64_t now = source->tickPosition();
  if (now < 0 || now != tickAfter || tickBefore < 0 || tickAfter < tickBefore) return now;
  return tickBefore + std::int64_t(double(tickAfter - tickBefore) * heardFraction());
}

bool Channel::mixInto(float* mix, std::int64_t frames, bool monoDevice, std::vector<float>& scratch) {
  scratch.resize(std::size_t(frames) * 2);
  posBefore = source->position();
  tickBefore = source->tickPosition();
  const std::int64_t got = pull(scratch.data(), frames);
  if (freed) return false;
  // Frames really pulled, not the block size: heardFraction then reaches 1 when a stream that ends
  // early runs out.
  blockFrames = got;
  posAfter = source->position();
  tickAfter = source->tickPosition();
  const bool endedNow = got < frames && !(flags & kSampleLoop);

  // Effects run in descending priority (sorted when added).
  for (auto& slot : effects) slot.effect->process(scratch.data(), frames);

  Slide& vs = slides[kSlideVolume];
  Slide& ps = slides[kSlidePan];
  float peakL = 0.0f, peakR = 0.0f;
  const bool sliding = vs.active || ps.active;
  // Pan only turns down the opposite side: volume 0.8 with pan 0.5 gives 0.4 left and 0.8 right.
  const auto gains = [&](std::int64_t i, float& gl, float& gr) {
    const float vol = vs.active ? vs.valueAfter(i) : volume;
    const float p = std::clamp(ps.active ? ps.valueAfter(i) : pan, -1.0f, 1.0f);
    gl = vol * (p > 0.0f ? 1.0f - p : 1.0f);
    gr = vol * (p < 0.0f ? 1.0f + p : 1.0f);
  };
  float gainL, gainR;
  gains(0, gainL, gainR);  // with no slide, one pair for the whole block
  for (std::int64_t i = 0; i < frames; ++i) {
    if (sliding) gains(i, gainL, gainR);
    float l = scratch[std::size_t(i * 2)], r = scratch[std::size_t(i * 2 + 1)];
    if (monoDevice) l = r = 0.5f * (l + r);
    l *= gainL;
    r *= gainR;
    scratch[std::size_t(i * 2)] = l;
    scratch[std::size_t(i * 2 + 1)] = r;
    mix[i * 2] += l;
    mix[i * 2 + 1] += r;
    peakL = std::max(peakL, std::fabs(l));
    peakR = std::max(peakR, std::fabs(r));
  }
  levelLeft = std::uint32_t(std::min(32768.0f, peakL * 32768.0f));
  levelRight = std::uint32_t(std::min(32768.0f, peakR * 32768.0f));
  lastBlock.assign(scratch.begin(), scratch.begin() + frames * 2);
  return endedNow;
}

void Channel::advanceSlides(std::int64_t frames) {
  for (int a = 0; a < kSlideCount; ++a) {
    Slide& s = slides[a];
    if (!s.active) continue;
    s.done = std::min(s.total, s.done + frames);
    const float value = s.valueAfter(0);
    switch (a) {
      case kSlideVolume: volume = value; break;
      case kSlidePan: pan = value; break;
      default: break;
    }
    // Cleared before the sync fires, so a slide that a mix-time procedure starts here is not
    // switched off afterwards.
    if (s.done >= s.total) s.active = false;
    if (a == kSlideTempo || a == kSlidePitch) applyTempoAttributes();
    if (!s.active) fire(kSyncSlide, [](std::uint64_t) { return true; }, std::uint32_t(a), 0);
  }
}

void Channel::applyTempoAttributes() {
  auto* tempo = dynamic_cast<TempoSource*>(source.get());
  if (!tempo) return;
  const Slide& ts = slides[kSlideTempo];
  const Slide& ps = slides[kSlidePitch];
  // A finished slide keeps its total, so its end value is applied again here; a total of 0 leaves
  // the source's setting alone.
  if (ts.total > 0) tempo->setTempoPercent(ts.valueAfter(0));
  if (ps.total > 0) tempo->setPitchSemitones(ps.valueAfter(0));
}

void Channel::fire(std::uint32_t type, const std::function<bool(std::uint64_t)>& match, std::uint32_t data,
                   std::int64_t frameInRead) {
  // A mix-time procedure may add or remove syncs: walk a snapshot and re-check each one.
  std::vector<Handle> due;
  for (const auto& s : syncs)
    if (s.type == type && match(s.param)) due.push_back(s.handle);
  for (Handle h : due) {
    auto it = std::find_if(syncs.begin(), syncs.end(), [h](const SyncEntry& s) { return s.handle == h; });
    if (it == syncs.end()) continue;
    // A copy, because the erase below or the procedure itself can invalidate the iterator. A
    // one-time sync is removed before its call, so it cannot fire again from inside it.
    SyncEntry entry = *it;
    if (entry.oneTime) {
      syncs.erase(it);
      state().syncOwner.erase(h);
    }
    if (entry.mixTime) {
      (*entry.proc)(entry.handle, handle, data);
      if (freed) return;
    } else {
      PendingSync call{entry.proc, entry.cancelled, entry.handle, handle, data, 0};
      if (blockTime != std::chrono::steady_clock::time_point{})
        call.due = blockTime + std::chrono::microseconds(frameInRead * 1000000 / kSampleRate);
      queueSync(std::move(call));
    }
  }
}

bool Channel::hasSync(std::uint32_t type) const {
  return std::any_of(syncs.begin(), syncs.end(), [type](const SyncEntry& s) { return s.type == type; });
}

void Channel::forEachSyncParam(std::uint32_t type, const std::function<void(std::uint64_t)>& fn) const {
  for (const auto& s : syncs)
    if (s.type == type) fn(s.param);
}

}  // namespace zv::audio::detail
