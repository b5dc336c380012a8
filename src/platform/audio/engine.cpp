// The handle table and the calls on streams: creation, freeing, transport, positions, attributes,
// syncs and data.
#include "engine_state.h"
#include "tempo_source.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace zv::audio {

namespace detail {

// Streams, syncs and effects all draw from this one counter, so a handle of one kind cannot turn
// up in the table of another. The atomic increment gives two threads different numbers even
// without the engine lock.
Handle nextHandle() {
  static std::atomic<Handle> counter{0};
  Handle h = ++counter;
  if (h == 0) h = ++counter;  // after 4 billion handles; never hand out 0
  return h;
}

namespace {
// One error code for each thread, so a failing call on one thread does not disturb what another
// reads. Most calls here store kOk on success, so the code must be read before the next call.
thread_local int lastError = kOk;
}

void setError(int code) { lastError = code; }

// The state is built on first use, and C++ makes that construction thread-safe. Access to its
// members is not: callers hold engineLock().
EngineState& state() {
  static EngineState s;
  return s;
}

// Call with the engine lock held. The shared pointer keeps the channel alive even if its table
// entry is erased meanwhile, which freeChannel relies on. A hit leaves the error code alone, so
// callers set kOk themselves once the rest has worked.
std::shared_ptr<Channel> channelOf(Handle handle) {
  auto& chans = state().channels;
  auto it = chans.find(handle);
  if (it == chans.end()) {
    setError(kErrHandle);
    return nullptr;
  }
  return it->second;
}

// Takes ownership of the source. A null source, such as a failed factory call passed straight in,
// ends as kErrMem and handle 0, and no handle number is used up.
Handle createStream(std::unique_ptr<Source> source, std::uint32_t flags) {
  if (!source) return fail(kErrMem, Handle(0));
  std::lock_guard lock(engineLock());
  const Handle h = nextHandle();
  state().channels[h] = std::make_shared<Channel>(h, std::move(source), flags);
  setError(kOk);
  return h;
}

// The raw pointer stays valid only while the table still holds the channel, as the local shared
// pointer is gone on return. Keep the lock for as long as it is used.
Source* sourceOf(Handle stream) {
  auto ch = channelOf(stream);
  return ch ? ch->source.get() : nullptr;
}

bool freeChannel(Handle handle) {
  std::lock_guard lock(engineLock());
  auto ch = channelOf(handle);
  if (!ch) return false;
  auto& st = state();
  // The entry goes first, while `ch` keeps the object alive. A free sync that calls back into the
  // engine with this handle then gets kErrHandle instead of freeing the channel a second time.
  st.channels.erase(handle);
  for (const auto& s : ch->syncs) st.syncOwner.erase(s.handle);
  for (const auto& e : ch->effects) st.fxOwner.erase(e.handle);
  ch->fire(kSyncFree, [](std::uint64_t) { return true; }, 0, 0);
  ch->freed = true;
  ch->activity = kStopped;
  // A tempo stream made with kFxFreeSource takes its source along. If that source was already
  // freed, the inner call fails with kErrHandle, which the kOk below overwrites.
  if (ch->freeWith) freeChannel(ch->freeWith->handle);
  setError(kOk);
  return true;
}

}  // namespace detail

using namespace detail;

int errorCode() { return detail::lastError; }

// ---- streams -------------------------------------------------------------------------------

Handle tempoCreate(Handle sourceHandle, std::uint32_t flags) {
  std::lock_guard lock(engineLock());
  auto src = channelOf(sourceHandle);
  if (!src) return 0;
  // The source must be a decode stream, which the caller pulls and no device plays, and must give
  // floats rather than 16-bit samples.
  if (!src->decode || src->int16) return fail(kErrDecode, Handle(0));
  // createStream takes the engine lock again, which works because the lock is recursive. Holding
  // it across both steps lets no other thread free the new stream before freeWith is set.
  const Handle h = createStream(std::make_unique<TempoSource>(src), flags);
  if (h && (flags & kFxFreeSource)) state().channels[h]->freeWith = src;
  return h;
}

bool streamFree(Handle stream) { return freeChannel(stream); }

// ---- transport -----------------------------------------------------------------------------

bool channelPlay(Handle channel, bool restart) {
  std::lock_guard lock(engineLock());
  auto ch = channelOf(channel);
  if (!ch) return false;
  if (ch->decode) return fail(kErrDecode, false);
  // A stream that ran to its end starts over even without `restart`; a paused or stopped one goes
  // on from where its source stands.
  if (restart || ch->ended) {
    ch->source->seek(0, true);
    ch->ended = false;
    // Effects keep sound from earlier blocks, such as echo tails; without the reset it would be
    // heard over the new start.
    for (auto& e : ch->effects) e.effect->reset();
  }
  ch->activity = kPlaying;
  wakeClocks();
  setError(kOk);
  return true;
}

