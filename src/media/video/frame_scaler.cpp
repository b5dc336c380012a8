#include "frame_scaler.h"

#include "platform/ffmpeg/ffmpeg_library.h"

#include <algorithm>
#include <thread>

namespace zv::media {

namespace {
void keepBuffer(void*, std::uint8_t*) {}  // the caller owns the memory the frame points at

// Each slice thread carries a scaler of its own, made when the file opens: four keep the first picture
// quick and already scale a 720p picture faster than the decoder delivers it.
int sliceThreads() { return int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)); }

SwsContext* makeThreaded(const ffmpeg::FfmpegLibrary& av, int srcW, int srcH, int srcFormat, int dstW, int dstH) {
  SwsContext* ctx = av.sws_alloc_context();
  if (!ctx) return nullptr;
  const bool set = av.av_opt_set_int(ctx, "srcw", srcW, 0) >= 0 && av.av_opt_set_int(ctx, "srch", srcH, 0) >= 0 &&
                   av.av_opt_set_int(ctx, "src_format", srcFormat, 0) >= 0 &&
                   av.av_opt_set_int(ctx, "dstw", dstW, 0) >= 0 && av.av_opt_set_int(ctx, "dsth", dstH, 0) >= 0 &&
                   av.av_opt_set_int(ctx, "dst_format", AV_PIX_FMT_RGBA, 0) >= 0 &&
                   av.av_opt_set_int(ctx, "sws_flags", SWS_BILINEAR, 0) >= 0 &&
                   av.av_opt_set_int(ctx, "threads", sliceThreads(), 0) >= 0;
  if (!set || av.sws_init_context(ctx, nullptr, nullptr) < 0) {
    av.sws_freeContext(ctx);
    return nullptr;
  }
  return ctx;
}
}  // namespace

TFrameScaler::~TFrameScaler() { Reset(); }

void TFrameScaler::Reset() {
  const ffmpeg::FfmpegLibrary* av = ffmpeg::FFmpegTable();
  if (av) {
    if (ctx_) av->sws_freeContext(ctx_);
    if (out_) av->av_frame_free(&out_);
  }
  ctx_ = nullptr;
  out_ = nullptr;
  srcW_ = srcH_ = srcFormat_ = -1;
}

bool TFrameScaler::Prepare(int srcW, int srcH, int srcFormat, int dstW, int dstH) {
  Reset();
  const ffmpeg::FfmpegLibrary* av = ffmpeg::FFmpegTable();
  if (!av) return false;
  srcW_ = srcW;
  srcH_ = srcH;
  srcFormat_ = srcFormat;
  dstW_ = dstW;
  dstH_ = dstH;
  threaded_ = false;
  if (av->sws_alloc_context && av->sws_init_context && av->sws_scale_frame && av->av_buffer_create) {
    ctx_ = makeThreaded(*av, srcW, srcH, srcFormat, dstW, dstH);
    out_ = ctx_ ? av->av_frame_alloc() : nullptr;
    threaded_ = ctx_ && out_;
  }
  if (!threaded_) {
    if (ctx_) av->sws_freeContext(ctx_);
    if (out_) av->av_frame_free(&out_);
    ctx_ = av->sws_getContext(srcW, srcH, AVPixelFormat(srcFormat), dstW, dstH, AV_PIX_FMT_RGBA, SWS_BILINEAR,
                              nullptr, nullptr, nullptr);
  }
  return ctx_ != nullptr;
}

bool TFrameScaler::Differs(const AVFrame* src) const {
  return src->format != srcFormat_ || src->width != srcW_ || src->height != srcH_;
}

int TFrameScaler::Scale(const AVFrame* src, std::uint8_t* dst, int stride) {
  const ffmpeg::FfmpegLibrary* av = ffmpeg::FFmpegTable();
  if (!av || !ctx_ || src->width != srcW_ || src->height != srcH_) return 0;
  if (!threaded_) {
    std::uint8_t* planes[4] = {dst, nullptr, nullptr, nullptr};
    int strides[4] = {stride, 0, 0, 0};
    return av->sws_scale(ctx_, src->data, src->linesize, 0, src->height, planes, strides);
  }
  // A frame with a buffer of its own is written in place; without one FFmpeg would allocate a new picture.
  const int size = stride * dstH_;
  out_->buf[0] = av->av_buffer_create(dst, size, keepBuffer, nullptr, 0);
  if (!out_->buf[0]) return -1;
  out_->data[0] = dst;
  out_->linesize[0] = stride;
  out_->width = dstW_;
  out_->height = dstH_;
  out_->format = AV_PIX_FMT_RGBA;
  const int r = av->sws_scale_frame(ctx_, out_, src);
  av->av_frame_unref(out_);
  return r < 0 ? r : dstH_;
}

}  // namespace zv::media
