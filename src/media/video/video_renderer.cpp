// The decoding thread: open, decode, scale, pace, deliver; every wait ends at once on a stop request.
#include "video_renderer.h"

#include "platform/ffmpeg/ffmpeg_library.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

namespace zv::media {

namespace {
constexpr int kReadErrorSleepMs = 5;
constexpr int kReadErrorGiveUpMs = 2000;  // a read error that keeps coming back ends the run
constexpr int kMaxPaceMs = 10000;
constexpr int kSeekSliceMs = 100;
constexpr int kLoadWaitMs = 1000;
constexpr double kCutMarginSec = 1.0;  // pictures ending this much before their declared end: a cut file
}  // namespace

void RendererLog(const std::string& text) { ffmpeg::ConsoleLine(text); }

std::int64_t RendererNowMs() { return RealRendererClock().NowMs(); }

// At 1024, a 1920x1080 video gets a 1024x768 box where the width decides the scale, giving
// 1024x576; a 1080x1920 one is held by the height and becomes 432x768. Pictures are never
// enlarged.
void RenderSize(int internalRes, int videoW, int videoH, int& renderW, int& renderH) {
  int w = videoW, h = videoH;
  if (internalRes > 0) {
    w = std::min(internalRes, videoW);
    h = (w / 4) * 3;
  }
  // An internalRes of 1 to 3 makes h zero through the integer division, and the coded size is used
  // instead.
  if (w < 1 || h < 1 || videoW < 1 || videoH < 1) {
    renderW = videoW;
    renderH = videoH;
    return;
  }
  const double s = std::min(double(w) / videoW, double(h) / videoH);
  renderW = int(std::lround(s * videoW));
  renderH = int(std::lround(s * videoH));
}

void ManualResetEvent::Set() {
  std::lock_guard lock(lock_);
  set_ = true;
  cv_.notify_all();
}
void ManualResetEvent::Reset() {
  std::lock_guard lock(lock_);
  set_ = false;
}
bool ManualResetEvent::Wait(int ms) {
  std::unique_lock lock(lock_);
  return cv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return set_; });
}
bool ManualResetEvent::IsSet() {
  std::lock_guard lock(lock_);
  return set_;
}

std::int64_t TVideoRenderer::nearest(double v) { return std::llround(v); }

TVideoRenderer::TVideoRenderer(std::shared_ptr<RendererClock> clock) : clock_(std::move(clock)) {}

// The thread has to be joined before CloseFile, because it uses the same FFmpeg contexts without a
// lock. Stop ends a run's waits, the terminated flag ends Execute's loop.
TVideoRenderer::~TVideoRenderer() {
  Stop();
  terminated_ = true;
  clock_->Wake();
  if (thread_.joinable()) thread_.join();
  CloseFile();
}

void TVideoRenderer::Start() {
  std::lock_guard lock(FLock);
  // Takes FLock, which is not recursive, so Load releases it before calling here.
  if (!thread_.joinable()) thread_ = std::thread([this] { Execute(); });
}

void TVideoRenderer::SetFrameObserver(FrameObserver observer) {
  std::lock_guard lock(FLock);
  observer_ = std::move(observer);
}

// Ends the current run, then installs the new file in one locked step, so Execute cannot pair the
// old name with the new generation. FDecodeLoopDone starts signalled, so the first call does not
// wait.
void TVideoRenderer::Load(const std::string& filename, std::uintptr_t hwnd1, std::uintptr_t hwnd2, bool autoplay) {
  {
    std::lock_guard lock(FLock);
    FState = psStopped;
  }
  clock_->Wake();
  // The wait is bounded; after a timeout Load goes on and relies on the new generation to end the
  // old run.
  if (!FDecodeLoopDone.Wait(kLoadWaitMs)) RendererLog("[FFPlayer] WARNING: DecodeLoop non uscito in tempo");
  FDecodeLoopDone.Reset();
  {
    std::lock_guard lock(FLock);
    ++generation_;  // a run still inside a wait belongs to the old file and ends at its next look
    FFilename = filename;
    FHwnd1 = hwnd1;
    FHwnd2 = hwnd2;
    FSeekTo = -1;
    FPosition = 0;
    FSpeed = 1.0;
    FReAlignAmount = 0;
    FPlayTick = 0;
    FDuration = -1;
    FNewFrameReady = false;
    FHasPicture = false;
    FReachedEOF = false;
    FEndedShort = false;
    FState = autoplay ? psPlaying : psIdle;
  }
  clock_->Wake();
  Start();
}

