// The main window while a karaoke MIDI song plays, as its frames leave it on screen: at chosen song times
// the karaoke rows and the bar of the song's tempo, beat and time show what the reference pictures beside
// this test show, pixel for pixel, and the rows what a whole paint of them shows. A picture that differs
// is written to the build folder ("karaoke_frames/"), to compare or to take as the new reference. Between
// the ticks the frames paint the rows straight into the window. At each chord change the chord boxes are
// drawn once and the row shows what it would show itself.
#include "event_wait.h"
#include "on_screen.h"
#include "../shell_fixture.h"

#include "lyrics/karaoke_screen_widget.h"
#include "shell/panels/chord_row.h"
#include "playback/start/song_start.h"
#include "playback/state/paths.h"
#include "playback/state/player_state.h"
#include "smf_writer.h"
#include "test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>

namespace zv::test {
namespace {

// 16 s at 120 BPM: drums, bass and a melody with a syllable on every beat, four lines of eight, a chord a
// bar (as a text event, too few for the chord row; or among the lyrics, where the row shows them).
void writeKaraokeSong(const std::string& path, bool chordsAmongLyrics = false) {
  constexpr std::uint32_t q = 480, bars = 8;
  SmfTrack conductor, drums, melody, band;
  conductor.tempo(0, 500000).timeSignature(0, 4, 2);
  const int roots[4] = {48, 45, 41, 43};
  const char* chords[4] = {"%C", "%Am", "%F", "%G"};
  const char* firsts[4] = {"One ", "Two ", "Three ", "Four "};
  const char* words[8] = {"", "sings ", "a", "long ", "with ", "the ", "lines ", "to night "};
  band.program(0, 1, 33);
  for (std::uint32_t bar = 0; bar < bars; ++bar) {
    const std::uint32_t t0 = bar * 4 * q;
    melody.meta(t0, chordsAmongLyrics ? 5 : 1, chords[bar % 4]);
    for (int s = 0; s < 8; ++s) drums.note(t0 + std::uint32_t(s) * q / 2, q / 4, 9, s % 2 ? 38 : 36, 100);
    for (std::uint32_t b = 0; b < 4; ++b) {
      const std::uint32_t t = t0 + b * q;
      band.note(t, q - 20, 1, roots[bar % 4] - 12, 100);
      const std::uint32_t word = (bar % 2) * 4 + b;
      const bool lineStart = word == 0;
      const std::string text = lineStart ? std::string("/") + firsts[bar / 2] : words[word];
      melody.meta(t, 5, text).note(t, q - 40, 0, roots[bar % 4] + 24, 90);
    }
  }
  writeSmf(path, 1, int(q), {conductor, drums, melody, band});
}

class KaraokeFramesTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    AppFolder = QDir(QCoreApplication::applicationDirPath()).filePath("..");
    if (!QFileInfo::exists(GetAppFilePath("H_dataI.gsf2"))) GTEST_SKIP() << "the build's sound banks are missing";
    startWithManualEngine();
    out = QDir(QCoreApplication::applicationDirPath()).filePath("karaoke_frames");
    QDir().mkpath(out);
  }
  void TearDown() override {
    if (!IsSkipped()) {
      audio::channelStop(CurrentStream());
      PlayerStreams = {};
      TrackStreams = {};
    }
    ShellTest::TearDown();
  }

  // The picture against its reference; a missing or different one is written beside the test program.
  void expectReference(const QImage& seen, const QString& name) {
    const QImage reference(QStringLiteral(ZV_SOURCE_DIR "/tests/shell/tick/pictures/") + name);
    const bool same = !reference.isNull() && reference.convertToFormat(QImage::Format_RGB32) == seen;
    if (!same) seen.save(QDir(out).filePath(name));
    EXPECT_TRUE(same) << name.toStdString() << (reference.isNull() ? ": no reference picture" : ": differs");
  }

  QString out;
  TempDir dir;
};

