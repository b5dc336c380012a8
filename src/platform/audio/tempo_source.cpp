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
}

TempoSource::TempoSource(std::shared_ptr<Channel> source)
    : source_(std::move(source)), st_(std::make_unique<soundtouch::SoundTouch>()), in_(kFeedFrames * 2) {
  st_->setSampleRate(unsigned(sampleRate()));
  st_->setChannels(2);
  // Speech settings are wrong for songs; the defaults are tuned for music.
  st_->setSetting(SETTING_USE_QUICKSEEK, 0);
  st_->setSetting(SETTING_SEQUENCE_MS, kSequenceMs);
  st_->setSetting(SETTING_SEEKWINDOW_MS, kSeekWindowMs);
  st_->setSetting(SETTING_OVERLAP_MS, kOverlapMs);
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
  // SoundTouch puts out the source at the tempo's speed, whatever the pitch.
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

// Counted from what was put out: each frame moves the source on by the tempo ratio. The first piece
// SoundTouch puts out is copied unstretched and every later one follows from where that one ended, so
// at any speed of the splicing other than 1 the song runs that much ahead of or behind the count.
std::int64_t TempoSource::position() const {
  const double rate = std::exp2(pitch_ / 12.0);
  const double splicingSpeed = (1.0 + tempo_ / 100.0) / rate;
  const double firstPiece = double(sampleRate()) * (kSequenceMs - 2 * kOverlapMs - kSeekWindowMs / 2.0) / 1000.0;
  const double heard = heard_ + (1.0 - splicingSpeed) * firstPiece;
  return std::clamp<std::int64_t>(std::llround(heard), 0, source_->source->position());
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
