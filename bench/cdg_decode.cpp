// The CD+G reader on a 3-minute disc-like file: the replay a seek to the end makes (open and one
// advance to 180 s), the song in 100 ms ticks with the copy of the changed picture, and FFmpeg's own
// CD+G decode of the same file. `bench_cdg_decode --make-fixture <path>` writes the file (scripts/bench.sh
// does this once) with the tests' packet writer.
#include "bench_support.h"
#include "cdg_writer.h"
#include "lyrics/cdg_decoder.h"

#include <QString>


namespace {

constexpr const char* kSong = "karaoke-3min.cdg";
constexpr int kSongMs = 180000;

// Like a karaoke disc: a colour change every second, a clear screen every ten, a line of text tiles
// a second with its words lit by XOR tiles, and a scroll up now and then.
void makeFixture(const std::string& path) {
  zv::test::CdgWriter w;
  const zv::test::CdgWriter::Rows glyphs[3] = {
      {0x00, 0x1E, 0x21, 0x21, 0x3F, 0x21, 0x21, 0x21, 0x21, 0x00, 0x00, 0x00},
      {0x00, 0x3E, 0x21, 0x21, 0x3E, 0x21, 0x21, 0x21, 0x3E, 0x00, 0x00, 0x00},
      {0x00, 0x1E, 0x21, 0x20, 0x20, 0x20, 0x20, 0x21, 0x1E, 0x00, 0x00, 0x00}};
  for (int sec = 0; sec < kSongMs / 1000; ++sec) {
    const std::uint16_t hue = std::uint16_t((sec * 0x123) & 0xFFF);
    w.LoadColors(false, {0x000, hue, 0xFFF, 0xF80, 0x08F, 0x0F0, 0xF0F, 0x888});
    if (sec % 10 == 0) {
      w.MemoryPreset(0);
      w.BorderPreset(7);
      w.LoadColors(true, {0x111, 0x222, 0x333, 0x444, 0x555, 0x666, 0x777, 0x999});
    }
    const int row = 2 + (sec % 14);
    for (int col = 2; col < 46; ++col) w.Tile(0, 2, row, col, glyphs[(sec + col) % 3]);
    w.Empty(60);
    zv::test::CdgWriter::Rows lit;
    lit.fill(0x3F);
    for (int col = 2; col < 46; col += 2) {
      w.Tile(0, 3, row, col, lit, true);
      w.Empty(2);
    }
    if (sec % 15 == 14) w.Scroll(true, 0, 0, 0, 2, 0);
    w.PadTo((sec + 1) * 1000);
  }
  w.Save(path);
}

void cdgReplayToEnd(benchmark::State& state) {
  const std::string path = zv::bench::fixture(state, kSong);
  if (path.empty()) return;
  zv::CdgCreateBitmaps();
  for (auto _ : state) {
    zv::CdgClose();
    if (!zv::CdgOpen(QString::fromStdString(path))) {
      state.SkipWithError("cannot open the fixture");
      break;
    }
    zv::CdgAdvance(kSongMs);
  }
  zv::CdgClose();
}

void cdgTicksWithCopy(benchmark::State& state) {
  const std::string path = zv::bench::fixture(state, kSong);
  if (path.empty()) return;
  zv::CdgCreateBitmaps();
  int copies = 0;
  for (auto _ : state) {
    zv::CdgClose();
    zv::CdgOpen(QString::fromStdString(path));
    copies = 0;
    for (int t = 0; t <= kSongMs; t += 100) {
      zv::CdgAdvance(t);
      if (!zv::CdgPictureChanged) continue;
      zv::CopyBitmapRect(zv::CdgWorkBitmap, zv::CdgBitmap, 0, 0, 0, 16, zv::CdgWidth, zv::CdgHeight);
      zv::CdgPictureChanged = false;
      ++copies;
    }
  }
  state.counters["copies"] = copies;
  zv::CdgClose();
}

void ffmpegCdgDecode(benchmark::State& state) { zv::bench::runToolOn(state, kSong, "ffmpeg -v error -i", "-f null -"); }

BENCHMARK(cdgReplayToEnd)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(cdgTicksWithCopy)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(ffmpegCdgDecode)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  if (zv::bench::madeFixture(argc, argv, makeFixture)) return 0;
  return zv::bench::runWithSummary(argc, argv,
                                   {{"CD+G replay vs ffmpeg decode", "cdgReplayToEnd", "ffmpegCdgDecode", 5.0},
                                    {"CD+G 100 ms ticks vs ffmpeg decode", "cdgTicksWithCopy", "ffmpegCdgDecode", 1.0}},
                                   {{"CD+G replay of 3 minutes (a seek)", "cdgReplayToEnd", 0.020}});
}