TEST_F(KaraokeFramesTest, TheRowsAndTheSongBarShowTheirReferencePicturesAtChosenTimes) {
  const std::string song = dir.file("frames.kar");
  writeKaraokeSong(song);
  PlaySongAt(0, QString::fromStdString(song));
  ASSERT_EQ(CurrentSong.tipo, mftMidi);
  ASSERT_EQ(CurrentSong.KarType, ktLyrics);
  TKaraokeScreenWidget* rows = wMainW->KaraokeView;
  // A second after the start the lyrics take their place again from the song position (as after a jump):
  // the pictures are taken after that.
  QTest::qWait(1100);
  // Inside a line, just after a new line has slid up, in the last syllable of a line, and on after it.
  int steps = 0;
  for (const int ms : {2300, 4400, 7900, 9700}) {
    for (; steps * 100 < ms; ++steps) stepProgram([](int) {});
    ASSERT_TRUE(rows->isVisible());
    // The heard position settles a block after its render and the slide ends within 300 ms; the frames
    // after that take the rows there.
    QTest::qWait(400);
    const auto whole = [rows] { return rows->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    EXPECT_TRUE(WaitFor([&] { return OnScreen(rows) == whole(); }, 5000))
        << "the frames leave what a whole paint shows at " << ms << " ms";
    const QString at = QString::number(ms);
    const QImage shown = OnScreen(rows);
    expectReference(shown, QStringLiteral("karaoke_rows_%1.png").arg(at));
    expectReference(OnScreen(wMainW->PanelExtended), QStringLiteral("song_bar_%1.png").arg(at));
  }
}

// The frames between two ticks move the highlight straight in the window, not through its paint pass:
// the rows get a paint event at most when a tick changed them, not one for every frame.
TEST_F(KaraokeFramesTest, BetweenTheTicksTheFramesPaintTheRowsWithoutAPaintPass) {
  const std::string song = dir.file("frames.kar");
  writeKaraokeSong(song);
  PlaySongAt(0, QString::fromStdString(song));
  TKaraokeScreenWidget* rows = wMainW->KaraokeView;
  QTest::qWait(1100);
  struct PaintCount : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      paints += e->type() == QEvent::Paint;
      return false;
    }
  } count;
  rows->installEventFilter(&count);
  const QImage before = OnScreen(rows);
  const long shownBefore = rows->FramesShown();
  constexpr int kTicks = 20;
  for (int k = 0; k < kTicks; ++k) {
    stepProgram([](int) {});
    QTest::qWait(100);  // six frames or so
  }
  rows->removeEventFilter(&count);
  EXPECT_NE(OnScreen(rows), before) << "the highlight did not move";
  EXPECT_LE(count.paints, kTicks);
  EXPECT_GT(rows->FramesShown() - shownBefore, count.paints) << "the frames shown count those painted straight";
  const auto whole = [rows] { return rows->grab().toImage().convertToFormat(QImage::Format_RGB32); };
  EXPECT_TRUE(WaitFor([&] { return OnScreen(rows) == whole(); }, 5000));
}

// At each chord change the row slides one box on and shows the new chords: the boxes are drawn once a
// change (into the picture the row shows until the next one), and that picture is what the row shows.
TEST_F(KaraokeFramesTest, EachChordChangeDrawsTheBoxesOnceAndShowsWhatTheRowShows) {
  const std::string song = dir.file("chords.kar");
  writeKaraokeSong(song, true);
  PlaySongAt(0, QString::fromStdString(song));
  TChordRow* row = wMainW->ListChords;
  for (int k = 0; k < 20 && !row->isVisible(); ++k) stepProgram([](int) {});  // the song's start
  ASSERT_TRUE(row->isVisible()) << "a song with chords shows the chord row";
  QTest::qWait(50);  // its first paint
  struct BoxPaints : QObject {
    TChordRow* row = nullptr;
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      paints += e->type() == QEvent::Paint && !row->Frozen();  // a frozen row's paints are let go
      return false;
    }
  } count;
  count.row = row;
  row->viewport()->installEventFilter(&count);
  int changes = 0, chord = CurrentChordIndex;
  for (int k = 0; k < 50; ++k) {  // five seconds of the song: a chord every two
    stepProgram([](int) {});
    if (CurrentChordIndex == chord) continue;
    chord = CurrentChordIndex;
    ++changes;
    QTest::qWait(400);  // the slide takes a quarter of a second
  }
  row->viewport()->removeEventFilter(&count);
  ASSERT_GE(changes, 2);
  EXPECT_LE(count.paints, changes + 1) << "the first slide draws the row it starts from, and each change its new boxes";
  EXPECT_TRUE(row->Frozen()) << "between two changes the row shows as its picture";
  const QImage shown = OnScreen(row);
  row->Thaw();
  QCoreApplication::processEvents();
  EXPECT_EQ(OnScreen(row), shown) << "the picture shows what the row itself shows";
}

}  // namespace
}  // namespace zv::test