bool channelPause(Handle channel) {
  std::lock_guard lock(engineLock());
  auto ch = channelOf(channel);
  if (!ch) return false;
  if (ch->decode) return fail(kErrDecode, false);
  // Only a playing stream can be paused, so a second pause in a row fails with kErrNoPlay.
  if (ch->activity != kPlaying) return fail(kErrNoPlay, false);
  ch->activity = kPaused;
  setError(kOk);
  return true;
}

bool channelStop(Handle channel) {
  // Recordings are tried first and before the lock is taken, because recordStop waits for
  // PortAudio's callback to finish and must not be called with the engine lock held.
  if (recordStop(channel)) return true;
  std::lock_guard lock(engineLock());
  auto ch = channelOf(channel);
  if (!ch) return false;
  ch->activity = kStopped;
  setError(kOk);
  return true;
}

int channelIsActive(Handle channel) {
  std::lock_guard lock(engineLock());
  auto ch = channelOf(channel);
  // An unknown handle also reads as stopped; only the error code, kErrHandle here, tells the two
  // apart.
  if (!ch) return kStopped;
  setError(kOk);
  // Decode streams cannot be played, paused or restarted through channelPlay, so their state comes
  // from `ended` alone: they count as playing until the data runs out.
  if (ch->decode) return ch->ended ? kStopped : kPlaying;
  return ch->activity;
}

// ---- positions -----------------------------------------------------------------------------

std::int64_t channelGetLength(Handle channel, std::uint32_t mode) {
  std::lock_guard lock(engineLock());
  auto ch = channelOf(channel);
  if (!ch) return -1;
  // The low byte of `mode` picks the unit. Ticks are returned as they are, frames are turned into
  // bytes of the channel's own sample format: 44,100 frames at 8 bytes each give 352,800. A
  // negative length means that the source has none to give.
  const std::int64_t len = (mode & 0xff) == kPosMidiTick ? ch->source->tickLength()
                                                         : ch->source->length();
  if (len < 0) return fail(kErrNotAvailable, std::int64_t(-1));
  setError(kOk);
  return (mode & 0xff) == kPosMidiTick ? len : len * ch->bytesPerFrame();
}

std::int64_t channelGetPosition(Handle channel, std::uint32_t mode) {
  std::lock_guard lock(engineLock());
  auto ch = channelOf(channel);
  if (!ch) return -1;
  if ((mode & 0xff) == kPosMidiTick) {
    const std::int64_t tick = ch->heardTick();
    if (tick < 0) return fail(kErrNotAvailable, std::int64_t(-1));
    setError(kOk);
    return tick;
  }
  setError(kOk);
  return ch->heardPosition() * ch->bytesPerFrame();
}

bool channelSetPosition(Handle channel, std::int64_t pos, std::uint32_t mode) {
  std::lock_guard lock(engineLock());
  auto ch = channelOf(channel);
  if (!ch) return false;
  if (pos < 0) return fail(kErrPosition, false);
  bool ok;
  if ((mode & 0xff) == kPosMidiTick) {
    ok = ch->source->seekTick(pos);
  } else {
    // A byte position inside a frame is rounded down to the frame's start: with 8-byte frames,
    // 1001 becomes frame 125.
    const std::int64_t frame = pos / ch->bytesPerFrame();
    const std::int64_t len = ch->source->length();
    // A known length bounds the target, the end itself included; with an unknown length the source
    // decides. kPosScan asks the source for an exact seek.
    ok = (len < 0 || frame <= len) && ch->source->seek(frame, mode & kPosScan);
  }
  if (!ok) return fail(kErrPosition, false);
  // Left set, this would make the next channelPlay rewind to 0 and lose the position just chosen.
  ch->ended = false;
  for (auto& e : ch->effects) e.effect->reset();
  setError(kOk);
  return true;
}

double channelGetPositionSeconds(Handle channel) {
  std::lock_guard lock(engineLock());
  auto ch = channelOf(channel);
  if (!ch) return -1.0;
  setError(kOk);
  return double(ch->heardPosition()) / double(ch->rate());
}

