// The least a displayed frame costs here: a bare Qt window offscreen whose animation clock repaints one
// small strip a step, the window thread's CPU per frame. Beside the program's frame it tells the frame's
// own cost from what the event loop and Qt's paint pass cost on this machine at this load.
#pragma once

#include <QAbstractAnimation>
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>

namespace zv::bench {

// Runs in a process of its own (it makes the application); returns the CPU µs per frame, negative when
// no frame was painted.
inline double BareWindowFrameMicros(int seconds) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "bare";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  struct Strip : QWidget {
    long painted = 0;
    int x = 0;
    void paintEvent(QPaintEvent* e) override {
      QPainter(this).fillRect(e->rect(), x % 2 ? Qt::red : Qt::white);
      ++painted;
    }
  };
  struct Clock : QAbstractAnimation {
    Strip* strip = nullptr;
    int duration() const override { return -1; }
    void updateCurrentTime(int) override {
      strip->x = (strip->x + 4) % 1200;
      strip->repaint(strip->x, 100, 6, 44);
    }
  };
  QWidget window;
  window.resize(1280, 800);
  auto* strip = new Strip;
  strip->setParent(&window);
  strip->setAttribute(Qt::WA_OpaquePaintEvent);
  strip->setGeometry(20, 150, 1240, 487);
  window.show();
  Clock clock;
  clock.strip = strip;
  clock.start();
  const auto cpu = [] {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e6 + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
  };
  double before = 0;
  long paintedBefore = 0;
  QTimer::singleShot(1000, &app, [&] {  // after the first show
    before = cpu();
    paintedBefore = strip->painted;
  });
  QTimer::singleShot(1000 + seconds * 1000, &app, &QCoreApplication::quit);
  app.exec();
  const long frames = strip->painted - paintedBefore;
  return frames > 0 ? (cpu() - before) / double(frames) : -1;
}

}  // namespace zv::bench
