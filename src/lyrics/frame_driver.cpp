#include "frame_driver.h"

#include <QAbstractAnimation>
#include <QBasicTimer>
#include <QCoreApplication>
#include <QEvent>
#include <QTimerEvent>

namespace zv {

namespace {

constexpr int kStepMs = 16;  // the pace of Qt's own animation driver

class TFrameDriver : public QAnimationDriver {
public:
  using QAnimationDriver::QAnimationDriver;

  void advance() override {
    QAnimationDriver::advance();
    // The animations marked what they moved (update()); the windows paint it now, in this wake-up,
    // instead of in one more pass of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
  }

protected:
  void start() override {
    QAnimationDriver::start();
    timer_.start(kStepMs, Qt::PreciseTimer, this);
  }
  void stop() override {
    timer_.stop();
    QAnimationDriver::stop();
  }
  void timerEvent(QTimerEvent* event) override {
    if (event->timerId() == timer_.timerId()) advance();
  }

private:
  QBasicTimer timer_;
};

}  // namespace

void InstallFrameDriver() {
  static bool installed = false;
  if (installed || !QCoreApplication::instance()) return;
  installed = true;
  (new TFrameDriver(QCoreApplication::instance()))->install();
}

}  // namespace zv
