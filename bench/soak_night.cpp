// A long night on the "no sound" device: a list of a few hundred songs of every kind (karaoke MIDI,
// MIDI, MP3 with LRC lyrics, WAV, CD+G zip, multitrack package) played as fast as the engine renders,
// with fade-ins, cross-fades, key and tempo changes and jumps. Every 50 songs it prints the resident
// memory, the open files and the engine's live handles. Goal: memory flat within 5 MB after the first
// round; no stopped song holding more handles or files than the same song did a round before; none left
// once the engine ends.
// `bench_soak_night [songs] [seconds per song]` (default 300 songs, 12 s); `--short` is the night
// scripts/test.sh --asan runs under LeakSanitizer. Exit code 1 when a goal is missed.
#include "cdg_writer.h"
#include "library/lists/song_selection.h"
#include "lyrics/lyrics_layer.h"
#include "platform/audio/audio.h"
#include "platform/audio/engine_state.h"
#include "platform/audio/midi.h"
#include "platform/zip/zip_archive.h"
#include "playback/files/whole_file.h"
#include "playback/messages/log.h"
#include "playback/players/zmt_header.h"
#include "playback/players/zmt_package.h"
#include "playback/services/lyrics_services.h"
#include "playback/start/song_start.h"
#include "playback/state/options.h"
#include "playback/state/paths.h"
#include "playback/state/player_state.h"
#include "playback/transport/transport.h"
#include "smf_writer.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <dirent.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace zv;

constexpr int kReportEvery = 50;
constexpr double kFlatMb = 5.0;

// ---- what the process holds --------------------------------------------------------------------

double residentMb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

int openFiles() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (const dirent* e = readdir(d)) n += e->d_name[0] != '.';
    closedir(d);
    --n;  // the listing's own descriptor
  }
  return n;
}

