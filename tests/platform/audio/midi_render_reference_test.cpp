// What a karaoke MIDI sounds like, rendered offline, against references made once from an earlier
// render: the synth's cost can change (how it is cut at events, how many output pairs it mixes), the
// sound may not. The references are 16-bit FLAC beside the tests; ZV_WRITE_RENDER_REFERENCE=1 writes
// them again from the current code instead of comparing (only after a change meant to alter the sound).
#include "midi_fixture.h"

#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace zv::test {
namespace {

using namespace zv::audio;

constexpr std::int64_t kFrames = 44100 * 4;

// Four seconds of a small band: drums, bass, chords, a melody with a lyric on every beat, a held pad
// with the sustain pedal, a pitch bend and controller moves, and a tempo change that puts the events
// off the synth's 64-frame grid.
std::vector<SmfTrack> karaokeSong() {
  constexpr std::uint32_t q = 480;
  SmfTrack conductor, drums, melody, band;
  conductor.tempo(0, 500000).tempo(4 * q, 436000).timeSignature(0, 4, 2);
  const int chords[4][3] = {{48, 52, 55}, {45, 48, 52}, {41, 45, 48}, {43, 47, 50}};
  band.program(0, 1, 33).program(0, 2, 4).program(0, 3, 48).program(0, 4, 89).control(0, 3, 91, 80);
  melody.program(0, 0, 73);
  band.control(0, 4, 64, 127).note(0, 6 * q, 4, 60, 60).control(7 * q, 4, 64, 0);
  for (std::uint32_t bar = 0; bar < 4; ++bar) {
    const std::uint32_t t0 = bar * 4 * q;
    const auto& chord = chords[bar % 4];
    for (int s = 0; s < 8; ++s) drums.note(t0 + std::uint32_t(s) * q / 2, q / 4, 9, s % 2 ? 38 : 36, 100);
    for (int b = 0; b < 4; ++b) {
      const std::uint32_t t = t0 + std::uint32_t(b) * q;
      band.note(t, q - 20, 1, chord[0] - 12, 100);
      for (int c : {2, 3}) band.note(t + 7, q - 10, c, chord[(b + c) % 3] + 12, 70);
      melody.meta(t, 5, std::string(b == 0 ? "/" : "") + "la ").note(t, q - 40, 0, chord[b % 3] + 24, 90);
    }
    band.control(t0 + q, 2, 11, 90 + int(bar) * 10).pitchBend(t0 + 2 * q + 13, 0, 8192 + 900).pitchBend(t0 + 3 * q, 0, 8192);
  }
  return {conductor, drums, melody, band};
}

// A channel stage that keeps state across blocks, so that a pair rendered in other pieces shows.
MidiChannelProc lowPass() {
  auto state = std::make_shared<std::array<float, 2>>();
  return [state](float* stereo, int frames) {
    for (int i = 0; i < 2 * frames; ++i) stereo[i] = (*state)[std::size_t(i & 1)] += 0.25f * (stereo[i] - (*state)[std::size_t(i & 1)]);
  };
}

struct RenderCase {
  const char* name;
  // Called on the created stream before it plays.
  std::function<void(Handle)> setUp;
};

std::string referencePath(const std::string& name) {
  return (std::filesystem::path(ZV_SOURCE_DIR) / "tests/fixtures/midi-render" / (name + ".flac")).string();
}

std::int16_t toPcm(float x) { return std::int16_t(std::lround(std::clamp(x * 32768.0f, -32768.0f, 32767.0f))); }

bool writeReference(const std::string& path, const std::vector<float>& stereo) {
  SF_INFO info{};
  info.samplerate = kSampleRate;
  info.channels = 2;
  info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) return false;
  std::vector<std::int16_t> pcm(stereo.size());
  std::transform(stereo.begin(), stereo.end(), pcm.begin(), toPcm);
  const bool ok = sf_writef_short(f, pcm.data(), sf_count_t(pcm.size() / 2)) == sf_count_t(pcm.size() / 2);
  return sf_close(f) == 0 && ok;
}

std::vector<std::int16_t> readReference(const std::string& path) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return {};
  std::vector<std::int16_t> pcm(std::size_t(info.frames) * std::size_t(info.channels));
  pcm.resize(std::size_t(sf_readf_short(f, pcm.data(), info.frames)) * std::size_t(info.channels));
  sf_close(f);
  return info.channels == 2 ? pcm : std::vector<std::int16_t>{};
}

class MidiRenderReferenceTest : public MidiTest {};

TEST_F(MidiRenderReferenceTest, KaraokeSongSoundsAsItsReference) {
  const RenderCase cases[] = {
      {"plain", [](Handle) {}},
      // Own output pairs from the start: a stage on one channel, another channel above unity.
      {"channel-stages",
       [](Handle h) {
         midiStreamSetChannelProc(h, 2, lowPass());
         midiStreamEvent(h, 3, kMidiEventMixLevel, 180);
       }},
      // Changes from inside the mix: at the fifth lyric a stage comes on a channel, a program changes and
      // a channel is turned down; at the tenth the song jumps back a bar; a tick sync transposes.
      {"mix-time-changes",
       [](Handle h) {
         auto jumped = std::make_shared<bool>(false);
         channelSetSync(h, kSyncMidiMark | kSyncMixTime, kMidiMarkLyric, [jumped](Handle, Handle ch, std::uint32_t index) {
           if (index == 4) {
             midiStreamSetChannelProc(ch, 1, lowPass());
             midiStreamEvent(ch, 2, kMidiEventProgram, 19);
             midiStreamEvent(ch, 3, kMidiEventMixLevel, 40);
           } else if (index == 9 && !*jumped) {
             *jumped = true;
             channelSetPosition(ch, 4 * 480, kPosMidiTick);
           }
         });
         channelSetSync(h, kSyncMidiTick | kSyncMixTime, 3 * 480 + 100,
                        [](Handle, Handle ch, std::uint32_t) { midiStreamEvent(ch, 0, kMidiEventTranspose, 103); });
       }},
  };
  const bool write = std::getenv("ZV_WRITE_RENDER_REFERENCE") != nullptr;
  for (const RenderCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Handle h = stream(karaokeSong());
    ASSERT_NE(h, 0u);
    c.setUp(h);
    ASSERT_TRUE(channelPlay(h, false));
    const std::vector<float> out = render(0, kFrames);
    streamFree(h);
    ASSERT_GT(peak(out), 0.05f);
    if (write) {
      ASSERT_TRUE(writeReference(referencePath(c.name), out));
      continue;
    }
    const std::vector<std::int16_t> reference = readReference(referencePath(c.name));
    ASSERT_EQ(reference.size(), out.size()) << referencePath(c.name);
    // Sample by sample within 1.5 steps of the 16-bit reference: its own rounding (half a step) and the
    // float rounding of summing the same voices in another order. An event moved by one 64-frame block,
    // a lost voice or a changed level is far outside that.
    std::size_t worst = 0;
    double worstError = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double error = std::fabs(double(out[i]) * 32768.0 - reference[i]);
      const bool clipped = reference[i] == 32767 || reference[i] == -32768;
      if (!clipped && error > worstError) {
        worstError = error;
        worst = i;
      }
    }
    EXPECT_LE(worstError, 1.5) << "frame " << worst / 2 << (worst % 2 ? " right" : " left");
  }
}

}  // namespace
}  // namespace zv::test
