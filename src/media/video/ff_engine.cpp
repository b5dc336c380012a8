// The facade's routines and the frame timer.
#include "ff_engine.h"

#include "platform/ffmpeg/ffmpeg_library.h"
#include "video_image.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace zv::media {

namespace {
// These pointers turn null by themselves when an output widget is destroyed, so a later tick hands
// FFBlitFrame a null image, which it ignores.
QPointer<TVideoImage> outputMain, outputMonitor;
std::function<bool()> loader = [] { return ffmpeg::LoadFFmpeg(); };
// Read only when FFEngineInit builds the renderer: a clock set later has no effect until a
// shutdown and a new init.
std::shared_ptr<RendererClock> clock;

// An output that comes into view draws the picture due now at once: the frame timer takes each picture
// whether its outputs show or not, and a short clip, or a paused one, delivers no other.
void drawLatest(TVideoImage* image) {
  if (FFDrawBusy || !FFRenderer || FFRenderer->State() == psStopped) return;  // a stop leaves the cleared black
  FFRenderer->LockFrame();
  if (FFRenderer->HasPicture())
    FFBlitFrame(image, FFRenderer->FrameBits(), FFRenderer->FrameStride(), FFRenderer->FrameW(), FFRenderer->FrameH());
  FFRenderer->UnlockFrame();
}

class ShowWatcher : public QObject {
protected:
  // The cast holds because FFSetOutputs installs this filter on TVideoImage objects only.
  // Returning false lets the widget still handle the event itself.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) drawLatest(static_cast<TVideoImage*>(watched));
    return false;
  }
};
ShowWatcher showWatcher;
}  // namespace

TVideoImage* FFOutputMain() { return outputMain; }
TVideoImage* FFOutputMonitor() { return outputMonitor; }

void FFEngineSetLoader(std::function<bool()> l) { loader = std::move(l); }
void FFEngineSetClock(std::shared_ptr<RendererClock> c) { clock = std::move(c); }

// The timer goes first, so no tick can follow the renderer's end. Clearing the flag lets a later
// FFEngineInit build everything again.
void FFEngineShutdown() {
  delete FFDrawTimer;
  FFDrawTimer = nullptr;
  FFRenderer.reset();
  FFEngineLoaded = false;
}

bool FFEngineInit() {
  if (FFEngineLoaded) return true;
  // An empty loader counts as a failed load. A failure leaves the flag false, so the next call
  // tries again.
  FFEngineLoaded = loader && loader();
  if (FFEngineLoaded) {
    FFRenderer = clock ? std::make_unique<TVideoRenderer>(clock) : std::make_unique<TVideoRenderer>();
    FFRenderer->Start();
    FFDrawTimer = new QTimer;
    FFDrawTimer->setInterval(16);
    QObject::connect(FFDrawTimer, &QTimer::timeout, [] { OnDrawTimer(); });  // runs from a load to a stop
    // Init can run again after a shutdown; the static local keeps the exit routine registered
    // once.
    static bool once = [] {
      qAddPostRoutine(FFEngineShutdown);
      return true;
    }();
    (void)once;
  }
  return FFEngineLoaded;
}

void OnDrawTimer() {
  if (FFRenderer && FFRenderer->State() == psStopped && FFDrawTimer) FFDrawTimer->stop();  // no polling while idle
  if (FFDrawBusy || !FFRenderer || !FFRenderer->NewFrameReady() || FFRenderer->State() == psStopped) return;
  FFDrawBusy = true;
  FFRenderer->LockFrame();
  FFBlitFrame(outputMain, FFRenderer->FrameBits(), FFRenderer->FrameStride(), FFRenderer->FrameW(),
              FFRenderer->FrameH());
  FFBlitFrame(outputMonitor, FFRenderer->FrameBits(), FFRenderer->FrameStride(), FFRenderer->FrameW(),
              FFRenderer->FrameH());
  // Acknowledged after both outputs have their copy and before the lock is released, so one tick
  // serves both from the same picture.
  FFRenderer->AckFrame();
  FFRenderer->UnlockFrame();
  FFDrawBusy = false;
}

