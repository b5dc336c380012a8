/*
 * Three savers write the editor's global timing (SyncLyrics, ChordTimeline, ChordCount) into a
 * copy of the song that CurrentSong names. The MIDI saver replaces the lyric events and converts
 * times to ticks, the audio saver edits the song's bytes in memory, and the package saver updates
 * files in the working folder and hands them to a zip job. Each runs its file work inside guarded,
 * which turns exceptions into result codes, so callers get a number instead of a throw for file
 * errors.
 */
#include "editor/song_savers.h"

#include "editor/mp3_sylt.h"
#include "editor/sync_text_writer.h"
#include "editor/zmt_zip_job.h"
#include "lyrics/syncro_midi.h"
#include "platform/audio/smf_reader.h"
#include "platform/zip/zip_archive.h"
#include "playback/files/file_blocks.h"
#include "playback/files/file_error.h"
#include "playback/files/whole_file.h"
#include "playback/messages/log.h"
#include "playback/midi/midi_file2.h"
#include "playback/players/zmt_package.h"
#include "playback/start/song_format.h"
#include "playback/state/paths.h"
#include "playback/state/player_state.h"
#include "playback/text/code_page.h"

#include <QDir>
#include <QFileInfo>

#include <exception>
#include <cmath>
#include <map>

namespace zv {
namespace {

constexpr std::int64_t kWavSideFileAbove = 100'000'000;
const QByteArray kByteOrderMark("\xEF\xBB\xBF");

QByteArray utf8WithBom(const QString& text) { return kByteOrderMark + text.toUtf8(); }

// The error code of a saver's failure.
int codeOf(const FileError& e) { return e.osError() != 0 ? e.osError() : -1; }

// Runs a saver's body and returns its code. A FileError keeps its OS number, another
// std::exception gives -1, and both are logged under the saver's name.
template <typename Body>
int guarded(const char* saver, Body body) {
  try {
    return body();
  } catch (const FileError& e) {
    LogTag(QLatin1String(saver), e.message());
    return codeOf(e);
  } catch (const std::exception& e) {
    LogTag(QLatin1String(saver), QString::fromUtf8(e.what()));
    return -1;
  }
}

// For a meta event, Event is 0xFF and Data1 holds the meta type.
bool isMeta(const MFile2Events& e, std::uint8_t type) { return e.Event == 0xFF && e.Data1 == type; }

// "@" texts are a karaoke file's header (title, language, version), never shown as lyrics.
bool isHeaderText(const MFile2Events& e) { return isMeta(e, 0x01) && !e.Msg.empty() && e.Msg[0] == '@'; }

// Of two tempo events at one tick the reader keeps the first; playback applies the last in file order.
std::map<std::uint32_t, std::vector<std::uint8_t>> playedTempos(const QByteArray& bytes) {
  // Assignment overwrites, so the last tempo at a tick wins, track after track in file order. Zero
  // tempos and short data are passed over; an unreadable file gives an empty map, which leaves the
  // reader's tempos in place.
  std::map<std::uint32_t, std::vector<std::uint8_t>> out;
  const smf::Result r = smf::read(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
  if (!r.ok()) return out;
  for (const smf::Track& t : r.file.tracks)
    for (const smf::RawEvent& e : t.events)
      if (e.status == 0xFF && e.metaType == 0x51 && e.data.size() >= 3 && (e.data[0] | e.data[1] | e.data[2]) != 0)
        out[std::uint32_t(std::min<std::uint64_t>(e.tick, UINT32_MAX))] = e.data;
  return out;
}

MFile2Events lyricEvent(std::uint32_t tick, const QByteArray& text) {
  MFile2Events e;
  e.Event = 0xFF;
  e.Data1 = 0x05;
  e.Msg.assign(text.begin(), text.end());
  e.Position = tick;
  return e;
}

// Times to ticks through the tempo events the saved song will play (the reader's map may hold another
// tempo where two stand at one tick).
class TPlayedTempoMap {
public:
  // Keeps a reference to midi, which must outlive the map, but copies the tempos, so the event
  // list may grow afterwards. A tempo is 24 bits of microseconds per quarter note; zero is left
  // out because tickOf divides by it.
  TPlayedTempoMap(const TMidiFile2& midi, const std::vector<MFile2Events>& events) : midi_(midi) {
    for (const MFile2Events& e : events)
      if (isMeta(e, 0x51) && e.Msg.size() >= 3) {
        const double tempo = double((std::uint32_t(e.Msg[0]) << 16) | (std::uint32_t(e.Msg[1]) << 8) | e.Msg[2]);
        if (tempo > 0) tempos_[e.Position] = tempo;
      }
  }
  std::uint32_t tickOf(std::uint32_t ms) const {
    // Files with another tick unit, and time 0, use the reader's own conversion.
    if (midi_.TickUnit() != 0 || ms == 0) return clamp(double(midi_.Time2TickPos(ms)));
    const double ticks = midi_.TicksPerQuarter();
    // 500000 microseconds per quarter, the MIDI default of 120 beats a minute, holds until the
    // first tempo event.
    double tick = 0, time = 0, tempo = 500000;
    // Walks the tempo changes up to ms, then extends from the last one. With 480 ticks per
    // quarter, the default tempo and a change to 250000 at tick 960, that change falls at 1000 ms;
    // 1500 ms is then 960 + 500 * 1000 / 250000 * 480 = tick 1920.
    for (const auto& [at, next] : tempos_) {
      const double end = time + (double(at) - tick) / ticks * tempo / 1000;
      if (end > ms) break;
      tick = double(at);
      time = end;
      tempo = next;
    }
    return clamp(std::nearbyint(tick + (ms - time) * 1000 / tempo * ticks));
  }

private:
  // The bounds are tested before the cast, as converting an out-of-range double to an integer is
  // undefined.
  static std::uint32_t clamp(double v) { return v <= 0 ? 0 : v >= double(UINT32_MAX) ? UINT32_MAX : std::uint32_t(v); }
  const TMidiFile2& midi_;
  std::map<std::uint32_t, double> tempos_;
};

}  // namespace

bool UsesWavSideFile(std::int64_t songSize) { return songSize > kWavSideFileAbove; }

QString WavSideFilePath(const QString& song) {
  return QDir(StoreFolder).filePath(QFileInfo(song).fileName() + QStringLiteral(".ztx"));
}

int SaveMidiText(const QString& DestFile) {
  return guarded("SaveMidiText", [&]() -> int {
    const QString song = CurrentSong.filename;
    const QByteArray bytes = ReadWholeFile(song);  // a vanished song gives its OS error
    TMidiFile2 midi;
    if (!midi.ReadFromFile(song) || !midi.Valid()) return -3;
    if (MidiEventCount >= 2) SortMidiEventArray(0, MidiEventCount - 1);
    // The file is parsed once more only when it may hold a tempo event the reader dropped: a tempo
    // event's bytes FF 51 03 stand in the file more often than the reader kept tempo events.
    qsizetype tempoBytes = 0;
    // A chance match inside other data only costs an extra parse. With two matches and one kept
    // tempo, playedTempos runs; with equal counts it does not.
    for (qsizetype at = bytes.indexOf("\xFF\x51\x03"); at >= 0; at = bytes.indexOf("\xFF\x51\x03", at + 1)) ++tempoBytes;
    qsizetype keptTempos = 0;
    for (std::int32_t i = 0; i < MidiEventCount; ++i) keptTempos += isMeta(MidiEvents[std::size_t(i)], 0x51);
    const auto tempos = tempoBytes > keptTempos ? playedTempos(bytes) : decltype(playedTempos(bytes)){};

    std::vector<MFile2Events> events;
    events.reserve(std::size_t(MidiEventCount) + SyncLyrics.size() + std::size_t(std::max(ChordCount, 0)));
    // Old lyrics, ordinary texts and the events IsSyncroSysEx recognises are left out, so that
    // saving again does not pile up lyrics. Everything else is copied, with a tempo's data
    // exchanged for the one that plays at its tick.
    for (std::int32_t i = 0; i < MidiEventCount; ++i) {
      const MFile2Events& e = MidiEvents[std::size_t(i)];
      // The ends of track stay: the writer puts its one end of track at the latest, after the closing rest.
      if (isMeta(e, 0x05) || (isMeta(e, 0x01) && !isHeaderText(e)) || IsSyncroSysEx(e)) continue;
      events.push_back(e);
      if (isMeta(e, 0x51)) {
        const auto played = tempos.find(e.Position);
        if (played != tempos.end()) events.back().Msg = played->second;
      }
    }
    // Built after the tempos were corrected above, so that the new lyrics get ticks matching the
    // tempos written to the file.
    const TPlayedTempoMap tempoMap(midi, events);
    const auto tickOf = [&](std::uint32_t ms) { return tempoMap.tickOf(ms); };
    for (const AUDIO_MARK& m : SyncLyrics) {
      if (m.text.isEmpty()) continue;
      // A line break goes into the MIDI file as a carriage return, not as the LF used in
      // SyncLyrics.
      const QByteArray text = m.text == u"\n" ? QByteArray("\r") : ToCodePageBytes(m.text);
      events.push_back(lyricEvent(tickOf(m.pos), text));
    }
    for (int i = 0; i < ChordCount && i < kChordTimelineSize; ++i) {
      const AUDIO_MARK& c = ChordTimeline[std::size_t(i)];
      if (c.text.isEmpty()) continue;
      // Chords are lyric events too; the leading "%" tells them from syllables.
      events.push_back(lyricEvent(tickOf(c.pos), "%" + ToCodePageBytes(c.text)));
    }
    // Lyrics and chords were appended behind the song's own events, so the list is sorted again
    // before writing. The bounds are inclusive.
    if (events.size() >= 2) SortMidiEvents(events, 0, std::int32_t(events.size()) - 1);
    return midi.SaveToFile(DestFile, events) ? 0 : -2;
  });
}

int SaveAudioText(const QString& DestFile) {
  return guarded("SaveAudioText", [&]() -> int {
    const QString song = CurrentSong.filename;
    const TZonvaleSongFormatMime kind = GetFileFormatMime(song);
    if (kind != TZonvaleSongFormatMime::MP3 && kind != TZonvaleSongFormatMime::WAVE) return -4;
    // In this case neither the song nor DestFile is written. The isFile test lets a vanished song
    // go on to ReadWholeFile below, which raises its error.
    if (kind == TZonvaleSongFormatMime::WAVE && QFileInfo(song).isFile() && UsesWavSideFile(GetFileSizeBytes(song))) {
      ReplaceFileContents(WavSideFilePath(song), utf8WithBom(BuildSyncTextBlock()));
      return 0;
    }
    // The steps run on the bytes in memory; the song is read once and DestFile written once.
    QByteArray bytes = ReadWholeFile(song);
    RemoveTagBlockIn(bytes, QStringLiteral("<ZV5SYNCT>"), QStringLiteral("/<ZV5SYNCT>"));
    RemoveTagBlockIn(bytes, QStringLiteral("<ZV5CHORD>"), QStringLiteral("/<ZV5CHORD>"));
    RemoveTagBlocksIn(bytes, QStringLiteral("LYRICSBEGIN"), QStringLiteral("LYRICS200"), 3);
    RemoveTagBlocksIn(bytes, QStringLiteral("COLORSBEGININD0000211LYR"), QStringLiteral("COLORS200"), 3);
    RemoveTagBlocksIn(bytes, QStringLiteral("CHORDSBEGIN"), QStringLiteral("CHORDS200"), 3);
    // Runs after the removal of LYRICSBEGIN blocks that have their end tag, so it deals with what
    // those calls left. The new block is appended only after this cut, which could otherwise hit
    // it.
    TruncateAtTagIn(bytes, QStringLiteral("LYRICSBEGIN"), 20, 64000);
    const QString block = BuildSyncTextBlock();
    // With an empty block the song is still saved, now without its old timing.
    if (!block.isEmpty()) AppendTextIn(bytes, block, false);
    // While CompanionActive is set, this step is skipped and no SYLT frame is added or replaced.
    if (kind == TZonvaleSongFormatMime::MP3 && !CompanionActive) {
      std::vector<TSyllableEntry> entries;
      entries.reserve(SyncLyrics.size());
      for (const AUDIO_MARK& m : SyncLyrics) entries.push_back({m.pos, m.text});
      // Entries are passed even when there are fewer than 2 syllables, because the call then
      // removes an old SYLT frame.
      std::optional<QByteArray> tagged = WithSyltFrame(bytes, entries);
      if (!tagged) return -1;  // the song stays as it was
      bytes = std::move(*tagged);
    }
    ReplaceFileContents(DestFile, bytes);
    return 0;
  });
}

void SaveZmtText(const QString& DestFile, std::function<void(int code)> done, std::function<void(int percent)> progress) {
  // Tested before the working folder is touched, so files are not rewritten there while a zip job
  // runs.
  if (ZmtZipRunning()) {
    LogTag(QStringLiteral("SaveZmtText"), QStringLiteral("a package zip is running"));
    done(-1);
    return;
  }
  QStringList files;
  const int code = guarded("SaveZmtText", [&]() -> int {
    const QString package = CurrentSong.filename;
    GetFileSizeBytes(package);  // a vanished package gives its OS error
    const QDir folder(ZmtFolder());
    // Song start and the package creator share the working folder: it must hold this package.
    QList<zip::Entry> entries;
    QString error;
    if (!zip::listEntries(package, entries, error)) throw FileError(error);
    // Members without a usable file name are skipped; if one of the others is not in the folder,
    // the whole package is unpacked again.
    bool complete = true;
    for (const zip::Entry& e : entries) {
      const QString name = zip::memberFileName(e.name);
      if (!name.isEmpty() && !QFileInfo(folder.filePath(name)).isFile()) complete = false;
    }
    if (!complete && UnpackZmtPackage(package).isEmpty()) return -1;

    const QString headerPath = folder.filePath(kZmtHeaderName);
    if (!QFileInfo(headerPath).isFile()) return -1;  // a package without its header
    const QByteArray read = ReadFileRange(headerPath, 0, Tzmt::kSize);
    // A short read would fill only part of the header, which is written back whole below.
    if (read.size() < Tzmt::kSize) return -1;
    Tzmt header;
    std::copy(read.begin(), read.end(), header.bytes.begin());
    // The flags are -1 for present and 0 for absent: index 0 for lyrics, index 1 for chords.
    header.setHaveTags(0, SyncLyrics.empty() ? 0 : -1);
    header.setHaveTags(1, ChordCount != 0 ? -1 : 0);
    ReplaceFileContents(headerPath,
                        QByteArray(reinterpret_cast<const char*>(header.bytes.data()), Tzmt::kSize));
    ReplaceFileContents(folder.filePath(kZmtSyncTextName), utf8WithBom(BuildZonvaleSaveBlock()));
    // Listed after the sync text is written, so that a package which had none gets the new file
    // zipped too.
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) files << folder.filePath(name);
    return 0;
  });
  if (code != 0) {
    done(code);
    return;
  }
  auto job = std::make_shared<TZmtZipJob>();
  job->zmtFiles = files;
  job->fileName = DestFile;
  // From here the result arrives through the callback: an empty tValue means the zip failed and
  // gives -2.
  StartZmtZip(
      job, [done = std::move(done)](const TZmtZipJob& finished) { done(finished.tValue.isEmpty() ? -2 : 0); },
      std::move(progress));
}

}  // namespace zv
