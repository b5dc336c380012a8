// The hosted mode's link to the host program: a TCP client on 127.0.0.1 that reads command lines,
// runs them on the main window, and writes the "finish" and "info" lines back.
#pragma once

#include "shell/input/remote_line.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QTcpSocket;

namespace zv {

class TwMainW;

class TRemoteLink : public QObject {
public:
  explicit TRemoteLink(TwMainW& window);
  ~TRemoteLink() override;

  // Connects to the host's port on this machine; false when no connection came within 5 s.
  bool Connect(int port);
  bool Connected() const;
  // Writes one line with CR LF; from another thread the write is posted to the window's thread.
  void SendLine(const QString& line);
  // Runs one checked command on the window.
  void Execute(const TRemoteCommand& c);

private:
  void IdThreadComponent1Run();  // every complete line that arrived, in order
  void IdTCPClient1Disconnected();
  void HandleLine(const QByteArray& line);
  TwMainW& w_;
  QTcpSocket* IdTCPClient1 = nullptr;
  QByteArray buffer_;
  bool skippingLongLine_ = false;
};

}  // namespace zv
