// Choosing the main output in the options window of the real program, over a private sound server: the
// list the user opens names the outputs as ALSA does, and the output picked there is the one opened.
#include "../shell_fixture.h"

#include "playback/state/options.h"
#include "shell/windows/options_window.h"
#include "sound_server.h"
#include "test_support.h"

#include <portaudio.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include <set>
#include <sstream>

namespace zv::test {
namespace {

class OutputChoiceTest : public ShellTest {
protected:
  void TearDown() override {
    ShellTest::TearDown();  // the engine's outputs close before their server goes
    server.stop();
  }

  static void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }

  // A press and release at the middle of `control`, where it is on the screen; false when another widget
  // covers that place.
  static bool click(QWidget* control) {
    QWidget* window = control->window();
    const QPoint at = control->mapTo(window, control->rect().center());
    QWidget* hit = window->childAt(at);
    if (hit != control && !control->isAncestorOf(hit)) return false;
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(window, at));
    settle();
    return true;
  }

  // ALSA's output devices as `aplay -L` names them.
  std::set<std::string> alsaOutputs() {
    const std::string names = dir.file("pcms.txt");
    if (!runTool("aplay -L 2>/dev/null | grep -v '^ ' > '" + names + "'")) return {};
    const auto bytes = readBytes(names);
    std::istringstream text(std::string(bytes.begin(), bytes.end()));
    std::set<std::string> out;
    for (std::string line; std::getline(text, line);) out.insert(line);
    return out;
  }

  TempDir dir;
  SoundServer server;
};

TEST_F(OutputChoiceTest, TheMainOutputListNamesTheOutputsAsAlsaDoesAndThePickedOneOpens) {
  // The engine lists the outputs once a process: the server must run before it does.
  if (Pa_GetDeviceCount() >= 0)
    GTEST_SKIP() << "Skipped: this process listed the outputs before the sound server ran (run the test by "
                    "itself, as ctest does)";
  if (!server.start()) GTEST_SKIP() << "Skipped: " << server.why();
  const std::set<std::string> alsa = alsaOutputs();
  ASSERT_FALSE(alsa.empty()) << "aplay lists no devices";

  start();
  ASSERT_NE(wMainW, nullptr);
  ASSERT_NE(Form2, nullptr);
  TwMainW& w = *wMainW;
  w.showNormal();
  settle();
  ASSERT_EQ(w.screen()->geometry().size(), QSize(1280, 720));
  ASSERT_TRUE(click(w.ButtonOptions));
  ASSERT_TRUE(Form2->isVisible());

  // The page that holds the main output, as its button shows it.
  QComboBox* list = Form2->findChild<QComboBox*>("ComboAudioOut");
  ASSERT_NE(list, nullptr);
  int page = -1;
  for (int k = 0; k < 6; ++k)
    if (Form2->VertScrollBox[std::size_t(k)]->isAncestorOf(list)) page = k;
  ASSERT_GE(page, 0);
  ASSERT_TRUE(click(Form2->ButtonOptionsPanel[std::size_t(page)]));
  for (QPropertyAnimation* a : Form2->ScrollAnimation)
    if (a->state() == QAbstractAnimation::Running) a->setCurrentTime(a->duration());
  settle();
  ASSERT_TRUE(list->isVisible());

  ASSERT_TRUE(click(list)) << "the list is covered on a 1280x720 screen";
  QAbstractItemView* popup = list->view();
  ASSERT_TRUE(popup->isVisible()) << "a click on the list opens it";
  std::vector<std::string> shown;
  for (int row = 0; row < popup->model()->rowCount(); ++row)
    shown.push_back(popup->model()->index(row, 0).data().toString().toStdString());
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown[0], "No sound");
  EXPECT_EQ(shown[1], "default") << "the default output comes first";
  for (std::size_t n = 1; n < shown.size(); ++n)  // a sound card's own devices carry PortAudio's longer names
    if (shown[n].find("(hw:") == std::string::npos) {
      EXPECT_TRUE(alsa.count(shown[n])) << shown[n] << " is not among ALSA's devices";
    }
  const auto pulse = std::find(shown.begin(), shown.end(), "pulse");
  ASSERT_NE(pulse, shown.end()) << "the sound server's own output is listed";

  // The user picks it and applies: that output is the one opened.
  const int picked = int(pulse - shown.begin());
  const QRect row = popup->visualRect(popup->model()->index(picked, 0));
  QTest::qWait(QApplication::doubleClickInterval() + 50);  // a release right after the list opened is not a pick
  QTest::mouseMove(popup->viewport(), row.center());
  QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, row.center());
  settle();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !popup->isVisible(); }, 5000)) << "the pick closes the list";
  EXPECT_EQ(list->currentText().toStdString(), "pulse");
  QPushButton* apply = Form2->findChild<QPushButton*>("ButtonApply");
  ASSERT_NE(apply, nullptr);
  ASSERT_TRUE(click(apply));
  EXPECT_EQ(ID_AUDIODEVICE, picked);
  audio::DeviceInfo info;
  ASSERT_TRUE(audio::getDeviceInfo(picked, info));
  EXPECT_EQ(info.name, "pulse");
  EXPECT_TRUE(info.isOpen) << "the output picked is opened";
}

}  // namespace
}  // namespace zv::test
