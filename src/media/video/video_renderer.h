// The video engine's one decoding thread: opens a file with FFmpeg, decodes its picture only, scales each
// picture to RGBA at a bounded size, paces it against a clock and leaves the latest in a locked buffer.
#pragma once

#include "frame_scaler.h"
#include "renderer_clock.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct SwsContext;
struct AVFrame;
struct AVPacket;

namespace zv::media {

enum class TPlayerState : std::uint8_t { psIdle, psPlaying, psPaused, psStopped };
using enum TPlayerState;

// The size the pictures are delivered at: at most `internalRes` wide inside a 4:3 box, aspect kept;
// `internalRes` 0 or less keeps the coded size.
void RenderSize(int internalRes, int videoW, int videoH, int& renderW, int& renderH);

// A manual-reset event.
class ManualResetEvent {
public:
  explicit ManualResetEvent(bool signalled) : set_(signalled) {}
  void Set();
  void Reset();
  bool Wait(int ms);  // true when signalled in time
  bool IsSet();

private:
  std::mutex lock_;
  std::condition_variable cv_;
  bool set_;
};

class TVideoRenderer {
public:
  explicit TVideoRenderer(std::shared_ptr<RendererClock> clock = std::make_shared<RealRendererClock>());
  ~TVideoRenderer();
  TVideoRenderer(const TVideoRenderer&) = delete;
  TVideoRenderer& operator=(const TVideoRenderer&) = delete;

  void Start();  // starts the thread once (Load does it too)
  void Load(const std::string& filename, std::uintptr_t hwnd1, std::uintptr_t hwnd2, bool autoplay);
  void Stop();
  void Pause();
  void ResumePlay();
  void Seek(double seconds);
  void SetResolution(int resvalue);
  void ReAlign(int cAmount);
  void SetSpeed(double speedrate);
  void SetLoop(bool loop) { FLoop = loop; }
  void SetQuality(int quality);
  void SetHwnds(std::uintptr_t hwnd1, std::uintptr_t hwnd2);
  void AckEOF() { FReachedEOF = false; }
  void LockFrame() { FLock.lock(); }
  void UnlockFrame() { FLock.unlock(); }
  void AckFrame() { FNewFrameReady = false; }

  // Read under LockFrame.
  const std::uint8_t* FrameBits() const { return FDIBBits.empty() ? nullptr : FDIBBits.data(); }
  int FrameStride() const { return FDIBStride; }
  int FrameW() const { return FRenderW; }
  int FrameH() const { return FRenderH; }
  // The buffer holds a picture of the file loaded, not the last one of the file before nor a new open's blank.
  bool HasPicture() const { return FHasPicture; }
  // Read without the lock.
  TPlayerState State() const { return FState; }
  double Duration() const { return FDuration; }
  double Position() const { return FPosition; }
  bool NewFrameReady() const { return FNewFrameReady; }
  double Speed() const { return FSpeed; }
  bool ReachedEOF() const { return FReachedEOF; }
  // The file's pictures ended well before the length its picture stream declares: the data is cut.
  bool EndedShort() const { return FEndedShort; }
  std::uintptr_t Hwnd1() const { return FHwnd1; }
  std::uintptr_t Hwnd2() const { return FHwnd2; }
  bool DecodeLoopDone() { return FDecodeLoopDone.IsSet(); }
  bool WaitDecodeLoopDone(int ms) { return FDecodeLoopDone.Wait(ms); }

  std::atomic<bool> KeepRatio{true};
  std::atomic<bool> FrameSync{false};
  bool FrameSkip() const { return FFrameSkip; }
  int PendingReAlign() const { return FReAlignAmount; }  // taken by the next paced picture

  // For tests: called under the lock after each picture lands in the buffer, with its position.
  using FrameObserver = std::function<void(double position, const std::uint8_t* bits, int stride, int w, int h)>;
  void SetFrameObserver(FrameObserver observer);

private:
  void Execute();
  bool OpenFile(const std::string& filename);
  void DecodeLoop(std::uint64_t run);
  void endOfData();  // the file read to its end (or given up on): the end flag, and whether it came short
  void CloseFile();
  void RendererAllocBuffers();
  void RendererFreeBuffers();
  void RendererPaceFrame(double pts, std::uint64_t run);
  void sleepMs(int ms, std::uint64_t run);
  bool stale(std::uint64_t run) const;
  bool deliver(std::uint64_t run);
  static std::int64_t nearest(double v);

  std::shared_ptr<RendererClock> clock_;
  std::thread thread_;
  std::atomic<bool> terminated_{false};
  std::atomic<std::uint64_t> generation_{0};  // bumped by Load: an older run ends at once

  std::string FFilename;
  std::atomic<std::uintptr_t> FHwnd1{0}, FHwnd2{0};
  std::mutex FLock;
  std::atomic<TPlayerState> FState{psIdle};
  std::atomic<bool> FLoop{false};
  double FSeekTo = -1;
  std::atomic<double> FDuration{-1};
  std::atomic<double> FPosition{0};
  double FSeekTarget = -1;
  int FSeekDelay = 0;
  std::atomic<double> FSpeed{1.0};
  bool FResetTiming = false;
  std::atomic<int> FReAlignAmount{0};
  std::atomic<bool> FFrameSkip{false};
  std::atomic<bool> FReachedEOF{false};
  std::atomic<bool> FEndedShort{false};
  double FStreamEnd = -1;  // where the open file's picture stream says it ends, seconds; -1 unknown
  ManualResetEvent FDecodeLoopDone{true};
  AVFormatContext* FFmtCtx = nullptr;
  AVCodecContext* FCodecCtx = nullptr;
  TFrameScaler FScaler;
  AVFrame* FFrame = nullptr;
  AVPacket* FPacket = nullptr;
  int FVideoStream = -1;
  std::vector<std::uint8_t> FDIBBits;
  int FDIBStride = 0;
  int FVideoW = 0, FVideoH = 0;
  int FRenderW = 0, FRenderH = 0;
  std::atomic<bool> FNewFrameReady{false};
  bool FHasPicture = false;  // under FLock
  std::vector<std::uint8_t> FSwsBuf;
  int FSwsBufSize = 0;
  std::atomic<std::int64_t> FStartTick{0};
  // When the latest play or seek was asked for: the picture reached after it is timed from then, so the
  // time spent opening and decoding up to it is caught up rather than added to the picture's lag.
  std::atomic<std::int64_t> FPlayTick{0};
  std::atomic<double> FFirstPTS{0};
  int FStretchQuality = 0;
  int FInternalRes = 1024;
  int runInternalRes_ = 1024;
  FrameObserver observer_;
};

void RendererLog(const std::string& text);  // "[FFPlayer]" lines on standard output
std::int64_t RendererNowMs();

}  // namespace zv::media