void TVideoRenderer::Stop() {
  {
    std::lock_guard lock(FLock);
    FState = psStopped;
  }
  clock_->Wake();
}

void TVideoRenderer::Pause() {
  std::lock_guard lock(FLock);
  if (FState == psPlaying) FState = psPaused;
}

// Idle and stopped begin at 0 unless a seek is pending, which then sets the start point. Paused
// ties the clock to the present position, so paused time does not count: after a pause at 12 s, a
// picture at 12.04 s is due 40 ms after the resume at normal speed.
void TVideoRenderer::ResumePlay() {
  {
    std::lock_guard lock(FLock);
    switch (FState.load()) {
      case psIdle:
      case psStopped:
        FState = psPlaying;
        FStartTick = 0;
        FPlayTick = clock_->NowMs();
        if (FSeekTo < 0) {
          FPosition = 0;
          FSeekTo = 0;
        }
        break;
      case psPaused:
        FState = psPlaying;
        FStartTick = clock_->NowMs();
        FPlayTick = FStartTick.load();
        FFirstPTS = FPosition.load();
        break;
      case psPlaying:
        break;
    }
  }
  clock_->Wake();
}

// A negative value only cancels a pending realignment. Otherwise Position() reports the target at
// once, before the decoding thread gets there, and a later call replaces a target not yet taken.
void TVideoRenderer::Seek(double seconds) {
  {
    std::lock_guard lock(FLock);
    FReAlignAmount = 0;
    if (seconds < 0) return;
    FSeekTo = seconds;
    FPosition = seconds;
    if (FState == psPlaying) FPlayTick = clock_->NowMs();
  }
  clock_->Wake();
}

void TVideoRenderer::SetResolution(int resvalue) {
  std::lock_guard lock(FLock);
  FInternalRes = resvalue;
}

// Replaces an amount still pending; RendererPaceFrame consumes it. A positive amount moves the
// start tick later and so holds pictures back, a negative one hurries them.
void TVideoRenderer::ReAlign(int cAmount) {
  std::lock_guard lock(FLock);
  FReAlignAmount = cAmount;
}

// Pacing divides all the time since FFirstPTS by the speed, so the clock must be tied anew after a
// change. After 60 s at 1.0, a switch to 2.0 would otherwise put the next picture 30 s late.
void TVideoRenderer::SetSpeed(double speedrate) {
  std::lock_guard lock(FLock);
  FSpeed = std::clamp(speedrate, 0.25, 2.0);
  FResetTiming = true;
}

void TVideoRenderer::SetQuality(int quality) {
  std::lock_guard lock(FLock);
  FStretchQuality = quality;
}

void TVideoRenderer::SetHwnds(std::uintptr_t hwnd1, std::uintptr_t hwnd2) {
  std::lock_guard lock(FLock);
  FHwnd1 = hwnd1;
  FHwnd2 = hwnd2;
}

bool TVideoRenderer::stale(std::uint64_t run) const { return terminated_ || generation_ != run; }

// A pause does not cut the wait short; a stop, a newer Load or the destructor does.
void TVideoRenderer::sleepMs(int ms, std::uint64_t run) {
  clock_->Sleep(ms, [this, run] { return stale(run) || FState == psStopped; });
}

