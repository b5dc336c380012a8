// Runs the test's own event loop until a condition holds or a bound has passed (asynchronous answers).
#pragma once

#include <QEventLoop>
#include <QTimer>

namespace zv::test {

template <typename Pred>
bool WaitFor(Pred done, int boundMs = 10000) {
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  poll.start(5);
  QTimer::singleShot(boundMs, &loop, &QEventLoop::quit);
  if (!done()) loop.exec();
  return done();
}

}  // namespace zv::test
