// A tempo stream at the song's own tempo and key passes the decoder's sound through untouched, and a
// change of tempo or key during the song comes in and goes out without a click, a gap or a jump.
#include "engine_fixture.h"

#include <algorithm>

namespace zv::test {
namespace {

using namespace zv::audio;

constexpr std::int64_t kPassBlock = 512;  // what renderDevice mixes at a time

// A song played on the manual device and rendered block by block; `change` runs before block `at`.
struct Played {
  std::vector<float> out;
  std::vector<std::int64_t> positions;  // the frame the stream reports before each block
};

Played play(Handle h, std::int64_t blocks, std::int64_t at, const std::function<void()>& change) {
  Played p;
  channelPlay(h, false);
  std::vector<float> block(kPassBlock * 2);
  for (std::int64_t b = 0; b < blocks; ++b) {
    if (b == at) change();
    p.positions.push_back(channelGetPosition(h) / kFrameBytes);
    renderDevice(0, block.data(), kPassBlock);
    p.out.insert(p.out.end(), block.begin(), block.end());
  }
  return p;
}

}  // namespace

TEST_F(EngineTest, TempoStreamAtTheSongsOwnTempoAndKeyIsTheDecodersSound) {
  const std::string song = mp3("song.mp3", 4.0, 523.0);
  if (song.empty()) GTEST_SKIP() << "lame is not installed";
  const Handle plainStream = streamCreateFile(song, 0);
  const Played plain = play(plainStream, 300, -1, [] {});
  streamFree(plainStream);

  const Handle h = tempoCreate(streamCreateFile(song, kStreamDecode), kFxFreeSource);
  ASSERT_NE(h, 0u);
  const Played tempo = play(h, 300, -1, [] {});
  streamFree(h);
  ASSERT_EQ(tempo.out.size(), plain.out.size());
  EXPECT_TRUE(std::equal(tempo.out.begin(), tempo.out.end(), plain.out.begin()));
  EXPECT_EQ(tempo.positions, plain.positions);

  // Back at the song's tempo, once the change has faded in, the sound is the decoder's from the frame
  // the stream reports on.
  const Handle third = tempoCreate(streamCreateFile(song, kStreamDecode), kFxFreeSource);
  channelPlay(third, false);
  std::vector<float> block(kPassBlock * 2);
  for (int b = 0; b < 86; ++b) renderDevice(0, block.data(), kPassBlock);
  channelSetAttribute(third, Attrib::Tempo, 10.0f);
  for (int b = 0; b < 86; ++b) renderDevice(0, block.data(), kPassBlock);
  channelSetAttribute(third, Attrib::Tempo, 0.0f);
  renderDevice(0, block.data(), kPassBlock);  // the fade back
  const std::int64_t from = channelGetPosition(third) / kFrameBytes;
  ASSERT_GT(from, 2 * 44100);
  std::vector<float> rest(std::size_t(44100) * 2);
  renderDevice(0, rest.data(), 44100);
  ASSERT_LE(std::size_t(from + 44100) * 2, plain.out.size());
  EXPECT_TRUE(std::equal(rest.begin(), rest.end(), plain.out.begin() + from * 2));
  EXPECT_EQ(channelGetPosition(third) / kFrameBytes, from + 44100);
  streamFree(third);
}

TEST_F(EngineTest, TempoAndKeyChangesDuringASongComeInWithoutAClickGapOrJump) {
  struct Case {
    const char* name;
    float tempoBefore, pitchBefore, tempoAfter, pitchAfter;
  };
  const Case cases[] = {
      {"into a faster tempo", 0, 0, 25, 0},     {"into a slower tempo", 0, 0, -20, 0},
      {"into a higher key", 0, 0, 0, 3},        {"back from a faster tempo", 25, 0, 0, 0},
      {"back from a lower key", 0, -2, 0, 0},   {"from one tempo to another", -20, 0, 25, 0},
      {"tempo and key back at once", 10, 2, 0, 0},
  };
  const std::string song = wav("sine.wav", 44100 * 5, 440.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Handle h = tempoCreate(streamCreateFile(song, kStreamDecode), kFxFreeSource);
    channelSetAttribute(h, Attrib::Tempo, c.tempoBefore);
    channelSetAttribute(h, Attrib::TempoPitch, c.pitchBefore);
    const std::int64_t at = 100;
    const Played p = play(h, 200, at, [&] {
      channelSetAttribute(h, Attrib::Tempo, c.tempoAfter);
      channelSetAttribute(h, Attrib::TempoPitch, c.pitchAfter);
    });
    streamFree(h);

    // A 440 Hz sine of 0.5 moves at most 0.031 a frame (at +3 semitones 0.037): a click is a step well
    // beyond; a gap is a stretch of silence.
    float step = 0.0f, quietest = 1.0f;
    const std::size_t from = std::size_t(20 * kPassBlock), to = p.out.size() / 2;
    for (std::size_t i = from; i < to; ++i) step = std::max(step, std::fabs(p.out[i * 2] - p.out[(i - 1) * 2]));
    for (std::size_t i = from; i + 441 < to; i += 441) quietest = std::min(quietest, peak(p.out, i * 2, (i + 441) * 2));
    EXPECT_LT(step, 0.06f);
    EXPECT_GT(quietest, 0.4f);

    // The position moves on by about a block of the song each block, at the old or the new speed.
    for (std::size_t b = std::size_t(at) - 5; b < std::size_t(at) + 20; ++b) {
      const std::int64_t moved = p.positions[b + 1] - p.positions[b];
      EXPECT_GE(moved, kPassBlock * 3 / 4) << "block " << b;
      EXPECT_LE(moved, kPassBlock * 4 / 3) << "block " << b;
    }
  }
}

}  // namespace zv::test
