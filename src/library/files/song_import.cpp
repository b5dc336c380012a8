/*
 * Turns one song file into a database row: duplicates are skipped, the kind is detected, the tags
 * are collected and the filled record goes to SongStore. MIDI, MP3, wave and CDG files are probed
 * through the real song start with autostart off. The probe leaves its results in shared player
 * state (CurrentSong, the current stream, MidiFileObj, MidiEvents), so the tags must be read
 * before the streams are freed. ZIP and ZMT files go through their own readers instead.
 * ImportSongFile frees the probe streams on success, failure and exception alike.
 */
#include "library/files/song_import.h"

#include "library/files/song_titles.h"
#include "library/songs/song_store.h"
#include "library/windows/interface_utils.h"
#include "playback/messages/log.h"
#include "playback/midi/midi_file_utility.h"
#include "playback/midi/midi_playback.h"
#include "playback/players/zmt_package.h"
#include "playback/start/cdg_zip.h"
#include "playback/start/song_format.h"
#include "playback/start/song_start.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"

#include <QFileInfo>

#include <cmath>

namespace zv {

namespace {

QString fileTitle(const QString& fileName) { return QFileInfo(fileName).completeBaseName(); }

void freeStream(audio::Handle& h) {
  if (h) audio::streamFree(h);
  // Zeroed so that a second call on the same handle frees nothing.
  h = 0;
}

// A long import holds no streams (and no synth) between files.
void freeProbeStreams() {
  freeStream(PlayerStreams[0]);
  freeStream(PlayerStreams[1]);
}

// Cuts trailing characters with codes below 33, that is spaces and control characters; leading
// ones stay.
QString trimRight(const QString& text) {
  qsizetype to = text.size();
  while (to > 0 && text[to - 1].unicode() < 33) --to;
  return text.left(to);
}

// Holds NO_AUTOSTART on for one scope and puts the former value back on every exit. Without it an
// exception from the song start would leave the flag on for later songs.
class TNoAutostartGuard {
public:
  TNoAutostartGuard() : saved_(NO_AUTOSTART) { NO_AUTOSTART = true; }
  ~TNoAutostartGuard() { NO_AUTOSTART = saved_; }
  TNoAutostartGuard(const TNoAutostartGuard&) = delete;
  TNoAutostartGuard& operator=(const TNoAutostartGuard&) = delete;

private:
  bool saved_;
};

// ImportSongFile puts the file name into title beforehand, so kinds that supply no title keep it.
struct TFileTags {
  QString title, singer, author;
  int tempo = 0;
  bool karaoke = false;
};

// Step 3 of the import by kind; false when the file fails.
bool readTags(const QString& fileName, TZonvaleSongFormatMime kind, TFileTags& tags) {
  switch (kind) {
    case TZonvaleSongFormatMime::MID:
    case TZonvaleSongFormatMime::KAR: {
      // False can mean no lyrics as well as no stream, so the stream itself is tested next. A file
      // that loads without lyrics is still imported.
      tags.karaoke = ProbeSongFile(fileName);
      const audio::Handle h = CurrentStream();
      if (!h) return false;
      if (CurrentSong.KarType == ktSysex) {
        // Clears the title even when the file offers none; the junk test below then brings the
        // file name back.
        ReadSysexSongInfo(fileName, tags.title, tags.singer, tags.tempo);
      } else {
        // From microseconds per beat to beats per minute: 60000000 / 500000 = 120.
        tags.tempo = int(std::lround(60000000.0 / double(GetMidiFileTempo(h))));
      }
      tags.title = StripSpecialChars(TrimControlChars(tags.title));
      tags.singer = StripSpecialChars(TrimControlChars(tags.singer));
      if (IsJunkSongTitle(tags.title)) tags.title = fileTitle(fileName);
      return true;
    }
    case TZonvaleSongFormatMime::MP3:
    case TZonvaleSongFormatMime::WAVE:
    case TZonvaleSongFormatMime::CDG:
      tags.karaoke = ProbeSongFile(fileName);
      tags.tempo = 100;
      return CurrentStream() != 0;
    case TZonvaleSongFormatMime::ZIP: {
      QString error;
      // Result 0 fails the file and 2 marks it as karaoke; other values import it without lyrics.
      const int r = CdgZipMemberKind(fileName, &error);
      if (!error.isEmpty()) LogTag(QStringLiteral("Import failed"), error);
      tags.karaoke = r == 2;
      return r != 0;
    }
    case TZonvaleSongFormatMime::ZMT: {
      // This kind skips the probe, which would have stopped the current stream, so the player and
      // track streams are closed here.
      freeProbeStreams();
      for (int k = 0; k < 15; ++k) freeStream(TrackStreams[std::size_t(k)]);
      Tzmt header;
      if (!readZmtHeader(fileName, header)) return false;
      tags.karaoke = header.haveTags(0) != 0;
      tags.title = StripSpecialChars(trimRight(header.title()));
      tags.singer = StripSpecialChars(trimRight(header.artist()));
      tags.author = StripSpecialChars(trimRight(header.author()));
      return true;
    }
    // Other kinds are accepted unprobed, with the file name as title and tempo 0.
    default:
      tags.karaoke = false;
      return true;
  }
}

}  // namespace

// Leaves CurrentSong and the streams describing FileName, which callers read right after the call.
bool ProbeSongFile(const QString& FileName) {
  audio::channelStop(CurrentStream());
  {
    const TNoAutostartGuard guard;
    START_SONG(0, FileName, false, false, true);
  }
  if (!CurrentStream()) {
    LogMsg(QStringLiteral("invalid file ") + FileName);
    return false;
  }
  return CurrentSong.KarType != ktNoKar;
}

void ReadSysexSongInfo(const QString& FileName, QString& Title, QString& Singer, int& Tempo) {
  if (!MidiFileObj) CreateMidiFileObject();
  TMidiFile2& midi = *MidiFileObj;
  if (!midi.Valid()) midi.ReadFromFile(FileName);

  // A file without a tempo, or with tempo 0, plays at 120 like every other MIDI file.
  const PTempoData first = midi.GetTempo(0);
  // The stored tempo is in microseconds per beat: 500000 / 1000 = 500 ms, and 60000 / 500 = 120.
  Tempo = first && first->Tempo > 0 ? int(std::lround(60000.0 / (double(first->Tempo) / 1000.0))) : 120;

  Title.clear();
  Singer.clear();
  int lines = 0;
  // Looks at no more than the first 1000 events; taking the lower of counter and vector size keeps
  // the index in range.
  const int count = std::min<int>(std::min<int>(MidiEventCount, int(MidiEvents.size())), 1000);
  for (int i = 0; i < count; ++i) {
    const MFile2Events& e = MidiEvents[std::size_t(i)];
    const auto& d = e.Msg;
    // Meta event 3 is a track name in MIDI files. The first one with text serves as title until an
    // information line replaces it.
    if (e.Event == 0xFF && e.Data1 == 3) {
      if (Title.isEmpty())
        for (std::uint8_t b : d) Title += QChar(b);
    } else if ((e.Event == 0xF0 || e.Event == 0xF7) && d.size() >= 7 && d[3] >= 2 && d[3] <= 11 && lines < 10) {
      // The song's information: its kind in the fourth data byte, its text from the fifth up to the
      // third-last. A lyric line has 0 there (its kind follows): it is no title.
      QString text;
      // With 8 bytes the loop takes d[4] and d[5], two characters. A 7-byte message gives an empty
      // text but still counts as a line.
      if (d.size() >= 8)
        for (std::size_t k = 4; k <= d.size() - 3; ++k) text += QChar(d[k]);
      if (lines == 0) Title = text;
      else if (lines == 1) Singer = text;
      ++lines;
    }
  }
  midi.ClearList();
  Title = TrimControlChars(Title).remove(u'"');
  Singer = TrimControlChars(Singer);
}

TDbImportResult ImportSongFile(const QString& FileName, int SonglistId) {
  // The try covers the whole body, so one bad file comes back as a result code and cannot break
  // off the caller's import.
  try {
    if (!SongStore) return dbImportFailed;
    TFileTags tags;
    tags.title = fileTitle(FileName);
    // Tested before the probe, so a known file is neither loaded nor stops what is playing.
    if (SongStore->CheckDuplicate(FileName)) {
      LogTag(QStringLiteral("Skip duplicate"), FileName);
      return dbImportSkipped;
    }
    const TZonvaleSongFormatMime kind = GetFileFormatMime(FileName);
    const bool ok = readTags(FileName, kind, tags);
    // The tags are copies by now, so the streams can go before the database work, for failed files
    // too.
    freeProbeStreams();
    if (!ok) {
      LogTag(QStringLiteral("Import failed"), FileName);
      return dbImportFailed;
    }

    TZonvaleSong song;
    song.SonglistId = SonglistId;
    song.Filename = FileName;
    song.Title = tags.title;
    song.Author = tags.author;
    song.Singer = tags.singer;
    song.Mime = kind;
    song.Karaoke = tags.karaoke;
    song.Chords = false;
    song.GeneralVolume = 100;
    song.Transpose = 0;
    // TempoOld is the tempo found in the file; TempoNew is a percentage, so 100 plays the song
    // unchanged.
    song.TempoOld = tags.tempo;
    song.TempoNew = 100;
    song.StartPos = 0;
    song.EndPos = 0;
    song.MD5 = kPlaceholderSongDigest;

    LogTag(QStringLiteral("Start import"), FileName);
    const bool stored = SongStore->ImportSong(song);
    const QString sep = QStringLiteral("\n\r");
    LogTag(stored ? QStringLiteral("End Import") : QStringLiteral("KO import"),
           song.Title + sep + song.Singer + sep + QString::number(song.TempoOld) + sep +
               (song.Karaoke ? QStringLiteral("-1") : QStringLiteral("0")));
    return stored ? dbImportOk : dbImportFailed;
  } catch (const std::exception& e) {
    // An exception can skip the release above, so the streams are freed here as well.
    freeProbeStreams();
    LogTag(QStringLiteral("KO import"), FileName + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    return dbImportFailed;
  } catch (...) {
    freeProbeStreams();
    LogTag(QStringLiteral("KO import"), FileName);
    return dbImportFailed;
  }
}

}  // namespace zv
