// The account window offscreen against the fake service, with a fake keyring: the login replies, the
// secrets kept out of the log and off the disk, the stored login, the support form and the list request.
#include "web_sync_fixture.h"

#include "event_wait.h"

#include "../../playback/log_capture.h"
#include "library/web/account_window.h"
#include "library/web/web_receive.h"
#include "platform/keyring/keyring.h"
#include "playback/messages/log.h"
#include "playback/messages/messages.h"
#include "playback/messages/questions.h"
#include "playback/text/web_helpers.h"

#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

using namespace zv;
using namespace zv::test;

namespace {

// Drives TFormMyAccount through its fields and buttons and checks the labels, the messages, the
// login file and the keyring entries that result. Hooks stand between the window and the outside:
// messages collect in shown, questions in asked, and keyring entries in the map secrets. A test
// sets the reply members, calls serve() to pass them to the fake service, then open() and login().
// Answers come back through the event loop, so the checks wait for Busy() to end or let the loop
// run for a few milliseconds.
const QString kPassword = "S3cret-Pa55";

class AccountWindowTest : public WebSyncTest {
protected:
  void SetUp() override {
    WebSyncTest::SetUp();
    LoadLanguage("en");
    // Starts without a code, so one found later must come from a login.
    AccountCode.set({});
    // Points the stored login into the test's folder, away from the one a real user may have.
    StoredLoginFilePath = path("iaDat.p");
    oldPresenter = SetInfoMessagePresenter([this](const QString& t) { shown << t; });
    // Questions are answered from answerYes at the time they are asked, which is No unless a test
    // changes it.
    SetQuestionHook([this](const TQuestion& q) -> std::optional<TQuestionReply> {
      asked << q.text;
      TQuestionReply r;
      r.answer = answerYes ? TAnswer::Yes : TAnswer::No;
      return r;
    });
    // Stands in for the system keyring. With keyringUp false every operation ends in NoService and
    // the map stays untouched; otherwise a read of an unknown key gives NotFound with an empty
    // secret.
    keyring::SetBackend([this](keyring::Operation op, const QString& key, const QString& secret, keyring::Done finish) {
      keyring::Answer a;
      a.outcome = keyringUp ? keyring::Outcome::Ok : keyring::Outcome::NoService;
      if (keyringUp && op == keyring::Operation::Store) secrets[key] = secret;
      if (keyringUp && op == keyring::Operation::Remove) secrets.remove(key);
      if (keyringUp && op == keyring::Operation::Read) {
        if (!secrets.contains(key)) a.outcome = keyring::Outcome::NotFound;
        a.secret = secrets.value(key);
      }
      finish(a);
    });
    // Fields are split by "|": a flag that turns IAAvailable on when it is 1, a number, a date and
    // the account code, padded here to show that it gets trimmed.
    loginReply = "0|30|2027-01-01|  100200345 ";
    serve();
  }
  void TearDown() override {
    // The window goes first, while the hooks it may call still exist. The hooks capture this, so
    // they must be gone before the fixture is.
    delete window;
    keyring::SetBackend(nullptr);
    SetQuestionHook(nullptr);
    SetInfoMessagePresenter(oldPresenter);
    StoredLoginFilePath.clear();
    AccountEmail.clear();
    AccountPassword.clear();
    WebSyncTest::TearDown();
  }
  TFormMyAccount* open() {
    // The QPointer turns null when its window is deleted, and deleting null does nothing, so this
    // also works on the first call.
    delete window;
    window = new TFormMyAccount(nullptr);
    // A new window may log in by itself with a stored login, so opening counts as done only when
    // that has ended.
    WaitFor([&] { return !window->Busy(); });
    // The condition is never true, so this simply runs the event loop for 20 ms and lets queued
    // work finish.
    WaitFor([] { return false; }, 20);
    return window;
  }
  void login(const QString& email, const QString& password) {
    window->EditEmail->setText(email);
    window->EditPassword->setText(password);
    window->ButtonLoginClick();
    // A failed ASSERT leaves only this helper; the calling test goes on with its own checks.
    ASSERT_TRUE(WaitFor([&] { return !window->Busy(); }));
    WaitFor([] { return false; }, 30);  // the keyring's queued answer
  }

