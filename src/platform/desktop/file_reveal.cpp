// Revealing a file: the freedesktop file-manager interface when the session bus offers it, else the folder.
#include "platform/desktop/url_open.h"

#include <QCoreApplication>
#include <QUrl>

#ifdef ZV_HAVE_QTDBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#endif

namespace zv::desktop {

void revealThroughFileManager(const QString& absoluteFilePath) {
#ifdef ZV_HAVE_QTDBUS
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (bus.isConnected() && QCoreApplication::instance()) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(absoluteFilePath).toString()} << QString();
    // Asynchronous: a slow or missing file manager must not hold up the window that asked.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000), QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [absoluteFilePath](QDBusPendingCallWatcher* w) {
      if (w->isError()) openFolderOf(absoluteFilePath);
      w->deleteLater();
    });
    return;
  }
#endif
  openFolderOf(absoluteFilePath);
}

}  // namespace zv::desktop
