// The real program as a process with a throwaway home folder: one program per data folder, a start after
// a killed run, and the end from outside (SIGTERM, the X server gone), each with the exit's saves.
#include "platform/db/database.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <memory>

namespace zv::test {
namespace {

constexpr int kStartMs = 60000;  // a cold start under the sanitizers is slow
// A second start must end within two seconds; the sanitizers make every start several times slower.
// The end from outside must come within five seconds (it waits for the sound banks' loading, which the
// sanitizers slow down most).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kSecondStartMs = 10000;
constexpr int kEndMs = 45000;  // on a machine loaded by other test programs
#else
constexpr int kSecondStartMs = 2000;
constexpr int kEndMs = 5000;
#endif

// One started program; the destructor kills it, so that no test leaves one behind.
struct TProgram {
  std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
  QByteArray out;

  bool waitForLine(const QByteArray& line, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!out.contains(line + '\n') && clock.elapsed() < ms) {
      process->waitForReadyRead(50);
      out += process->readAllStandardOutput();
      if (process->state() == QProcess::NotRunning) {
        out += process->readAllStandardOutput();
        break;
      }
    }
    return out.contains(line + '\n');
  }
  // Ended within `ms` with status 0.
  bool endsCleanlyWithin(int ms) {
    return process->waitForFinished(ms) && process->exitStatus() == QProcess::NormalExit &&
           process->exitCode() == 0;
  }
  void signal(int number) const { ::kill(pid_t(process->processId()), number); }
};

class ProgramProcessTest : public ::testing::Test {
protected:
  QTemporaryDir home;

  QString dataFolder() const { return home.filePath(QStringLiteral("Documents/Zonvale Gold")); }
  QString database() const { return dataFolder() + QStringLiteral("/Database/ZONVALE.ZVMDB"); }

  QProcessEnvironment environment(const QString& platform = QStringLiteral("offscreen")) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DOCUMENTS_DIR", "ZONVALE_EXIT_AFTER_MS"})
      env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    env.insert(QStringLiteral("ZONVALE_REPORT_SHOWN"), QStringLiteral("1"));
    return env;
  }

  std::unique_ptr<TProgram> start(const QProcessEnvironment& env) const {
    auto program = std::make_unique<TProgram>();
    program->process->setProcessEnvironment(env);
    program->process->setWorkingDirectory(home.path());
    program->process->start(QStringLiteral(ZV_PROGRAM), {});
    return program;
  }

  std::unique_ptr<TProgram> startShown(const QProcessEnvironment& env) const {
    auto program = start(env);
    EXPECT_TRUE(program->waitForLine("shown", kStartMs))
        << program->out.toStdString() << program->process->readAllStandardError().toStdString();
    return program;
  }

