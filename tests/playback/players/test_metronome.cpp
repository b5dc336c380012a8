// The metronome: the click pattern and its spacing at each tempo, the tempo buttons and label, a change
// while playing or stopped, and what Start, Stop and Close do to a song that plays.
#include "../midi_out_fixture.h"
#include "../player_fixture.h"
#include "playback/players/metronome.h"
#include "playback/players/metronome_window.h"
#include "playback/start/song_start.h"
#include "playback/transport/transport.h"

#include <QLabel>
#include <QPushButton>

namespace zv {
namespace {

using test::PlayerTest;

constexpr int kChunk = 64;

// Without a routing object the click plays on the first device opened (the routing is in the shell test).
class MetronomeTest : public PlayerTest {
protected:
  void TearDown() override {
    StopMetronome();
    PlayerTest::TearDown();
  }
  // Renders `seconds` in small steps; the clicks (key 33 of the click stream, read by an event sync) in seconds.
  std::vector<double> clickTimes(double seconds) {
    if (MetronomeStream != watched_) {
      watched_ = MetronomeStream;
      audio::channelSetSync(MetronomeStream, audio::kSyncMidiEvent | audio::kSyncMixTime, audio::kMidiEventNote,
                            [this](audio::Handle, audio::Handle, std::uint32_t data) {
                              if ((data & 0xFF) == 33 && ((data >> 8) & 0xFF) > 0) clicks_.push_back(double(frames_) / audio::kSampleRate);
                            });
    }
    const std::int64_t end = frames_ + std::int64_t(seconds * audio::kSampleRate);
    while (frames_ < end) {
      audio::renderDevice(0, nullptr, kChunk);
      frames_ += kChunk;
    }
    QCoreApplication::processEvents();
    return clicks_;
  }
  static void expectSpacing(const std::vector<double>& t, std::size_t from, double spacing, const char* what) {
    for (std::size_t i = from + 1; i < t.size(); ++i) EXPECT_NEAR(t[i] - t[i - 1], spacing, 0.003) << what << " click " << i;
  }
  audio::Handle watched_ = 0;
  std::int64_t frames_ = 0;
  std::vector<double> clicks_;
};

TEST_F(MetronomeTest, TempoEventAndClickSpacingByTempo) {
  struct Case {
    unsigned bpm;
    std::uint32_t tempo;
    double spacing;
  };
  for (const Case& c : {Case{120, 125000, 0.5}, Case{60, 250000, 1.0}, Case{40, 375000, 1.5}, Case{240, 62500, 0.25}}) {
    const auto pattern = MetronomeClickPattern(c.bpm);
    ASSERT_EQ(pattern.size(), 5u);
    EXPECT_EQ(pattern[0].type, audio::kMidiEventTempo);
    EXPECT_EQ(pattern[0].param, c.tempo) << c.bpm;
    EXPECT_EQ(pattern[2].param, 33u + 127u * 256u);
    EXPECT_EQ(pattern[4].tick, 400);
    MetronomeBpm = c.bpm;
    StartMetronome();
    clicks_.clear();
    const auto t = clickTimes(c.spacing * 4.5);
    ASSERT_EQ(t.size(), 5u) << c.bpm;
    expectSpacing(t, 0, c.spacing, "tempo table");
    StopMetronome();
  }
}

TEST_F(MetronomeTest, TheButtonsStopAtFortyAndTwoHundredForty) {
  TFormMetronome window;
  EXPECT_EQ(window.LabelTitle->text(), "ZONVALE MOBILE METRONOME");
  EXPECT_EQ(window.LabelTempo->text(), "TEMPO : 120");
  EXPECT_EQ(window.ButtonStart->text(), "START");
  EXPECT_EQ(window.ButtonStop->text(), "STOP");
  EXPECT_EQ(window.Button1->text(), "-");
  EXPECT_EQ(window.Button2->text(), "+");
  for (int i = 0; i < 40; ++i) window.Button1->click();
  EXPECT_EQ(MetronomeBpm, 40u);
  EXPECT_EQ(window.LabelTempo->text(), "TEMPO : 40");
  window.FormCreate();
  for (int i = 0; i < 60; ++i) window.Button2->click();
  EXPECT_EQ(MetronomeBpm, 240u);
  EXPECT_EQ(window.LabelTempo->text(), "TEMPO : 240");
  EXPECT_TRUE(MetronomeTempoChanged);
}

TEST_F(MetronomeTest, AChangeWhilePlayingTakesEffectAtTheLoopsEndWithOneClickThere) {
  TFormMetronome window;
  window.ButtonStart->click();
  auto t = clickTimes(0.75);  // clicks at 0 and 0.5
  ASSERT_EQ(t.size(), 2u);
  for (int i = 0; i < 30; ++i) window.Button1->click();  // 60 BPM
  t = clickTimes(3.0);  // to 3.75 s: clicks at 1.0, 2.0 and 3.0
  ASSERT_EQ(t.size(), 5u);
  EXPECT_NEAR(t[4], 3.0, 0.003);
  EXPECT_NEAR(t[2] - t[1], 0.5, 0.003);  // the loop ends at the old spacing: one click there
  expectSpacing(t, 2, 1.0, "after the change");
  EXPECT_FALSE(MetronomeTempoChanged);
}

TEST_F(MetronomeTest, AChangeWhileStoppedTakesEffectAtTheNextStart) {
  TFormMetronome window;
  window.ButtonStart->click();
  clickTimes(0.6);
  window.ButtonStop->click();
  EXPECT_EQ(MetronomeStream, 0u);
  window.Button2->click();  // 122
  MetronomeBpm = 60;
  clicks_.clear();
  window.ButtonStart->click();
  const auto t = clickTimes(2.5);
  ASSERT_EQ(t.size(), 3u);
  expectSpacing(t, 0, 1.0, "next start");
}

TEST_F(MetronomeTest, StartSilencesTheWholeSong) {
  const QString song = QString::fromStdString(wavSong("song.wav", 5.0));
  PlaySongAt(0, song);
  // A second stream of the song (the Mp3+ companion's place) plays along.
  TrackStreams[15] = audio::streamCreateFile(wavSong("second.wav", 5.0, 880.0), 0);
  CompanionActive = true;
  audio::channelPlay(TrackStreams[15], false);
  const audio::Handle songStream = CurrentStream();
  ASSERT_EQ(audio::channelIsActive(songStream), audio::kPlaying);
  StartMetronome();
  EXPECT_EQ(audio::channelIsActive(TrackStreams[15]), audio::kStopped);
  EXPECT_EQ(audio::channelIsActive(songStream), audio::kStopped);  // freed
  EXPECT_EQ(CurrentStream(), MetronomeStream);
  EXPECT_EQ(audio::channelIsActive(MetronomeStream), audio::kPlaying);
  // The click sounds (key 33 of the drum set that the program's drum bank is made from).
  EXPECT_GT(peak(render(11025)), 0.01f);
}

TEST_F(MetronomeTest, StopAndCloseOfAnIdleMetronomeLeaveTheSongAlone) {
  PlaySongAt(0, QString::fromStdString(simpleMidi()));
  const audio::Handle songStream = CurrentStream();
  {
    TFormMetronome window;
    window.show();
    window.ButtonStop->click();
    window.close();
  }
  EXPECT_EQ(CurrentStream(), songStream);
  EXPECT_EQ(audio::channelIsActive(songStream), audio::kPlaying);
  EXPECT_GT(peak(render(22050)), 0.01f);
}

TEST_F(MetronomeTest, CloseStopsTheClick) {
  TFormMetronome window;
  window.show();
  window.ButtonStart->click();
  const audio::Handle click = MetronomeStream;
  window.close();
  EXPECT_EQ(MetronomeStream, 0u);
  EXPECT_EQ(audio::channelIsActive(click), audio::kStopped);
  EXPECT_EQ(CurrentStream(), 0u);
}

// With the built-in synth off the click goes to the external output.
class MetronomeOutTest : public test::MidiOutTest {};

TEST_F(MetronomeOutTest, TheClickIsForwardedAndStopsWithTheAllOff) {
  StartMetronome();
  std::vector<float> out(44100 * 2);
  audio::renderDevice(0, out.data(), 44100);
  EXPECT_LT(peak(out), 1e-4f);  // no sound of its own
  StopMetronome();
  const auto m = sent();
  EXPECT_EQ(std::count(m.begin(), m.end(), test::Bytes{0x99, 33, 127}), 2);
  EXPECT_EQ(afterLastAllOff(m), long(m.size()));
}

}  // namespace
}  // namespace zv
