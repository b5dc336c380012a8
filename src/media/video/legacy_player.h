// The legacy video path's platform player with its display control (Qt Multimedia), behind a small
// interface that tests replace with a fake.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

namespace zv::media {

class LegacyPlayer {
public:
  virtual ~LegacyPlayer() = default;
  virtual QWidget* Control() = 0;  // the display control, a child of the host
  virtual void Clear() = 0;
  virtual void SetFileName(const QString& file) = 0;
  virtual bool HasMedia() = 0;
  virtual void Play() = 0;
  virtual void Pause() = 0;
  virtual void SetCurrentTime(std::int64_t position100ns) = 0;
  virtual std::int64_t CurrentTime() = 0;  // 100-ns units
  virtual std::int64_t Duration() = 0;     // 100-ns units, 0 while unknown
  virtual int State() = 0;                 // 0 unavailable, 1 playing, 2 stopped
  virtual void SetVolume(float volume) = 0;
};

using LegacyPlayerFactory = std::function<std::unique_ptr<LegacyPlayer>(QWidget* host)>;
std::unique_ptr<LegacyPlayer> MakeQtLegacyPlayer(QWidget* host);

}  // namespace zv::media
