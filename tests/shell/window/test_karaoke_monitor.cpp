// The CD+G picture, the karaoke monitor and the songbook page in the running program: a CD+G song on
// both windows, drawn only when it changes and replayed after a backward skip; the monitor's rows equal
// the main window's line by line; the songbook page follows a song and its key. Screenshots of the
// monitor go to the build folder. A song without lyrics leaves both screens laid out and drawn blank.
#include "cdg_writer.h"
#include "../fake_clock.h"
#include "../shell_fixture.h"
#include "test_support.h"

#include "lyrics/cdg_decoder.h"
#include "lyrics/cdg_view.h"
#include "lyrics/karaoke_monitor.h"
#include "lyrics/karaoke_screen.h"
#include "lyrics/karaoke_screen_widget.h"
#include "lyrics/songbook.h"
#include "playback/services/lyrics_services.h"
#include "playback/start/song_start.h"
#include "playback/transport/transport.h"
#include "shell/panels/transport_buttons.h"
#include "shell/startup/startup_steps.h"
#include "shell/tick/song_screen.h"
#include "shell/tick/tick_state.h"
#include "shell/window/karaoke_monitor_button.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <fstream>

namespace zv::test {
namespace {

class KaraokeMonitorShell : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    startWithManualEngine();
    shots = QDir(QCoreApplication::applicationDirPath()).filePath("karaoke_monitor");
    QDir().mkpath(shots);
  }
  void TearDown() override {
    if (CurrentStream()) audio::channelStop(CurrentStream());
    PlayerStreams = {};
    for (auto& c : ChordTimeline) c = {kFreeChordPos, QString()};
    ChordCount = ChordNameCount = 0;
    ChordNotation = 0;
    CdgClose();
    ShellTest::TearDown();
  }
  void step() {
    stepProgram([this](int ms) { clock.advance(ms); });
  }
  TFormKaraokeMonitor& openMonitor() {
    wMainW->ButtonKarMon->click();
    EXPECT_NE(FormKaraokeMonitor, nullptr);
    EXPECT_TRUE(FormKaraokeMonitor->isVisible());
    EXPECT_TRUE(KaraokeMonitorOn);
    return *FormKaraokeMonitor;
  }
  std::string lrcSong(int seconds, const std::string& lrc) {
    const std::string wav = dir.file("lines.wav");
    writeWav16(wav, sine16(330.0, 0.3, 44100 * seconds, 44100, 2), 44100, 2);
    std::ofstream(dir.file("lines.lrc"), std::ios::binary) << lrc;
    return wav;
  }
  TempDir dir;
  FakeClock clock;
  QString shots;
};

QRgb pixelOf(const TCdgView* view, int x, int y) { return view->Picture().pixel(x, y); }

bool holdsCdgBitmap(const TCdgView* view) {
  const QImage shown = view->Picture().convertToFormat(QImage::Format_ARGB32);
  return shown == CdgBitmap.convertToFormat(QImage::Format_ARGB32);
}

TEST_F(KaraokeMonitorShell, ACdgSongOnBothWindowsDrawnOnlyWhenItChanges) {
  if (!haveTool("lame")) GTEST_SKIP() << "lame is missing";
  const std::string wav = dir.file("src.wav");
  writeWav16(wav, sine16(440, 0.3, 44100 * 4, 44100, 2), 44100, 2);
  const std::string mp3 = dir.file("disc.mp3");
  ASSERT_TRUE(runTool("lame --quiet -b 64 '" + wav + "' '" + mp3 + "'"));
  CdgWriter w;
  w.LoadColors(false, {0x000, 0x00F, 0xF00, 0x0F0, 0, 0, 0, 0});
  w.MemoryPreset(1);
  w.PadTo(500);
  w.Tile(2, 2, 1, 1, CdgWriter::Rows{0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F});
  w.PadTo(1500);
  w.Tile(3, 3, 2, 2, CdgWriter::Rows{0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F});
  w.PadTo(4000);
  ASSERT_TRUE(w.Save(dir.file("disc.cdg")));

  TFormKaraokeMonitor& monitor = openMonitor();
  PlaySongAt(0, QString::fromStdString(mp3));
  ASSERT_EQ(CurrentSong.KarType, ktCDG);
  EXPECT_FALSE(wMainW->ImageCDG->isHidden());
  EXPECT_FALSE(monitor.ImageCDG->isHidden());

  int copies = 0;
  qint64 key = wMainW->ImageCDG->Picture().cacheKey();
  for (int i = 0; i < 20; ++i) {
    step();
    const qint64 now = wMainW->ImageCDG->Picture().cacheKey();
    copies += now != key;
    key = now;
  }
  // The colour load and preset, then the two tiles: three changes in two seconds of packets.
  EXPECT_GE(copies, 2);
  EXPECT_LE(copies, 3);
  EXPECT_TRUE(holdsCdgBitmap(wMainW->ImageCDG));
  EXPECT_TRUE(holdsCdgBitmap(monitor.ImageCDG));
  EXPECT_EQ(pixelOf(wMainW->ImageCDG, 6, 12), 0xFFFF0000u);
  EXPECT_EQ(pixelOf(monitor.ImageCDG, 12, 24), 0xFF00FF00u);
  monitor.grab().save(QDir(shots).filePath("cdg.png"));

  // Back before the second tile: the file is replayed up to the new position.
  SeekBySeconds(-1);
  step();
  EXPECT_GT(CdgTimeMs, 500);
  EXPECT_LT(CdgTimeMs, 1500);
  EXPECT_EQ(pixelOf(monitor.ImageCDG, 12, 24), 0xFF0000FFu);
  EXPECT_EQ(pixelOf(wMainW->ImageCDG, 6, 12), 0xFFFF0000u);

  RESET_INTERFACE(*wMainW, 0);
  EXPECT_TRUE(wMainW->ImageCDG->isHidden());
  EXPECT_TRUE(monitor.ImageCDG->isHidden());
}

