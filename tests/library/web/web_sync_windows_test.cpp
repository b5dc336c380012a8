// The web-sync options window and the database window's upload command, offscreen against the fake.
#include "web_sync_fixture.h"

#include "event_wait.h"

#include "library/web/web_sync_commands.h"
#include "library/web/web_sync_options_window.h"
#include "library/windows/database_window.h"
#include "playback/messages/log.h"
#include "playback/messages/messages.h"
#include "playback/messages/questions.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <vector>

using namespace zv;
using namespace zv::test;

namespace {

// Drives the real windows without a user: a hook answers the questions, a presenter collects the
// messages in `shown`, and replies from the fake arrive while WaitFor runs. The tests cover the
// options window from opening to saving, the upload command with and without an account, and the
// order of backup and receive. The commands behind the database window's buttons are installed by
// InstallWebSyncCommands before a button is pressed.
class WebSyncWindowsTest : public WebSyncTest {
protected:
  void SetUp() override {
    WebSyncTest::SetUp();
    // The tests compare English texts.
    LoadLanguage("en");
    oldPresenter = SetInfoMessagePresenter([this](const QString& text) { shown << text; });
    oldOptions = OptionsFilePath;
    // Closing the options window writes this file, so it has to lie in the test's folder.
    OptionsFilePath = path("zvopt.ini");
  }
  void TearDown() override {
    SetInfoMessagePresenter(oldPresenter);
    // The hooks capture locals of the test by reference, and these are gone by now.
    SetQuestionHook(nullptr);
    OptionsFilePath = oldOptions;
    WebSyncTest::TearDown();
  }
  QStringList shown;
  InfoMessagePresenter oldPresenter;
  QString oldOptions;
};

}  // namespace

TEST_F(WebSyncWindowsTest, OptionsWindowDiskWebSpaceAndClose) {
  QDir().mkpath(WSYNCROPATH);
  {
    // Starts at a value no disk has, so the 100 must come from GetDiskInfo, called last with an
    // empty path.
    std::int32_t used = -1;
    const QString saved = WSYNCROPATH;
    WSYNCROPATH = path("no/such/volume");
    GetDiskInfo(used);
    WSYNCROPATH.clear();
    GetDiskInfo(used);
    EXPECT_EQ(used, 100);
    WSYNCROPATH = saved;
  }
  auto* w = new TFormWebSyncroOptions(nullptr);
  EXPECT_EQ(w->LabelPath->text(), WSYNCROPATH);
  EXPECT_TRUE(w->LabelDiskInfo->text().contains(" available "));
  // The window opens before the service has answered; the figure replaces this text later.
  EXPECT_EQ(w->LabelFreeSpace->text(), "Loading...");
  ASSERT_TRUE(WaitFor([&] { return w->LabelFreeSpace->text() != "Loading..."; }));
  EXPECT_EQ(w->LabelFreeSpace->text(), "0 MB of 2048 MB");

  // A late reply finds the window gone and touches nothing.
  service.setOverride([](const FakeRequest& r) -> std::optional<FakeReply> {
    FakeReply slow;
    slow.delayMs = 300;
    slow.body = "OK |7";
    return r.target == "/zu020.php?action=used" ? std::optional<FakeReply>(slow) : std::nullopt;
  });
  auto* late = new TFormWebSyncroOptions(nullptr);
  delete late;
  // The condition never holds, so this only lets 500 ms pass, enough for the 300 ms reply to
  // arrive after the delete.
  WaitFor([] { return false; }, 500);

  service.setOverride([](const FakeRequest&) -> std::optional<FakeReply> {
    FakeReply bad;
    bad.body = "ERR";
    return bad;
  });
  auto* refused = new TFormWebSyncroOptions(nullptr);
  ASSERT_TRUE(WaitFor([&] { return refused->LabelFreeSpace->text() != "Loading..."; }));
  // A refused reply shows 0 of 0, which differs from the "0 MB of 2048 MB" of an empty but working
  // space.
  EXPECT_EQ(refused->LabelFreeSpace->text(), "0 MB of 0 MB");
  EXPECT_EQ(refused->ProgressBarWeb->value(), 0);
  delete refused;

  SetQuestionHook([&](const TQuestion& q) -> std::optional<TQuestionReply> {
    TQuestionReply r;
    r.answer = TAnswer::Ok;
    r.paths = {path("chosen")};
    r.text = path("chosen");
    return r;
  });
  QDir().mkpath(path("chosen"));
  w->ButtonPathClick();
  WaitFor([&] { return w->LabelPath->text() == path("chosen"); }, 2000);
  EXPECT_EQ(WSYNCROPATH, path("chosen"));
  // The window deletes itself after Close, so from here on only the guard may be asked about it.
  QPointer<TFormWebSyncroOptions> guard(w);
  w->ButtonCloseClick();
  WaitFor([&] { return guard.isNull(); }, 2000);
  EXPECT_TRUE(guard.isNull());
  EXPECT_TRUE(readFile(OptionsFilePath).contains("chosen"));
}

