#include "tempo_source.h"

#include "channel.h"

#include <soundtouch/SoundTouch.h>

#include <algorithm>
#include <cmath>

namespace zv::audio::detail {

namespace {
constexpr std::int64_t kFeedFrames = 1024;
}

TempoSource::TempoSource(std::shared_ptr<Channel> source)
    : source_(std::move(source)), st_(std::make_unique<soundtouch::SoundTouch>()), in_(kFeedFrames * 2) {
  st_->setSampleRate(unsigned(sampleRate()));
  st_->setChannels(2);
  // Speech settings are wrong for songs; the defaults are tuned for music.
  st_->setSetting(SETTING_USE_QUICKSEEK, 0);
  st_->setTempoChange(0.0);
  st_->setPitchSemiTones(0.0);
}

TempoSource::~TempoSource() = default;

int TempoSource::sampleRate() const { return source_->rate(); }

std::int64_t TempoSource::read(float* out, std::int64_t frames, SyncHost&) {
  std::int64_t done = 0;
  while (done < frames) {
    done += st_->receiveSamples(out + done * 2, unsigned(frames - done));
    if (done >= frames) break;
    if (sourceDone_) {
      if (flushed_) break;
      st_->flush();
      flushed_ = true;
      continue;
    }
    const std::int64_t got = source_->pull(in_.data(), kFeedFrames);
    if (got > 0) st_->putSamples(in_.data(), unsigned(got));
    if (got < kFeedFrames) sourceDone_ = true;
  }
  return done;
}

bool TempoSource::seek(std::int64_t frame, bool exact) {
  st_->clear();
  sourceDone_ = false;
  flushed_ = false;
  source_->ended = false;
  return source_->source->seek(frame, exact);
}

std::int64_t TempoSource::length() const { return source_->source->length(); }

std::int64_t TempoSource::position() const {
  const double ratio = 1.0 + tempo_ / 100.0;
  const double held = double(st_->numUnprocessedSamples()) + double(st_->numSamples()) * ratio;
  return std::max<std::int64_t>(0, source_->source->position() - std::llround(held));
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