TEST_F(KaraokeMonitorShell, TheMonitorShowsWhatTheMainWindowShows) {
  KAR_MODE_LINES = KARMONITOR_MODE_LINES = 2;
  KARAOKE_SIZE_EXT = KARAOKE_SIZE_MAIN;
  KARMONITOR_SCROLL_TIME = KAR_SCROLL_TIME;
  TFormKaraokeMonitor& monitor = openMonitor();
  startup::APPLY_VISUAL_OPTION(*wMainW, 0);
  monitor.resize(wMainW->KaraokeView->size());
  PlaySongAt(0, QString::fromStdString(lrcSong(
                    5, "[00:00.50]First line of the song\n[00:01.50]Second line here\n[00:02.50]Third one\n"
                       "[00:03.50]And the last line\n")));
  ASSERT_EQ(CurrentSong.KarType, ktLRC);
  ASSERT_EQ(monitor.LayoutLabelKaraoke->size(), wMainW->KaraokeView->size());
  int compared = 0, drawn = -1;
  for (int i = 0; i < 45; ++i) {
    step();
    if (DrawnLineIndex == drawn) continue;
    drawn = DrawnLineIndex;
    ++compared;
    const auto& main = KaraokeScreen->Rows();
    const auto& mon = KaraokeMonitorScreen->Rows();
    for (std::size_t r = 0; r < main.size(); ++r) {
      for (auto part : {&TKaraokeLine::LabelFore, &TKaraokeLine::LabelBack, &TKaraokeLine::LabelShadow}) {
        EXPECT_EQ((main[r].*part)->Text, (mon[r].*part)->Text) << "line " << drawn << " row " << r;
        EXPECT_EQ((main[r].*part)->Visible, (mon[r].*part)->Visible) << "line " << drawn << " row " << r;
      }
    }
    EXPECT_EQ(KaraokeScreen->SungRow(), KaraokeMonitorScreen->SungRow()) << "line " << drawn;
    if (compared == 3) monitor.grab().save(QDir(shots).filePath("lyrics.png"));
  }
  EXPECT_GE(compared, 4);
}

