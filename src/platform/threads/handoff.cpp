#include "platform/threads/handoff.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <memory>
#include <mutex>

#if defined(__SANITIZE_THREAD__)
#define ZV_TSAN_HANDOFF 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZV_TSAN_HANDOFF 1
#endif
#endif

#ifdef ZV_TSAN_HANDOFF
#include <sanitizer/tsan_interface.h>
#endif

namespace zv {
namespace {

// The parcel's own address is the sync point: released by the poster, acquired where it is run or freed.
void released(const void* parcel) {
#ifdef ZV_TSAN_HANDOFF
  __tsan_release(const_cast<void*>(parcel));
#else
  (void)parcel;
#endif
}

void acquired(const void* parcel) {
#ifdef ZV_TSAN_HANDOFF
  __tsan_acquire(const_cast<void*>(parcel));
#else
  (void)parcel;
#endif
}

const QEvent::Type kParcelEvent = QEvent::Type(QEvent::registerEventType());

// The work and the object it is for, made whole by the poster before the release: the event's memory and
// everything the work holds are then ordered for the sanitizer on the side that runs or frees them.
class Parcel final : public QEvent {
public:
  Parcel(QObject* context, std::function<void()> work)
      : QEvent(kParcelEvent), context_(context), work_(std::move(work)) {}
  ~Parcel() override { acquired(this); }  // before the members go, also when it never ran
  void deliver() {
    acquired(this);
    if (context_) work_();
  }

private:
  QPointer<QObject> context_;  // read only on its own thread
  std::function<void()> work_;
};

// Receives the parcels on the application's thread. A posted event of our own, not a queued functor:
// Qt frees a queued functor on whichever thread lets it go last, the poster included, after it ran.
class Courier final : public QObject {
protected:
  bool event(QEvent* e) override {
    if (e->type() != kParcelEvent) return QObject::event(e);
    static_cast<Parcel*>(e)->deliver();
    return true;
  }
};

QObject* applicationCourier(QCoreApplication* app) {
  static std::mutex lock;
  static Courier* courier = nullptr;  // lives as long as the process, on the application's thread
  std::lock_guard<std::mutex> guard(lock);
  if (courier == nullptr) {
    courier = new Courier;
    courier->moveToThread(app->thread());
  }
  return courier;
}

}  // namespace

void PostQueued(QObject* context, std::function<void()> work) {
  QCoreApplication* app = QCoreApplication::instance();
  if (context == nullptr || !work || app == nullptr) return;
  if (context->thread() != app->thread()) {
    // A context on a thread of its own (none of ours): Qt's queued call, annotated at its run.
    auto parcel = std::make_shared<std::function<void()>>(std::move(work));
    released(parcel.get());
    QMetaObject::invokeMethod(
        context,
        [parcel] {
          acquired(parcel.get());
          (*parcel)();
        },
        Qt::QueuedConnection);
    return;
  }
  auto* parcel = new Parcel(context, std::move(work));
  released(parcel);
  QCoreApplication::postEvent(applicationCourier(app), parcel);
}

}  // namespace zv
