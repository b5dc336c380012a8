#include "shell/input/remote_link.h"

#include "lyrics/chord_names.h"
#include "playback/messages/log.h"
#include "playback/services/shell_services.h"
#include "playback/start/song_start.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "playback/state/shell_state.h"
#include "playback/transport/transport.h"
#include "shell/panels/transport_buttons.h"
#include "shell/window/main_window.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QThread>

#include <cmath>

namespace zv {

namespace {

constexpr qsizetype kMaxLine = 64 * 1024;  // a host that never ends its line cannot grow memory

}  // namespace

TRemoteLink::TRemoteLink(TwMainW& window) : w_(window), IdTCPClient1(new QTcpSocket(this)) {
  QObject::connect(IdTCPClient1, &QTcpSocket::readyRead, this, [this] { IdThreadComponent1Run(); });
  QObject::connect(IdTCPClient1, &QTcpSocket::disconnected, this, [this] { IdTCPClient1Disconnected(); });
  QObject::connect(IdTCPClient1, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
    LogMsg(QStringLiteral("Receive error: ") + IdTCPClient1->errorString());
  });
}

TRemoteLink::~TRemoteLink() {
  // Going away is not the host's disconnect: nothing closes again, errors are ignored.
  QObject::disconnect(IdTCPClient1, nullptr, this, nullptr);
  IdTCPClient1->abort();
}

bool TRemoteLink::Connect(int port) {
  if (port <= 0 || port > 65535) return false;
  // The host is always this machine: the address is a literal, never a name to look up.
  IdTCPClient1->connectToHost(QHostAddress(QHostAddress::LocalHost), quint16(port));
  return IdTCPClient1->waitForConnected(5000);
}

bool TRemoteLink::Connected() const { return IdTCPClient1->state() == QAbstractSocket::ConnectedState; }

void TRemoteLink::SendLine(const QString& line) {
  if (QThread::currentThread() != IdTCPClient1->thread()) {
    // One writer only: a line from another thread waits its turn on the window's thread.
    QPointer<QTcpSocket> socket(IdTCPClient1);
    QMetaObject::invokeMethod(IdTCPClient1, [this, socket, line] {
      if (socket) SendLine(line);
    }, Qt::QueuedConnection);
    return;
  }
  if (!Connected()) return;
  IdTCPClient1->write(line.toUtf8() + "\r\n");
  IdTCPClient1->flush();  // out now: a "finish" sent while closing must not wait for a later turn of the loop
}

void TRemoteLink::IdThreadComponent1Run() {
  QPointer<QTcpSocket> alive(IdTCPClient1);
  w_.WakeTick();  // the host's commands change the title and the song the tick shows
  buffer_.append(IdTCPClient1->readAll());
  while (alive) {
    const qsizetype end = buffer_.indexOf('\n');
    if (end < 0) {
      if (buffer_.size() > kMaxLine) {
        if (!skippingLongLine_) LogMsg(QStringLiteral("Remote: ignored line (longer than 64 KiB)"));
        skippingLongLine_ = true;
        buffer_.clear();
      }
      return;
    }
    QByteArray line = buffer_.left(end);
    buffer_.remove(0, end + 1);
    if (skippingLongLine_) {  // the tail of a line already dropped
      skippingLongLine_ = false;
      continue;
    }
    if (line.endsWith('\r')) line.chop(1);
    HandleLine(line);
  }
}

void TRemoteLink::HandleLine(const QByteArray& line) {
  const TRemoteParse parsed = ParseRemoteLine(line);
  if (!parsed.command) {
    LogMsg(QStringLiteral("Remote: ignored line (") + parsed.reason + QStringLiteral(")"));
    return;
  }
  Execute(*parsed.command);
}

void TRemoteLink::Execute(const TRemoteCommand& c) {
  const bool anyId = c.command == QLatin1String("start") || c.command == QLatin1String("play") ||
                     c.command == QLatin1String("close");
  if (!anyId && c.id != RemoteSongId) return;
  if (c.command == QLatin1String("start")) {
    ButtonStopClick(w_);
    if (c.id != RemoteSongId) SendLine(RemoteSongId + QStringLiteral("|finish"));
    if (QFileInfo(c.path).isFile()) {
      KeyShift = c.key;
      START_SONG(0, c.path, true, false, false);
    }
    RemoteSongId = c.id;
  } else if (c.command == QLatin1String("play")) {
    PlayPause(w_, true);
  } else if (c.command == QLatin1String("pause")) {
    PlayPause(w_, false);
  } else if (c.command == QLatin1String("stop")) {
    ButtonStopClick(w_);
  } else if (c.command == QLatin1String("ff")) {
    SeekBySeconds(3);
  } else if (c.command == QLatin1String("rw")) {
    SeekBySeconds(-3);
  } else if (c.command == QLatin1String("melody")) {
    ButtonMuteClick(w_);
  } else if (c.command == QLatin1String("tone")) {
    // The chords move by the change: the sound is set absolutely, the names relatively.
    const int change = c.key - KeyShift;
    KeyShift = c.key;
    SetKeyShift(KeyShift);
    TransposeChords(change);
  } else if (c.command == QLatin1String("info")) {
    QString line = RemoteSongId + QStringLiteral("|info|") + SecondsToMinSec(std::int32_t(std::trunc(PositionSec))) +
                   QLatin1Char('|') + SecondsToMinSec(SongLengthSec) + QLatin1Char('|') +
                   QString::number(KeyShift) + QLatin1Char('|') + QString::number(PlayerActiveState);
    if (ChannelVolume[std::size_t(TR4_NUMT)] == 0) line += QStringLiteral("|M");
    if (CompanionActive) line += QStringLiteral("|+");
    SendLine(line);
  } else if (c.command == QLatin1String("close")) {
    w_.close();
  }
}

void TRemoteLink::IdTCPClient1Disconnected() {
  LogMsg(QStringLiteral("remote link closed by the host"));
  w_.close();  // the hosted close: options saved, playback stopped, the program ends shortly after
}

}  // namespace zv
