#include "tempo_source.h"

#include "channel.h"

#include <soundtouch/SoundTouch.h>

#include <algorithm>
#include <cmath>

namespace zv::audio::detail {

namespace {
constexpr std::int64_t kFeedFrames = 1024;
// The splicing of SoundTouch, fixed (its automatic choice moves with the tempo) at what it chooses for
// the song's own tempo: pieces of 73 ms, joined over 8 ms at the best of 18 ms of positions.
constexpr int kSequenceMs = 73, kSeekWindowMs = 18, kOverlapMs = 8;
// 1.5 s of the source: what SoundTouch holds (about 100 ms) many times over, at any usual tempo.
constexpr std::int64_t kHistoryFrames = 1 << 16;
constexpr std::int64_t kFadeFrames = 441;  // 10 ms
}

TempoSource::TempoSource(std::shared_ptr<Channel> source)
    : source_(std::move(source)),
      st_(std::make_unique<soundtouch::SoundTouch>()),
      in_(kFeedFrames * 2),
      history_(kHistoryFrames * 2),
      fade_(kFadeFrames * 2) {
  st_->setSampleRate(unsigned(sampleRate()));
  st_->setChannels(2);
  // Speech settings are wrong for songs; the defaults are tuned for music.
  st_->setSetting(SETTING_USE_QUICKSEEK, 0);
  st_->setSetting(SETTING_SEQUENCE_MS, kSequenceMs);
  st_->setSetting(SETTING_SEEKWINDOW_MS, kSeekWindowMs);
  st_->setSetting(SETTING_OVERLAP_MS, kOverlapMs);
  st_->setTempoChange(0.0);
  st_->setPitchSemiTones(0.0);
  restart(source_->source->position());
}

TempoSource::~TempoSource() = default;

int TempoSource::sampleRate() const { return source_->rate(); }

bool TempoSource::neutral() const { return tempo_ == 0.0f && pitch_ == 0.0f; }

double TempoSource::splicingSpeed() const { return (1.0 + tempo_ / 100.0) / std::exp2(pitch_ / 12.0); }

std::int64_t TempoSource::read(float* out, std::int64_t frames, SyncHost&) {
  if (stretching_ && neutral()) {
    leaveStretch();
  } else if (!stretching_ && !neutral()) {
    enterStretch();
  }
  const std::int64_t done = stretching_ ? stretched(out, frames) : passThrough(out, frames);
  // The old path's sound fades into the new one's.
  const std::int64_t fading = std::min(done, fadeFrames_ - fadeDone_);
  for (std::int64_t i = 0; i < fading; ++i, ++fadeDone_) {
    const float w = float(fadeDone_ + 1) / float(fadeFrames_ + 1);
    for (int c = 0; c < 2; ++c) out[i * 2 + c] = fade_[std::size_t(fadeDone_ * 2 + c)] * (1.0f - w) + out[i * 2 + c] * w;
  }
  return done;
}

// The source's frames from rawAt_ on: what the history holds first, then new ones, kept in the history.
std::int64_t TempoSource::pullRaw(float* out, std::int64_t frames) {
  std::int64_t done = 0;
  while (done < frames && rawAt_ < pulled_) {
    const std::int64_t at = rawAt_ % kHistoryFrames;
    const std::int64_t n = std::min({frames - done, pulled_ - rawAt_, kHistoryFrames - at});
    std::copy_n(history_.data() + at * 2, n * 2, out + done * 2);
    done += n;
    rawAt_ += n;
  }
  if (done >= frames || sourceDone_) return done;
  const std::int64_t want = frames - done;
  const std::int64_t got = source_->pull(out + done * 2, want);
  for (std::int64_t k = 0; k < got;) {
    const std::int64_t at = (pulled_ + k) % kHistoryFrames;
    const std::int64_t n = std::min(got - k, kHistoryFrames - at);
    std::copy_n(out + (done + k) * 2, n * 2, history_.data() + at * 2);
    k += n;
  }
  pulled_ += got;
  rawAt_ += got;
  if (got < want) sourceDone_ = true;
  return done + got;
}

std::int64_t TempoSource::passThrough(float* out, std::int64_t frames) {
  const std::int64_t done = pullRaw(out, frames);
  heard_ = double(rawAt_);
  return done;
}

std::int64_t TempoSource::stretched(float* out, std::int64_t frames) {
  std::int64_t done = 0;
  while (done < frames) {
    done += st_->receiveSamples(out + done * 2, unsigned(frames - done));
    if (done >= frames) break;
    if (sourceDone_ && rawAt_ >= pulled_) {
      if (flushed_) break;
      st_->flush();
      flushed_ = true;
      continue;
    }
    const std::int64_t got = pullRaw(in_.data(), kFeedFrames);
    if (got > 0) st_->putSamples(in_.data(), unsigned(got));
  }
  // SoundTouch puts out the source at the tempo's speed, whatever the pitch, one splicing piece after
  // the speed was asked.
  const double speed = 1.0 + tempo_ / 100.0;
  if (speedsCount_ > 0 && speeds_[(speedsFirst_ + speedsCount_ - 1) % speeds_.size()].speed == speed) {
    speeds_[(speedsFirst_ + speedsCount_ - 1) % speeds_.size()].frames += double(done);
  } else if (speedsCount_ < speeds_.size()) {
    speeds_[(speedsFirst_ + speedsCount_++) % speeds_.size()] = Speed{double(done), speed};
  } else {  // speeds changing at every tiny read: the newest two merge
    Speed& last = speeds_[(speedsFirst_ + speedsCount_ - 1) % speeds_.size()];
    last.speed = (last.speed * last.frames + speed * double(done)) / std::max(1.0, last.frames + double(done));
    last.frames += double(done);
  }
  for (double left = double(done); left > 0.0 && speedsCount_ > 0;) {
    Speed& first = speeds_[speedsFirst_];
    const double take = std::min(left, first.frames);
    heard_ += take * first.speed;
    first.frames -= take;
    left -= take;
    if (first.frames <= 0.0) speedsFirst_ = (speedsFirst_ + 1) % speeds_.size(), --speedsCount_;
  }
  return done;
}

// SoundTouch starting from empty copies its first piece unstretched and follows on from where it ended:
// the first piece's frames move the source on as if asked one piece before the start, at the speed that
// puts the later pieces where they play.
void TempoSource::startCounting() {
  const double firstPiece = double(sampleRate()) * (kSequenceMs - 2 * kOverlapMs - kSeekWindowMs / 2.0) / 1000.0;
  const double speed = 1.0 + tempo_ / 100.0;
  speeds_[0] = Speed{firstPiece, 1.0 + speed - splicingSpeed()};
  speedsFirst_ = 0;
  speedsCount_ = 1;
}

// SoundTouch starts from empty at the frame being heard; its first frames are that very sound (at a
// pitch of 0 sample for sample), so the source's own frames fade into them.
void TempoSource::enterStretch() {
  st_->clear();
  flushed_ = false;
  stretching_ = true;
  heard_ = double(rawAt_);
  startCounting();
  fadeDone_ = 0;
  fadeFrames_ = 0;
  if (pulled_ == historyFrom_) return;  // nothing heard yet: nothing to fade from
  fadeFrames_ = pullRaw(fade_.data(), kFadeFrames);
  if (fadeFrames_ > 0) st_->putSamples(fade_.data(), unsigned(fadeFrames_));
}

// The source goes on from the frame being heard (SoundTouch held the frames after it), out of the
// history; SoundTouch's next frames fade out over it.
void TempoSource::leaveStretch() {
  const std::int64_t heard = std::clamp<std::int64_t>(std::llround(heard_), historyFrom_, rawAt_);
  fadeFrames_ = stretched(fade_.data(), kFadeFrames);
  fadeDone_ = 0;
  st_->clear();
  stretching_ = false;
  // Beyond the history (a tempo many times the song's) it goes on from the frames not yet stretched.
  if (heard >= pulled_ - kHistoryFrames) rawAt_ = heard;
  heard_ = double(rawAt_);
}

void TempoSource::restart(std::int64_t frame) {
  pulled_ = rawAt_ = historyFrom_ = frame;
  heard_ = double(frame);
  startCounting();
  fadeFrames_ = fadeDone_ = 0;
  stretching_ = !neutral();
}

bool TempoSource::seek(std::int64_t frame, bool exact) {
  st_->clear();
  sourceDone_ = false;
  flushed_ = false;
  source_->ended = false;
  const bool ok = source_->source->seek(frame, exact);
  restart(source_->source->position());
  return ok;
}

std::int64_t TempoSource::length() const { return source_->source->length(); }

std::int64_t TempoSource::position() const {
  return std::clamp<std::int64_t>(std::llround(heard_), 0, rawAt_);
}

void TempoSource::setTempoPercent(float percent) {
  tempo_ = std::clamp(percent, -95.0f, 5000.0f);
  st_->setTempoChange(tempo_);
}

void TempoSource::setPitchSemitones(float semitones) {
  pitch_ = std::clamp(semitones, -60.0f, 60.0f);
  st_->setPitchSemiTones(double(pitch_));
}

}  // namespace zv::audio::detail