  // The account scripts answer with the replies set so far: copies, handed to the server thread.
  void serve() {
    // Changing loginReply, listReply or nameStatus later has no effect until serve() is called
    // again.
    service.setOverride([login = loginReply, list = listReply,
                         name = nameStatus](const FakeRequest& r) -> std::optional<FakeReply> {
      FakeReply reply;
      if (r.path() == "/zu001.php") {
        reply.body = r.query().queryItemValue("password", QUrl::FullyDecoded) == kPassword ? login.toUtf8()
                                                                                          : QByteArray("ERR|Wrong password");
        return reply;
      }
      if (r.path() == "/get_name_from_code.php") {
        reply.status = name;
        reply.body = "Mario Rossi";
        return reply;
      }
      if (r.path() == "/admin/send_email.php") {
        reply.body = "Message sent";
        return reply;
      }
      // Without a listReply the request falls through to the service's own answer.
      if (r.target == "/zu020.php?action=list_golddesk" && !list.isEmpty()) {
        reply.body = list;
        return reply;
      }
      return std::nullopt;
    });
  }

  QPointer<TFormMyAccount> window;
  QStringList shown, asked;
  bool answerYes = false, keyringUp = true;
  QMap<QString, QString> secrets;
  QString loginReply;
  QByteArray listReply;
  int nameStatus = 200;
  InfoMessagePresenter oldPresenter;
};

}  // namespace

TEST_F(AccountWindowTest, LoginRepliesAsATable) {
  // An unreadable reply ends in two ways: "garbage", which has no fields, fails silently, while
  // four fields with "many" in place of the number give one message. Neither logs in or sets a
  // code.
  struct Case {
    QString reply;
    bool logged, ai;
    QString code;
    int shownCount, askedCount;
  } cases[] = {
      {"0|30|2027-01-01|  100200345 ", true, false, "100200345", 0, 0},
      {"1|45|2026-12-31| 777 ", true, true, "777", 0, 0},
      {"garbage", false, false, "", 0, 0},
      {"0|many|2027-01-01|100200345", false, false, "", 1, 0},
  };
  for (const Case& c : cases) {
    loginReply = c.reply;
    serve();
    shown.clear();
    asked.clear();
    AccountCode.set({});
    QFile::remove(path("iaDat.p"));  // no login from the case before
    open();
    login("user@example.org", kPassword);
    EXPECT_EQ(window->ISLogged, c.logged) << c.reply.toStdString();
    EXPECT_EQ(window->IAAvailable, c.ai) << c.reply.toStdString();
    EXPECT_EQ(AccountCode.get(), c.code) << c.reply.toStdString();
    // Messages can arrive after the login has ended, so the loop runs before they are counted.
    WaitFor([] { return false; }, 20);
    EXPECT_EQ(shown.size(), c.shownCount) << c.reply.toStdString() << shown.join(";").toStdString();
    EXPECT_EQ(asked.size(), c.askedCount) << c.reply.toStdString();
    if (c.logged) {
      EXPECT_EQ(window->LabelAccountTitle->text(), "Welcome : Mario Rossi");
      EXPECT_TRUE(window->LabelSyncroInfo->isEnabled());
      EXPECT_FALSE(window->PanelLogin->isVisibleTo(window));
    }
    if (c.ai) {
      EXPECT_EQ(window->LabelAiInfo->text(), Messages[150] + "2026-12-31\r\n" + Messages[151] + "45");
    }
  }
  open();
  asked.clear();
  login("user@example.org", "wrong");
  // The text after "ERR|" becomes the first line of a question, followed by Messages[149].
  EXPECT_EQ(asked, QStringList{"Wrong password\r\n" + Messages[149]});
  EXPECT_FALSE(window->ISLogged);
  // The same refusal during the periodic refresh shows nothing.
  asked.clear();
  window->show();
  // Calls the timer's handler directly instead of waiting for its interval.
  window->TimerRefreshDataTimer();
  WaitFor([&] { return !window->Busy(); });
  EXPECT_TRUE(asked.isEmpty());
}