  // Every file of the data folder with its contents' digest and time of change.
  std::map<QString, QByteArray> snapshot() const {
    std::map<QString, QByteArray> files;
    QDirIterator it(dataFolder(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      QFile file(path);
      file.open(QIODevice::ReadOnly);
      files[path] = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex() + ' ' +
                    QByteArray::number(QFileInfo(path).lastModified().toMSecsSinceEpoch());
    }
    return files;
  }

  // A songlist renamed behind the running program's back: the exit's save writes the program's own name
  // back, which shows that the lists were saved.
  void renameListOutside(const QString& name) const {
    db::Database db;
    ASSERT_TRUE(db.open(database())) << db.lastError().toStdString();
    ASSERT_EQ(db.exec(QStringLiteral("UPDATE SONGLISTS SET NAME = ? WHERE ID = 1"), {name}), 1);
  }
  QString listName() const {
    db::Database db;
    if (!db.open(database())) return {};
    return db.scalar(QStringLiteral("SELECT NAME FROM SONGLISTS WHERE ID = 1")).toString();
  }
  // The options file's time of change: the exit rewrites it.
  QDateTime optionsWritten() const {
    return QFileInfo(dataFolder() + QStringLiteral("/zvopt.ini")).lastModified();
  }

  // Ends `program` by `how` (a signal, or the X server's end) and checks that it ended as its Exit does.
  template <class End>
  void expectEndsWithItsSaves(TProgram& program, End how) const {
    const QString name = listName();
    ASSERT_FALSE(name.isEmpty());
    renameListOutside(QStringLiteral("Renamed outside"));
    const QDateTime before = optionsWritten();
    QThread::msleep(20);  // a later time of change than `before`
    how();
    EXPECT_TRUE(program.endsCleanlyWithin(kEndMs)) << "within five seconds with status 0: "
                                                  << program.process->readAllStandardError().toStdString();
    EXPECT_GT(optionsWritten(), before) << "the options are saved";
    EXPECT_EQ(listName(), name) << "the songlists are saved";
    EXPECT_FALSE(QFileInfo::exists(dataFolder() + QStringLiteral("/zonvale.lock"))) << "the lock goes";
  }
};

TEST_F(ProgramProcessTest, ASecondStartBringsTheFirstToTheFrontEndsAtOnceAndWritesNothing) {
  auto first = startShown(environment());
  QThread::msleep(1500);  // its sound banks load behind the window: the second start is timed on a quiet machine
  const auto before = snapshot();
  ASSERT_FALSE(before.empty());

  // The fastest of three tries is timed: a busy machine (other builds) can stall one start.
  qint64 fastest = std::numeric_limits<qint64>::max();
  for (int attempt = 0; attempt < 3 && fastest >= kSecondStartMs; ++attempt) {
    auto second = start(environment());
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(second->endsCleanlyWithin(10000)) << second->process->readAllStandardError().toStdString();
    fastest = std::min(fastest, clock.elapsed());
    EXPECT_FALSE(second->out.contains("shown"));
    EXPECT_TRUE(QString::fromUtf8(second->process->readAllStandardError()).contains("already running"));
  }
  EXPECT_LT(fastest, kSecondStartMs) << "the second start ends within two seconds";

  EXPECT_TRUE(first->waitForLine("front", 5000)) << "the running program's window comes to the front";
  EXPECT_EQ(first->process->state(), QProcess::Running);
  EXPECT_EQ(snapshot(), before) << "no file of the data folder changes";

  // SIGTERM ends it as its Exit does, without the question.
  expectEndsWithItsSaves(*first, [&] { first->signal(SIGTERM); });
}

TEST_F(ProgramProcessTest, AStartAfterAKilledRunTakesOver) {
  auto killed = startShown(environment());
  killed->process->kill();
  ASSERT_TRUE(killed->process->waitForFinished(5000));
  ASSERT_TRUE(QFileInfo::exists(dataFolder() + QStringLiteral("/zonvale.lock"))) << "the dead run's lock is left";

  auto next = startShown(environment());
  expectEndsWithItsSaves(*next, [&] { next->signal(SIGHUP); });
}

TEST_F(ProgramProcessTest, TheXServerEndingUnderTheProgramEndsItWithItsSaves) {
  const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
  if (xvfb.isEmpty()) GTEST_SKIP() << "Xvfb is not installed (package xvfb): the lost display is not tried";
  int display = 50;
  while (display < 100 && (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display)) ||
                           QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(display))))
    ++display;
  QProcess server;
  server.start(xvfb, {QStringLiteral(":%1").arg(display), QStringLiteral("-screen"), QStringLiteral("0"),
                      QStringLiteral("1280x720x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
  QElapsedTimer clock;
  clock.start();
  while (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display)) && clock.elapsed() < 10000)
    QThread::msleep(20);
  ASSERT_TRUE(QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display))) << "Xvfb did not start";

  QProcessEnvironment env = environment(QStringLiteral("xcb"));
  env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(display));
  auto program = startShown(env);
  expectEndsWithItsSaves(*program, [&] {
    server.terminate();
    ASSERT_TRUE(server.waitForFinished(5000));
  });
}

}  // namespace
}  // namespace zv::test
