// MIDI rendering: a dense 16-channel karaoke song through our MIDI stream against FluidSynth's own
// file renderer with the same bank, and the memory of three MIDI streams over one loaded GM bank.
// `bench_midi_render --make-fixture <path>` writes the song (scripts/bench.sh does this once).
#include "bench_support.h"
#include "platform/audio/audio.h"
#include "platform/audio/midi.h"
#include "smf_writer.h"

#include <chrono>
#include <fstream>
#include <vector>

namespace {

using namespace zv::audio;

constexpr const char* kSong = "karaoke-16ch.mid";
constexpr const char* kSmallBank = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr const char* kGmBank = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

// Three minutes at 120 beats a minute on all sixteen channels: drums in sixteenths, bass, chords in
// eighths on six channels, melody with a lyric a beat, pads, and controller sweeps on every bar.
void makeFixture(const std::string& path) {
  using zv::test::SmfTrack;
  constexpr std::uint32_t q = 480, bars = 90;
  SmfTrack conductor, drums, melody, band;
  conductor.tempo(0, 500000).timeSignature(0, 4, 2);
  const int chords[4][3] = {{48, 52, 55}, {45, 48, 52}, {41, 45, 48}, {43, 47, 50}};
  const int programs[16] = {0, 33, 4, 24, 48, 61, 16, 73, 52, 0, 89, 26, 40, 65, 11, 50};
  for (int c = 0; c < 16; ++c) {
    band.program(0, c, programs[c]).control(0, c, 7, 100).control(0, c, 91, 40).control(0, c, 10, 8 * c);
  }
  for (std::uint32_t bar = 0; bar < bars; ++bar) {
    const std::uint32_t t0 = bar * 4 * q;
    const auto& chord = chords[bar % 4];
    for (int s = 0; s < 16; ++s) {  // drums
      const std::uint32_t t = t0 + std::uint32_t(s) * q / 4;
      drums.note(t, q / 8, 9, 42, 70 + (s % 4 == 0) * 30);
      if (s % 8 == 0) drums.note(t, q / 8, 9, 36, 110);
      if (s % 8 == 4) drums.note(t, q / 8, 9, 38, 100);
    }
    for (int e = 0; e < 8; ++e) {  // bass and chords in eighths
      const std::uint32_t t = t0 + std::uint32_t(e) * q / 2;
      band.note(t, q / 2 - 20, 1, chord[0] - 12, 100);
      for (int c : {2, 3, 4, 6, 11, 14}) band.note(t, q / 2 - 10, c, chord[e % 3] + (c % 2) * 12, 70);
    }
    for (int c : {5, 8, 10, 12, 13, 15}) {  // pads: whole notes of the chord
      for (int k = 0; k < 3; ++k) band.note(t0, 4 * q - 30, c, chord[k] + 12, 55);
    }
    for (int b = 0; b < 4; ++b) {  // melody with one lyric a beat
      const std::uint32_t t = t0 + std::uint32_t(b) * q;
      melody.meta(t, 0x05, b == 3 ? "la\r" : "la ").note(t, q - 40, 0, chord[b % 3] + 24, 90).note(t + q / 2, q / 2 - 30, 7, chord[(b + 1) % 3] + 24, 80);
    }
    for (int c = 0; c < 16; ++c) {  // controller sweeps
      for (int k = 0; k < 8; ++k) band.control(t0 + std::uint32_t(k) * q / 2, c, 11, 90 + (k * 5) % 37);
      band.pitchBend(t0 + q, c, 8192 + 300).pitchBend(t0 + 2 * q, c, 8192);
    }
  }
  zv::test::writeSmf(path, 1, int(q), {conductor, drums, melody, band});
}

Handle bankFont(const char* path) {
  static Handle font = 0;
  if (!font) font = midiFontInit(path, 0);
  return font;
}

void engineMidiRender(benchmark::State& state) {
  const std::string path = zv::bench::fixture(state, kSong);
  if (path.empty()) return;
  midiStreamSetFonts(0, {{bankFont(kSmallBank), -1, 0}});
  zv::bench::decodeEach(state, path, [](const std::string& p) { return midiStreamCreateFile(p, kStreamDecode); });
}

// FluidSynth's renderer, less its start-up and bank loading (timed on a song of one note).
void fluidsynthMidiRender(benchmark::State& state) {
  const std::string path = zv::bench::fixture(state, kSong);
  if (path.empty()) return;
  const std::string empty = path + ".empty.mid";
  {
    zv::test::SmfTrack t;
    t.note(0, 1, 0, 60, 1);
    zv::test::writeSmf(empty, 0, 480, {t});
  }
  auto run = [](const std::string& song) {
    const std::string cmd = std::string("fluidsynth -ni -q -r 44100 -F /dev/null '") + kSmallBank + "' '" + song +
                            "' > /dev/null 2>&1";
    const auto t0 = std::chrono::steady_clock::now();
    const int rc = std::system(cmd.c_str());
    return rc == 0 ? std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() : -1.0;
  };
  for (auto _ : state) {
    const double whole = run(path), startup = run(empty);
    if (whole < 0 || startup < 0) {
      state.SkipWithError("fluidsynth failed");
      break;
    }
    state.SetIterationTime(std::max(whole - startup, 1e-6));
  }
}

BENCHMARK(engineMidiRender)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(fluidsynthMidiRender)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

long residentKb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

// The GM bank once, then three MIDI streams playing with it: what the streams add must stay small.
void memoryReport(const std::string& song) {
  const long base = residentKb();
  const Handle gm = midiFontInit(kGmBank, 0);
  const long withBank = residentKb();
  if (!gm || song.empty()) {
    std::printf("  %-34s not measured (GM bank or fixture missing)\n", "memory, 3 streams / 1 bank");
    return;
  }
  midiStreamSetFonts(0, {{gm, -1, 0}});
  std::vector<Handle> streams;
  std::vector<float> block(8192 * 2);
  for (int i = 0; i < 3; ++i) {
    streams.push_back(midiStreamCreateFile(song, kStreamDecode));
    for (int k = 0; k < 20; ++k) channelGetData(streams.back(), block.data(), std::int64_t(block.size() * 4));
  }
  const long withStreams = residentKb();
  const double ratio = double(withStreams - base) / double(withBank - base);
  std::printf("  %-34s %6.2fx (bank %ld MB, with 3 streams %ld MB; goal at most 1.30x) %s\n",
              "memory, 3 streams / 1 bank", ratio, (withBank - base) / 1024, (withStreams - base) / 1024,
              ratio <= 1.3 ? "ok" : "OVER GOAL");
  for (Handle h : streams) streamFree(h);
  midiFontFree(gm);
}

}  // namespace

int main(int argc, char** argv) {
  if (zv::bench::madeFixture(argc, argv, makeFixture)) return 0;
  if (!init(0, kSampleRate, kDeviceManual)) return 1;
  const char* dir = std::getenv("ZV_BENCH_FIXTURES");
  const std::string song = std::string(dir ? dir : ".") + "/" + kSong;
  const int rc = zv::bench::runWithSummary(argc, argv, {{"MIDI render vs fluidsynth", "engineMidiRender", "fluidsynthMidiRender", 0.9}}, {});
  std::ifstream probe(song);
  memoryReport(probe ? song : std::string());
  freeAll();
  return rc;
}
