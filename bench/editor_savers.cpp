// The editor's savers against cp of the same file into the same folder: SaveAudioText on a 10 MB MP3
// (an ID3v2 tag with a few frames, 500 lyric entries, 100 chords; goal within 5x of cp) and SaveMidiText on
// a 1 MB format-1 MIDI (goal within 20x of cp).
#include "bench_support.h"
#include "editor/song_savers.h"
#include "playback/state/player_state.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

// main writes a made-up MP3 and MIDI file to a temporary folder and fills the player's global
// lyrics and chords; the savers then write the song anew while cp copies the same file beside it.
// The savers are handed only a destination, so the song and its timing must be in the global state
// before they run.
QString gDir, gMp3, gMidi;

// Most significant byte first: 60014, the size of the APIC body below, gives 00 00 EA 6E.
QByteArray be32(std::uint32_t v) {
  QByteArray b;
  for (int s = 24; s >= 0; s -= 8) b.append(char(v >> s));
  return b;
}

QByteArray makeMp3() {
  QByteArray frames;
  // An ID3v2.3 frame: four-letter id, size of the body without this ten-byte header, two flag
  // bytes, body.
  const auto frame = [&](const char* id, const QByteArray& body) { frames += id + be32(std::uint32_t(body.size())) + QByteArray(2, '\0') + body; };
  frame("TIT2", QByteArray("\0Title", 6));
  frame("TPE1", QByteArray("\0Artist", 7));
  frame("APIC", QByteArray("\0image/jpeg\0\3\0", 14) + QByteArray(60000, '\x33'));
  frame("COMM", QByteArray("\0eng\0comment", 12));
  // Padding, which the tag's size includes.
  frames += QByteArray(512, '\0');
  QByteArray tag("ID3\3\0\0", 6);
  const std::uint32_t n = std::uint32_t(frames.size());
  // The tag size holds seven bits a byte, so no byte has its top bit set: 60591 bytes of frames
  // and padding become 00 03 59 2F.
  for (int s = 21; s >= 0; s -= 7) tag.append(char((n >> s) & 0x7F));
  QByteArray audio;
  audio.reserve(10'000'000);
  while (audio.size() < 10'000'000) audio += QByteArray("\xFF\xFB\x90\x64", 4) + QByteArray(413, '\x11');
  return tag + frames + audio;
}

// Every eighth lyric entry is a line break. Lyrics run to 150.7 s and chords to 149.5 s;
// ChordCount tells how many slots of ChordTimeline are filled.
void timing() {
  zv::SyncLyrics.clear();
  for (std::uint32_t i = 0; i < 500; ++i) zv::SyncLyrics.push_back({1000 + 300 * i, i % 8 == 7 ? QStringLiteral("\n") : QStringLiteral("là ")});
  for (int i = 0; i < 100; ++i) zv::ChordTimeline[std::size_t(i)] = {std::uint32_t(1000 + 1500 * i), QStringLiteral("Am7")};
  zv::ChordCount = 100;
}

template <class Save>
void saveEach(benchmark::State& state, const QString& song, const QString& ext, Save save) {
  zv::CurrentSong.filename = song;
  const QString dest = gDir + "/saved" + ext;
  // Every pass writes to the same name, so from the second on the file already exists, as it does
  // for cp.
  for (auto _ : state) {
    if (save(dest) != 0) {
      state.SkipWithError("save failed");
      break;
    }
  }
}

void BM_SaveAudioText10MB(benchmark::State& state) { saveEach(state, gMp3, ".mp3", zv::SaveAudioText); }
BENCHMARK(BM_SaveAudioText10MB)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_CpMp3(benchmark::State& state) {
  zv::bench::runCommand(state, "cp '" + gMp3.toStdString() + "' '" + gDir.toStdString() + "/copy.mp3'");
}
// cp works in a child process, which this process's CPU time leaves out, so real time decides the
// number of passes.
BENCHMARK(BM_CpMp3)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_SaveMidiText1MB(benchmark::State& state) { saveEach(state, gMidi, ".mid", zv::SaveMidiText); }
BENCHMARK(BM_SaveMidiText1MB)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_CpMidi(benchmark::State& state) {
  zv::bench::runCommand(state, "cp '" + gMidi.toStdString() + "' '" + gDir.toStdString() + "/copy.mid'");
}
BENCHMARK(BM_CpMidi)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  gDir = dir.path();
  gMp3 = gDir + "/song.mp3";
  gMidi = gDir + "/song.mid";
  for (const auto& [path, bytes] : {std::pair{gMp3, makeMp3()}, std::pair{gMidi, QByteArray::fromStdString(zv::bench::denseMidiFile(false))}}) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return 1;
  }
  timing();
  // The goals are speed ratios: 0.2 lets a save take five times as long as cp, 0.05 twenty times.
  return zv::bench::runWithSummary(argc, argv,
                                   {{"MP3 save vs cp", "BM_SaveAudioText10MB", "BM_CpMp3", 0.2},
                                    {"MIDI save vs cp", "BM_SaveMidiText1MB", "BM_CpMidi", 0.05}},
                                   {});
}
