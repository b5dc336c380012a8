// The demo karaoke MIDI, played from the demo list of the real program, lasts to its end of track (its
// closing rest included): the length shown, the time while it plays, the seek bar's right end and the
// end of the song all agree with the file's own end.
#include "../demo_songs_fixture.h"

#include "platform/audio/smf_reader.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "playback/transport/transport.h"
#include "shell/panels/songlist_panel.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>

namespace zv::test {
namespace {

// The file's end of track in seconds, for a file of one tempo.
double endOfTrackSec(const QString& file) {
  const smf::Result r = smf::readFile(file.toStdString());
  std::uint64_t end = 0, tempo = 500000;
  for (const smf::Track& t : r.file.tracks) {
    end = std::max(end, t.endTick);
    for (const smf::RawEvent& e : t.events)
      if (e.status == 0xFF && e.metaType == 0x51 && e.data.size() == 3)
        tempo = (std::uint64_t(e.data[0]) << 16) | (e.data[1] << 8) | e.data[2];
  }
  return r.ok() && r.file.ticksPerQuarter > 0 ? double(end) / r.file.ticksPerQuarter * double(tempo) / 1e6 : 0.0;
}

using DemoKaraokeLengthTest = DemoSongsTest;

TEST_F(DemoKaraokeLengthTest, TheLengthTheTimeTheSeekBarAndTheEndStandAtTheEndOfTrack) {
  startWithManualEngine();
  WAIT_BEFORE = 1;
  ButtonMYSONGSClick(*wMainW);
  const int kar = rowOf("Demo Karaoke.kar");
  ASSERT_GE(kar, 0);
  const double end = endOfTrackSec(CurrentListSongs[std::size_t(kar)].Filename);
  ASSERT_GT(end, 5.0);

  // Played to its end: the time never passes the length shown, and the song ends at the file's end.
  playRow(kar);
  ASSERT_EQ(CurrentSong.tipo, mftMidi);
  const double from = CurrentPositionSec();  // a fast start begins at the first note
  step();
  EXPECT_EQ(wMainW->LabelDuration->text(), SecondsToMinSec(std::int32_t(end)));
  const QString song = CurrentSong.filename;
  int steps = 1;
  while (!PlaybackEnded && CurrentSong.filename == song && steps < 300) {
    step();
    ++steps;
    if (!PlaybackEnded) EXPECT_LE(wMainW->LabelTime->text(), wMainW->LabelDuration->text()) << steps;
  }
  // The song's time ends there; the last notes' release may ring on a little, the time held at the end.
  EXPECT_GE(from + steps / 10.0, end);
  EXPECT_LE(from + steps / 10.0, end + 2.5);

  // Again, and a click at the seek bar's right end: the song stands at its end and ends there.
  playRow(kar);
  step();
  QProgressBar* bar = wMainW->ProgressSeek->isVisible() ? wMainW->ProgressSeek : wMainW->ProgressSeekBottom;
  ASSERT_TRUE(bar->isVisible());
  const int x = bar->width() - 1;
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(x, bar->height() / 2));
  EXPECT_NEAR(CurrentPositionSec(), end * x / bar->width(), 0.01);
  for (int i = 0; i < 30 && !PlaybackEnded; ++i) {  // the notes the jump let go may ring out first
    step();
    EXPECT_LE(CurrentPositionSec(), end + 0.001);
  }
  EXPECT_TRUE(PlaybackEnded || CurrentSong.filename != song) << CurrentPositionSec();
}

}  // namespace
}  // namespace zv::test