TEST_F(WebSyncWindowsTest, UploadCommandAsksRunsAndReports) {
  Song a;
  a.id = 1, a.list = 2, a.file = writeFile("songs/a.mid", "MThd a");
  addSong(a);
  QStringList asked;
  SetQuestionHook([&](const TQuestion& q) -> std::optional<TQuestionReply> {
    asked << q.text;
    TQuestionReply r;
    r.answer = TAnswer::Yes;
    return r;
  });
  InstallWebSyncCommands();
  auto* form = new TFormDB(nullptr);
  form->SpeedWebSendClick();
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0], "Proceed with upload?\r\nSync ID: " + id());
  // The click returns while the export is still running; the flag is down again once the closing
  // message has been shown.
  EXPECT_TRUE(form->WebExportRunning);
  ASSERT_TRUE(WaitFor([&] { return !shown.isEmpty(); }));
  EXPECT_EQ(shown, QStringList{"Synchronization completed!"});
  EXPECT_FALSE(form->WebExportRunning);
  EXPECT_TRUE(QFileInfo::exists(service.storedPath(id(), "_mobile_files_/list02/a.mid")));

  AccountCode.set({});
  shown.clear();
  form->SpeedWebSendClick();
  // Without an account code there is no question, so the count stays at 1 and only message 137
  // appears.
  EXPECT_EQ(asked.size(), 1);
  ASSERT_TRUE(WaitFor([&] { return !shown.isEmpty(); }));
  EXPECT_EQ(shown, QStringList{Messages[137]});
  delete form;
}

TEST_F(WebSyncWindowsTest, ReceiveButtonWritesTheBackupBeforeTheReceive) {
  InstallWebSyncCommands();
  // StartWebReceive is a global that the test replaces. The destructor puts it back even when an
  // ASSERT leaves the test early.
  const struct KeepReceive {
    decltype(StartWebReceive) real = StartWebReceive;
    ~KeepReceive() { StartWebReceive = real; }
  } keepReceive;
  // Qt's own dialog, which the test can fill in and accept, whatever the desktop offers.
  const struct KeepDialogs {
    // Set before the constructor's body runs, so it holds the setting as it was.
    bool native = !QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
    KeepDialogs() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true); }
    ~KeepDialogs() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, !native); }
  } keepDialogs;
  // Per receive started: whether the backup was on disk by then (a std::vector: Qt's comparison of two
  // empty QLists hands memcmp a null pointer).
  std::vector<bool> receives;
  const QString folder = path("Backups");
  QDir().mkpath(folder);
  const QString backup = folder + "/Before.zgdbs", failing = folder + "/Fails.zgdbs";
  QDir().mkpath(failing + ".part/x");  // a folder where the copy's temporary file goes stops it
  StartWebReceive = [&](std::function<void()> done) {
    // Whether the backup exists has to be looked up at this moment; after the click it could have
    // been written too late and still be found.
    receives.push_back(QFileInfo::exists(backup));
    done();
  };
  TAnswer answer = TAnswer::Cancel;
  SetQuestionHook([&](const TQuestion& q) -> std::optional<TQuestionReply> {
    if (q.kind == TQuestionKind::SaveFile) return std::nullopt;  // the real dialog
    EXPECT_EQ(q.text, Messages[204]);
    TQuestionReply r;
    r.answer = answer;
    return r;
  });
  auto form = std::make_unique<TFormDB>(nullptr);
  form->resize(1280, 720);
  form->show();
  // The mouse clicks below need a window that is really on screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));

  struct Case {
    const char* name;
    TAnswer answer;
    const char* chosen;  // in the save dialog; "" cancels it, nullptr: no dialog
    // {true} is one receive with the backup already there, {false} one without it, and {} none at
    // all.
    std::vector<bool> receives;
  };
  const Case cases[] = {
      {"Yes and a name: the copy first, then the receive", TAnswer::Yes, "Before.zgdbs", {true}},
      {"Yes and the dialog cancelled: the receive all the same", TAnswer::Yes, "", {false}},
      {"Yes and a copy that fails: no receive over the database", TAnswer::Yes, "Fails.zgdbs", {}},
      {"No: the receive at once", TAnswer::No, nullptr, {false}},
      {"Cancel: nothing", TAnswer::Cancel, nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the copy of the first case would make the later ones read true.
    QFile::remove(backup);
    receives.clear();
    answer = c.answer;
    QTest::mouseClick(form->SpeedWebReceive, Qt::LeftButton);
    if (c.chosen != nullptr) {
      // The form may delete the dialog once it closes; the QPointer then turns null, which the
      // wait below takes as closed.
      QPointer<QFileDialog> dialog;
      ASSERT_TRUE(WaitFor([&] {
        dialog = form->findChild<QFileDialog*>("FileDialog");
        return dialog && dialog->isVisible();
      }));
      // Gives a receive that did not wait for the dialog the chance to show itself.
      QCoreApplication::processEvents();
      EXPECT_TRUE(receives.empty()) << "the receive waits for the backup";
      if (*c.chosen != 0) {
        dialog->setDirectory(folder);
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(c.chosen);  // typed into the name box
        // done is protected in QFileDialog but public in QDialog. The call is virtual, so the file
        // dialog's own handling of the name still runs.
        static_cast<QDialog*>(dialog.data())->done(QDialog::Accepted);  // as its Save button ends it
      } else {
        dialog->reject();
      }
      ASSERT_TRUE(WaitFor([&] { return !dialog || !dialog->isVisible(); }));
    } else {
      EXPECT_EQ(form->findChild<QFileDialog*>(), nullptr);
    }
    // Lets queued work finish, so that a receive started late is counted as well.
    QCoreApplication::processEvents();
    EXPECT_EQ(receives, c.receives);
  }
}
