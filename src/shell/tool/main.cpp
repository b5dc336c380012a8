// Build tool: writes the demo songs a new user finds in "SONGS/" beside the program: a karaoke MIDI with
// lyrics and chords, the audio of an MP3 (encoded by lame in between) whose sync-text block it appends
// afterwards, and a WAV with an LRC side file.
//   make_demo_songs midi <file.kar>
//   make_demo_songs wav <file.wav> [<file.lrc>]
//   make_demo_songs synctext <file.mp3>
#include "smf_writer.h"
#include "test_support.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// One shared tune: (start beat, length in beats, MIDI key, syllable); a syllable starting with "\r"
// begins a line. Four bars of 4/4 at 100 BPM.
struct Note {
  double beat, beats;
  int key;
  const char* syllable;
};
const std::vector<Note> kTune{
    {0, 1, 60, "\rSing "}, {1, 1, 62, "a"},     {2, 1, 64, "long "},  {3, 1, 65, "with "},
    {4, 2, 67, "me, "},    {6, 2, 64, "friend"}, {8, 1, 65, "\rEv"},   {9, 1, 64, "ery "},
    {10, 1, 62, "word "},  {11, 1, 60, "lights "}, {12, 2, 62, "up "}, {14, 2, 60, "bright"},
};
// (start beat, chord name, root key): one chord a bar and a half.
struct Chord {
  double beat;
  const char* name;
  int root;
};
const std::vector<Chord> kChords{{0, "C", 48}, {4, "G", 43}, {8, "F", 41}, {12, "C", 48}};
constexpr double kBpm = 100.0;
constexpr double kLeadInBeats = 4.0;  // one bar before the first syllable
constexpr double kSongBeats = 16.0 + kLeadInBeats + 2.0;

double beatMs(double beat) { return (beat + kLeadInBeats) * 60000.0 / kBpm; }

std::string plainSyllable(const char* s) {
  std::string t(s);
  if (!t.empty() && t[0] == '\r') t.erase(0, 1);
  return t;
}

int writeMidi(const std::string& path) {
  constexpr int ppqn = 480;
  auto tick = [](double beat) { return std::uint32_t(std::lround((beat + kLeadInBeats) * ppqn)); };
  zv::test::SmfTrack conductor, melody, accompaniment, words;
  conductor.tempo(0, std::uint32_t(60000000.0 / kBpm)).timeSignature(0, 4, 2).meta(0, 3, "Zonvale Demo");
  words.meta(0, 3, "Words").meta(0, 1, "@KMIDI KARAOKE FILE").meta(0, 1, "@TSing Along (demo)");
  melody.program(0, 0, 0).control(0, 0, 7, 100);
  accompaniment.program(0, 1, 48).control(0, 1, 7, 70);
  for (const Note& n : kTune) {
    melody.note(tick(n.beat), std::uint32_t(n.beats * ppqn) - 20, 0, n.key, 96);
    words.meta(tick(n.beat), 5, n.syllable);
  }
  for (const Chord& c : kChords) {
    words.meta(tick(c.beat), 5, std::string("%") + c.name);
    for (int step : {0, 4, 7}) accompaniment.note(tick(c.beat), 4 * ppqn - 20, 1, c.root + 12 + step, 64);
  }
  const std::uint32_t end = tick(kSongBeats - kLeadInBeats);
  conductor.end(end);
  melody.end(end);
  accompaniment.end(end);
  words.end(end);
  zv::test::writeSmf(path, 1, ppqn, {conductor, melody, accompaniment, words});
  return 0;
}

// The tune as soft sine tones over quiet chords, 44.1 kHz stereo 16-bit.
int writeWav(const std::string& path, const std::string& lrcPath) {
  constexpr int rate = 44100;
  const std::size_t frames = std::size_t(beatMs(kSongBeats - kLeadInBeats) / 1000.0 * rate);
  std::vector<double> mix(frames, 0.0);
  auto addTone = [&](double startMs, double lengthMs, int key, double level) {
    const double hz = 440.0 * std::pow(2.0, (key - 69) / 12.0);
    const std::size_t first = std::size_t(startMs / 1000.0 * rate);
    const std::size_t count = std::size_t(lengthMs / 1000.0 * rate);
    for (std::size_t i = 0; i < count && first + i < frames; ++i) {
      const double t = double(i) / rate;
      const double envelope = std::min(1.0, t * 50.0) * std::exp(-2.0 * t);
      mix[first + i] += level * envelope * std::sin(2.0 * M_PI * hz * t);
    }
  };
  const double beatLength = 60000.0 / kBpm;
  for (const Note& n : kTune) addTone(beatMs(n.beat), n.beats * beatLength, n.key + 12, 0.35);
  for (const Chord& c : kChords)
    for (int step : {0, 4, 7}) addTone(beatMs(c.beat), 4 * beatLength, c.root + 12 + step, 0.12);

  std::vector<std::int16_t> samples;
  samples.reserve(frames * 2);
  for (double v : mix) {
    const auto sample = std::int16_t(std::lround(std::max(-1.0, std::min(1.0, v)) * 32000.0));
    samples.insert(samples.end(), {sample, sample});
  }
  zv::test::writeWav16(path, samples, rate, 2);

  if (!lrcPath.empty()) {
    // One LRC line per sung line: "[mm:ss.xx]text".
    std::ofstream lrc(lrcPath, std::ios::binary);
    lrc << "[ti:Sing Along (demo)]\n";
    std::string line;
    double lineMs = 0;
    auto flush = [&] {
      if (line.empty()) return;
      const int cs = int(lineMs / 10.0);
      char stamp[32];
      std::snprintf(stamp, sizeof stamp, "[%02d:%02d.%02d]", cs / 6000, cs / 100 % 60, cs % 100);
      lrc << stamp << line << "\n";
      line.clear();
    };
    for (const Note& n : kTune) {
      if (n.syllable[0] == '\r') {
        flush();
        lineMs = beatMs(n.beat);
      }
      line += plainSyllable(n.syllable);
    }
    flush();
    if (!lrc) return 1;
  }
  return 0;
}

// Appends the lyrics and chords as "time|text|" pairs; a new line's first syllable carries "\n".
int appendSyncText(const std::string& path) {
  std::string block = "<ZV5SYNCT>";
  for (const Note& n : kTune) {
    const std::string s = n.syllable[0] == '\r' ? "\n" + plainSyllable(n.syllable) : std::string(n.syllable);
    block += std::to_string(std::lround(beatMs(n.beat))) + "|" + s + "|";
  }
  block += "0||/<ZV5SYNCT><ZV5CHORD>0||";
  for (const Chord& c : kChords) block += std::to_string(std::lround(beatMs(c.beat))) + "|" + c.name + "|";
  block += "/<ZV5CHORD>";
  std::ofstream f(path, std::ios::binary | std::ios::app);
  f << block;
  return f ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 2 ? argv[1] : "";
  if (what == "midi") return writeMidi(argv[2]);
  if (what == "wav") return writeWav(argv[2], argc > 3 ? argv[3] : "");
  if (what == "synctext") return appendSyncText(argv[2]);
  std::fprintf(stderr, "usage: %s midi <file.kar> | wav <file.wav> [<file.lrc>] | synctext <file.mp3>\n", argv[0]);
  return 2;
}
