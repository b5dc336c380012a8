#include "platform/threads/handoff.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <memory>
#include <mutex>
#include <set>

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

// The work and the object it is for, made whole by the poster before the release; run, or freed, only
// after the acquire on the receiving side.
class Parcel {
public:
  Parcel(QObject* context, std::function<void()> work) : context_(context), work_(std::move(work)) {}
  ~Parcel() { acquired(this); }
  void deliver() {
    acquired(this);
    if (context_) work_();
  }

private:
  QPointer<QObject> context_;  // read only on its own thread
  std::function<void()> work_;
};

class Courier;
std::mutex& courierLock() {
  static std::mutex lock;
  return lock;
}
Courier*& courierOfApplication() {
  static Courier* courier = nullptr;
  return courier;
}

// Receives the parcels on the application's thread. Qt's own queued call to a named method carries only
// the parcel's address: Qt allocates and frees that call itself, whereas a queued functor would be freed
// on whichever thread lets it go last (the poster, after it ran), and an event of ours would be read by
// the application's event filters before the acquire.
// It lives as long as the application object: the parcels still on their way when that goes are freed
// with it, so a process that ends with work queued leaks none.
class Courier final : public QObject {
  Q_OBJECT
public:
  ~Courier() override {
    std::lock_guard<std::mutex> guard(courierLock());
    courierOfApplication() = nullptr;
    for (Parcel* p : pending_) delete p;
  }
  void post(Parcel* parcel) {  // under courierLock()
    pending_.insert(parcel);
    QMetaObject::invokeMethod(this, "deliver", Qt::QueuedConnection, Q_ARG(void*, static_cast<void*>(parcel)));
  }
  Q_INVOKABLE void deliver(void* parcel) {
    {
      std::lock_guard<std::mutex> guard(courierLock());
      if (pending_.erase(static_cast<Parcel*>(parcel)) == 0) return;
    }
    std::unique_ptr<Parcel> p(static_cast<Parcel*>(parcel));
    p->deliver();
  }

private:
  std::set<Parcel*> pending_;
};

// Run by the application object's destructor, on its thread.
void destroyCourier() { delete courierOfApplication(); }

void postToApplication(QCoreApplication* app, Parcel* parcel) {
  std::lock_guard<std::mutex> guard(courierLock());
  Courier*& courier = courierOfApplication();
  if (courier == nullptr) {
    courier = new Courier;
    courier->moveToThread(app->thread());
    qAddPostRoutine(&destroyCourier);
  }
  courier->post(parcel);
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
  postToApplication(app, parcel);
}

}  // namespace zv

#include "handoff.moc"
