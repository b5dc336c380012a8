#include "tempo_source.h"

#include "channel.h"

#include <soundtouch/SoundTouch.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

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
  // SoundTouch puts out the source at the tempo's speed, whatever the pitch, beginning with the source's
  // first frame: each frame put out moves the source position on by the tempo ratio.
  heard_ += double(done) * (1.0 + tempo_ / 100.0);
  return done;
}

bool TempoSource::seek(std::int64_t frame, bool exact) {
  st_->clear();
  sourceDone_ = false;
  flushed_ = false;
  source_->ended = false;
  const bool ok = source_->source->seek(frame, exact);
  heard_ = double(source_->source->position());
  return ok;
}

std::int64_t TempoSource::length() const { return source_->source->length(); }

// Counted from what was put out, not from what SoundTouch holds: its input buffer keeps frames it has
// already stretched into the output, for the search of the next splice.
std::int64_t TempoSource::position() const {
  static const int mode = getenv("ZV_POSMODE") ? atoi(getenv("ZV_POSMODE")) : 0;
  const double ratio = 1.0 + tempo_ / 100.0;
  const double D = mode == 1 ? st_->getSetting(SETTING_NOMINAL_OUTPUT_SEQUENCE) : mode == 2 ? st_->getSetting(SETTING_NOMINAL_INPUT_SEQUENCE) : mode == 3 ? st_->getSetting(SETTING_INITIAL_LATENCY) : 0;
  return std::clamp<std::int64_t>(std::llround(heard_ + (1.0 - ratio) * D), 0, source_->source->position());
}

void TempoSource::setTempoPercent(float percent) {
  tempo_ = std::clamp(percent, -95.0f, 5000.0f);
  st_->setTempoChange(tempo_);
  fprintf(stderr, "tempo %f in %d out %d lat %d\n", tempo_, st_->getSetting(SETTING_NOMINAL_INPUT_SEQUENCE), st_->getSetting(SETTING_NOMINAL_OUTPUT_SEQUENCE), st_->getSetting(SETTING_INITIAL_LATENCY));
}

void TempoSource::setPitchSemitones(float semitones) {
  pitch_ = std::clamp(semitones, -60.0f, 60.0f);
  st_->setPitchSemiTones(double(pitch_));
}

}  // namespace zv::audio::detail
