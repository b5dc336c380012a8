/*
 * Wraps a source so that it reads as 44,100 Hz stereo, whatever its own rate and channel count. A
 * read first brings the inner source's frames to two channels and then, if the rate differs, feeds
 * them in chunks through libsamplerate. Frames left over from a chunk wait for the next read, so
 * reads must come in order and a seek has to drop them. Positions and lengths are counted in
 * output frames and converted by the rate ratio.
 */
#include "engine_format.h"

#include "audio.h"

#include <samplerate.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zv::audio::detail {

namespace {

// Mono to both sides; more than two channels keep the front pair.
void toStereo(const float* in, int channels, std::int64_t frames, float* out) {
  for (std::int64_t i = 0; i < frames; ++i) {
    const float* f = in + i * channels;
    out[i * 2] = f[0];
    out[i * 2 + 1] = channels > 1 ? f[1] : f[0];
  }
}

class EngineFormatSource : public Source {
public:
  // `ratio_` is output frames for each input frame, 2.0 for a 22,050 Hz source. It reads `inner_`,
  // which must therefore stay declared before it.
  explicit EngineFormatSource(std::unique_ptr<Source> inner)
      : inner_(std::move(inner)), ratio_(double(kSampleRate) / inner_->sampleRate()) {
    if (inner_->sampleRate() != kSampleRate) {
      int err = 0;
      src_ = src_new(SRC_SINC_FASTEST, 2, &err);
    }
  }
  ~EngineFormatSource() override {
    if (src_) src_delete(src_);
  }

  int sampleRate() const override { return kSampleRate; }
  int channels() const override { return 2; }

  std::int64_t read(float* out, std::int64_t frames, SyncHost& host) override {
    const std::int64_t got = src_ ? readResampled(out, frames, host) : readStereo(out, frames, host);
    position_ += got;
    return got;
  }

  bool seek(std::int64_t frame, bool exact) override {
    // Output frame to inner frame: at ratio 2.0, frame 44,100 is inner frame 22,050. If the inner
    // seek fails, nothing here has changed.
    const auto inner = std::int64_t(std::llround(double(frame) / ratio_));
    if (!inner_->seek(inner, exact)) return false;
    // Clears the converter's filter history, which would otherwise mix sound from the old position
    // into the new one.
    if (src_) src_reset(src_);
    pendingFrames_ = 0;
    innerDone_ = false;
    position_ = frame;
    return true;
  }

  std::int64_t length() const override {
    const std::int64_t len = inner_->length();
    return len < 0 ? -1 : std::int64_t(std::llround(double(len) * ratio_));
  }
  std::int64_t position() const override { return position_; }

private:
  std::int64_t readStereo(float* out, std::int64_t frames, SyncHost& host) {
    // A stereo source writes straight into the caller's buffer, without a copy.
    if (inner_->channels() == 2) return inner_->read(out, frames, host);
    raw_.resize(std::size_t(frames * inner_->channels()));
    const std::int64_t got = inner_->read(raw_.data(), frames, host);
    toStereo(raw_.data(), inner_->channels(), got, out);
    return got;
  }

  std::int64_t readResampled(float* out, std::int64_t frames, SyncHost& host) {
    std::int64_t done = 0;
    while (done < frames) {
      if (pendingFrames_ == 0 && !innerDone_) {
        constexpr std::int64_t kChunk = 1024;
        stereo_.resize(kChunk * 2);
        pendingFrames_ = readStereo(stereo_.data(), kChunk, host);
        pendingOffset_ = 0;
        // A short read is taken as the end of the inner source; after it, nothing more is read
        // until a seek.
        if (pendingFrames_ < kChunk) innerDone_ = true;
      }
      SRC_DATA data{};
      data.data_in = stereo_.data() + pendingOffset_ * 2;
      data.input_frames = long(pendingFrames_);
      data.data_out = out + done * 2;
      data.output_frames = long(frames - done);
      data.src_ratio = ratio_;
      data.end_of_input = innerDone_ ? 1 : 0;
      if (src_process(src_, &data) != 0) break;
      pendingOffset_ += data.input_frames_used;
      pendingFrames_ -= data.input_frames_used;
      done += data.output_frames_gen;
      // The converter still holds a tail after its last input, so the loop goes on with no input
      // until it gives no more output.
      if (innerDone_ && pendingFrames_ == 0 && data.output_frames_gen == 0) break;
    }
    return done;
  }

  std::unique_ptr<Source> inner_;
  double ratio_;
  SRC_STATE* src_ = nullptr;
  std::vector<float> raw_, stereo_;
  std::int64_t pendingFrames_ = 0, pendingOffset_ = 0;
  bool innerDone_ = false;
  std::int64_t position_ = 0;
};

}  // namespace

std::unique_ptr<Source> toEngineFormat(std::unique_ptr<Source> source) {
  // Null passes through too, so createStream can report it.
  if (!source || (source->sampleRate() == kSampleRate && source->channels() == 2)) return source;
  return std::make_unique<EngineFormatSource>(std::move(source));
}

}  // namespace zv::audio::detail
