// QMediaPlayer into a QVideoWidget; its own sound muted (the audio engine plays the video's sound).
#include "legacy_player.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>
#include <QVideoWidget>

namespace zv::media {

namespace {

class QtLegacyPlayer final : public LegacyPlayer {
public:
  explicit QtLegacyPlayer(QWidget* host) : control_(new QVideoWidget(host)) {
    control_->setAttribute(Qt::WA_TransparentForMouseEvents);
    player_.setAudioOutput(&output_);
    player_.setVideoOutput(control_);
  }
  ~QtLegacyPlayer() override {
    player_.stop();
    delete control_.data();  // unless its window took it along already
  }
  QWidget* Control() override { return control_; }
  void Clear() override {
    player_.stop();
    player_.setSource(QUrl());
  }
  void SetFileName(const QString& file) override { player_.setSource(QUrl::fromLocalFile(file)); }
  bool HasMedia() override {
    const auto s = player_.mediaStatus();
    return !player_.source().isEmpty() && s != QMediaPlayer::NoMedia && s != QMediaPlayer::InvalidMedia &&
           player_.error() == QMediaPlayer::NoError;
  }
  void Play() override { player_.play(); }
  void Pause() override { player_.pause(); }
  void SetCurrentTime(std::int64_t p) override { player_.setPosition(p / 10000); }
  std::int64_t CurrentTime() override { return player_.position() * 10000; }
  std::int64_t Duration() override { return player_.duration() * 10000; }
  int State() override {
    if (!HasMedia()) return 0;
    return player_.playbackState() == QMediaPlayer::PlayingState ? 1 : 2;
  }
  void SetVolume(float volume) override { output_.setVolume(volume); }

private:
  QPointer<QVideoWidget> control_;
  QMediaPlayer player_;
  QAudioOutput output_;
};

}  // namespace

std::unique_ptr<LegacyPlayer> MakeQtLegacyPlayer(QWidget* host) {
  // Qt Multimedia's GStreamer backend crashes in its player's constructor on this system (Debian 12
  // without the GStreamer plugin set); its FFmpeg backend, in the same package, plays our videos. The
  // backend is chosen at the first player, so the choice is made here; a user's own choice stands.
  if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
  return std::make_unique<QtLegacyPlayer>(host);
}

}  // namespace zv::media
