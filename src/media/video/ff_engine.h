// The video engine as plain routines over the one renderer: loads FFmpeg on first use, owns the renderer
// and a 16 ms frame timer on the GUI thread that copies each new picture into up to two outputs.
#pragma once

#include "video_renderer.h"

#include <QString>

#include <functional>
#include <memory>

class QTimer;

namespace zv::media {

class TVideoImage;

inline std::unique_ptr<TVideoRenderer> FFRenderer;
inline bool FFEngineLoaded = false;
inline QTimer* FFDrawTimer = nullptr;
inline bool FFDrawBusy = false;
TVideoImage* FFOutputMain();
TVideoImage* FFOutputMonitor();

void OnDrawTimer();
bool FFEngineInit();
bool FFLoad(const QString& fileName, bool autoplay);
void FFStop();
void FFPlay();
void FFPause();
void FFSeek(double seconds);
double FFGetDuration();
double FFGetPosition();
TPlayerState FFGetState();
void FFReAlign(int ms);
void FFSetResolution(int maxWidth);
void FFSetOutputs(TVideoImage* main, TVideoImage* monitor);
void FFSetFrameRate(int fps);
void FFClearImage(TVideoImage* image);
void FFClearOutputs();
bool FFReachedEOF();
bool FFEndedShort();  // the file's pictures stopped well before their declared end: it is cut
void FFAckEOF();
void FFBlitFrame(TVideoImage* image, const std::uint8_t* bits, int stride, int w, int h);

// Stops and joins the renderer's thread and drops the timer (at exit, before static data goes away).
void FFEngineShutdown();

// For tests: the library load and the renderer's clock.
void FFEngineSetLoader(std::function<bool()> loader);
void FFEngineSetClock(std::shared_ptr<RendererClock> clock);

}  // namespace zv::media