bool FFLoad(const QString& fileName, bool autoplay) {
  if (!FFEngineLoaded || !FFRenderer) return false;
  FFRenderer->Load(fileName.toUtf8().toStdString(), 0, 0, autoplay);
  if (FFDrawTimer) FFDrawTimer->start();
  return true;
}

void FFStop() {
  if (FFRenderer) FFRenderer->Stop();
  if (FFDrawTimer) FFDrawTimer->stop();
}
void FFPlay() {
  if (FFRenderer) FFRenderer->ResumePlay();
  // Playing after FFStop needs the timer back. An active one is left alone, since start() would
  // begin its interval anew.
  if (FFDrawTimer && !FFDrawTimer->isActive()) FFDrawTimer->start();
}
void FFPause() {
  if (FFRenderer) FFRenderer->Pause();
}
void FFSeek(double seconds) {
  if (FFRenderer) FFRenderer->Seek(seconds);
}
double FFGetDuration() { return FFRenderer ? FFRenderer->Duration() : 0.0; }
double FFGetPosition() { return FFRenderer ? FFRenderer->Position() : 0.0; }
TPlayerState FFGetState() { return FFRenderer ? FFRenderer->State() : psIdle; }
void FFReAlign(int ms) {
  if (FFRenderer) FFRenderer->ReAlign(ms);
}
void FFSetResolution(int maxWidth) {
  if (FFRenderer) FFRenderer->SetResolution(maxWidth);
}
void FFSetOutputs(TVideoImage* main, TVideoImage* monitor) {
  // An output that stays in either role keeps its filter. Installing it again below is harmless,
  // as Qt keeps a filter object once per watched object.
  for (TVideoImage* old : {outputMain.data(), outputMonitor.data()})
    if (old && old != main && old != monitor) old->removeEventFilter(&showWatcher);
  outputMain = main;
  outputMonitor = monitor;
  for (TVideoImage* image : {main, monitor})
    if (image) image->installEventFilter(&showWatcher);
}

// Works only after FFEngineInit has made the timer; an earlier call is dropped. A nonzero rate is
// held to 10..60 and turned into whole milliseconds: 30 gives 33 ms, 100 becomes 60 and gives 16
// ms. Zero hands pacing to FrameSync and polls every 5 ms.
void FFSetFrameRate(int fps) {
  if (!FFDrawTimer) return;
  if (fps != 0) {
    fps = std::clamp(fps, 10, 60);
    if (FFRenderer) FFRenderer->FrameSync = false;
    FFDrawTimer->setInterval(1000 / fps);
  } else {
    if (FFRenderer) FFRenderer->FrameSync = true;
    FFDrawTimer->setInterval(5);
  }
}

void FFClearImage(TVideoImage* image) {
  // An output that has had no picture yet can have an empty bitmap, with nothing to blacken.
  if (!image || image->Bitmap().width() < 1 || image->Bitmap().height() < 1) return;
  image->Bitmap().fill(QColor(0, 0, 0, 255));
  image->update();
}

void FFClearOutputs() {
  FFClearImage(outputMain);
  FFClearImage(outputMonitor);
}

bool FFReachedEOF() { return FFRenderer && FFRenderer->ReachedEOF(); }
bool FFEndedShort() { return FFRenderer && FFRenderer->EndedShort(); }
void FFAckEOF() {
  if (FFRenderer) FFRenderer->AckEOF();
}

void FFBlitFrame(TVideoImage* image, const std::uint8_t* bits, int stride, int w, int h) {
  // Hidden outputs are skipped here; drawLatest fills them in when they are shown.
  if (!image || !image->isVisible() || w <= 0 || h <= 0 || !bits) return;
  QImage& b = image->Bitmap();
  // The bitmap is reallocated only when size or format changes, so pictures of one size reuse its
  // memory.
  if (b.width() != w || b.height() != h || b.format() != QImage::Format_RGBA8888)
    b = QImage(w, h, QImage::Format_RGBA8888);
  // Copied row by row because the source stride may be longer than the w * 4 bytes of pixels: a
  // 1280-wide row copies 5120 bytes, whatever padding follows. Widening to size_t before
  // multiplying keeps the offset from overflowing int.
  for (int i = 0; i < h; ++i) std::memcpy(b.scanLine(i), bits + std::size_t(i) * std::size_t(stride), std::size_t(w) * 4);
  image->update();
}

}  // namespace zv::media