void TVideoRenderer::Execute() {
  while (!terminated_) {
    std::string file;
    std::uint64_t run = 0;
    {
      std::lock_guard lock(FLock);
      run = generation_;
      file = FFilename;
      // Read once per pass, so SetResolution takes effect at the next open and not in the middle
      // of a run.
      runInternalRes_ = FInternalRes;
    }
    if (FState != psPlaying) {
      clock_->Await([this] { return terminated_ || FState == psPlaying; });
      continue;
    }
    bool opened = false;
    try {
      opened = OpenFile(file);
    } catch (const std::exception& e) {
      RendererLog(std::string("[FFPlayer] OpenFile UNHANDLED EXCEPTION: ") + e.what() + " (file: " + file + ")");
      try {
        CloseFile();
      } catch (const std::exception& e2) {
        RendererLog(std::string("[FFPlayer] CloseFile dopo eccezione: ") + e2.what());
      }
      opened = false;
    }
    if (!opened) {
      {
        std::lock_guard lock(FLock);
        // After a newer Load the state belongs to the new file, and writing idle here would cancel
        // its autoplay.
        if (!stale(run)) FState = psIdle;
      }
      FDecodeLoopDone.Set();
      continue;
    }
    try {
      DecodeLoop(run);
    } catch (const std::exception& e) {
      RendererLog(std::string("[FFPlayer] DecodeLoop UNHANDLED EXCEPTION: ") + e.what());
      std::lock_guard lock(FLock);
      if (!stale(run)) FState = psStopped;
    }
    CloseFile();
    {
      std::lock_guard lock(FLock);
      // A looping run opens the file again from its start; any other run ends idle.
      if (!stale(run)) {
        // The state stays playing, so the next pass reopens the file without waiting. Clearing
        // FSeekTo drops a seek that came too late for the run just ended.
        if (FLoop && FState == psPlaying) FSeekTo = -1;
        else FState = psIdle;
      }
    }
    FDecodeLoopDone.Set();
  }
  FDecodeLoopDone.Set();
}

