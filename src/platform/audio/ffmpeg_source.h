// A decode source over the caller's read/seek/length/close callbacks, decoded with FFmpeg
// (the AAC soundtrack of a video held in memory, and whatever else FFmpeg reads).
#pragma once

#include "audio.h"
#include "platform/ffmpeg/ffmpeg_library.h"
#include "source.h"

#include <memory>
#include <vector>

namespace zv::audio::detail {

using ffmpeg::FfmpegLibrary;

// The one loader's table when FFmpeg and the decoder's own functions are there (FFmpeg's messages then
// go to our log), else null.
const FfmpegLibrary* ffmpegLibrary();

class FfmpegSource final : public Source {
public:
  // Null, with the reason in `error`, when the data holds no audio FFmpeg can decode. `procs.close`
  // runs exactly once: when the source dies, or before this returns null. The first `skipFrames`
  // decoded frames are left out: frame 0 is the one after them.
  static std::unique_ptr<FfmpegSource> open(FileProcs procs, int& error, std::int64_t skipFrames = 0);
  ~FfmpegSource() override;
  FfmpegSource(const FfmpegSource&) = delete;
  FfmpegSource& operator=(const FfmpegSource&) = delete;

  int sampleRate() const override { return rate_; }
  int channels() const override { return channels_; }
  std::int64_t read(float* out, std::int64_t frames, SyncHost& host) override;
  bool seek(std::int64_t frame, bool exact) override;
  std::int64_t length() const override { return length_; }
  std::int64_t position() const override { return position_; }

private:
  FfmpegSource(const FfmpegLibrary& av, FileProcs procs) : av_(av), procs_(std::move(procs)) {}
  int init(std::int64_t skipFrames);
  void skipStart(std::int64_t frames);
  std::int64_t scanLength();
  bool rewind(std::int64_t streamTs);
  bool decodeFrame();
  bool convertFrame();
  bool configureResampler();
  std::int64_t toFrames(std::int64_t streamTs) const;
  std::int64_t toStreamTs(std::int64_t frames) const;

  static int readPacket(void* opaque, std::uint8_t* buf, int size);
  static std::int64_t seekPacket(void* opaque, std::int64_t offset, int whence);

  const FfmpegLibrary& av_;
  FileProcs procs_;
  std::uint64_t ioPos_ = 0;  // where the caller's data stands after our reads and seeks

  AVIOContext* io_ = nullptr;
  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVFrame* frame_ = nullptr;
  SwrContext* swr_ = nullptr;
  int stream_ = -1;
  std::int64_t startTs_ = 0;  // the timestamp of frame 0: the stream's first, after any skipped start

  // What the resampler is set up for (the decoder may change format mid-stream).
  int inFormat_ = -1;
  int inRate_ = 0;
  AVChannelLayout inLayout_{};
  AVChannelLayout outLayout_{};

  int rate_ = 0;
  int channels_ = 0;
  std::vector<float> pending_;  // the decoded frame not yet delivered, interleaved
  std::size_t pendingPos_ = 0;  // in samples
  std::int64_t position_ = 0;   // frames
  std::int64_t length_ = -1;
  std::int64_t skipTo_ = -1;  // after a seek: decoded frames before this one are dropped
  bool flushed_ = false;      // the decoder was told the data ended
  bool ended_ = false;
};

}  // namespace zv::audio::detail
