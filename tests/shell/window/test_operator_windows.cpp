// Where the operator's boxes and windows open, through the real program on a screen of a real size
// (1280x720; ctest runs these again on 1920x1080 and on two screens): a box, the file browser and the
// account window over the main window while the monitor fills the other screen; the PDF sheet above
// the main window; the monitor opened during a video showing its picture; on one screen the monitor
// over the karaoke panel, clear of every button, and the button checked while it is open; the editor
// wholly on its screen wherever the window system first puts it.
#include "../../media/video_fixtures.h"
#include "../fake_clock.h"
#include "../shell_fixture.h"

#include "editor/karaoke_editor_window.h"
#include "library/web/account_window.h"
#include "lyrics/karaoke_monitor.h"
#include "media/browser/browser_window.h"
#include "media/pdf/pdf_window.h"
#include "media/video/ff_engine.h"
#include "media/video/video_control.h"
#include "media/video/video_image.h"
#include "playback/start/song_start.h"
#include "playback/state/options.h"

#include "pdf_fixtures.h"
#include "test_support.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QWindow>

#include <cmath>
#include <vector>

namespace zv::test {
namespace {

class OperatorWindowsTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    startWithManualEngine();
    wMainW->showNormal();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    media::FFStop();
    PdfSheetShown = false;
    if (FormKaraokeEditor) FormKaraokeEditor->close();
    for (QWidget* top : QApplication::topLevelWidgets())
      if (qobject_cast<QMessageBox*>(top)) top->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ShellTest::TearDown();
  }
  void step() {
    stepProgram([this](int ms) { clock.advance(ms); });
  }
  // A click where the control is on the screen.
  static void click(QWidget* c) {
    ASSERT_TRUE(c->isVisible()) << c->objectName().toStdString();
    QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
    QCoreApplication::processEvents();
  }
  static QRect onScreen(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }
  static bool twoScreens() { return QGuiApplication::screens().size() > 1; }

  FakeClock clock;
  TempDir dir;
};

// The newest shown box of the program, if any.
QMessageBox* shownBox() {
  QMessageBox* found = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) found = box;
  return found;
}

TEST_F(OperatorWindowsTest, BoxesAndWindowsOpenOverTheMainWindowWhileTheMonitorFillsTheOtherScreen) {
  if (!twoScreens()) GTEST_SKIP() << "one screen: every window is on it";
  TwMainW& w = *wMainW;
  // The main window on the screen that is not the first: a box without a place of its own would open on
  // the first, under the monitor.
  QScreen* home = QGuiApplication::screens()[1];
  w.move(home->availableGeometry().topLeft() + QPoint(20, 20));
  QCoreApplication::processEvents();
  ASSERT_EQ(w.screen(), home);
  click(w.ButtonKarMon);
  ASSERT_TRUE(FormKaraokeMonitor && FormKaraokeMonitor->isVisible());
  QTest::mouseDClick(FormKaraokeMonitor->PanelKaraoke, Qt::LeftButton);  // full screen, as on stage
  QCoreApplication::processEvents();
  ASSERT_TRUE(FormKaraokeMonitor->isFullScreen());
  ASSERT_NE(FormKaraokeMonitor->screen(), home);

  SetInfoMessagePresenter(nullptr);  // the real box
  ShowInfoMessage(QStringLiteral("File not valid!"));
  ASSERT_TRUE(processUntil([] { return shownBox() != nullptr; }));
  const std::vector<std::pair<const char*, QWidget*>> opened{
      {"information box", shownBox()},
      {"file browser", [&]() -> QWidget* {
         click(w.ButtonOpen);
         return FormBrowserIos;
       }()},
      {"account window", [&]() -> QWidget* {
         if (!w.ButtonMyAccount) return nullptr;
         click(w.ButtonMyAccount);
         return FormMyAccount;
       }()},
  };
  for (const auto& [name, window] : opened) {
    SCOPED_TRACE(name);
    if (!window) continue;
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->screen(), home);
    EXPECT_TRUE(home->availableGeometry().contains(window->frameGeometry())) << "wholly on the main window's screen";
    window->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("operator-%1.png").arg(name)));
  }
}

