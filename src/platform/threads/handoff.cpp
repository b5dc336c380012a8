#include "platform/threads/handoff.h"

#include <QMetaObject>
#include <QObject>

#include <memory>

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

// The parcel's own address is the sync point: released by the poster, acquired by the runner.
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

}  // namespace

void PostQueued(QObject* context, std::function<void()> work) {
  if (context == nullptr || !work) return;
  auto parcel = std::make_shared<std::function<void()>>(std::move(work));
  released(parcel.get());
  QMetaObject::invokeMethod(
      context,
      [parcel] {
        acquired(parcel.get());
        (*parcel)();
      },
      Qt::QueuedConnection);
}

}  // namespace zv
