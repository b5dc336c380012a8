// Test main for code that needs a Qt application object (widgets, timers, queued calls).
// The offscreen platform gets a screen of a real size: ZV_TEST_SCREEN ("1280x720" unless set), or
// two screens side by side ("1920x1080+1280x720") for the second display's window.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Writes the offscreen platform's screen description and points QT_QPA_PLATFORM at it.
void configureOffscreenScreens() {
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qgetenv("QT_QPA_PLATFORM") != "offscreen") return;
  QByteArray wanted = qgetenv("ZV_TEST_SCREEN");
  if (wanted.isEmpty()) wanted = "1280x720";
  QJsonArray screens;
  int x = 0;
  for (const QByteArray& one : wanted.split('+')) {
    const QList<QByteArray> wh = one.split('x');
    if (wh.size() != 2) continue;
    const int w = wh[0].toInt(), h = wh[1].toInt();
    if (w <= 0 || h <= 0) continue;
    screens.append(QJsonObject{{"name", QStringLiteral("screen%1").arg(screens.size())},
                               {"x", x}, {"y", 0}, {"width", w}, {"height", h},
                               {"logicalDpi", 96}, {"logicalBaseDpi", 96}, {"dpr", 1}});
    x += w;
  }
  if (screens.isEmpty()) return;
  const QString path = QDir::temp().filePath(QStringLiteral("zv-screens-%1.json").arg(getpid()));
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  f.write(QJsonDocument(QJsonObject{{"screens", screens}}).toJson());
  f.close();
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(path));
}

}  // namespace

int main(int argc, char** argv) {
  configureOffscreenScreens();
  // As the program does for its web engine: shared OpenGL contexts, and no sandbox when run as root.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  const int rc = RUN_ALL_TESTS();
  if (qgetenv("QT_QPA_PLATFORM").startsWith("offscreen:configfile="))
    QFile::remove(QFile::decodeName(qgetenv("QT_QPA_PLATFORM").mid(21)));
  return rc;
}