void listOpenFiles() {
  const QDir fds(QStringLiteral("/proc/self/fd"));
  for (const QString& fd : fds.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
    std::printf("    fd %s -> %s\n", qPrintable(fd), qPrintable(QFileInfo(fds.filePath(fd)).symLinkTarget()));
}

// Streams, syncs and effects in the engine's handle table (read from the engine's own state: the
// program has no call that counts them).
int engineHandles() {
  std::lock_guard lock(audio::detail::engineLock());
  const auto& s = audio::detail::state();
  return int(s.channels.size() + s.syncOwner.size() + s.fxOwner.size());
}

// ---- the songs, made by our own writers (and lame for the MP3) ---------------------------------

void writeWav(const QString& path, double seconds, double hz) {
  const int frames = int(seconds * 44100);
  QByteArray pcm(frames * 4, '\0');
  auto* s = reinterpret_cast<std::int16_t*>(pcm.data());
  for (int i = 0; i < frames; ++i) s[2 * i] = s[2 * i + 1] = std::int16_t(8000 * std::sin(2 * M_PI * hz * i / 44100));
  auto le = [](std::uint32_t v, int n) {
    QByteArray b;
    for (int i = 0; i < n; ++i) b.append(char((v >> (8 * i)) & 0xFF));
    return b;
  };
  const QByteArray header = "RIFF" + le(std::uint32_t(36 + pcm.size()), 4) + "WAVEfmt " + le(16, 4) + le(1, 2) +
                            le(2, 2) + le(44100, 4) + le(44100 * 4, 4) + le(4, 2) + le(16, 2) + "data" +
                            le(std::uint32_t(pcm.size()), 4);
  ReplaceFileContents(path, header + pcm);
}

void writeMidi(const QString& path, bool karaoke, int seconds) {
  test::SmfTrack t;
  t.tempo(0, 500000).program(0, 0, 0).program(0, 1, 33);
  if (karaoke) t.meta(0, 1, "@KMIDI KARAOKE FILE").meta(0, 1, "@TNight song");
  for (std::uint32_t beat = 0; beat < std::uint32_t(seconds * 2); ++beat) {
    const std::uint32_t at = beat * 480;
    t.note(at, 400, 0, 60 + int(beat % 12)).note(at, 440, 1, 36 + int(beat % 5)).note(at, 100, 9, 36 + int(beat % 2) * 2);
    if (karaoke)
      t.meta(at, 1, (beat % 4 == 0 ? "/la" : "la") + std::to_string(beat)).meta(at + 240, 1, "-ri");
  }
  test::writeSmf(path.toStdString(), 0, 480, {t});
}

bool lame(const QString& wav, const QString& mp3) {
  return QProcess::execute(QStringLiteral("lame"), {QStringLiteral("--quiet"), QStringLiteral("-b"), QStringLiteral("128"), wav, mp3}) == 0;
}

void writeLrc(const QString& path, int seconds) {
  QByteArray lrc = "[ti:Night]\n";
  for (int s = 0; s < seconds; s += 2) lrc += QStringLiteral("[%1:%2.00]riga %3\n").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0')).arg(s).toUtf8();
  ReplaceFileContents(path, lrc);
}

void writeCdg(const QString& path, int seconds) {
  test::CdgWriter w;
  w.MemoryPreset(0);
  w.LoadColors(false, {0x000, 0xFFF, 0xF00, 0x0F0, 0x00F, 0xFF0, 0x0FF, 0xF0F});
  for (int ms = 100; ms < seconds * 1000; ms += 100) {
    w.PadTo(ms);
    w.Tile(0, 1 + ms / 100 % 7, ms / 100 % 18, ms / 100 % 50, {0x3F, 0x21, 0x21, 0x21, 0x21, 0x21, 0x21, 0x21, 0x21, 0x21, 0x21, 0x3F});
  }
  w.Save(path.toStdString());
}

// Every kind `copies` times in `folder`; the list plays them in turn. Empty when a fixture cannot be made.
QStringList makeSongs(const QString& folder, int seconds, int copies) {
  const QString tmp = folder + "/tmp";
  QDir().mkpath(tmp);
  const QString wav = tmp + "/tone.wav", mp3 = tmp + "/tone.mp3", cdg = tmp + "/tone.cdg";
  writeWav(wav, seconds, 330);
  if (!lame(wav, mp3)) {
    std::fprintf(stderr, "soak: lame cannot make the MP3 fixture\n");
    return {};
  }
  writeCdg(cdg, seconds);
  const QString header = tmp + '/' + kZmtHeaderName;
  Tzmt h;
  h.setTitle(QStringLiteral("Night package"));
  h.setMaintrack(QStringLiteral("Voice.wav"));
  ReplaceFileContents(header, QByteArray(reinterpret_cast<const char*>(h.bytes.data()), Tzmt::kSize));
  QFile::copy(wav, tmp + "/Voice.wav");
  QFile::copy(mp3, tmp + "/Drums.mp3");

  QStringList kinds[6];
  for (int c = 0; c < copies; ++c) {
    const QString base = folder + QStringLiteral("/%1 ").arg(c);
    writeMidi(base + "karaoke.kar", true, seconds);
    writeMidi(base + "plain.mid", false, seconds);
    QFile::copy(mp3, base + "lyrics.mp3");
    writeLrc(base + "lyrics.lrc", seconds);
    QFile::copy(wav, base + "tone.wav");
    QFile::copy(mp3, tmp + QStringLiteral("/disc%1.mp3").arg(c));
    QFile::copy(cdg, tmp + QStringLiteral("/disc%1.cdg").arg(c));
    QString error;
    if (!zip::writeArchive(base + "disc.zip", {}, {tmp + QStringLiteral("/disc%1.mp3").arg(c), tmp + QStringLiteral("/disc%1.cdg").arg(c)}, false, error) ||
        !zip::writeArchive(base + "package.zmt", ZmtPackagePassword, {tmp + "/Voice.wav", tmp + "/Drums.mp3", header}, true, error)) {
      std::fprintf(stderr, "soak: %s\n", qPrintable(error));
      return {};
    }
    kinds[0] << base + "karaoke.kar";
    kinds[1] << base + "plain.mid";
    kinds[2] << base + "lyrics.mp3";
    kinds[3] << base + "tone.wav";
    kinds[4] << base + "disc.zip";
    kinds[5] << base + "package.zmt";
  }
  QStringList list;
  for (int c = 0; c < copies; ++c)
    for (const QStringList& k : kinds) list << k[c];
  return list;
}

// ---- the night ---------------------------------------------------------------------------------

bool crossFades(const QString& song) {
  return song.endsWith(".mp3") || song.endsWith(".wav");
}

void render(int blocks) {
  std::vector<float> out(4410 * 2);
  for (int b = 0; b < blocks; ++b) {
    audio::renderDevice(0, out.data(), 4410);
    QCoreApplication::processEvents();
  }
}

struct Reading {
  double mb;
  int files, handles;
};

Reading now() { return {residentMb(), openFiles(), engineHandles()}; }

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Files of each kind, so that the list is not six songs over and over.
  int songs = 300, seconds = 12, copies = 8;
  if (argc > 1 && std::strcmp(argv[1], "--short") == 0) {
    songs = 36;
    seconds = 3;
    copies = 2;
  } else {
    if (argc > 1 && std::atoi(argv[1]) > 0) songs = std::atoi(argv[1]);
    if (argc > 2 && std::atoi(argv[2]) > 0) seconds = std::atoi(argv[2]);
  }
  QTemporaryDir dir;
  TempFolder = dir.path() + "/temp";
  LocalPath = dir.path() + "/local/";
  StoreFolder = dir.path() + "/STORE";
  for (const QString& f : {TempFolder, LocalPath, StoreFolder}) QDir().mkpath(f);
  const QStringList list = makeSongs(dir.path() + "/songs", seconds + 2, copies);
  if (list.isEmpty()) return 1;

  audio::init(0, audio::kSampleRate, audio::kDeviceManual);
  SET_DEFAULT_OPTIONS();
  PLAYNEXT_MODE = pnMix1;
  InstallLyricsLayer();
  SetInfoMessagePresenter([](const QString& text) { std::printf("  message: %s\n", qPrintable(text)); });
  const audio::Handle font = audio::midiFontInit(test::testSoundFont(), 0);
  if (font) audio::midiStreamSetFonts(0, {{font, -1, 0}});

  const Reading start = now();
  std::printf("soak: %d songs of %d s, %d kinds x %d files\n", songs, seconds, 6, copies);
  std::printf("%6s %10s %6s %8s\n", "songs", "resident", "files", "handles");
  std::printf("%6d %7.1f MB %6d %8d\n", 0, start.mb, start.files, start.handles);

  const int blocks = seconds * 10;
  bool startedByFade = false;
  Reading firstRound{}, worst{};
  // Held after the stop of a song, by its place in the list, as in the second round (the first after the
  // same songs before it): a stopped song keeps its streams until the next start frees them, so later
  // rounds may hold as much, never more.
  std::vector<Reading> held(std::size_t(list.size()), Reading{-1, -1, -1});
  int overHeld = 0, silent = 0;
  for (int i = 0; i < songs; ++i) {
    const QString song = list[i % list.size()], next = list[(i + 1) % list.size()];
    if (!startedByFade) {
      if (i % 3 == 0)
        START_SONG(0, song, false, true, false);
      else
        PlaySongAt(0, song);
    }
    startedByFade = false;
    PlaybackEnded = false;
    render(blocks / 5);
    if (CurrentPositionSec() <= 0.0) {
      ++silent;
      std::printf("  song %d (%s) does not play\n", i + 1, qPrintable(QFileInfo(song).fileName()));
    }
    SetKeyShift(i % 7 - 3);
    render(blocks / 5);
    SetTempoFactor(i % 2 ? 1.2 : 0.85);
    render(blocks / 5);
    if (i % 2)
      SeekToPercent(false, float(20 + i % 50));
    else
      SeekBySeconds(-2);
    render(blocks / 5);
    SetKeyShift(0);
    SetTempoFactor(1.0);
    if (crossFades(song) && crossFades(next) && i + 1 < songs) {
      SelectSong(-1, next);
      NextSongIsStop = false;
      FadeOutAndNext();
      startedByFade = true;
      render(blocks / 5 + 35);  // the fade of 3 s ends on the way
    } else {
      render(blocks / 5);
      stop();
      render(2);
      Reading& h = held[std::size_t(i % list.size())];
      const Reading r = now();
      if (i / list.size() == 1) {
        h = r;
      } else if (h.handles >= 0 && (r.handles > h.handles || r.files > h.files)) {
        ++overHeld;
        std::printf("  song %d (%s) holds %d handles, %d files; the first time %d, %d\n", i + 1,
                    qPrintable(QFileInfo(song).fileName()), r.handles, r.files, h.handles, h.files);
      }
    }
    const int played = i + 1;
    if (played % kReportEvery == 0 || played == songs) {
      const Reading r = now();
      std::printf("%6d %7.1f MB %6d %8d\n", played, r.mb, r.files, r.handles);
      std::fflush(stdout);
      if (played == kReportEvery || (played == songs && played < kReportEvery)) firstRound = r;
      if (r.mb > worst.mb) worst = r;
    }
  }
  stop();
  render(40);
  // What the last song holds until the next start: its streams, syncs and effects, and a CD+G disc's
  // graphics file.
  audio::freeAll();
  Lyrics().CloseCdg();
  QCoreApplication::processEvents();
  const Reading end = now();
  const double growth = worst.mb - firstRound.mb;
  const bool flat = growth <= kFlatMb && silent == 0, handlesBack = end.handles == 0 && overHeld == 0,
             filesBack = end.files <= start.files;
  std::printf("after the night and the engine's end: %.1f MB, %d files, %d handles\n", end.mb, end.files, end.handles);
  std::printf("  songs that did not play         %d\n", silent);
  std::printf("  memory after the first round   +%.1f MB (goal %.1f MB) %s\n", growth, kFlatMb, flat ? "ok" : "OVER GOAL");
  std::printf("  engine handles                 %d left, %d songs holding more than a round before %s\n",
              end.handles, overHeld, handlesBack ? "ok" : "LEFT OPEN");
  std::printf("  open files                     %d at the start, %d at the end %s\n", start.files, end.files,
              filesBack ? "ok" : "LEFT OPEN");
  if (!filesBack) listOpenFiles();
  if (font) audio::midiFontFree(font);
  return flat && handlesBack && filesBack ? 0 : 1;
}