// The order the two windows were last brought to the front in: with no window manager the last one
// raised is the one on top.
class RaiseOrder : public QObject {
public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ZOrderChange && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
      order.push_back(watched);
    return false;
  }
  // The one of the two raised last (null: neither).
  QObject* top(QObject* a, QObject* b) const {
    for (auto it = order.rbegin(); it != order.rend(); ++it)
      if (*it == a || *it == b) return *it;
    return nullptr;
  }
  std::vector<QObject*> order;
};

TEST_F(OperatorWindowsTest, ThePdfSheetStaysAboveTheMainWindow) {
  const QString pdf = QString::fromStdString(dir.file("sheet.pdf"));
  writeColourPdf(pdf, pageColours(2));
  RaiseOrder raised;
  qApp->installEventFilter(&raised);
  TwMainW& w = *wMainW;
  START_SONG(0, pdf, false, false, false);
  ASSERT_NE(FormPdf, nullptr);
  ASSERT_TRUE(FormPdf->isVisible());
  EXPECT_TRUE(FormPdf->windowFlags() & Qt::WindowStaysOnTopHint);
  ASSERT_TRUE(FormPdf->windowHandle());
  EXPECT_EQ(FormPdf->windowHandle()->transientParent(), w.windowHandle()) << "kept above its main window";
  EXPECT_EQ(raised.top(FormPdf, &w), FormPdf);

  // Its activation, a page button and its timer hand the keyboard back, and leave it on top.
  FormPdf->activateWindow();
  QApplication::setActiveWindow(FormPdf);
  processUntil([&] { return w.isActiveWindow(); });
  EXPECT_TRUE(w.isActiveWindow()) << "the keyboard stays with the main window";
  QTest::mousePress(FormPdf->ButtonScrollDown, Qt::LeftButton, {}, FormPdf->ButtonScrollDown->rect().center());
  QTest::mouseRelease(FormPdf->ButtonScrollDown, Qt::LeftButton, {}, FormPdf->ButtonScrollDown->rect().center());
  QApplication::setActiveWindow(FormPdf);
  for (int i = 0; i < 8; ++i) FormPdf->Timer1Timer();
  QCoreApplication::processEvents();
  EXPECT_EQ(raised.top(FormPdf, &w), FormPdf) << "the main window was raised over the sheet";

  // A second sheet while the first shows: still on top.
  START_SONG(0, pdf, false, false, false);
  EXPECT_EQ(raised.top(FormPdf, &w), FormPdf);
  qApp->removeEventFilter(&raised);
}

TEST_F(OperatorWindowsTest, TheMonitorOpenedDuringAVideoShowsItsPicture) {
  WAIT_BEFORE = 1;
  ASSERT_NE(FormKaraokeMonitor, nullptr) << "made at start-up";
  START_SONG(0, QString::fromStdString(videoFixture("clip.mp4")), false, false, false);
  ASSERT_EQ(CurrentSong.tipo, mftVideo);
  ASSERT_TRUE(stepInRealTime([this] { step(); }, [] { return media::FFGetPosition() >= 2.0; }, 8000));
  click(wMainW->ButtonKarMon);
  ASSERT_TRUE(FormKaraokeMonitor->isVisible());
  EXPECT_TRUE(FormKaraokeMonitor->RectangleVideo->isVisible());
  ASSERT_TRUE(media::VideoImageMonitor);
  EXPECT_TRUE(media::VideoImageMonitor->isVisible());
  ASSERT_TRUE(stepInRealTime([this] { step(); }, [] { return !media::VideoImageMonitor->Bitmap().isNull(); }, 4000));
  media::OnDrawTimer();
  // The picture due now: its grey level tells its time.
  const QImage& shown = media::VideoImageMonitor->Bitmap();
  const int frame = frameOfGrey(shown.pixelColor(shown.width() / 2, shown.height() / 2).red());
  EXPECT_NEAR(frame, media::FFGetPosition() * 25, 3);
  EXPECT_GE(frame, 2 * 25 - 3);
  FormKaraokeMonitor->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath("monitor-video.png"));
  const QImage monitor = FormKaraokeMonitor->grab().toImage();
  const QColor middle = monitor.pixelColor(monitor.width() / 2, monitor.height() / 2);
  EXPECT_NEAR(middle.red(), shown.pixelColor(shown.width() / 2, shown.height() / 2).red(), 12)
      << "the monitor's own picture shows the video";
}