TEST_F(AccountWindowTest, NoSecretReachesTheLogAndAFailedNameShowsTheEmail) {
  // Capturing starts before the window opens, so the log lines of the whole login are included.
  LogCapture log;
  nameStatus = 500;
  serve();
  open();
  login("user@example.org", kPassword);
  ASSERT_TRUE(window->ISLogged);
  // The name request got status 500, so the email takes its place.
  EXPECT_EQ(window->AccountName, "user@example.org");
  // 4 + 45 = 49. The reply begins with OK and is still expected to count as no files.
  listReply = "OK |" + QByteArray(45, 'x');  // 49 characters
  serve();
  window->ButtonSyncroWebClick();
  ASSERT_TRUE(WaitFor([&] { return !shown.isEmpty(); }));
  EXPECT_EQ(shown.last(), "No files found or internet connection failed");
  window->ButtonOpenSupportClick();
  window->Edit2->setText("user@example.org");
  window->Memo1->setPlainText("help");
  window->ButtonSendMessageClick();
  // shown already holds the message from the list request, so last() has something to read while
  // waiting.
  ASSERT_TRUE(WaitFor([&] { return shown.last() == "Message sent"; }));
  const QString all = log.lines().join("\n");
  // Besides the password these are the account code, the id, the pwd value of the support form and
  // the parameter made from the code. "tv" is short, so any log line with these two letters side
  // by side fails the test.
  for (const QString& secret : {kPassword, QString("100200345"), id(), QString("tv"), MakeSipParam("100200345")})
    EXPECT_FALSE(all.contains(secret)) << secret.toStdString();
}

TEST_F(AccountWindowTest, SupportChecksAndTheFixedRecipient) {
  open();
  window->ButtonOpenSupportClick();
  // Three rows are refused for their address and two for an empty name or message. The accepted
  // row comes last because sending closes the panel the other rows need open.
  struct Case {
    QString name, email, message;
    bool sent;
  } cases[] = {{"Ann", "a@b.c", "hi", false},          {"Ann", "an@n@b.com", "hi", false},
               {"Ann", "ann@b.com/x", "hi", false},    {"", "ann@b.com", "hi", false},
               {"Ann", "ann@b.com", "", false},        {"Ann", "ann@b.com", "Hello & bye", true}};
  for (const Case& c : cases) {
    // Emptied for each row, so the single request found below belongs to this one.
    service.server().clearRequests();
    shown.clear();
    window->Edit1->setText(c.name);
    window->Edit2->setText(c.email);
    window->Memo1->setPlainText(c.message);
    window->ButtonSendMessageClick();
    if (!c.sent) {
      WaitFor([&] { return !shown.isEmpty(); }, 2000);
      EXPECT_EQ(shown, QStringList{Messages[141]}) << c.email.toStdString();
      continue;
    }
    ASSERT_TRUE(WaitFor([&] { return !shown.isEmpty(); }));
    ASSERT_EQ(service.server().requests().size(), 1);
    const QUrlQuery q = service.server().requests()[0].query();
    EXPECT_EQ(q.queryItemValue("to", QUrl::FullyDecoded), SupportRecipient);
    EXPECT_EQ(q.queryItemValue("from", QUrl::FullyDecoded), "ann@b.com");
    EXPECT_EQ(q.queryItemValue("obj", QUrl::FullyDecoded), "Support [Zonvale Gold MAC] from Ann");
    // The "&" must be encoded in the address, or the query would split there and msg would end
    // after "Hello ". The form adds a blank line and "WA:" below the text.
    EXPECT_EQ(q.queryItemValue("msg", QUrl::FullyDecoded), "Hello & bye\r\n\r\nWA:");
    EXPECT_EQ(q.queryItemValue("pwd", QUrl::FullyDecoded), "tv");
    EXPECT_FALSE(window->PanelContact->isVisibleTo(window));
  }
}