// A double click on the monitor's picture takes it to full screen and back, where it was: on the screen
// both ways.
TEST_F(KaraokeMonitorShell, ADoubleClickTakesTheMonitorToFullScreenAndBackOnTheScreen) {
  TFormKaraokeMonitor& monitor = openMonitor();
  QCoreApplication::processEvents();
  const QRect area = monitor.screen()->availableGeometry();
  ASSERT_TRUE(area.contains(monitor.frameGeometry()));
  const QRect before = monitor.geometry();
  for (bool full : {true, false}) {
    SCOPED_TRACE(full ? "full screen" : "back");
    // The double click alone, as the window system sends it at the picture's middle: the window hides
    // and shows again inside it, and a press sent through the test's own mouse would stay held.
    QWidget* picture = monitor.LayoutLabelKaraoke;
    const QPoint middle = picture->rect().center();
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(middle), QPointF(picture->mapToGlobal(middle)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(picture, &click);
    QCoreApplication::processEvents();
    EXPECT_EQ(monitor.isFullScreen(), full);
    EXPECT_TRUE(monitor.isVisible());
    const QRect frame = monitor.frameGeometry();
    EXPECT_TRUE(monitor.screen()->geometry().contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    if (!full) EXPECT_EQ(monitor.geometry(), before);
  }
}

// The screen's rows as a fresh layout for the lines it holds now leaves them: laid out already.
bool laidOutForItsLines(TKaraokeScreen& screen, int mode) {
  const TKaraokeLayout before = screen.Layout();
  screen.StretchLabels(mode);
  const TKaraokeLayout& after = screen.Layout();
  return before.Fore == after.Fore && before.Back == after.Back && before.Shadow == after.Shadow;
}

TEST_F(KaraokeMonitorShell, ASongWithoutLyricsLaysOutAndDrawsBothScreensBlank) {
  KAR_MODE_LINES = 1;
  KARMONITOR_MODE_LINES = 2;
  TFormKaraokeMonitor& monitor = openMonitor();
  startup::APPLY_VISUAL_OPTION(*wMainW, 0);
  monitor.resize(wMainW->KaraokeView->size());
  const std::string longLine(400, 'o');
  PlaySongAt(0, QString::fromStdString(lrcSong(4, "[00:00.10]" + longLine + "\n[00:01.00]" + longLine + "\n")));
  ASSERT_EQ(CurrentSong.KarType, ktLRC);
  for (int i = 0; i < 15; ++i) step();
  ASSERT_GT(KaraokeScreen->Layout().Width, 100);
  ASSERT_GT(KaraokeMonitorScreen->Layout().Width, 100);
  // The long lines are squeezed into their rows.
  const auto squeezed = [](const TKaraokeScreen& screen) {
    return std::any_of(screen.Rows().begin(), screen.Rows().end(),
                       [](const TKaraokeLine& line) { return line.LabelBack->ScaleX < 1.0f; });
  };
  ASSERT_TRUE(squeezed(*KaraokeScreen));
  ASSERT_TRUE(squeezed(*KaraokeMonitorScreen));

  const std::string plain = dir.file("plain.wav");
  writeWav16(plain, sine16(330.0, 0.3, 44100 * 2, 44100, 2), 44100, 2);
  PlaySongAt(0, QString::fromStdString(plain));
  ASSERT_EQ(CurrentSong.KarType, ktNoKar);
  struct Screen {
    const char* name;
    TKaraokeScreen* screen;
    int mode, sungRow;  // the row a drawn screen of that mode follows
  };
  for (const Screen& c : {Screen{"main", KaraokeScreen, 1, 1}, Screen{"monitor", KaraokeMonitorScreen, 2, 0}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.screen->SungRow(), c.sungRow) << "drawn again";
    for (const TKaraokeLine& line : c.screen->Rows()) EXPECT_EQ(line.LabelBack->Text, QString());
    EXPECT_TRUE(laidOutForItsLines(*c.screen, c.mode));
  }
}

TEST_F(KaraokeMonitorShell, TheSongbookPageFollowsTheSongAndItsKey) {
  SONGBOOKMODE_MAINSCREEN = true;
  PlaySongAt(0, QString::fromStdString(lrcSong(3, "[00:00.50]First line\n[00:01.50]Second line\n")));
  ASSERT_EQ(CurrentSong.KarType, ktLRC);
  ASSERT_NE(SongBookView, nullptr);
  EXPECT_FALSE(wMainW->LayoutSongBook->isHidden());
  EXPECT_EQ(SongBookView->Lines().size(), 2u);
  for (int i = 0; i < 10; ++i) step();
  EXPECT_GE(SongBookView->CurrentPos(), 900u);
  EXPECT_EQ(SongBookView->HighlightIndex(SongBookView->CurrentPos()), 0);

  // Chords on the page, then a key change: the page shows the new names.
  ChordTimeline[0] = {500, QStringLiteral("C")};
  ChordTimeline[1] = {1500, QStringLiteral("G")};
  ChordCount = ChordNameCount = 2;
  ChordNotation = -1;
  Lyrics().LoadSongBook();
  ASSERT_EQ(SongBookView->Chords().size(), 2u);
  ChangeKey(+1);
  EXPECT_NE(SongBookView->Chords()[0].Text, "C");
  EXPECT_EQ(SongBookView->Chords()[0].Text, ChordTimeline[0].text);
  EXPECT_EQ(SongBookView->Chords()[1].Text, ChordTimeline[1].text);

  RESET_INTERFACE(*wMainW, 0);
  EXPECT_TRUE(SongBookView->Lines().empty());
  EXPECT_TRUE(SongBookView->Chords().empty());
}

}  // namespace
}  // namespace zv::test
