// The web-sync options window and the database window's upload command, offscreen against the fake.
#include "web_sync_fixture.h"

#include "event_wait.h"

#include "library/database_window.h"
#include "library/web_sync_commands.h"
#include "library/web_sync_options_window.h"
#include "playback/log.h"
#include "playback/messages.h"
#include "playback/questions.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

using namespace zv;
using namespace zv::test;

namespace {

// Runs the options window and the upload command against the fake service, with questions answered
// by a hook and messages gathered in `shown`. Both work in the background, so a test acts, waits
// with WaitFor for a label or a message, and then checks. SetUp points the options file at the
// test's folder, and TearDown takes the hooks away, since they refer to the fixture and to a
// test's locals.
class WebSyncWindowsTest : public WebSyncTest {
protected:
  void SetUp() override {
    WebSyncTest::SetUp();
    LoadLanguage("en");
    oldPresenter = SetInfoMessagePresenter([this](const QString& text) { shown << text; });
    oldOptions = OptionsFilePath;
    OptionsFilePath = path("zvopt.ini");
  }
  void TearDown() override {
    SetInfoMessagePresenter(oldPresenter);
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
    // The -1 cannot be a real result, so the 100 expected after the empty path shows that
    // GetDiskInfo has written it.
    std::int32_t used = -1;
    const QString saved = WSYNCROPATH;
    WSYNCROPATH = path("no/such/volume");
    GetDiskInfo(used);
    WSYNCROPATH.clear();
    GetDiskInfo(used);
    EXPECT_EQ(used, 100);
    // The windows below read this path, so the real one has to be back first.
    WSYNCROPATH = saved;
  }
  auto* w = new TFormWebSyncroOptions(nullptr);
  EXPECT_EQ(w->LabelPath->text(), WSYNCROPATH);
  EXPECT_TRUE(w->LabelDiskInfo->text().contains(" available "));
  EXPECT_EQ(w->LabelFreeSpace->text(), "Loading...");
  ASSERT_TRUE(WaitFor([&] { return w->LabelFreeSpace->text() != "Loading..."; }));
  EXPECT_EQ(w->LabelFreeSpace->text(), "0 MB of 2048 MB");

  // A late reply finds the window gone and touches nothing.
  service.override = [](const FakeRequest& r) -> std::optional<FakeReply> {
    FakeReply slow;
    slow.delayMs = 300;
    slow.body = "OK |7";
    return r.target == "/zu020.php?action=used" ? std::optional<FakeReply>(slow) : std::nullopt;
  };
  auto* late = new TFormWebSyncroOptions(nullptr);
  delete late;
  // Waits out the full 500 ms, since its condition is never true; the reply is due after 300.
  WaitFor([] { return false; }, 500);

  service.override = [](const FakeRequest&) -> std::optional<FakeReply> {
    FakeReply bad;
    bad.body = "ERR";
    return bad;
  };
  auto* refused = new TFormWebSyncroOptions(nullptr);
  ASSERT_TRUE(WaitFor([&] { return refused->LabelFreeSpace->text() != "Loading..."; }));
  // An error leaves both figures at 0, so the quota of 2048 MB is not shown either.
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
  // Close ends in the window's own deletion, after which w points nowhere and the guard is null.
  QPointer<TFormWebSyncroOptions> guard(w);
  w->ButtonCloseClick();
  WaitFor([&] { return guard.isNull(); }, 2000);
  EXPECT_TRUE(guard.isNull());
  // The chosen folder has reached the options file by the time the window is gone.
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
  // The upload goes on after the click has returned, and this flag marks the time until its
  // closing message.
  EXPECT_TRUE(form->WebExportRunning);
  ASSERT_TRUE(WaitFor([&] { return !shown.isEmpty(); }));
  EXPECT_EQ(shown, QStringList{"Synchronization completed!"});
  EXPECT_FALSE(form->WebExportRunning);
  // The file of list 2 is stored in the folder list02 of the account's space.
  EXPECT_TRUE(QFileInfo::exists(service.storedPath(id(), "_mobile_files_/list02/a.mid")));

  AccountCode.set({});
  shown.clear();
  form->SpeedWebSendClick();
  // Still the one question from before: without an account the command shows message 137 and asks
  // nothing.
  EXPECT_EQ(asked.size(), 1);
  ASSERT_TRUE(WaitFor([&] { return !shown.isEmpty(); }));
  EXPECT_EQ(shown, QStringList{Messages[137]});
  delete form;
}
