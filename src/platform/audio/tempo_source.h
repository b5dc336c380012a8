// Tempo and pitch over a decode stream (SoundTouch). Reports the position of the source audio
// being put out now.
#pragma once

#include "source.h"

#include <memory>
#include <vector>

namespace soundtouch {
class SoundTouch;
}

namespace zv::audio::detail {

class Channel;

class TempoSource : public Source {
public:
  explicit TempoSource(std::shared_ptr<Channel> source);
  ~TempoSource() override;

  int sampleRate() const override;
  int channels() const override { return 2; }
  std::int64_t read(float* out, std::int64_t frames, SyncHost& host) override;
  bool seek(std::int64_t frame, bool exact) override;
  std::int64_t length() const override;
  std::int64_t position() const override;

  void setTempoPercent(float percent);
  void setPitchSemitones(float semitones);
  float tempoPercent() const { return tempo_; }
  float pitchSemitones() const { return pitch_; }
  const std::shared_ptr<Channel>& sourceChannel() const { return source_; }

private:
  std::shared_ptr<Channel> source_;
  std::unique_ptr<soundtouch::SoundTouch> st_;
  std::vector<float> in_;
  float tempo_ = 0.0f;
  float pitch_ = 0.0f;
  bool sourceDone_ = false;
  bool flushed_ = false;
  double heard_ = 0.0;  // the source frame of the next frame put out
};

}  // namespace zv::audio::detail