TEST_F(AccountWindowTest, StoredLoginKeyringMigrationAndLogout) {
  open();
  login("user@example.org", kPassword);
  ASSERT_TRUE(window->ISLogged);
  // The second line holds the marker kPasswordInKeyring where the password would be; the password
  // itself sits in the keyring under the email.
  EXPECT_EQ(readFile(path("iaDat.p")), ("user@example.org\n" + kPasswordInKeyring + "\n").toUtf8());
  EXPECT_EQ(QFileInfo(path("iaDat.p")).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
  EXPECT_EQ(secrets.value("user@example.org"), kPassword);
  // Cleared so that the code found after reopening proves a second login.
  AccountCode.set({});
  open();  // a new start logs in with the stored login
  EXPECT_TRUE(window->ISLogged);
  EXPECT_EQ(AccountCode.get(), "100200345");

  // Clicking the real button also checks that it is connected; the second logout calls the handler
  // itself.
  window->ButtonLogOut->click();  // the question answers No
  EXPECT_TRUE(window->ISLogged);
  answerYes = true;
  window->ButtonLogoutClick();
  WaitFor([] { return false; }, 30);
  EXPECT_FALSE(window->ISLogged);
  EXPECT_FALSE(QFileInfo::exists(path("iaDat.p")));
  EXPECT_TRUE(secrets.isEmpty());
  EXPECT_EQ(window->LabelAccountTitle->text(), "Welcome : Unregistered USER");

  // The older plain file logs in and is rewritten without the password.
  writeFile("iaDat.p", ("user@example.org\n" + kPassword + "\n").toUtf8());
  // The password on the second line is used for the login, then moved to the keyring and replaced
  // in the file.
  open();
  EXPECT_TRUE(window->ISLogged);
  WaitFor([] { return false; }, 30);
  EXPECT_FALSE(readFile(path("iaDat.p")).contains(kPassword.toUtf8()));
  EXPECT_EQ(secrets.value("user@example.org"), kPassword);

  // No keyring service: the login works for the run, the password is stored nowhere, said once.
  keyringUp = false;
  secrets.clear();
  QFile::remove(path("iaDat.p"));
  open();
  shown.clear();
  login("user@example.org", kPassword);
  // The second login meets the same missing keyring, yet the count below stays at one message.
  login("user@example.org", kPassword);
  EXPECT_TRUE(window->ISLogged);
  WaitFor([] { return false; }, 20);
  EXPECT_EQ(shown.size(), 1);
  EXPECT_FALSE(readFile(path("iaDat.p")).contains(kPassword.toUtf8()));
  AccountCode.set({});
  // The file still supplies the email, but no password can be found, so the field is filled and no
  // login follows.
  open();
  EXPECT_FALSE(window->ISLogged);
  EXPECT_EQ(window->EditEmail->text(), "user@example.org");
}

TEST_F(AccountWindowTest, RealKeyringWithoutAServiceKeepsThePasswordOffTheDisk) {
  // Drops the fake from SetUp, so the real keyring code runs.
  keyring::SetBackend(nullptr);
  const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  // Without the session bus address the keyring code is meant to find no service. The value is put
  // back before the checks, since the environment belongs to the whole process.
  qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  open();
  login("user@example.org", kPassword);
  // The result is not checked here; if no message comes within 6 seconds, the count below fails.
  WaitFor([&] { return !shown.isEmpty(); }, 6000);
  if (!bus.isEmpty()) qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
  EXPECT_TRUE(window->ISLogged);
  EXPECT_EQ(shown.size(), 1);
  EXPECT_FALSE(readFile(path("iaDat.p")).contains(kPassword.toUtf8()));
}
