// A MIDI song lasts to its end of track, the latest of its tracks' (a file without one: to its last
// event): its length, the seek to 100 %, the position and the end of the song all stand there.
#include "../player_fixture.h"
#include "playback/start/song_start.h"
#include "playback/transport/audio_routing.h"
#include "playback/transport/transport.h"

#include <cmath>

namespace zv {
namespace {

using test::PlayerTest;
using test::SmfTrack;

struct Case {
  const char* what;
  int format;
  std::vector<SmfTrack> tracks;
  double endSec;  // the file's own end, through its tempo map
};

// 480 ticks a quarter at 120 BPM unless the case's tempo says otherwise: 960 ticks a second.
std::vector<Case> cases() {
  SmfTrack note;
  note.program(0, 0, 0).note(0, 960, 0, 60);
  auto with = [](SmfTrack t, auto change) {
    change(t);
    return t;
  };
  return {
      {"format 0, the end of track after a closing rest", 0, {with(note, [](SmfTrack& t) { t.end(2880); })}, 3.0},
      {"format 0, the end of track at the last note-off", 0, {with(note, [](SmfTrack& t) { t.end(960); })}, 1.0},
      {"format 0, no end of track: the last event", 0, {with(note, [](SmfTrack& t) { t.withoutEnd(); })}, 1.0},
      {"format 1, the tracks end apart: the latest end", 1,
       {SmfTrack().tempo(0, 500000).end(1920), with(note, [](SmfTrack& t) { t.end(3360); }), SmfTrack().end(2400)},
       3.5},
      {"format 1, a tempo change inside the rest", 1,
       {SmfTrack().tempo(0, 500000).tempo(960, 250000).end(960), with(note, [](SmfTrack& t) { t.end(1920); })}, 1.5},
      {"format 1, a track without its end beside one that has it", 1,
       {SmfTrack().tempo(0, 500000).end(2880), with(note, [](SmfTrack& t) { t.withoutEnd(); })}, 3.0},
  };
}

double positionSec() { return CurrentPositionSec(); }

class MidiSongEndTest : public PlayerTest {
protected:
  void SetUp() override {
    PlayerTest::SetUp();
    CreateAudioRouting(false);
    ID_AUDIODEVICE = 0;
    MIDI_FX = false;  // no release tail after the end: the end of song comes at the end of track itself
    FAST_START = false;
  }
  void TearDown() override {
    CreateAudioRouting(true);
    PlayerTest::TearDown();
  }
  QString file(const Case& c) {
    const std::string path = dir.file("song.mid");
    test::writeSmf(path, c.format, 480, c.tracks);
    return QString::fromStdString(path);
  }
  // Renders 10 ms blocks until the song has ended; the time rendered then, -1 when it never ends.
  double playToTheEnd(double atMostSec, double& furthest) {
    furthest = 0;
    for (int block = 1; block <= int(atMostSec * 100); ++block) {
      render(441);
      furthest = std::max(furthest, positionSec());
      if (PlaybackEnded) return block / 100.0;
    }
    return -1;
  }
};

TEST_F(MidiSongEndTest, LengthSeekToTheEndAndEndOfSongStandAtTheEndOfTrack) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    PlaySongAt(0, file(c));
    ASSERT_EQ(CurrentSong.tipo, mftMidi);
    ASSERT_NE(CurrentStream(), 0u);
    EXPECT_NEAR(CurrentLengthSec(), c.endSec, 0.001);
    EXPECT_EQ(SongLengthSec, int(c.endSec));

    // Played through: the position never passes the length, and the song ends at it.
    double furthest = 0;
    const double ended = playToTheEnd(c.endSec + 2, furthest);
    EXPECT_NEAR(ended, c.endSec, 0.011);
    EXPECT_LE(furthest, c.endSec + 0.001);

    // Again, and the seek bar's far end: the song stands at its end and ends there.
    PlaySongAt(0, file(c));
    render(441);
    ASSERT_FALSE(PlaybackEnded);
    SeekToPercent(false, 100);
    EXPECT_NEAR(positionSec(), c.endSec, 0.001);
    render(441);
    EXPECT_TRUE(PlaybackEnded);
  }
}

TEST_F(MidiSongEndTest, TheReleaseAfterALastNoteAtTheEndKeepsThePositionAtTheLength) {
  MIDI_FX = true;  // the stream lets the last notes ring out
  const Case c = cases()[1];
  PlaySongAt(0, file(c));
  double furthest = 0;
  const double ended = playToTheEnd(c.endSec + 5, furthest);
  EXPECT_GE(ended, c.endSec);
  EXPECT_LT(ended, c.endSec + 5);
  EXPECT_NEAR(furthest, c.endSec, 0.001);
}

}  // namespace
}  // namespace zv
