// The background-music player: plays the rows of the background list one after the other on
// BackSongStream while the stage is idle, stops when a song of the main list plays, and can resume where
// it stopped. It runs without a window: the window shows the texts and the row it reports. GUI thread,
// except the end sync, which posts the next song to the GUI thread.
#pragma once

#include "platform/audio/audio.h"

#include <QObject>
#include <QRgb>
#include <QString>

#include <atomic>
#include <functional>

class QTimer;

namespace zv {

inline std::atomic<bool> BackSongPlaying{false};  // read by the end sync on the engine's thread
inline int BackSongPositionMs = 0;                 // refreshed every 500 ms while a song plays
inline audio::Handle BackSongEndSync = 0;

inline constexpr QRgb kBackSongErrorColor = 0xFFFF6347;  // tomato red
inline constexpr QRgb kBackSongNameColor = 0xFFF5F5F5;   // white smoke

class TBackSongsPlayer : public QObject {
public:
  explicit TBackSongsPlayer(QObject* parent = nullptr);
  ~TBackSongsPlayer() override;

  // Starts the song of the selected row: from its start with NewSong, else from BackSongPositionMs.
  void Load_Backtrack(bool NewSong);
  // The next row, wrapping from the last to the first.
  void Select_Next_BackTrack();
  // Stops the background song (the stream stays, so its position is known).
  void Stop_BackTrack();
  // The one-shot reconciliation: plays when the idle logo shows and the player is stopped, else stops.
  void TimerBackGroundTimer();
  // Every 500 ms: the position and the elapsed time.
  void TimerGraphicsTimer();
  // The stream's volume: BACK_VOLUME x MAIN_VOLUME.
  void ApplyVolume();
  // A double click or "Play song": the selected row from its start when the main player is not playing.
  void PlaySelected();

  int SelectedRow = -1;
  QString CurrentText = QStringLiteral("No song");
  QRgb CurrentColor = kBackSongNameColor;
  QString TotalText = QStringLiteral("00:00");
  QString ElapsedText = QStringLiteral("00:00");
  QTimer* TimerBackGround = nullptr;  // one-shot, 200 ms
  QTimer* TimerGraphics = nullptr;    // 500 ms
  // Runs after the texts or the selected row changed.
  std::function<void()> Changed;

private:
  void report();
  void setCurrent(const QString& text, QRgb color);
  void releaseStream();
  void songEnded(audio::Handle stream);

  int playingRow_ = -1;  // the row whose song the stream plays
};

}  // namespace zv
