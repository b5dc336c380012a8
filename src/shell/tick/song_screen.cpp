#include "shell/tick/song_screen.h"

#include "library/lists/history.h"
#include "lyrics/cdg_view.h"
#include "lyrics/karaoke_screen.h"
#include "lyrics/karaoke_screen_widget.h"
#include "lyrics/picture_view.h"
#include "playback/messages/log.h"
#include "playback/services/library_services.h"
#include "playback/services/shell_services.h"
#include "playback/start/song_start.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "playback/state/shell_state.h"
#include "playback/transport/transport.h"
#include "shell/panels/transport_buttons.h"
#include "shell/tick/next_song_start.h"
#include "shell/tick/tick_services.h"
#include "shell/tick/tick_state.h"
#include "shell/window/main_window.h"

#include <QColor>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>

namespace zv {

namespace {

// The kinds whose performance is recorded.
bool isPlayedKind(TMediaFileType kind) {
  return kind == mftMidi || kind == mftAudio || kind == mftVideo || kind == mftZMT;
}

void setSlider(QSlider* slider, int value) {
  const QSignalBlocker block(slider);  // a reset of the control is not a change of the volume
  slider->setValue(value);
}

// Another song starts or playback stops: a start still waiting for its turn is dropped.
void cancelPendingStart(TwMainW& w) {
  if (w.NextSongStart) w.NextSongStart->Cancel();
}

}  // namespace

void RESET_INTERFACE(TwMainW& w, int mode) {
  cancelPendingStart(w);
  w.WakeTick();

  SungText.clear();
  SyncLyricCount = 0;
  CurrentLineIndex = 0;
  DrawnLineIndex = -1;
  LineBreakPending = false;
  FileBpm = 120;
  w.TimerTempoGap->stop();
  LyricTimeOffset = 0.0;
  DrumChannel = -1;

  if (mode == 0) {
    for (std::size_t ch = 0; ch < 16; ++ch) {
      ChannelProgramLock[ch] = 0;
      ChannelVolume[ch] = 100;
      ChannelFileVolume[ch] = 127;
      ChannelEffect[ch] = 0;
    }
    SongVolume = 100;
    CompanionVolume = 100;
    KeyShift = 0;
    TempoFactor = 1.0;
    CurrentSong.id = 0;
    StartPositionMs = 0;
  } else if (BackgroundMusicOn) {
    BackgroundPlayRequested = true;
  }

  LogMsg(QStringLiteral("before showpicture"));
  showpicture(w, QString(), 1.0f);
  LogMsg(QStringLiteral("after showpicture"));

  w.PanelTEXT->hide();

  // When the next song follows at once the logo would only flash between the two.
  const bool nextFollows = PlaybackEnded && !NextSongIsStop && !WAIT_ALWAYS;
  if (!nextFollows) {
    w.ImageLogo->show();
    if (KaraokeMonitorOn) TickDuties().MonitorShowLogo();
  }

  w.ImageLoop->hide();
  w.SetPlayImage(0);
  setSlider(w.SongVolume, 100);
  setSlider(w.SecondTrackVolume, 100);
  w.EditStartPoint->setText(QString::number(StartPositionMs));
  for (QLabel* label : w.LabelInst) label->clear();

  if (KaraokeScreen) KaraokeScreen->ClearScreen();
  if (KaraokeMonitorOn && KaraokeMonitorScreen) KaraokeMonitorScreen->ClearScreen();
  TickDuties().SongBookClear();

  w.ListChords->hide();
  if (!MIXER_ANIMATION) {
    w.VertScrollBoxDetail->hide();
    w.RectangleChSel->hide();
  }

  if (CurrentSong.KarType == ktCDG) {
    w.ImageCDG->hide();
    TickDuties().HideCdgImages();
  }

  w.ProgressSeek->hide();
  w.ButtonReturnVideo->hide();
  w.ImageReopen->hide();
  w.setProgressMelody(0);
  if (KaraokeMonitorOn) TickDuties().MonitorSetProgressMelody(0);
  w.setProgressChord(0);
  w.RectangleVideo->hide();
  w.LabelDuration->setText(QStringLiteral("00:00"));
  w.TMSFNCWebBrowserMain->resize(10, w.TMSFNCWebBrowserMain->height());
  w.TMSFNCWebBrowserMain->hide();
  TickDuties().MonitorHideVideo();
  LogMsg(QStringLiteral("VIDEO RECTANGLES VISIBLE = FALSE"));
  ButtonMutePaint(w);

  CloseHistoryRow();
}

void showpicture(TwMainW& w, const QString& fileName, float opacity) {
  const bool exists = !fileName.isEmpty() && QFileInfo(fileName).isFile();
  QPixmap picture;
  if (exists && !picture.load(fileName)) {
    LogTag(QStringLiteral("showpicture cannot read"), fileName);
    w.Warning(QLatin1String(kFileNotValid));  // the monitor's copy below only logs: one notice
  }
  if (exists) w.ImageBackground->SetOpacity(opacity);
  w.ImageBackground->SetPicture(picture);  // an empty picture clears it and keeps the opacity
  // Without a picture the karaoke rows stand on the panel's own black, which they paint themselves.
  w.KaraokeView->SetBackdrop(exists && !picture.isNull() ? QColor() : QColor(Qt::black));
  if (KaraokeMonitorOn) TickDuties().MonitorShowPicture(exists ? fileName : QString(), opacity);
}

void HideFunctionKeyPanel(TwMainW& w) { w.PanelGridFn->hide(); }

void PrepareSongScreen(TwMainW& w) {
  cancelPendingStart(w);
  w.WakeTick();
  w.PanelKaraoke->hide();  // the next tick shows it again, with the new song
  // The chooser the user is clicking in stays: closed under the pointer, the click would fall on the
  // karaoke panel behind it.
  if (!DONT_HIDE_SONGLIST && !Shell().ChooserInUse()) Library().HideSongList();
  HideFunctionKeyPanel(w);
  if (!IsYoutubeKind(CurrentSong.tipo)) TickDuties().DisableYoutubeTimer();
  w.ImageLogo->hide();
  if (KaraokeMonitorOn) TickDuties().MonitorHideLogo();

  if (!SONGBOOKMODE_MAINSCREEN && KaraokeScreen) KaraokeScreen->StartScreen();
  w.KaraokeView->setVisible(!SONGBOOKMODE_MAINSCREEN);
  w.LayoutSongBook->setVisible(SONGBOOKMODE_MAINSCREEN);
  if (KaraokeMonitorOn && KaraokeMonitorScreen) KaraokeMonitorScreen->StartScreen();

  if (AUTO_FULLSCREEN && !FullScreenView && !StartPaused && !DONT_HIDE_SONGLIST)
    TickDuties().ShowPlayerControls(false);
  Shell().PaintSongTypeLabels();
  ButtonMutePaint(w);  // the song's start may have muted the melody
  PlaybackEnded = false;

  if (MIXER_ANIMATION) {
    TickDuties().MixerAnimation(true);
    w.RectangleChSel->hide();
  }
  w.LabelHave2nd->setVisible(CompanionActive);
  if (BackgroundMusicOn) TickDuties().StopBackgroundSongs();
  w.LabelDuration->setText(SecondsToMinSec(SongLengthSec));
}

void NormalStart(TwMainW& w) {
  LogMsg(QStringLiteral("NormalStart"));
  if (w.StringGrid1->isVisible()) {
    if (Library().SelectedSongIndex() < Library().ListSongCount() && w.StringGrid1->rowCount() > 1) {
      RESET_INTERFACE(w, 0);
      stop();
      PlaySongAt(0, QString());
    }
    return;
  }
  RESET_INTERFACE(w, 0);
  stop();
  if (!NextSongIsStop) {
    CurrentSong = NextSong;
    PlaySongAt(1, QString());
  } else {
    PlaySongAt(0, CurrentSong.filename);  // the current song again, from its file
  }
}

void AddSongToHistory() {
  if (StartPaused || !isPlayedKind(CurrentSong.tipo)) return;
  if (CurrentSong.title.size() >= 3) {
    AddHistoryEntry(QString(), QString(), QString());  // title, author and singer of the current song
  } else {
    AddHistoryEntry(QFileInfo(CurrentSong.filename).completeBaseName(), QString(), QString());
  }
}

void MarkSongPlayed() {
  if (CurrentSong.id < 1 || CurrentSong.id >= kPlayedSongIdLimit) return;
  if (isPlayedKind(CurrentSong.tipo) && StartPaused) return;
  MarkSongPlayed(CurrentSong.id);
}

}  // namespace zv
