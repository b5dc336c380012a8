// The external MIDI output and the metronome window through the real start-up: the client made at the
// start, a MIDI song on the output with the built-in synth off, the port closed at exit; the metronome
// window kept by the splash and shown by its name.
#include "../shell_fixture.h"

#include "platform/midiout/fake_port.h"
#include "playback/gui/forms.h"
#include "playback/midi/midi_out.h"
#include "playback/players/metronome.h"
#include "playback/players/metronome_window.h"
#include "playback/start/song_start.h"
#include "smf_writer.h"
#include "test_support.h"

#include <QApplication>
#include <QPushButton>

namespace zv::test {
namespace {

class ExternalMidiTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    port = midiout::installFakePort();
  }
  void TearDown() override {
    MidiOutClose();
    midiout::setPortFactory(nullptr);
    ShellTest::TearDown();
  }
  std::shared_ptr<midiout::FakePortLog> port;
  TempDir dir;
};

TEST_F(ExternalMidiTest, TheStartMakesTheClientAMidiSongPlaysOnTheOutputAndTheExitClosesIt) {
  startWithManualEngine();
  EXPECT_EQ(port->clientName(), "ZSMMIDIclient");
  EXPECT_TRUE(MidiOutAvailable);
  ASSERT_EQ(MidiOutDestinations.size(), 1u);
  EXPECT_EQ(MidiOutDestinations[0].outname, "Fake Synth");

  USE_ZSE = false;
  MIDIOUTINDEX = 0;
  SmfTrack t;
  t.tempo(0, 500000);
  for (int i = 0; i < 8; ++i) t.note(std::uint32_t(i * 240), 200, 0, 60 + i);
  writeSmf(dir.file("song.mid"), 0, 480, {t});
  PlaySongAt(0, QString::fromStdString(dir.file("song.mid")));
  // It plays once the output's reset and start state are out.
  ASSERT_TRUE(processUntil([] { return audio::channelIsActive(CurrentStream()) == audio::kPlaying; }));
  for (int i = 0; i < 20; ++i) stepProgram([](int) {});
  ASSERT_TRUE(MidiOutPort.flush(5000));
  const auto m = port->messages();
  ASSERT_FALSE(m.empty());
  EXPECT_EQ(m[0], (std::vector<std::uint8_t>{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}));
  std::vector<int> keys;
  for (const auto& b : m)
    if (b.size() == 3 && b[0] == 0x90 && b[2] > 0) keys.push_back(b[1]);
  EXPECT_EQ(keys, (std::vector<int>{60, 61, 62, 63, 64, 65, 66, 67}));

  ReleaseOnExit();
  EXPECT_FALSE(MidiOutPort.isOpen());
  EXPECT_FALSE(MidiOutAvailable);
}

TEST_F(ExternalMidiTest, TheMetronomeWindowIsKeptAndShownByItsName) {
  startWithManualEngine();
  TFormMetronome* window = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "FormMetronome") window = qobject_cast<TFormMetronome*>(w);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->isVisible());
  ShowFormByName("FormMetronome", true);
  EXPECT_TRUE(window->isVisible());
  window->ButtonStart->click();
  EXPECT_NE(MetronomeStream, 0u);
  EXPECT_EQ(CurrentStream(), MetronomeStream);
  EXPECT_EQ(audio::channelIsActive(MetronomeStream), audio::kPlaying);
  window->close();
  EXPECT_EQ(MetronomeStream, 0u);
}

}  // namespace
}  // namespace zv::test
