// Shared set-up of the MIDI stream tests: the engine on its offline device, the test bank as the
// default font (loaded once per test program), and MIDI files written by the tests.
#pragma once

#include "engine_fixture.h"
#include "platform/audio/midi.h"
#include "smf_writer.h"

namespace zv::test {

class MidiTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_NE(font(), 0u);
    ASSERT_TRUE(audio::midiStreamSetFonts(0, {{font(), -1, 0}}));
  }

  // Loaded again only when the handle no longer holds (fonts outlive freeAll today).
  static audio::Handle font() {
    static audio::Handle h = 0;
    if (h == 0 || !audio::midiFontLoad(h, -1, -1)) h = audio::midiFontInit(testSoundFont(), 0);
    return h;
  }

  audio::Handle stream(const std::vector<SmfTrack>& tracks, int ppqn = 480, std::uint32_t flags = 0) {
    const std::string path = dir.file("song" + std::to_string(++files_) + ".mid");
    writeSmf(path, tracks.size() > 1 ? 1 : 0, ppqn, tracks);
    return audio::midiStreamCreateFile(path, flags);
  }

  // Renders a decode stream's next `frames` frames.
  static std::vector<float> decode(audio::Handle h, std::int64_t frames) {
    std::vector<float> out(std::size_t(frames) * 2);
    const std::int64_t got = audio::channelGetData(h, out.data(), frames * audio::kFrameBytes);
    out.resize(got > 0 ? std::size_t(got / 4) : 0);
    return out;
  }

  static double energy(const std::vector<float>& v, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    double e = 0;
    for (std::size_t i = from; i < std::min(to, v.size()); ++i) e += double(v[i]) * v[i];
    return e;
  }

private:
  int files_ = 0;
};

}  // namespace zv::test
