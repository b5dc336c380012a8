// Scales decoded pictures to RGBA in the caller's buffer, spread over the machine's cores when the
// FFmpeg release offers its threaded scaler, else with the single-threaded one.
#pragma once

#include <cstdint>

struct AVFrame;
struct SwsContext;

namespace zv::media {

class TFrameScaler {
public:
  TFrameScaler() = default;
  TFrameScaler(const TFrameScaler&) = delete;
  TFrameScaler& operator=(const TFrameScaler&) = delete;
  ~TFrameScaler();

  // Makes the scaler for pictures of that size and format into dstW x dstH; false when it cannot be made.
  bool Prepare(int srcW, int srcH, int srcFormat, int dstW, int dstH);
  // True when a picture of this size and format needs a new Prepare.
  bool Differs(const AVFrame* src) const;
  bool Ready() const { return ctx_ != nullptr; }
  // Rows written into dst (stride bytes a row, room for the whole picture), 0 when the picture does not fit
  // the scaler made, negative on an FFmpeg error.
  int Scale(const AVFrame* src, std::uint8_t* dst, int stride);
  void Reset();

private:
  SwsContext* ctx_ = nullptr;
  AVFrame* out_ = nullptr;  // the threaded scaler writes through a frame over the caller's buffer
  bool threaded_ = false;
  int srcW_ = -1, srcH_ = -1, srcFormat_ = -1, dstW_ = 0, dstH_ = 0;
};

}  // namespace zv::media
