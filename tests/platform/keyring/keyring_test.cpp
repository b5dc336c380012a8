// The keyring: a fake backend's round trip, the bounded wait, no service without a user bus, and one
// real round trip under a private D-Bus session with an unlocked keyring daemon (skipped without one).
#include "platform/keyring/keyring.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

using namespace zv;
using keyring::Answer;
using keyring::Outcome;

namespace {

// Turns an asynchronous keyring call into a blocking one by running a local event loop until the
// answer comes or boundMs has passed. An empty result means that no answer came in time.
std::optional<Answer> Wait(const std::function<void(keyring::Done)>& call, int boundMs = 15000) {
  std::optional<Answer> got;
  QObject context;
  QEventLoop loop;
  call([&](const Answer& a) {
    got = a;
    loop.quit();
  });
  QTimer::singleShot(boundMs, &loop, &QEventLoop::quit);
  // The callback may already have run inside call(). A quit() before exec() has no effect, so
  // entering the loop then would wait for the whole bound.
  if (!got) loop.exec();
  return got;
}

// SetBackend returns the backend it replaces. The guard keeps that one and puts it back at the end
// of the scope, also when an ASSERT leaves the test early.
struct BackendGuard {
  explicit BackendGuard(keyring::Backend b) : old(keyring::SetBackend(std::move(b))) {}
  ~BackendGuard() { keyring::SetBackend(old); }
  keyring::Backend old;
};

}  // namespace

TEST(Keyring, FakeBackendRoundTripAndTheBound) {
  QMap<QString, QString> store;
  // The backend refers to store, which is declared before the guard and so outlives the time the
  // backend is installed.
  BackendGuard guard([&](keyring::Operation op, const QString& key, const QString& secret, keyring::Done finish) {
    Answer a;
    a.outcome = Outcome::Ok;
    if (op == keyring::Operation::Store) store[key] = secret;
    if (op == keyring::Operation::Read) {
      if (!store.contains(key)) a.outcome = Outcome::NotFound;
      a.secret = store.value(key);
    }
    if (op == keyring::Operation::Remove) store.remove(key);
    // Answers 10 ms later from the event loop, as a real service would. finish and the answer are
    // captured by copy because the locals are gone by then.
    QTimer::singleShot(10, [finish, a] { finish(a); });
  });
  QObject ctx;
  EXPECT_EQ(Wait([&](keyring::Done d) { keyring::Store("a@b.it", "pw", &ctx, d); })->outcome, Outcome::Ok);
  const auto read = Wait([&](keyring::Done d) { keyring::Read("a@b.it", &ctx, d); });
  EXPECT_EQ(read->outcome, Outcome::Ok);
  EXPECT_EQ(read->secret, "pw");
  EXPECT_EQ(Wait([&](keyring::Done d) { keyring::Remove("a@b.it", &ctx, d); })->outcome, Outcome::Ok);
  EXPECT_EQ(Wait([&](keyring::Done d) { keyring::Read("a@b.it", &ctx, d); })->outcome, Outcome::NotFound);

  // Replaces the fake directly. The guard still holds the backend from before the test and
  // restores that one.
  keyring::SetBackend([](keyring::Operation, const QString&, const QString&, keyring::Done) {});  // never answers
  // The 100 ms bound belongs to keyring::Read, while Wait allows 15 seconds. A result with a value
  // therefore shows that the keyring gave up by itself, as a timeout in Wait would give an empty
  // one.
  const auto silent = Wait([&](keyring::Done d) { keyring::Read("a@b.it", &ctx, d, 100); });
  ASSERT_TRUE(silent.has_value());
  EXPECT_EQ(silent->outcome, Outcome::NoService);
}

TEST(Keyring, NoUserBusIsNoService) {
  const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  QObject ctx;
  const auto a = Wait([&](keyring::Done d) { keyring::Store("user@example.org", "secret", &ctx, d); });
  // The variable belongs to the whole process, so it is put back before the checks, which could
  // leave the test early.
  if (!bus.isEmpty()) qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(a->outcome, Outcome::NoService);
  // The error text must not repeat the value that was to be stored.
  EXPECT_FALSE(a->error.contains("secret"));
}

// Runs only inside the private session that RealDaemonRoundTrip starts.
TEST(KeyringInner, RealRoundTrip) {
  if (qEnvironmentVariableIsEmpty("ZV_KEYRING_INNER")) GTEST_SKIP() << "runs inside the private D-Bus session";
  QObject ctx;
  // The 10-second bound lies below the 15 seconds of Wait, so the keyring's own answer comes
  // first. The ä checks that text beyond ASCII survives the round trip.
  const auto stored = Wait([&](keyring::Done d) { keyring::Store("round@trip.test", "pässword", &ctx, d, 10000); });
  ASSERT_EQ(stored->outcome, Outcome::Ok) << stored->error.toStdString();
  const auto read = Wait([&](keyring::Done d) { keyring::Read("round@trip.test", &ctx, d, 10000); });
  ASSERT_EQ(read->outcome, Outcome::Ok) << read->error.toStdString();
  EXPECT_EQ(read->secret, QString::fromUtf8("pässword"));
  EXPECT_EQ(Wait([&](keyring::Done d) { keyring::Remove("round@trip.test", &ctx, d, 10000); })->outcome, Outcome::Ok);
  EXPECT_EQ(Wait([&](keyring::Done d) { keyring::Read("round@trip.test", &ctx, d, 10000); })->outcome,
            Outcome::NotFound);
}

TEST(Keyring, RealDaemonRoundTrip) {
  // Set for the inner run, where this test must not start another session.
  if (!qEnvironmentVariableIsEmpty("ZV_KEYRING_INNER")) GTEST_SKIP();
  const QString session = QStandardPaths::findExecutable("dbus-run-session");
  const QString daemon = QStandardPaths::findExecutable("gnome-keyring-daemon");
  if (session.isEmpty() || daemon.isEmpty()) GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon missing";
  // HOME and the XDG folders point here, so the daemon's files stay out of the user's own keyring
  // and vanish with the folder.
  QTemporaryDir home;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("ZV_KEYRING_INNER", "1");
  env.insert("HOME", home.path());
  env.insert("XDG_DATA_HOME", home.path() + "/data");
  env.insert("XDG_RUNTIME_DIR", home.path());
  // The inner run must not inherit the user's bus; dbus-run-session provides the address of its
  // own.
  env.remove("DBUS_SESSION_BUS_ADDRESS");
  QProcess p;
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  // The daemon makes and unlocks a login keyring with the password on its standard input; then the test
  // runs inside.
  const QString script = QStringLiteral(
      "printf 'zv-test' | \"$1\" --unlock --components=secrets >/dev/null 2>&1 || exit 77; exec \"$2\" "
      "--gtest_filter=KeyringInner.RealRoundTrip");
  // The "sh" after the script becomes $0, which makes the daemon $1 and this test program $2. As
  // the script ends with exec, the exit code seen here is the test program's, or 77 if the daemon
  // did not unlock.
  p.start(session, {"--", "sh", "-c", script, "sh", daemon, QCoreApplication::applicationFilePath()});
  ASSERT_TRUE(p.waitForFinished(60000));
  const QString out = QString::fromLocal8Bit(p.readAll());
  // GoogleTest exits with 0 for a skipped test, so a skip has to be read from the output.
  if (p.exitCode() == 77 || out.contains("SKIPPED")) GTEST_SKIP() << "the keyring daemon could not start";
  EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
  // Exit code 0 alone would not show that the filter matched a test, so the summary must name one
  // passed test.
  EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}
