// Shared set-up of the engine tests: a manual "no sound" device rendered offline, and fixtures.
#pragma once

#include "platform/audio/audio.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zv::test {

class EngineTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(audio::init(0, audio::kSampleRate, audio::kDeviceManual)); }
  void TearDown() override { audio::freeAll(); }

  // A 44.1 kHz stereo WAV of `frames` frames of a sine.
  std::string wav(const std::string& name, std::int64_t frames, double hz = 440.0, int rate = 44100,
                  int channels = 2) {
    const std::string path = dir.file(name);
    writeWav16(path, sine16(hz, 0.5, frames, rate, channels), rate, channels);
    return path;
  }

  // An MP3 made from a WAV with lame; empty when lame is missing.
  std::string mp3(const std::string& name, double seconds, double hz = 440.0) {
    if (!haveTool("lame")) return {};
    const std::string src = wav(name + ".wav", std::int64_t(seconds * 44100), hz);
    const std::string path = dir.file(name);
    if (!runTool("lame --quiet -b 128 '" + src + "' '" + path + "'")) return {};
    return path;
  }

  std::vector<float> render(int device, std::int64_t frames) {
    std::vector<float> out(std::size_t(frames) * 2);
    audio::renderDevice(device, out.data(), frames);
    return out;
  }

  // The frequency of a stereo float signal from its rising zero crossings.
  static double frequency(const std::vector<float>& stereo, std::size_t skipFrames = 0) {
    int crossings = 0;
    std::size_t first = 0, last = 0;
    for (std::size_t i = skipFrames + 1; i < stereo.size() / 2; ++i) {
      if (stereo[(i - 1) * 2] < 0.0f && stereo[i * 2] >= 0.0f) {
        if (crossings == 0) first = i;
        last = i;
        ++crossings;
      }
    }
    if (crossings < 2) return 0.0;
    return double(crossings - 1) * 44100.0 / double(last - first);
  }

  static float peak(const std::vector<float>& v, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    float p = 0.0f;
    for (std::size_t i = from; i < std::min(to, v.size()); ++i) p = std::max(p, std::fabs(v[i]));
    return p;
  }

  TempDir dir;
};

}  // namespace zv::test