double channelBytes2Seconds(Handle channel, std::int64_t bytes) {
  std::lock_guard lock(engineLock());
  auto ch = channelOf(channel);
  if (!ch) return -1.0;
  setError(kOk);
  // Bytes to frames to seconds: 352,800 bytes at 8 bytes a frame and 44,100 Hz are 1.0 second.
  return double(bytes) / double(ch->bytesPerFrame()) / double(ch->rate());
}

std::int64_t channelSeconds2Bytes(Handle channel, double seconds) {
  std::lock_guard lock(engineLock());
  auto ch = channelOf(channel);
  if (!ch) return -1;
  setError(kOk);
  // Rounds to a frame before scaling to bytes, so the result never splits a frame: 0.5 seconds at
  // 44,100 Hz are 22,050 frames, or 176,400 bytes at 8 bytes each.
  return std::llround(seconds * ch->rate()) * ch->bytesPerFrame();
}

// ---- attributes ----------------------------------------------------------------------------

namespace {

// Maps an attribute to its place in Channel::slides; -1 marks one that cannot slide. Callers must
// check for it before indexing.
int slideIndex(Attrib a) {
  switch (a) {
    case Attrib::Volume: return kSlideVolume;
    case Attrib::Pan: return kSlidePan;
    case Attrib::Tempo: return kSlideTempo;
    case Attrib::TempoPitch: return kSlidePitch;
    default: return -1;
  }
}

// Both setting and sliding pass through here, so a slide's target obeys the same limits as a set
// value. Volume has a floor but no ceiling, so amplification above 1 is allowed.
float clampAttrib(Attrib a, float v) {
  switch (a) {
    case Attrib::Volume: return std::max(0.0f, v);
    case Attrib::Pan: return std::clamp(v, -1.0f, 1.0f);
    case Attrib::Tempo: return std::clamp(v, -95.0f, 5000.0f);
    case Attrib::TempoPitch: return std::clamp(v, -60.0f, 60.0f);
    default: return v;
  }
}

// False means that this stream does not have the attribute: tempo and pitch exist only when the
// source is a TempoSource, and a ppqn of 0 or less counts as absent. The callers turn false into
// kErrIllegalType.
bool readAttrib(const Channel& ch, Attrib a, float& v) {
  auto* tempo = dynamic_cast<TempoSource*>(ch.source.get());
  switch (a) {
    case Attrib::Volume: v = ch.volume; return true;
    case Attrib::Pan: v = ch.pan; return true;
    case Attrib::Tempo: if (!tempo) return false; v = tempo->tempoPercent(); return true;
    case Attrib::TempoPitch: if (!tempo) return false; v = tempo->pitchSemitones(); return true;
    case Attrib::MidiPpqn: v = ch.source->ppqn(); return v > 0.0f;
  }
  return false;
}

bool writeAttrib(Channel& ch, Attrib a, float v) {
  auto* tempo = dynamic_cast<TempoSource*>(ch.source.get());
  switch (a) {
    case Attrib::Volume: ch.volume = v; return true;
    case Attrib::Pan: ch.pan = v; return true;
    case Attrib::Tempo: if (!tempo) return false; tempo->setTempoPercent(v); return true;
    case Attrib::TempoPitch: if (!tempo) return false; tempo->setPitchSemitones(v); return true;
    case Attrib::MidiPpqn: return false;  // read only
  }
  return false;
}

}  // namespace

bool channelSetAttribute(Handle channel, Attrib attrib, float value) {
  std::lock_guard lock(engineLock());
  auto ch = channelOf(channel);
  if (!ch) return false;
  const int si = slideIndex(attrib);
  // Without this, the running slide would overwrite the new value at its next step.
  if (si >= 0) ch->slides[si] = Slide{};  // a set value ends a slide of the same attribute
  if (!writeAttrib(*ch, attrib, clampAttrib(attrib, value))) return fail(kErrIllegalType, false);
  setError(kOk);
  return true;
}

bool channelGetAttribute(Handle channel, Attrib attrib, float& value) {
  std::lock_guard lock(engineLock());
  auto ch = channelOf(channel);
  if (!ch) return false;
  if (!readAttrib(*ch, attrib, value)) return fail(kErrIllegalType, false);
  setError(kOk);
  return true;
}

