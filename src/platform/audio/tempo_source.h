// Tempo and pitch over a decode stream (SoundTouch). Reports the position of the source audio
// being put out now. At tempo 0 % and pitch 0 the source passes through untouched.
#pragma once

#include "source.h"

#include <array>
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
  bool neutral() const;
  double splicingSpeed() const;
  void startCounting();
  std::int64_t pullRaw(float* out, std::int64_t frames);
  std::int64_t passThrough(float* out, std::int64_t frames);
  std::int64_t stretched(float* out, std::int64_t frames);
  void enterStretch();
  void leaveStretch();
  void restart(std::int64_t frame);

  std::shared_ptr<Channel> source_;
  std::unique_ptr<soundtouch::SoundTouch> st_;
  std::vector<float> in_;
  float tempo_ = 0.0f;
  float pitch_ = 0.0f;
  bool stretching_ = false;  // SoundTouch is in the path
  bool sourceDone_ = false;
  bool flushed_ = false;
  double heard_ = 0.0;  // the source frame of the next frame put out
  // The speeds of the frames SoundTouch has yet to put out: a frame put out now moves the source on at
  // the speed asked one splicing piece ago (frames, source frames per frame), oldest first.
  struct Speed {
    double frames, speed;
  };
  std::array<Speed, 32> speeds_{};
  std::size_t speedsFirst_ = 0, speedsCount_ = 0;

  // The last frames taken from the source, so that leaving the stretch goes on from the frame being
  // heard (SoundTouch holds about 100 ms it had not put out yet).
  std::vector<float> history_;
  std::int64_t pulled_ = 0;       // the source frame after the last one taken from the source
  std::int64_t historyFrom_ = 0;  // the first source frame the history holds since the last seek
  std::int64_t rawAt_ = 0;        // the next source frame to read (below pulled_: from the history)

  // A change into or out of the stretch is faded over a few milliseconds: the two paths differ in phase.
  std::vector<float> fade_;
  std::int64_t fadeFrames_ = 0, fadeDone_ = 0;
  bool fadeToStretch_ = false;
};

}  // namespace zv::audio::detail
