// The connection test: a TCP connect with a time-out, closed again at once.
#include "platform/net/tcp_probe.h"

#include "platform/threads/handoff.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace zv::net {

bool TcpConnectTest(const QString& host, quint16 port, int timeoutMs) {
  QTcpSocket socket;
  socket.connectToHost(host, port);
  const bool reached = socket.waitForConnected(timeoutMs);
  // Drops the connection at once instead of waiting for an orderly close.
  socket.abort();
  return reached;
}

void TcpConnectTestAsync(const QString& host, quint16 port, int timeoutMs, QObject* context,
                         std::function<void(bool reached)> done) {
  auto* socket = new QTcpSocket();
  auto* timer = new QTimer(socket);
  QPointer<QObject> target(context);
  // Each of the three connections below holds its own copy of the lambda, so the flag is shared
  // between them: the first of connected, error and time-out decides, and the others return
  // without effect.
  auto answered = std::make_shared<bool>(false);
  auto answer = [socket, target, answered, done = std::move(done)](bool reached) {
    if (*answered) return;
    *answered = true;
    socket->abort();
    // Deleted later because this runs inside a signal of the socket or its timer; the timer goes
    // with it as a child.
    socket->deleteLater();
    if (target && done) PostQueued(target, [done, reached] { done(reached); });
  };
  QObject::connect(socket, &QTcpSocket::connected, socket, [answer] { answer(true); });
  QObject::connect(socket, &QTcpSocket::errorOccurred, socket, [answer] { answer(false); });
  QObject::connect(timer, &QTimer::timeout, socket, [answer] { answer(false); });
  timer->setSingleShot(true);
  // Started before the connect, so the limit covers the host lookup too.
  timer->start(timeoutMs);
  socket->connectToHost(host, port);
}

}  // namespace zv::net
