// The external MIDI output in time: a dense 16-channel song played in real time on the "no sound" device
// with the built-in synth off, into the fake port, which stamps each message as the sender hands it over.
// Reported: each note's deviation from its time in the song (the constant offset removed), median and
// 99th percentile, against the goal of one engine block plus 2 ms.
#include "playback/midi/midi_out.h"
#include "platform/audio/audio.h"
#include "platform/audio/midi.h"
#include "platform/midiout/fake_port.h"
#include "playback/state/options.h"
#include "smf_writer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace {

using namespace zv;

constexpr double kSeconds = 20.0;

// Sixteenths on all sixteen channels at 120 beats a minute, with controller moves on every beat.
std::string makeSong() {
  test::SmfTrack t;
  constexpr std::uint32_t q = 480;
  t.tempo(0, 500000);
  for (int c = 0; c < 16; ++c) t.program(0, c, c * 7 % 128).control(0, c, 7, 100);
  const auto steps = std::uint32_t(kSeconds * 2 * 4);
  for (std::uint32_t s = 0; s < steps; ++s) {
    const std::uint32_t tick = s * q / 4;
    for (int c = 0; c < 16; ++c) t.note(tick, q / 8, c, 40 + (c * 3 + int(s)) % 60, 90);
    if (s % 4 == 0)
      for (int c = 0; c < 16; ++c) t.control(tick, c, 11, 80 + int(s / 4) % 40);
  }
  char name[] = "/tmp/zv-midi-out-timingXXXXXX";
  const int fd = mkstemp(name);
  if (fd >= 0) close(fd);
  test::writeSmf(name, 0, int(q), {t});
  return name;
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}

void midiOutTiming(benchmark::State& state) {
  const std::string song = makeSong();
  USE_ZSE = false;
  MIDIOUTINDEX = 0;
  auto port = midiout::installFakePort();
  MidiOutOpen();
  RefreshMidiOutputs();
  audio::init(0);
  std::vector<double> deviations;
  for (auto _ : state) {
    port->clear();
    const audio::Handle h = audio::midiStreamCreateFile(song, 0);
    audio::midiStreamSetFonts(h, {});
    std::vector<audio::MidiEvent> notes;
    audio::midiStreamGetEvents(h, -1, audio::kMidiEventNote, notes);
    InstallMidiOutSync(h);
    const auto start = std::chrono::steady_clock::now();
    audio::channelPlay(h, true);
    std::this_thread::sleep_for(std::chrono::duration<double>(kSeconds + 0.5));
    SetMidiOutForwarding(h, false);
    MidiOutPort.flush(2000);
    audio::streamFree(h);
    // The n-th note-on that went out against the n-th note-on of the song.
    std::vector<double> songTimes;
    for (const auto& e : notes)
      if ((e.param >> 8) > 0) songTimes.push_back(double(e.pos) / (audio::kFrameBytes * audio::kSampleRate));
    std::size_t n = 0;
    std::vector<double> raw;
    for (const auto& r : port->records()) {
      if (r.bytes.size() != 3 || (r.bytes[0] & 0xF0) != 0x90 || r.bytes[2] == 0 || n >= songTimes.size()) continue;
      raw.push_back(std::chrono::duration<double>(r.at - start).count() - songTimes[n++]);
    }
    const double offset = percentile(raw, 0.5);
    for (double d : raw) deviations.push_back(std::fabs(d - offset) * 1000.0);
    state.counters["notes"] = double(raw.size());
  }
  const double median = percentile(deviations, 0.5), p99 = percentile(deviations, 0.99);
  state.counters["median_ms"] = median;
  state.counters["p99_ms"] = p99;
  const double blockMs = audio::getConfig(audio::Config::UpdatePeriodMs);
  std::printf("  %-34s median %.2f ms, 99th percentile %.2f ms (goal: within one block %.0f ms + 2 ms) %s\n",
              "external MIDI note timing", median, p99, blockMs, p99 <= blockMs + 2.0 ? "ok" : "OVER GOAL");
  MidiOutClose();
  midiout::setPortFactory(nullptr);
  audio::freeAll();
  std::remove(song.c_str());
}

BENCHMARK(midiOutTiming)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
