/*
 * Lets one program run per data folder, with a lock file to decide and a local socket to notify.
 * Claim tries the lock: the winner listens on a socket named after the folder, and a loser
 * connects to that same name and returns false. The connection itself is the request; no bytes are
 * exchanged. When the folder or the lock file cannot be made, Claim still answers true, but
 * without a listener.
 */
#include "shell/startup/single_instance.h"

#include "playback/messages/log.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>

namespace zv {

namespace {

const QString kLogTag = QStringLiteral("Single instance");
constexpr int kAskTimeoutMs = 1000;

// One name per data folder, short enough for a socket path.
QString socketNameFor(const QString& folder) {
  // The absolute path makes a relative and a full spelling of the folder give one name: 8
  // characters of prefix plus 16 hex digits, 24 in all.
  const QByteArray key = QFileInfo(folder).absoluteFilePath().toUtf8();
  return QStringLiteral("zonvale-") +
         QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
}

}  // namespace

TSingleInstance::TSingleInstance(const QString& dataFolder)
    : folder_(dataFolder),
      socketName_(socketNameFor(dataFolder)),
      lock_(QDir(dataFolder).filePath(QStringLiteral("zonvale.lock"))) {
  // Only a holder that is gone counts as stale, however long a program runs.
  lock_.setStaleLockTime(0);
}

bool TSingleInstance::Claim() {
  if (!QDir().mkpath(folder_)) {
    LogTag(kLogTag, QStringLiteral("cannot make ") + folder_);
    return true;
  }
  if (lock_.tryLock(0)) {
    listenForLaterStarts();
    return true;
  }
  if (lock_.error() != QLockFile::LockFailedError) {
    LogTag(kLogTag, QStringLiteral("cannot lock ") + folder_ + QStringLiteral(": the program runs unguarded"));
    return true;
  }
  askRunningProgram();
  return false;
}

void TSingleInstance::listenForLaterStarts() {
  // The lock is ours: a socket left by a program that died is stale.
  QLocalServer::removeServer(socketName_);
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_.listen(socketName_)) {
    LogTag(kLogTag, QStringLiteral("cannot listen: ") + server_.errorString());
    return;
  }
  connect(&server_, &QLocalServer::newConnection, this, [this] {
    // Empties the whole queue of waiting connections. Hanging up at once also ends the wait in the
    // other program's askRunningProgram.
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      socket->disconnectFromServer();
      if (OnFrontRequested) OnFrontRequested();
    }
  });
}

void TSingleInstance::askRunningProgram() {
  QLocalSocket socket;
  socket.connectToServer(socketName_);
  if (!socket.waitForConnected(kAskTimeoutMs)) {
    LogTag(kLogTag, QStringLiteral("the running program does not answer: ") + socket.errorString());
    return;
  }
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kAskTimeoutMs);
}

}  // namespace zv
