// The program block: creates the application and its main window.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Zonvale");

  QMainWindow window;
  window.setWindowTitle("Zonvale");
  window.resize(1024, 700);
  window.show();

  // Lets the tests start the program and see it come up and go down cleanly.
  bool ok = false;
  const int exitAfterMs = qEnvironmentVariableIntValue("ZONVALE_EXIT_AFTER_MS", &ok);
  if (ok && exitAfterMs >= 0) QTimer::singleShot(exitAfterMs, &app, &QApplication::quit);

  return app.exec();
}