bool channelSlideAttribute(Handle channel, Attrib attrib, float value, int ms) {
  std::lock_guard lock(engineLock());
  auto ch = channelOf(channel);
  if (!ch) return false;
  const int si = slideIndex(attrib);
  float from = 0.0f;
  if (si < 0 || !readAttrib(*ch, attrib, from)) return fail(kErrIllegalType, false);
  const float to = clampAttrib(attrib, value);
  // Slides are counted in engine frames, not in clock time: 250 ms at 44,100 Hz are 11,025 frames.
  // A zero or negative time gives 0.
  const std::int64_t frames = std::max<std::int64_t>(0, std::int64_t(ms) * kSampleRate / 1000);
  if (frames == 0) {
    writeAttrib(*ch, attrib, to);
    ch->slides[si] = Slide{};
    // The slide sync fires for an instant change too, so a caller waiting for the end of a slide
    // need not treat 0 ms specially.
    ch->fire(kSyncSlide, [](std::uint64_t) { return true; }, std::uint32_t(si), 0);
  } else {
    // The slide starts from the value of this moment, so a new slide replaces a running one
    // without a jump.
    ch->slides[si] = Slide{true, from, to, frames, 0};
    wakeClocks();
  }
  setError(kOk);
  return true;
}

// Does not set kOk; an unknown handle gives false and leaves kErrHandle behind.
bool channelIsSliding(Handle channel, Attrib attrib) {
  std::lock_guard lock(engineLock());
  auto ch = channelOf(channel);
  const int si = slideIndex(attrib);
  return ch && si >= 0 && ch->slides[si].active;
}

std::int64_t channelFlags(Handle channel, std::uint32_t flags, std::uint32_t mask) {
  std::lock_guard lock(engineLock());
  auto ch = channelOf(channel);
  if (!ch) return -1;
  mask &= kSampleLoop | kStreamAutoFree;  // the only flags that may change after creation
  // Bits outside the mask keep their value, so a call with mask 0 just reads the flags.
  ch->flags = (ch->flags & ~mask) | (flags & mask);
  setError(kOk);
  return ch->flags;
}

// ---- syncs ---------------------------------------------------------------------------------

Handle channelSetSync(Handle channel, std::uint32_t type, std::uint64_t param, SyncProc proc) {
  std::lock_guard lock(engineLock());
  auto ch = channelOf(channel);
  if (!ch) return 0;
  if (!proc) return fail(kErrIllegalParam, Handle(0));
  SyncEntry s;
  s.handle = nextHandle();
  // The two modifier bits are split off into their own fields, so that `type` holds the bare sync
  // type.
  s.type = type & ~(kSyncOneTime | kSyncMixTime);
  s.oneTime = type & kSyncOneTime;
  s.mixTime = type & kSyncMixTime;
  s.param = param;
  // The callback and the cancel mark sit behind shared pointers, so copies of this entry share
  // them: setting the mark through one copy shows in the others, even after the entry has left the
  // list.
  s.proc = std::make_shared<SyncProc>(std::move(proc));
  s.cancelled = std::make_shared<std::atomic<bool>>(false);
  ch->syncs.push_back(s);
  state().syncOwner[s.handle] = channel;
  setError(kOk);
  return s.handle;
}

bool channelRemoveSync(Handle channel, Handle sync) {
  std::lock_guard lock(engineLock());
  auto ch = channelOf(channel);
  if (!ch) return false;
  // The cancel mark is set before the entry is erased, as the iterator is invalid afterwards.
  auto it = std::find_if(ch->syncs.begin(), ch->syncs.end(), [sync](const SyncEntry& s) { return s.handle == sync; });
  if (it == ch->syncs.end()) return fail(kErrHandle, false);
  *it->cancelled = true;
  ch->syncs.erase(it);
  state().syncOwner.erase(sync);
  setError(kOk);
  return true;
}

// ---- data ----------------------------------------------------------------------------------

namespace {

// Floats to 16-bit samples, clamped, rounded to nearest with halves to even as lrint does in the default
// rounding mode, but by adding and taking away 1.5 x 2^23 so that the loop stays inline and vectorised
// (the waveform peaks read whole songs this way).
void toInt16(const float* in, std::int64_t n, std::int16_t* out) {
  // Floats of this size are exactly 1 apart, so the addition itself rounds to a whole number: 2.5
  // becomes 12582914 and then 2, while 3.5 becomes 12582916 and then 4. Compiler options that let
  // float sums be reordered would cancel the two steps out.
  constexpr float kRound = 12582912.0f;
  for (std::int64_t i = 0; i < n; ++i) {
    // The upper limit is one step below 1.0, because 1.0 would scale to 32768, which does not fit
    // in 16 bits.
    const float x = std::clamp(in[i], -1.0f, 32767.0f / 32768.0f) * 32768.0f;
    out[i] = std::int16_t((x + kRound) - kRound);
  }
}

}  // namespace

