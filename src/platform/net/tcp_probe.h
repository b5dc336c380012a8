// Whether a TCP connection to a host and port opens within a time-out (the connection test).
#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace zv::net {

// Blocking: worker threads only.
bool TcpConnectTest(const QString& host, quint16 port, int timeoutMs = 2000);
// Asynchronous: `done` is queued to `context`'s thread, or dropped when `context` is gone.
void TcpConnectTestAsync(const QString& host, quint16 port, int timeoutMs, QObject* context,
                         std::function<void(bool reached)> done);

}  // namespace zv::net
