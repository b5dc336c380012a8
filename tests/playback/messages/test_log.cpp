// The developer log, the queued information box and the two text helpers of the log module.
#include "playback/messages/log.h"
#include "playback/state/options.h"
#include "../log_capture.h"
#include "../qstring_print.h"
#include "test_support.h"

#include <QApplication>
#include <QMessageBox>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

namespace zv {
namespace {

// One call of each log routine gives the tests a fixed set of lines, which must be absent with
// LOG_ON off and match exactly with it on, both in Qt's log and in the log file. The information
// box tests swap the presenter for one that records, and use sendPostedEvents to decide when
// queued messages arrive. The rest are tables for the two text helpers.
void logEveryKind() {
  LogMsg("abc");
  LogTag("LOCALPATH", "/tmp/x");
  LogBool("flag", true);
  LogBool("flag", false);
  LogInt("delta", -12);
  // The largest unsigned 32-bit value, which would print as -1 if it passed through a 32-bit int.
  LogInt64("total files", 4294967295u);
  // The text holds printf and QString::arg placeholders that must come out untouched. The empty
  // tag leaves the line starting with a space, as " log: ...".
  LogTag("", "100% done %s %1");
}

TEST(LogLines, SilentUnlessLogOn) {
  test::LogCapture log(false);
  logEveryKind();
  EXPECT_TRUE(log.lines().isEmpty());
}

TEST(LogLines, LineFormOfEveryRoutineToPlatformLogAndFile) {
  test::TempDir dir;
  const QString path = QString::fromStdString(dir.file("zonvale.log"));
  SetLogFilePath(path);
  test::LogCapture log;
  logEveryKind();
  const QStringList expected{" log: abc",        "LOCALPATH log: /tmp/x",        "flag log: True",
                             "flag log: False",  "delta log: -12",               "total files log: 4294967295",
                             " log: 100% done %s %1"};
  EXPECT_EQ(log.lines(), expected);
  // Must come before the file is read back, so that no line is still waiting in a buffer.
  SetLogFilePath(QString());  // closes the file
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), expected.size());
  // Only the end is compared, which leaves room for something in front of each line in the file.
  for (int i = 0; i < lines.size(); ++i) EXPECT_TRUE(lines[i].endsWith(expected[i])) << lines[i].toStdString();
}

TEST(LogLines, CallsFromManyThreadsAllArrive) {
  test::LogCapture log;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 100; ++i) LogInt(QStringLiteral("thread %1").arg(t), i);
    });
  // Joined before counting, so that all 4 * 100 lines are in. Their order is not checked, as the
  // threads may interleave freely.
  for (auto& th : threads) th.join();
  EXPECT_EQ(log.lines().size(), 400);
}

// Puts in a presenter that records each text and whether it ran on the GUI thread. The presenter
// captures this, so TearDown must put the previous one back before the fixture is gone.
class InfoBox : public ::testing::Test {
protected:
  void SetUp() override {
    previous = SetInfoMessagePresenter([this](const QString& text) {
      shown << text;
      onGuiThread.push_back(QThread::currentThread() == QCoreApplication::instance()->thread());
    });
  }
  void TearDown() override { SetInfoMessagePresenter(previous); }
  QStringList shown;
  std::vector<bool> onGuiThread;
  InfoMessagePresenter previous;
};

TEST_F(InfoBox, ReturnsAtOnceAndShowsLaterOnTheGuiThread) {
  ShowInfoMessage("first");
  EXPECT_TRUE(shown.isEmpty());  // no nested event loop inside the call
  // Delivers what is queued for this thread without starting an event loop, so the test decides
  // the moment of showing.
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(shown, QStringList{"first"});
}

TEST_F(InfoBox, CallsFromWorkerThreadsAreQueuedToTheGuiThread) {
  std::thread worker([] {
    ShowInfoMessage("from a worker");
    ShowInfoMessage("File Error!! Invalid ZMT FILE");
  });
  // The worker has ended before anything is delivered, so the messages must outlive the thread
  // that sent them, and keep their order.
  worker.join();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(shown, (QStringList{"from a worker", "File Error!! Invalid ZMT FILE"}));
  EXPECT_EQ(onGuiThread, (std::vector<bool>{true, true}));
}

TEST(InfoBoxWindow, DefaultIsANonModalBoxWithTheText) {
  // An empty presenter selects the built-in message box.
  const InfoMessagePresenter none;
  const InfoMessagePresenter saved = SetInfoMessagePresenter(none);
  ShowInfoMessage("ERROR :Cannot save Options");
  QCoreApplication::sendPostedEvents();
  // Restored before the first ASSERT, so that a failure cannot leave later tests without their
  // presenter.
  SetInfoMessagePresenter(saved);
  QMessageBox* found = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->text() == "ERROR :Cannot save Options") found = box;
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(found->isVisible());
  EXPECT_FALSE(found->isModal());
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  found->close();  // deletes itself
}

TEST(SplitDelimited, Parts) {
  struct Case {
    QChar delimiter;
    QString text;
    QStringList parts;
  };
  // Empty text gives no parts, but a lone delimiter gives two empty ones. A quote counts only at
  // the start of a part: inside it the delimiter is plain text and a doubled quote means one. What
  // follows the closing quote is dropped up to the next delimiter, so "ab"cd gives ab, and an
  // unclosed quote runs to the end of the text.
  const Case cases[] = {
      {u'.', "1.2.10", {"1", "2", "10"}},
      {u'|', "a||b|", {"a", "", "b", ""}},
      {u'|', "", {}},
      {u'|', "|", {"", ""}},
      {u'|', "\"x|y\"|z", {"x|y", "z"}},
      {u'|', "\"say \"\"hi\"\"\"|z", {"say \"hi\"", "z"}},
      {u'|', "\"ab\"cd|e", {"ab", "e"}},
      {u'|', " a b |\tc", {" a b ", "\tc"}},
      {u'|', "\"open|rest", {"open|rest"}},
      {u'|', "x\"y|z", {"x\"y", "z"}},
  };
  for (const Case& c : cases) {
    // The old entry proves that the list is emptied first, even when the text yields no parts.
    QStringList list{"stale"};
    SplitDelimited(c.delimiter, c.text, list);
    EXPECT_EQ(list, c.parts) << c.text.toStdString();
  }
}

TEST(SecondsToMinSec, Texts) {
  // Minutes are not carried into hours: 3725 = 62 * 60 + 5 gives "62:05". Two digits are the
  // least, not the limit, as 6000 shows.
  const std::pair<int, const char*> cases[] = {{0, "00:00"}, {59, "00:59"}, {187, "03:07"},
                                               {3725, "62:05"}, {6000, "100:00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(SecondsToMinSec(seconds), QString(text)) << seconds;
}

}  // namespace
}  // namespace zv