std::int64_t channelGetData(Handle channel, void* buffer, std::int64_t bytes) {
  std::int64_t result = -1;
  {
    // The block ends the lock before afterRender, which in manual rendering runs the queued sync
    // calls on this thread and must do so without the engine lock.
    std::lock_guard lock(engineLock());
    auto ch = channelOf(channel);
    if (!ch) return -1;
    if (bytes < 0 || (bytes > 0 && !buffer)) return fail(kErrIllegalParam, std::int64_t(-1));
    if (ch->decode) {
      const std::int64_t frames = bytes / ch->bytesPerFrame();
      thread_local std::vector<float> tmp;  // the 16-bit decode's floats, kept between calls
      float* out = static_cast<float*>(buffer);
      if (ch->int16) {
        tmp.resize(std::size_t(frames * ch->channelCount()));
        out = tmp.data();
      }
      const std::int64_t got = ch->pull(out, frames);
      if (ch->int16) toInt16(tmp.data(), got * ch->channelCount(), static_cast<std::int16_t*>(buffer));
      // The end is reported only once nothing is left: a last partial block returns its own byte
      // count, and the call after it returns -1 with kErrEnded.
      if (got == 0 && ch->ended) {
        setError(kErrEnded);
        result = -1;
      } else {
        setError(kOk);
        result = got * ch->bytesPerFrame();
      }
    } else {
      // A playable stream is not advanced; the caller gets a copy of the newest part of its last
      // block. With 4096 bytes there and 1024 asked for, the copy starts at offset 3072.
      const auto& last = ch->lastBlock;
      const std::int64_t have = std::int64_t(last.size() * sizeof(float));
      const std::int64_t n = std::min(bytes, have);
      std::memcpy(buffer, reinterpret_cast<const char*>(last.data()) + (have - n), std::size_t(n));
      setError(kOk);
      result = n;
    }
  }
  afterRender();
  return result;
}

bool channelGetInfo(Handle channel, ChannelInfo& info) {
  std::lock_guard lock(engineLock());
  auto ch = channelOf(channel);
  if (!ch) return false;
  info.freq = ch->rate();
  info.chans = ch->channelCount();
  info.flags = ch->flags;
  setError(kOk);
  return true;
}

std::int64_t channelGetLevel(Handle channel) {
  std::lock_guard lock(engineLock());
  auto ch = channelOf(channel);
  if (!ch) return -1;
  setError(kOk);
  if (ch->decode || ch->activity != kPlaying) return 0;
  // The left level is in the low 16 bits, the right one above it: left 16384 and right 8192 give
  // 536887296.
  return std::int64_t(ch->levelLeft | (ch->levelRight << 16));
}

// ---- effects -------------------------------------------------------------------------------

Handle channelSetFx(Handle channel, std::unique_ptr<Effect> effect, int priority) {
  std::lock_guard lock(engineLock());
  auto ch = channelOf(channel);
  if (!ch) return 0;
  if (!effect) return fail(kErrIllegalParam, Handle(0));
  const Handle h = nextHandle();
  // Keeps the list sorted from high to low priority, with equal ones in the order they were added:
  // a new 3 in 5, 3, 3, 1 goes just before the 1.
  auto pos = std::find_if(ch->effects.begin(), ch->effects.end(),
                          [priority](const EffectSlot& e) { return e.priority < priority; });
  ch->effects.insert(pos, EffectSlot{h, priority, std::move(effect)});
  state().fxOwner[h] = channel;
  setError(kOk);
  return h;
}

bool channelRemoveFx(Handle channel, Handle fx) {
  std::lock_guard lock(engineLock());
  auto ch = channelOf(channel);
  if (!ch) return false;
  auto it = std::find_if(ch->effects.begin(), ch->effects.end(), [fx](const EffectSlot& e) { return e.handle == fx; });
  if (it == ch->effects.end()) return fail(kErrHandle, false);
  ch->effects.erase(it);
  state().fxOwner.erase(fx);
  setError(kOk);
  return true;
}

// `fn` runs under the engine lock, so no other thread holding that lock can use or remove the
// effect meanwhile. Keep it short, and do not remove the effect or keep the reference inside it.
bool fxModify(Handle fx, const std::function<void(Effect&)>& fn) {
  std::lock_guard lock(engineLock());
  auto owner = state().fxOwner.find(fx);
  if (owner == state().fxOwner.end()) return fail(kErrHandle, false);
  auto ch = channelOf(owner->second);
  if (!ch) return false;
  for (auto& e : ch->effects)
    if (e.handle == fx) {
      fn(*e.effect);
      setError(kOk);
      return true;
    }
  return fail(kErrHandle, false);
}

}  // namespace zv::audio
