// The player tests with the external MIDI output: the built-in synth off, a fake sequencer port with one
// destination selected, and helpers that read what the port received.
#pragma once

#include "player_fixture.h"
#include "platform/midiout/fake_port.h"
#include "playback/midi/midi_out.h"
#include "playback/start/song_start.h"

#include <algorithm>

namespace zv::test {

using Bytes = std::vector<std::uint8_t>;

class MidiOutTest : public PlayerTest {
protected:
  void SetUp() override {
    PlayerTest::SetUp();
    USE_ZSE = false;
    MAIN_VOLUME = 100;
    MIDIOUTINDEX = 0;
    ResetChannelMixer();
    for (auto& v : ChannelFileVolume) v = 100;
    DrumChannel = -1;
    port = midiout::installFakePort();
    MidiOutOpen();
    RefreshMidiOutputs();
  }
  void TearDown() override {
    MidiOutClose();
    midiout::setPortFactory(nullptr);
    PlayerTest::TearDown();
  }
  // Everything queued so far, out; and what the GUI thread was posted (the resume after a catch-up).
  std::vector<Bytes> sent() {
    EXPECT_TRUE(MidiOutPort.flush(5000));
    QCoreApplication::processEvents();
    return port->messages();
  }
  // Starts a song on the output: it plays once the reset and the start state are out.
  void playOnOutput(const std::string& path) {
    PlaySongAt(0, QString::fromStdString(path));
    sent();
    EXPECT_EQ(audio::channelIsActive(CurrentStream()), audio::kPlaying);
  }
  static bool isNoteOn(const Bytes& m) { return m.size() == 3 && (m[0] & 0xF0) == 0x90 && m[2] > 0; }
  static Bytes cc(int ch, int number, int value) { return {std::uint8_t(0xB0 | ch), std::uint8_t(number), std::uint8_t(value)}; }
  // The index just past the last complete all-off block (123 and 120 on all 16 channels), -1 when none.
  static long afterLastAllOff(const std::vector<Bytes>& m) {
    std::vector<Bytes> block;
    for (int ch = 0; ch < 16; ++ch) {
      block.push_back(cc(ch, 123, 0));
      block.push_back(cc(ch, 120, 0));
    }
    const auto it = std::find_end(m.begin(), m.end(), block.begin(), block.end());
    return it == m.end() ? -1 : long(it - m.begin()) + 32;
  }
  std::shared_ptr<midiout::FakePortLog> port;
};

}  // namespace zv::test
