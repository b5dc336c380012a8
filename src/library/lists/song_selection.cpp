#include "library/lists/song_selection.h"

#include "library/lists/current_list.h"
#include "library/lists/song_info.h"
#include "library/songs/songlist_slots.h"
#include "playback/services/shell_services.h"
#include "playback/state/options.h"
#include "playback/state/run_mode.h"

#include <QFileInfo>
#include <QRandomGenerator>

namespace zv {

namespace {

const QString kStop = QStringLiteral("STOP");

bool validListIndex(int index) { return index >= 0 && index < int(CurrentListSongs.size()); }

// The cue player can listen ahead to audio and video (not a CD+G zip) and, with the built-in synth, MIDI.
bool cueCanPlay(const MEDIA_FILE& song) {
  const bool zip = song.filename.right(3).compare(QLatin1String("ZIP"), Qt::CaseInsensitive) == 0;
  if ((song.tipo == mftAudio || song.tipo == mftVideo) && !zip) return true;
  return song.tipo == mftMidi && USE_ZSE;
}

void fillFromPath(const QString& path) {
  NextSong.filename = path;
  NextSong.title = QFileInfo(path).completeBaseName();
  NextSong.singer.clear();
  NextSong.author.clear();
  NextSong.OvTone = 0;
  NextSong.OvTempo = 100;
  NextSong.OrigTempo = 0;
  NextSong.tipo = GetMediaFileType(path);
}

void fillFromList(const TZonvaleSong& song) {
  NextSong.filename = song.Filename;
  NextSong.id = song.ID > 0 ? song.ID : 0;
  NextSong.singer.clear();
  NextSong.author.clear();
  // A song without a database row plays as its file is: no override left over from the last next song.
  NextSong.OvTone = 0;
  NextSong.OvTempo = 100;
  NextSong.OrigTempo = 0;
  if (NextSong.id != 0) NextSong = GetSongInfo(NextSong);
  NextSong.tipo = GetMediaFileType(NextSong.filename);
  if (CurrentSonglist == SlotYouTubeCatalogue) {
    NextSong.tipo = mftYTBC;
    NextSong.OvTone = 0;
  }
  NextSong.title = song.Title;
}

QString selectStop() { return SelectSong(-1, {}); }

}  // namespace

TMediaFileType GetMediaFileType(const QString& fileName) {
  const QString ext3 = fileName.right(3).toUpper();
  const QString ext4 = fileName.right(4).toUpper();
  if (ext3 == u"MID" || ext3 == u"KAR") return mftMidi;
  if (ext3 == u"MP3" || ext3 == u"ZIP" || ext3 == u"WAV") return mftAudio;
  if (ext3 == u"PDF") return mftPdf;
  if (ext3 == u"TXT") return mftTxt;
  if (ext3 == u"JPG" || ext3 == u"BMP" || ext3 == u"PNG" || ext3 == u"GIF" || ext4 == u"JPEG") return mftImg;
  if (ext3 == u"YTB") return mftYTB;
  if (ext3 == u"MP4" || ext3 == u"3GP" || ext3 == u"AVI") return mftVideo;
  if (ext3 == u"ZMT") return mftZMT;
  return mftnone;
}

QString SelectSong(int index, const QString& path) {
  NextSong.id = 0;
  QString shown;
  if (!validListIndex(index)) {
    fillFromPath(path);
    shown = path.isEmpty() ? kStop : NextSong.title;
    NextSongIsStop = path.isEmpty();
  } else {
    fillFromList(CurrentListSongs[std::size_t(index)]);
    shown = NextSong.title;
    NextSongIsStop = false;
  }
  Shell().SetNextCaption(shown);
  // Not under the user's pointer: the next song chosen as a song starts would close the chooser the user
  // is clicking in, and the click would fall on the karaoke panel behind it.
  if (!(DONT_HIDE_SONGLIST && !FULLSCREEN_SONGLIST) && !Shell().ChooserInUse()) HideSongList();
  Shell().SetNextSinger(NextSong.singer);
  Shell().SetCueButtonEnabled(!NextSongIsStop && cueCanPlay(NextSong));
  ResumePositionMs = 0;
  if (Shell().CuePanelVisible()) Shell().RefreshCuePanel();
  Shell().PaintSongTypeLabels();
  return shown;
}

int GetCurrentSongIndex() {
  const TSongGridCell cell = Shell().SongGridSelection();
  if (!SONGLIST_BOTTOM) return cell.row;
  if (cell.row < 0) return GridSelColumn * SONGLIST_ROWS + GridSelRow;
  return (GridFirstColumn + cell.column) * SONGLIST_ROWS + cell.row;
}

void MoveGridSelection(int index, bool repaint) {
  TSongGridCell cell{0, index};
  if (SONGLIST_BOTTOM) {
    const int column = index / SONGLIST_ROWS;
    if (column >= GridFirstColumn + SONGLIST_COLS) {
      GridFirstColumn = column - SONGLIST_COLS + 1;
      repaint = true;
    } else if (column < GridFirstColumn) {
      // A random pick on an earlier page: page back, so that the selected column is on screen.
      GridFirstColumn = column;
      repaint = true;
    }
    cell = TSongGridCell{column - GridFirstColumn, index % SONGLIST_ROWS};
  }
  if (repaint) Shell().RepaintSongGrid();
  Shell().SetSongGridSelection(cell);
  GridSelColumn = GridFirstColumn + cell.column;
  GridSelRow = cell.row;
}

void ShowNextSong() {
  const int count = int(CurrentListSongs.size());
  QString next;
  if (Shell().FileBrowserOpen() || STOP_PLAYLIST || SonglistStopAfter[CurrentSonglist]) {
    next = selectStop();
  } else if (CurrentSlotRandom) {
    if (count == 0) {
      next = selectStop();
    } else {
      // Every song of the list can come next, the last one too.
      const int r = int(QRandomGenerator::global()->bounded(count));
      next = SelectSongByIndex(r);
      MoveGridSelection(r, true);
    }
  } else {
    const int c = GetCurrentSongIndex();
    if (c < count - 1) {
      const int n = c + 1;
      MoveGridSelection(n, false);
      next = SelectSongByIndex(n);
    } else {
      next = selectStop();
    }
  }
  Shell().SetNextFullScreenCaption(NextSongIsStop ? QString() : QStringLiteral(">>NEXT: ") + next);
  Shell().PaintSongTypeLabels();
}

QString GetSongPath(int index) {
  return validListIndex(index) ? CurrentListSongs[std::size_t(index)].Filename : QStringLiteral("-1");
}

void HideSongList() {
  if (HostedMode) return;
  SongListOpened = false;
  Shell().HideSongListPanels(CurrentSong.tipo == mftVideo && VIDEO_LEGACY_MODE && FULLSCREEN_SONGLIST);
}

}  // namespace zv