// Leaves contexts, buffers and scaler ready for DecodeLoop, or releases what it made and returns
// false. Until the frame and packet are allocated each failure frees its own pieces; after that
// CloseFile does it.
bool TVideoRenderer::OpenFile(const std::string& filename) {
  const ffmpeg::FfmpegLibrary* av = ffmpeg::FFmpegTable();
  FFmtCtx = nullptr;
  FCodecCtx = nullptr;
  FScaler.Reset();
  FVideoStream = -1;
  if (!av) return false;
  FFmtCtx = av->avformat_alloc_context();
  if (!FFmtCtx) {
    RendererLog("[FFPlayer] FAIL avformat_alloc_context");
    return false;
  }
  int r = av->avformat_open_input(&FFmtCtx, filename.c_str(), nullptr, nullptr);
  if (r < 0) {
    RendererLog("[FFPlayer] FAIL avformat_open_input ret=" + std::to_string(r));
    FFmtCtx = nullptr;  // freed by FFmpeg on failure
    return false;
  }
  const unsigned n = FFmtCtx->nb_streams;
  // avformat_find_stream_info takes one dictionary per stream and leaves unused entries in them,
  // so all are freed below whether it succeeds or not.
  std::vector<AVDictionary*> options(n, nullptr);
  for (unsigned i = 0; i < n; ++i) {
    AVStream* st = FFmtCtx->streams[i];
    if (st->codecpar->codec_type != AVMEDIA_TYPE_VIDEO) st->discard = AVDISCARD_ALL;
    const char* forced = nullptr;
    switch (st->codecpar->codec_id) {
      case AV_CODEC_ID_AV1: forced = "libdav1d"; break;
      case AV_CODEC_ID_VP9: forced = "libvpx_vp9"; break;
      case AV_CODEC_ID_VP8: forced = "libvpx_vp8"; break;
      default: break;
    }
    if (forced) {
      av->av_dict_set(&options[i], "codec", forced, 0);
      RendererLog("[FFPlayer] stream " + std::to_string(i) + ": forzo " + forced + " per il probe");
    }
  }
  r = av->avformat_find_stream_info(FFmtCtx, n ? options.data() : nullptr);
  for (auto& d : options) av->av_dict_free(&d);
  if (r < 0) {
    RendererLog("[FFPlayer] FAIL find_stream_info ret=" + std::to_string(r));
    av->avformat_close_input(&FFmtCtx);
    return false;
  }
  const AVCodec* decoder = nullptr;
  r = av->av_find_best_stream(FFmtCtx, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (r < 0) {
    RendererLog("[FFPlayer] FAIL nessuno stream video");
    av->avformat_close_input(&FFmtCtx);
    return false;
  }
  FVideoStream = r;
  AVStream* st = FFmtCtx->streams[r];
  FVideoW = st->codecpar->width;
  FVideoH = st->codecpar->height;
  int rw = 0, rh = 0;
  RenderSize(runInternalRes_, FVideoW, FVideoH, rw, rh);
  if (!decoder) {
    switch (st->codecpar->codec_id) {
      case AV_CODEC_ID_AV1: decoder = av->avcodec_find_decoder_by_name("libdav1d"); break;
      case AV_CODEC_ID_VP9: decoder = av->avcodec_find_decoder_by_name("libvpx_vp9"); break;
      case AV_CODEC_ID_VP8: decoder = av->avcodec_find_decoder_by_name("libvpx_vp8"); break;
      default: break;
    }
  }
  if (!decoder) decoder = av->avcodec_find_decoder(st->codecpar->codec_id);
  if (!decoder) {
    RendererLog("[FFPlayer] FAIL codec not found");
    av->avformat_close_input(&FFmtCtx);
    return false;
  }
  FCodecCtx = av->avcodec_alloc_context3(decoder);
  if (!FCodecCtx || av->avcodec_parameters_to_context(FCodecCtx, st->codecpar) < 0) {
    RendererLog("[FFPlayer] FAIL avcodec_open2");
    av->avcodec_free_context(&FCodecCtx);
    av->avformat_close_input(&FFmtCtx);
    return false;
  }
  // These must be set before avcodec_open2. Zero threads lets FFmpeg pick the number; skipping the
  // loop filter on all but key frames trades some picture quality for speed.
  av->av_opt_set_int(FCodecCtx, "threads", 0, 0);
  av->av_opt_set_int(FCodecCtx, "skip_loop_filter", AVDISCARD_NONKEY, 0);
  av->av_opt_set_int(FCodecCtx, "idct", FF_IDCT_SIMPLE, 0);
  if (av->avcodec_open2(FCodecCtx, decoder, nullptr) < 0) {
    RendererLog("[FFPlayer] FAIL avcodec_open2");
    av->avcodec_free_context(&FCodecCtx);
    av->avformat_close_input(&FFmtCtx);
    return false;
  }
  if (FVideoW < 1 || FVideoH < 1) {
    RendererLog("[FFPlayer] FAIL dimensioni video non valide");
    av->avcodec_free_context(&FCodecCtx);
    av->avformat_close_input(&FFmtCtx);
    return false;
  }
  // The container's duration is in microseconds, so 212500000 becomes 212.5 s; an unknown one is
  // negative and becomes 0.
  FDuration = FFmtCtx->duration >= 1 ? double(FFmtCtx->duration) / 1000000.0 : 0.0;
  // Only a length the picture stream itself declares tells a cut: the container's may be the sound's.
  const std::int64_t start = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
  // With a time base of 1/90000, a start of 9000 and a duration of 900000 the stream ends at 10.1
  // s.
  FStreamEnd = st->duration != AV_NOPTS_VALUE && st->duration > 0
                   ? double(st->time_base.num) * double(start + st->duration) / st->time_base.den
                   : -1.0;
  FFrame = av->av_frame_alloc();
  FPacket = av->av_packet_alloc();
  {
    std::lock_guard lock(FLock);
    FRenderW = rw;
    FRenderH = rh;
    RendererAllocBuffers();
  }
  if (FDIBBits.empty() || !FFrame || !FPacket) {
    RendererLog("[FFPlayer] FAIL CreateDIBSect");
    CloseFile();
    return false;
  }
  if (!FScaler.Prepare(FVideoW, FVideoH, st->codecpar->format, FRenderW, FRenderH)) {
    RendererLog("[FFPlayer] FAIL sws_getContext");
    CloseFile();
    return false;
  }
  FStartTick = 0;
  FFirstPTS = 0;
  return true;
}

void TVideoRenderer::RendererAllocBuffers() {
  RendererFreeBuffers();
  FDIBStride = FRenderW * 4;
  const std::int64_t size = std::int64_t(FDIBStride) * FRenderH;
  // A very thin picture can round to no rows: 10000x1 at 1024 gives 1024x0, the buffers stay empty
  // and OpenFile fails.
  if (size <= 0) return;
  FSwsBufSize = int(size + 64);
  FDIBBits.assign(std::size_t(FSwsBufSize), 0);  // both the same: they swap at each picture
  FSwsBuf.assign(std::size_t(FSwsBufSize), 0);
}

void TVideoRenderer::RendererFreeBuffers() {
  FDIBBits.clear();
  FDIBBits.shrink_to_fit();
  FSwsBuf.clear();
  FSwsBuf.shrink_to_fit();
  FSwsBufSize = 0;
  FHasPicture = false;
}

void TVideoRenderer::CloseFile() {
  const ffmpeg::FfmpegLibrary* av = ffmpeg::FFmpegTable();
  if (av) {
    if (FFrame) av->av_frame_free(&FFrame);
    if (FPacket) av->av_packet_free(&FPacket);
    if (FCodecCtx) av->avcodec_free_context(&FCodecCtx);
    if (FFmtCtx) av->avformat_close_input(&FFmtCtx);
  }
  FFrame = nullptr;
  FPacket = nullptr;
  FCodecCtx = nullptr;
  FFmtCtx = nullptr;
  FScaler.Reset();
  // The frame buffer stays: the last picture of a run, delivered just before it closed, is still to be
  // drawn by the frame timer. The next open replaces it.
}

// The first picture after FStartTick was zeroed only ties the clock to its own time and goes out
// at once. Later ones are due at their distance from FFirstPTS divided by the speed: with
// FFirstPTS 10, pts 10.5 and speed 2 that is 250 ms after the start, so at 200 ms the wait is 50
// ms.
void TVideoRenderer::RendererPaceFrame(double pts, std::uint64_t run) {
  const std::int64_t now = clock_->NowMs();
  if (FStartTick == 0) {
    FStartTick = now;
    FFirstPTS = pts;
    return;
  }
  FStartTick += FReAlignAmount.exchange(0);
  const std::int64_t delay = nearest((pts - FFirstPTS) / FSpeed * 1000.0) - (now - FStartTick);
  // Lag over 50 ms only raises the flag; the picture is still scaled and delivered.
  if (FrameSync) FFrameSkip = delay < -50;
  // The cap keeps one wild timestamp from holding the loop for longer than kMaxPaceMs.
  if (delay > 1) sleepMs(int(std::min<std::int64_t>(delay, kMaxPaceMs)), run);
}

// Copies the scaled picture into the shared buffer, unless the run has gone stale meanwhile.
bool TVideoRenderer::deliver(std::uint64_t run) {
  std::lock_guard lock(FLock);
  // Load raises the generation under this same lock, so from then on no picture of the old run can
  // land.
  if (stale(run) || FDIBBits.empty()) return false;
  FDIBBits.swap(FSwsBuf);  // the picture changes hands; the next is scaled over the one shown before
  FNewFrameReady = true;
  FHasPicture = true;
  // The observer runs with FLock held, so it must not call a method that takes the lock.
  if (observer_) observer_(FPosition, FDIBBits.data(), FDIBStride, FRenderW, FRenderH);
  return true;
}

void TVideoRenderer::endOfData() {
  // FPosition is the last picture's start, normally a little before the declared end, hence the
  // margin. With 200 s declared, ending at 199.5 passes and ending at 150 counts as cut.
  if (FStreamEnd > 0 && FPosition + kCutMarginSec < FStreamEnd) {
    if (!FEndedShort)
      RendererLog("[FFPlayer] the pictures end at " + std::to_string(FPosition.load()) + " s of " +
                  std::to_string(FStreamEnd) + " s: file cut short");
    FEndedShort = true;
  }
  FReachedEOF = true;
}

// Each round takes a pending seek, waits if paused, then reads one packet or, once the file is
// read out, fetches one picture left in the decoder. Both ways go through `picture`. On return
// Execute closes the file and settles the state.
void TVideoRenderer::DecodeLoop(std::uint64_t run) {
  const ffmpeg::FfmpegLibrary* av = ffmpeg::FFmpegTable();
  const AVRational tb = FFmtCtx->streams[FVideoStream]->time_base;
  // `owed` marks a seek made while paused or idle: one picture is shown for it without pacing,
  // then the loop waits again. `waited` notes that part of a seek delay was slept.
  bool owed = false, waited = false;
  // The file is read to its end: the pictures still inside the decoder come out one an iteration, each
  // at its own time like any other, until the decoder has none left.
  bool draining = false;
  std::int64_t lastRead = clock_->NowMs();

  // Scales the decoded picture into FSwsBuf; negative when the scaler cannot be made.
  auto scale = [&]() -> int {
    // A stream may change its size or pixel format midway; the output size stays that of the
    // buffers.
    if (FScaler.Differs(FFrame) && !FScaler.Prepare(FFrame->width, FFrame->height, FFrame->format, FRenderW, FRenderH))
      return -1;
    return FScaler.Scale(FFrame, FSwsBuf.data(), FDIBStride);
  };

  // The decoded picture in FFrame: dropped before a seek target, else paced and delivered. False when
  // the run ends.
  auto picture = [&]() -> bool {
    // The picture's own time: the last packet sent runs ahead of what comes out of a threaded decoder.
    const std::int64_t ts = FFrame->best_effort_timestamp != AV_NOPTS_VALUE ? FFrame->best_effort_timestamp
                                                                           : FFrame->pts;
    const double t = ts != AV_NOPTS_VALUE ? double(std::int64_t(tb.num) * ts) / tb.den : -1.0;
    if (FSeekTarget >= 0) {
      // The seek lands on an earlier point, so for a target of 30 s pictures before 29.95 s are
      // decoded but not shown. An owed picture skips this test, and the first one decoded is
      // shown.
      if (t >= 0 && t < FSeekTarget - 0.05 && !owed) return true;
      // A first picture at 30.4 s for a target of 30 s leaves 400 ms, slept below as 100 ms before
      // each of four pictures.
      FSeekDelay = t > FSeekTarget ? int(nearest((t - FSeekTarget) * 1000.0)) : 0;
      FSeekTarget = -1;
      FStartTick = FPlayTick > 0 ? FPlayTick.load() : clock_->NowMs();
      FFirstPTS = t;
    }
    if (t >= 0) FPosition = t;
    if (!owed) {
      if (FSeekDelay < 1) {
        if (waited) {
          waited = false;
          // Without this restart the time slept in slices would count as lag.
          FStartTick = clock_->NowMs();
        }
        RendererPaceFrame(FPosition, run);
      } else {
        const int slice = std::min(FSeekDelay, kSeekSliceMs);
        sleepMs(slice, run);
        FSeekDelay -= slice;
        waited = true;
      }
    }
    if (stale(run) || FState == psStopped) return false;
    int rows = 0;
    try {
      rows = scale();
    } catch (const std::exception& e) {
      RendererLog(std::string(draining ? "[FFPlayer] sws_scale EOF EXCEPTION: " : "[FFPlayer] sws_scale EXCEPTION: ") +
                  e.what());
      FState = psStopped;
      return false;
    }
    if (rows < 0) {
      RendererLog("[FFPlayer] FAIL sws_getContext ricreazione");
      FState = psStopped;
      return false;
    }
    if (rows > 0) deliver(run);
    owed = false;
    return !(stale(run) || FState == psStopped);
  };

  for (;;) {
    if (stale(run)) return;
    bool seekTaken = false;
    double q = 0;
    TPlayerState state;
    {
      std::lock_guard lock(FLock);
      if (FSeekTo >= 0) {
        q = FSeekTo;
        FSeekTo = -1;
        seekTaken = true;
      }
      state = FState;
    }
    if (state == psStopped) return;
    if ((state == psIdle || state == psPaused) && !seekTaken && !owed) {
      // The predicate takes FLock itself, so the lock must be free here.
      clock_->Await([this, run] {
        std::lock_guard lock(FLock);
        return stale(run) || FState == psPlaying || FState == psStopped || FSeekTo >= 0;
      });
      continue;
    }
    if (seekTaken) {
      // With stream index -1 the target is in microseconds, 12.5 s being 12500000. The backward
      // flag asks for a point at or before it, from which `picture` drops up to the target.
      av->av_seek_frame(FFmtCtx, -1, nearest(q * 1000000.0), AVSEEK_FLAG_BACKWARD);
      // Without the flush the decoder would still hand out pictures from before the seek.
      av->avcodec_flush_buffers(FCodecCtx);
      FStartTick = 0;
      FPosition = q;
      FSeekTarget = q;
      FSeekDelay = 0;
      draining = false;  // the flushed decoder takes packets again
      if (FState == psIdle || FState == psPaused) {
        owed = true;
        continue;
      }
    }
    if (draining) {
      if (av->avcodec_receive_frame(FCodecCtx, FFrame) < 0) {
        endOfData();
        FDecodeLoopDone.Set();
        return;
      }
      if (!picture()) return;
      continue;
    }
    const int r = av->av_read_frame(FFmtCtx, FPacket);
    if (r == AVERROR_EOF) {
      // A null packet tells the decoder that no more data follows, so it releases the pictures it
      // still holds.
      av->avcodec_send_packet(FCodecCtx, nullptr);
      draining = true;
      continue;
    }
    if (r < 0) {
      // lastRead moves only on a successful read, so errors are retried every 5 ms until 2000 ms
      // have passed since then.
      if (clock_->NowMs() - lastRead >= kReadErrorGiveUpMs) {
        RendererLog("[FFPlayer] read error ret=" + std::to_string(r) + ": fine del file");
        endOfData();
        return;
      }
      sleepMs(kReadErrorSleepMs, run);
      continue;
    }
    lastRead = clock_->NowMs();
    if (FPacket->stream_index != FVideoStream) {
      av->av_packet_unref(FPacket);
      continue;
    }
    {
      std::lock_guard lock(FLock);
      if (FResetTiming) {
        FStartTick = 0;
        FFirstPTS = 0;
        FResetTiming = false;
      }
    }
    // The receive loop below empties the decoder after each packet, which makes room for the next.
    // A rejected packet is dropped and reading goes on.
    if (av->avcodec_send_packet(FCodecCtx, FPacket) < 0) {
      av->av_packet_unref(FPacket);
      continue;
    }
    av->av_packet_unref(FPacket);
    while (av->avcodec_receive_frame(FCodecCtx, FFrame) >= 0)
      if (!picture()) return;
  }
}

}  // namespace zv::media
