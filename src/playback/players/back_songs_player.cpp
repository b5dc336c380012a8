/*
 * Plays the songs of BackSongList one at a time on BackSongStream. Load_Backtrack opens the
 * selected row and sets an end sync; when the song ends, the sync posts songEnded to the GUI
 * thread, which picks the following row and loads again. TimerBackGroundTimer starts or stops this
 * chain as the stage becomes idle or busy, and TimerGraphicsTimer keeps BackSongPositionMs, from
 * which a resumed start goes on.
 */
#include "playback/players/back_songs_player.h"

#include "playback/gui/gui_thread.h"
#include "playback/messages/log.h"
#include "playback/players/back_songs_list.h"
#include "playback/services/shell_services.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "playback/transport/audio_routing.h"
#include "playback/transport/transport.h"

#include <QFile>
#include <QPointer>
#include <QTimer>

#include <cmath>

namespace zv {

// Both timers are children of this object, so Qt deletes them with it. Neither starts here:
// Load_Backtrack starts TimerGraphics, and Stop_BackTrack stops both.
TBackSongsPlayer::TBackSongsPlayer(QObject* parent) : QObject(parent) {
  TimerBackGround = new QTimer(this);
  TimerBackGround->setSingleShot(true);
  TimerBackGround->setInterval(200);
  connect(TimerBackGround, &QTimer::timeout, this, [this] { TimerBackGroundTimer(); });
  TimerGraphics = new QTimer(this);
  TimerGraphics->setInterval(500);
  connect(TimerGraphics, &QTimer::timeout, this, [this] { TimerGraphicsTimer(); });
}

TBackSongsPlayer::~TBackSongsPlayer() {
  // A late end sync must not reach a player that is gone; the stream goes with it.
  releaseStream();
  BackSongPlaying = false;
}

void TBackSongsPlayer::report() {
  if (Changed) Changed();
}

void TBackSongsPlayer::setCurrent(const QString& text, QRgb color) {
  CurrentText = text;
  CurrentColor = color;
}

void TBackSongsPlayer::releaseStream() {
  if (!BackSongStream) return;
  audio::channelStop(BackSongStream);
  audio::channelRemoveSync(BackSongStream, BackSongEndSync);
  audio::streamFree(BackSongStream);
  BackSongStream = 0;
  BackSongEndSync = 0;
}

// The two percentages multiply: BACK_VOLUME 50 with MAIN_VOLUME 80 gives 0.5 x 0.8 = 0.4. Without
// a stream nothing is set; Load_Backtrack calls this once one is open.
void TBackSongsPlayer::ApplyVolume() {
  if (BackSongStream)
    audio::channelSetAttribute(BackSongStream, audio::Attrib::Volume, BACK_VOLUME / 100.0f * (MAIN_VOLUME / 100.0f));
}

void TBackSongsPlayer::Load_Backtrack(bool NewSong) {
  if (NewSong) BackSongPositionMs = 0;
  if (BackSongList.empty() || SelectedRow < 0 || SelectedRow >= int(BackSongList.size())) return;
  const TBackSongs entry = BackSongList[std::size_t(SelectedRow)];
  // A missing file is reported before releaseStream, so the earlier stream and playingRow_ stay as
  // they were.
  if (!QFile::exists(entry.filepath)) {
    setCurrent(QStringLiteral(" !") + entry.filename, kBackSongErrorColor);
    report();
    return;
  }
  releaseStream();
  BackSongStream = audio::streamCreateFile(QFile::encodeName(entry.filepath).toStdString(), 0);
  if (!BackSongStream) {
    LogTag(QStringLiteral("backtrack"), QStringLiteral("cannot open ") + entry.filepath);
    setCurrent(QStringLiteral("Error:") + entry.filename, kBackSongErrorColor);
    report();
    return;
  }
  // Kept apart from SelectedRow, which a click in the grid or TimerBackGroundTimer can move while
  // this song plays.
  playingRow_ = SelectedRow;
  if (AudioRouting) AudioRouting->ApplyMasterAudioRouting();
  // Position and volume are set before channelPlay, so the first sound is already at the resume
  // point and level.
  audio::channelSetPosition(BackSongStream, audio::channelSeconds2Bytes(BackSongStream, BackSongPositionMs / 1000.0),
                            audio::kPosByte | audio::kPosScan);
  ApplyVolume();
  audio::channelPlay(BackSongStream, false);
  // The player may be gone when the posted call runs, so the lambda carries a QPointer and tests
  // it on the GUI thread.
  const QPointer<TBackSongsPlayer> self(this);
  BackSongEndSync = audio::channelSetSync(BackSongStream, audio::kSyncEnd, 0, [self](audio::Handle, audio::Handle stream, std::uint32_t) {
    LogMsg(QStringLiteral("ended backtrack song"));
    if (!BackSongPlaying) return;
    // The grid and the labels belong to the GUI thread.
    PostToGui([self, stream] {
      if (self) self->songEnded(stream);
    });
  });

  const double length = audio::channelBytes2Seconds(BackSongStream, audio::channelGetLength(BackSongStream));
  if (std::trunc(length) < 1) {
    setCurrent(QStringLiteral("Invalid:") + entry.filename, kBackSongErrorColor);
    report();
    return;
  }
  TotalText = SecondsToMinSec(std::int32_t(std::trunc(length)));
  setCurrent(entry.filename, kBackSongNameColor);
  TimerGraphics->start();
  BackSongPlaying = true;
  report();
}

void TBackSongsPlayer::songEnded(audio::Handle stream) {
  // Drops a call posted for a stream since replaced or stopped; without this a late end would skip
  // a song.
  if (stream != BackSongStream || !BackSongPlaying) return;
  // The row after the one that ended: a start without resume has already moved the selection on.
  if (playingRow_ >= 0 && playingRow_ < int(BackSongList.size())) SelectedRow = playingRow_;
  Select_Next_BackTrack();
  Load_Backtrack(true);
}

void TBackSongsPlayer::Select_Next_BackTrack() {
  const int rows = int(BackSongList.size());
  if (rows == 0) return;
  // With 3 rows, 2 wraps to 0, and -1 (nothing selected) also gives 0.
  SelectedRow = SelectedRow < rows - 1 ? SelectedRow + 1 : 0;
  report();
}

void TBackSongsPlayer::Stop_BackTrack() {
  TimerBackGround->stop();
  TimerGraphics->stop();
  audio::channelStop(BackSongStream);
  BackSongPlaying = false;
  if (!BACKTRACK_RESUME) ElapsedText = QStringLiteral("00:00");
  report();
}

void TBackSongsPlayer::TimerBackGroundTimer() {
  TimerBackGround->stop();
  const bool idle = Shell().IdleLogoVisible() && ChannelIsActive(CurrentStream()) == audio::kStopped;
  if (idle && !BackSongPlaying) {
    // Without resume the selection moves on at once, so if this song is stopped midway the next
    // start takes the following row. With resume the row stays and BackSongPositionMs says where
    // to go on.
    Load_Backtrack(!BACKTRACK_RESUME);
    if (!BACKTRACK_RESUME) Select_Next_BackTrack();
  } else if (!idle && BackSongPlaying) {
    Stop_BackTrack();
  }
}

void TBackSongsPlayer::TimerGraphicsTimer() {
  if (!BackSongPlaying) return;
  if (audio::channelIsActive(BackSongStream) != audio::kPlaying && PlayerActiveState != audio::kPaused) return;
  BackSongPositionMs = int(std::trunc(StreamPositionSec(BackSongStream) * 1000.0));
  ElapsedText = SecondsToMinSec(BackSongPositionMs / 1000);
  report();
}

void TBackSongsPlayer::PlaySelected() {
  // Only a playing main stream blocks this; a paused one does not.
  if (ChannelIsActive(CurrentStream()) == audio::kPlaying) return;
  Load_Backtrack(true);
  BackgroundMusicOn = true;
}

}  // namespace zv
