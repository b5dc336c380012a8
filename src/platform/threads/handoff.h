// Queued calls between threads, annotated for ThreadSanitizer, which cannot see Qt's own (uninstrumented) locks.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QObject;

namespace zv {

// Runs `work` on `context`'s thread from its event loop, after everything the caller did before the
// post. Dropped, never run, when `context` is null or goes before the call is delivered.
void PostQueued(QObject* context, std::function<void()> work);

// A copy for another thread that shares no data with the caller's: a shared string's count is
// often dropped inside Qt's widgets, out of ThreadSanitizer's sight, so its free would look like a race.
inline QString UnsharedCopy(const QString& text) {
  return text.isNull() ? QString() : QString(text.constData(), text.size());
}
inline QByteArray UnsharedCopy(const QByteArray& bytes) {
  return bytes.isNull() ? QByteArray() : QByteArray(bytes.constData(), bytes.size());
}

}  // namespace zv