TEST_F(OperatorWindowsTest, OnOneScreenTheMonitorHidesNoButtonAndTheButtonShowsItIsOpen) {
  TwMainW& w = *wMainW;
  w.showMaximized();  // the operator's window fills the screen, as on stage
  processUntil([&w] { return w.isMaximized(); });
  QCoreApplication::processEvents();
  EXPECT_FALSE(w.ButtonKarMon->isChecked());
  click(w.ButtonKarMon);
  ASSERT_TRUE(FormKaraokeMonitor->isVisible());
  EXPECT_TRUE(w.ButtonKarMon->isChecked());
  const QRect monitor = FormKaraokeMonitor->frameGeometry();
  if (twoScreens()) {
    EXPECT_NE(FormKaraokeMonitor->screen(), w.screen());
  } else {
    EXPECT_TRUE(w.screen()->availableGeometry().contains(monitor));
    QStringList hidden;
    for (QWidget* bar : {static_cast<QWidget*>(w.PanelTop), static_cast<QWidget*>(w.StatusBar1)})
      for (QPushButton* b : bar->findChildren<QPushButton*>())
        if (b->isVisible() && monitor.intersects(onScreen(b))) hidden << b->objectName();
    EXPECT_EQ(hidden.join(", ").toStdString(), "") << "buttons under the monitor";
    EXPECT_TRUE(onScreen(w.PanelKaraoke).contains(monitor.center())) << "over the karaoke panel";
  }
  // Closed by its own window, the button shows it at the next tick; the button opens it again.
  FormKaraokeMonitor->close();
  step();
  EXPECT_FALSE(w.ButtonKarMon->isChecked());
  click(w.ButtonKarMon);
  EXPECT_TRUE(w.ButtonKarMon->isChecked());
  click(w.ButtonKarMon);
  EXPECT_FALSE(FormKaraokeMonitor->isVisible());
  EXPECT_FALSE(w.ButtonKarMon->isChecked());
}

TEST_F(OperatorWindowsTest, TheEditorLiesWhollyOnItsScreenWhereverTheSystemFirstPutsIt) {
  TwMainW& w = *wMainW;
  const std::string wav = dir.file("song.wav");
  writeWav16(wav, sine16(440, 0.3, 44100 * 3, 44100, 2), 44100, 2);
  START_SONG(0, QString::fromStdString(wav), false, false, false);
  ASSERT_EQ(CurrentSong.tipo, mftAudio);
  click(w.ButtonKarEditor);
  ASSERT_TRUE(processUntil([] { return FormKaraokeEditor && FormKaraokeEditor->isVisible(); }));
  QWidget* editor = FormKaraokeEditor;
  QScreen* screen = editor->screen();
  const QRect area = screen->availableGeometry();
  EXPECT_TRUE(area.contains(editor->frameGeometry()));
  // A window manager that centres it over the main window, low on a 1920x1080 screen, just after it shows.
  editor->windowHandle()->setPosition(area.left() + 40, area.top() + area.height() - editor->height() / 2);
  QCoreApplication::processEvents();
  EXPECT_TRUE(area.contains(editor->frameGeometry()))
      << editor->frameGeometry().y() << "+" << editor->frameGeometry().height() << " on " << area.height();
  editor->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath("editor-on-screen.png"));
}

}  // namespace
}  // namespace zv::test
