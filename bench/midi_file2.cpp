// Reading and writing a 1 MB karaoke-like MIDI file through the MIDI file reader/writer (goal: under
// 20 ms each).
#include "bench_support.h"
#include "platform/audio/smf_reader.h"
#include "playback/midi_file2.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

QString gSong, gOut;

// Format 1: a conductor track and a dense track of notes, controllers and a lyric every beat, ~1 MB.
QByteArray makeSong() {
  std::vector<std::uint8_t> body;
  std::uint32_t tick = 0;
  int n = 0;
  while (body.size() < 1'000'000) {
    const std::uint8_t ch = std::uint8_t(n % 16), key = std::uint8_t(36 + n % 48);
    zv::smf::appendVarLen(body, 0);
    body.insert(body.end(), {std::uint8_t(0x90 | ch), key, 100});
    zv::smf::appendVarLen(body, 0);
    body.insert(body.end(), {std::uint8_t(0xB0 | ch), 11, std::uint8_t(n % 128)});
    if (n % 8 == 0) {
      zv::smf::appendVarLen(body, 0);
      body.insert(body.end(), {0xFF, 0x05, 4, 'l', 'a', 'l', 'a'});
    }
    zv::smf::appendVarLen(body, 30);
    body.insert(body.end(), {std::uint8_t(0x80 | ch), key, 0});
    tick += 30;
    ++n;
  }
  body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
  auto be32 = [](QByteArray& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.append(char(v >> s));
  };
  QByteArray file("MThd\0\0\0\6\0\1\0\2\1\xE0", 14);
  const QByteArray conductor("\0\xFF\x51\x03\x07\xA1\x20\0\xFF\x2F\0", 11);
  file += "MTrk";
  be32(file, std::uint32_t(conductor.size()));
  file += conductor;
  file += "MTrk";
  be32(file, std::uint32_t(body.size()));
  file.append(reinterpret_cast<const char*>(body.data()), qsizetype(body.size()));
  return file;
}

void BM_Read1MB(benchmark::State& state) {
  zv::TMidiFile2 midi;
  for (auto _ : state) {
    if (!midi.ReadFromFile(gSong)) {
      state.SkipWithError("read failed");
      break;
    }
  }
  state.counters["events"] = zv::MidiEventCount;
}
BENCHMARK(BM_Read1MB)->Unit(benchmark::kMillisecond);

void BM_Write1MB(benchmark::State& state) {
  zv::TMidiFile2 midi;
  if (!midi.ReadFromFile(gSong)) {
    state.SkipWithError("read failed");
    return;
  }
  zv::SortMidiEventArray(0, zv::MidiEventCount - 1);
  const std::span<const zv::MFile2Events> events(zv::MidiEvents.data(), std::size_t(zv::MidiEventCount));
  for (auto _ : state) {
    if (!midi.SaveToFile(gOut, events)) {
      state.SkipWithError("write failed");
      break;
    }
  }
}
BENCHMARK(BM_Write1MB)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  gSong = dir.path() + "/song.mid";
  gOut = dir.path() + "/out.mid";
  QFile f(gSong);
  if (!dir.isValid() || !f.open(QIODevice::WriteOnly) || f.write(makeSong()) < 1'000'000) {
    std::fprintf(stderr, "cannot write the 1 MB MIDI file\n");
    return 1;
  }
  f.close();
  return zv::bench::runWithSummary(argc, argv, {},
                                   {{"read a 1 MB MIDI file", "BM_Read1MB", 0.020},
                                    {"write a 1 MB MIDI file", "BM_Write1MB", 0.020}});
}
