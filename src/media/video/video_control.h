// The application's video control: plays a video song's picture through the video engine (or, in the
// legacy mode, the platform player) and its sound through the audio engine, keeps them in step every
// 5 s and turns the end of the video into the end of the song.
#pragma once

#include "legacy_player.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>

class QTimer;
class QWidget;

namespace zv::media {

class TVideoImage;

inline QPointer<TVideoImage> VideoImageMain, VideoImageMonitor;
inline std::unique_ptr<LegacyPlayer> LegacyPlayerMain, LegacyPlayerMonitor;
inline bool FFVideoReady = false;
inline bool LegacyVideoReady = false;
inline int VideoRealignTicks = 0;
inline QTimer* VideoTimer = nullptr;

QWidget* LegacyPlayerControlMain();
QWidget* LegacyPlayerControlMonitor();

void VideoInit();
void VideoDone();
void Video_Load();
void Video_Play();
void VideoPause();
void VideoStop();
void VideoSeek(std::int64_t position100ns);
void VideoPollState();
void VideoSafeStop();
void onVTimerTimer();

// What the shell hands over: the main window's and (while it exists) the karaoke monitor's video place,
// and the sound's position now, in ms (the main tick's routine over the current stream).
void SetVideoHosts(QWidget* mainHost, std::function<QWidget*()> monitorHost);
// Shows or hides the karaoke monitor's video place, when the monitor is there.
void ShowMonitorVideoPlace(bool visible);
void SetVideoSoundPositionMs(std::function<std::uint32_t()> positionMs);
// For tests: the platform player of the legacy mode.
void SetLegacyPlayerFactory(LegacyPlayerFactory factory);

}  // namespace zv::media
