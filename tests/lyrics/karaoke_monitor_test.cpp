// The karaoke monitor on its own: the visual options it copies, the count-down bar, show and hide, full
// screen, and the YouTube mirror.
#include "../playback/log_capture.h"

#include "lyrics/flat_progress_bar.h"
#include "lyrics/karaoke_monitor.h"
#include "lyrics/karaoke_screen.h"
#include "lyrics/karaoke_screen_widget.h"
#include "lyrics/panel_styles.h"
#include "lyrics/picture_view.h"
#include "playback/services/media_services.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"

#include <QLabel>
#include <QMouseEvent>
#include <QApplication>
#include <QPropertyAnimation>
#include <QProgressBar>

#include <gtest/gtest.h>

namespace zv::test {
namespace {

// Drives a real TFormKaraokeMonitor by calling its methods and timer handler directly, then reads
// the state of its widgets. RecordingMedia stands in for the media services and counts the calls,
// so the tests can tell when the monitor prepares video or asks for a screenshot. The monitor
// takes its input from globals such as BACK_STYLE, CurrentSong and YtbPlayerState, so a test sets
// these first and then calls the method that reads them. The fixture puts the globals back
// afterwards.
struct RecordingMedia : MediaServices {
  void VideoInit() override { ++inits; }
  void YoutubeCaptureScreenshot() override { ++shots; }
  int inits = 0;
  int shots = 0;
};

class KaraokeMonitor : public ::testing::Test {
protected:
  void SetUp() override {
    SET_DEFAULT_OPTIONS();
    old = InstallMediaServices(&media);
    FormKaraokeMonitor = new TFormKaraokeMonitor(&owner);
  }
  void TearDown() override {
    // The monitor goes first, while its owner and the recording services still exist. Left to the
    // owner, it would be deleted only after media, which is declared later and so destroyed
    // earlier.
    delete FormKaraokeMonitor;
    InstallMediaServices(old);
    CurrentSong.tipo = mftMidi;
    YtbPlayerState = -1;
    SET_DEFAULT_OPTIONS();
  }
  TFormKaraokeMonitor& m() { return *FormKaraokeMonitor; }
  QWidget owner;
  RecordingMedia media;
  MediaServices* old = nullptr;
};

TEST_F(KaraokeMonitor, MadeWithItsScreenAndGoneWithout) {
  EXPECT_EQ(KaraokeMonitorScreen, &m().LayoutLabelKaraoke->Screen());
  EXPECT_TRUE(m().isWindow());
  EXPECT_EQ(m().windowTitle(), "Karaoke Monitor");
  EXPECT_TRUE(m().windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(m().TimerDraw->interval(), 40);
  // Deleting the form must clear both globals, so that code testing them for null never meets a
  // dangling pointer. The new form then gives TearDown its usual object.
  delete FormKaraokeMonitor;
  EXPECT_EQ(FormKaraokeMonitor, nullptr);
  EXPECT_EQ(KaraokeMonitorScreen, nullptr);
  FormKaraokeMonitor = new TFormKaraokeMonitor(&owner);
}

TEST_F(KaraokeMonitor, VisualOptions) {
  // Indexed by BACK_STYLE; styles 5, 6 and 7 share the last look.
  const char* names[] = {"PanelkaraokeSty1", "PanelkaraokeSty2", "PanelkaraokeSty3", "PanelkaraokeSty4",
                         "PanelkaraokeSty5", "PanelkaraokeSty6", "PanelkaraokeSty6", "PanelkaraokeSty6"};
  for (std::uint32_t style = 0; style <= 7; ++style) {
    BACK_STYLE = style;
    m().Apply_Visual_Option();
    EXPECT_EQ(StyleLookup(m().PanelKaraoke), names[style]) << style;
    // The style is looked up apart from the object name, which must survive each change.
    EXPECT_EQ(m().PanelKaraoke->objectName(), "PanelKaraoke");
  }
  BACK_STYLE = 9;  // not a style: the panel keeps the last one
  m().Apply_Visual_Option();
  EXPECT_EQ(StyleLookup(m().PanelKaraoke), "PanelkaraokeSty6");

  // Indexed by PIC_STRETCHMODE, so the order here is the meaning of the option values 0 to 5.
  const TWrapMode modes[] = {TWrapMode::Center, TWrapMode::Fit, TWrapMode::Original,
                             TWrapMode::Place, TWrapMode::Stretch, TWrapMode::Tile};
  for (std::uint32_t mode = 0; mode <= 5; ++mode) {
    PIC_STRETCHMODE = mode;
    m().Apply_Visual_Option();
    EXPECT_EQ(m().ImageBackground->WrapMode(), modes[mode]) << mode;
  }
  // Opacity is set in percent: 40 becomes 0.4 on the picture.
  PIC_OPACITY = 40;
  KARAOKE_SIZE_EXT = 7;
  KARMONITOR_MODE_LINES = 2;
  m().Apply_Visual_Option();
  EXPECT_DOUBLE_EQ(m().ImageBackground->Opacity(), 0.4);
  EXPECT_EQ(KaraokeMonitorScreen->KaraokeSize, 7);
  EXPECT_EQ(KaraokeMonitorScreen->ModeLines, 2);
}

TEST_F(KaraokeMonitor, PictureViewWrapModes) {
  TPictureView view;
  view.resize(400, 300);
  QPixmap big(800, 200), small(100, 50);
  // Fit scales 100 x 50 by min(400/100, 300/50) = 4 to 400 x 200, leaving 50 above and below.
  // Place keeps a small picture at its size but halves the 800 x 200 one to 400 x 100. Original
  // starts at the top left and may run past the view.
  struct Case {
    TWrapMode mode;
    QPixmap* picture;
    QRect expect;
  } cases[] = {
      {TWrapMode::Center, &small, {150, 125, 100, 50}}, {TWrapMode::Fit, &small, {0, 50, 400, 200}},
      {TWrapMode::Original, &big, {0, 0, 800, 200}},    {TWrapMode::Place, &small, {150, 125, 100, 50}},
      {TWrapMode::Place, &big, {0, 100, 400, 100}},     {TWrapMode::Stretch, &small, {0, 0, 400, 300}},
      {TWrapMode::Tile, &small, {0, 0, 100, 50}},
  };
  for (const Case& c : cases) {
    view.SetWrapMode(c.mode);
    view.SetPicture(*c.picture);
    EXPECT_EQ(view.TargetRect(view.size()), c.expect) << int(c.mode);
  }
  // 6 is past the last option, so the fallback passed in comes back.
  EXPECT_EQ(WrapModeFromOption(6, TWrapMode::Tile), TWrapMode::Tile);
}

TEST_F(KaraokeMonitor, MelodyBarRunsAndHidesItself) {
  m().setProgressMelody(2500);
  EXPECT_FALSE(m().ProgressMelody->isHidden());
  EXPECT_EQ(m().PanimationMelody->duration(), 2500);
  EXPECT_EQ(m().PanimationMelody->state(), QAbstractAnimation::Running);
  // Setting the time moves the run without waiting: 1250 of 2500 ms is half way, hence 50.
  m().PanimationMelody->setCurrentTime(1250);
  EXPECT_EQ(m().ProgressMelody->value(), 50);
  m().PanimationMelody->setCurrentTime(2500);  // the end of the run
  EXPECT_TRUE(m().ProgressMelody->isHidden());

  m().setProgressMelody(4000);
  // Zero ends a run in progress: the bar hides, the animation stops, and its duration becomes 1000
  // rather than 0.
  m().setProgressMelody(0);
  EXPECT_TRUE(m().ProgressMelody->isHidden());
  EXPECT_EQ(m().PanimationMelody->state(), QAbstractAnimation::Stopped);
  EXPECT_EQ(m().PanimationMelody->duration(), 1000);
}

TEST_F(KaraokeMonitor, ShowHideAndFullScreen) {
  // Leaves a count-down running, so the check after Show proves that showing the monitor hides the
  // bar.
  m().setProgressMelody(3000);
  m().Show(true, false, QString());
  EXPECT_TRUE(KaraokeMonitorOn);
  EXPECT_EQ(media.inits, 1);
  EXPECT_FALSE(m().ImageLogo->isHidden());
  EXPECT_TRUE(m().ImageCDG->isHidden());
  EXPECT_TRUE(m().ProgressMelody->isHidden());
  EXPECT_EQ(m().PanelKaraoke->size(), m().size());
  // The bar sits centred at the top.
  EXPECT_EQ(m().ProgressMelody->x(), m().width() / 2 - m().ProgressMelody->width() / 2);

  // Capturing starts only now, so the two log lines counted below come from the two full-screen
  // switches.
  LogCapture log;
  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
  QApplication::sendEvent(m().PanelKaraoke, &dbl);
  EXPECT_TRUE(m().isFullScreen());
  EXPECT_TRUE(m().isVisible());
  m().PanelKaraokeDblClick();
  EXPECT_FALSE(m().isFullScreen());
  const QStringList lines = log.lines();
  EXPECT_EQ(lines.filter("windowstate").size(), 2) << lines.join('\n').toStdString();
  EXPECT_TRUE(KaraokeMonitorOn);

  m().hide();
  EXPECT_FALSE(KaraokeMonitorOn);
  // The flags are swapped against the first Show: the first one governs the logo, the second the
  // CDG picture.
  m().Show(false, true, QString());
  EXPECT_TRUE(m().ImageLogo->isHidden());
  EXPECT_FALSE(m().ImageCDG->isHidden());
  EXPECT_TRUE(KaraokeMonitorOn);
  m().hide();
}

TEST_F(KaraokeMonitor, YouTubeMirror) {
  struct Case {
    TMediaFileType kind;
    int state;
    bool shown, shot;
  } cases[] = {
      {mftYTB, -1, false, false}, {mftYTB, 0, false, false}, {mftYTB, 1, true, true}, {mftYTBS, 2, true, true},
      {mftYTBC, 1, true, true},   {mftAudio, 1, false, false}, {mftMidi, 2, false, false},
  };
  m().Show(false, false, QString());
  for (const Case& c : cases) {
    // Clears the result of the previous case, so the mirror and the count come from this one tick
    // alone.
    m().ImageYtb->hide();
    media.shots = 0;
    CurrentSong.tipo = c.kind;
    YtbPlayerState = c.state;
    m().TimerDrawTimer();
    EXPECT_EQ(!m().ImageYtb->isHidden(), c.shown) << int(c.kind) << " " << c.state;
    EXPECT_EQ(media.shots > 0, c.shot) << int(c.kind) << " " << c.state;
  }
  // A paused song keeps the mirror; an ended one asks for no more pictures; another kind hides it.
  CurrentSong.tipo = mftYTB;
  // State 2 brings the mirror back after the last case hid it; otherwise the later check for a
  // hidden mirror would prove nothing.
  YtbPlayerState = 2;
  m().TimerDrawTimer();
  YtbPlayerState = 0;
  media.shots = 0;
  m().TimerDrawTimer();
  EXPECT_EQ(media.shots, 0);
  CurrentSong.tipo = mftAudio;
  m().TimerDrawTimer();
  EXPECT_TRUE(m().ImageYtb->isHidden());
  m().hide();
  // The same kind and state gave a screenshot in the table above, so the hidden window is what
  // prevents one here.
  CurrentSong.tipo = mftYTB;
  YtbPlayerState = 1;
  media.shots = 0;
  m().TimerDrawTimer();  // not shown: no mirror
  EXPECT_EQ(media.shots, 0);
}

}  // namespace
}  // namespace zv::test
