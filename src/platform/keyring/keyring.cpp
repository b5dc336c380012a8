// The keyring over QtKeychain, never with its plain-text fallback; a bound timer answers for a service
// that does not reply.
#include "platform/keyring/keyring.h"

#include "platform/threads/handoff.h"

#include <qt6keychain/keychain.h>

#include <QPointer>
#include <QTimer>
#include <QtGlobal>

namespace zv::keyring {

namespace {

Backend& Installed() {
  static Backend b;
  return b;
}

// Only a successful job passes the secret on; any other outcome carries the job's error text
// instead.
Answer FromJob(const QKeychain::Job& job, const QString& secret) {
  Answer a;
  switch (job.error()) {
    case QKeychain::NoError:
      a.outcome = Outcome::Ok;
      a.secret = secret;
      break;
    case QKeychain::EntryNotFound:
      a.outcome = Outcome::NotFound;
      break;
    case QKeychain::CouldNotDeleteEntry:
      a.outcome = Outcome::Failed;
      break;
    default:  // no backend, not implemented, access refused, a locked or unreachable store
      a.outcome = Outcome::NoService;
      break;
  }
  if (a.outcome != Outcome::Ok) a.error = job.errorString();
  return a;
}

void RealBackend(Operation op, const QString& key, const QString& secret, Done finish) {
  // Without a user bus the Secret Service cannot be reached; asking would try to start a bus.
  if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
    Answer a;
    // The outcome needs no assignment: a fresh Answer already says NoService.
    a.error = QStringLiteral("no D-Bus user bus");
    finish(a);
    return;
  }
  QKeychain::Job* job = nullptr;
  if (op == Operation::Store) {
    auto* w = new QKeychain::WritePasswordJob(ServiceName);
    w->setTextData(secret);
    job = w;
  } else if (op == Operation::Read) {
    job = new QKeychain::ReadPasswordJob(ServiceName);
  } else {
    job = new QKeychain::DeletePasswordJob(ServiceName);
  }
  job->setInsecureFallback(false);
  // The job deletes itself after it has finished, so nothing here owns or frees it.
  job->setAutoDelete(true);
  job->setKey(key);
  QObject::connect(job, &QKeychain::Job::finished, [op, finish](QKeychain::Job* j) {
    // The cast holds because the same op chose ReadPasswordJob above; the other job types have no
    // text to read.
    const QString read = op == Operation::Read ? static_cast<QKeychain::ReadPasswordJob*>(j)->textData() : QString();
    finish(FromJob(*j, read));
  });
  job->start();
}

// Lets the backend and a timer compete for one answer. Both use copies of `once`, which share the
// answered flag, so the first wins and the later one is dropped. With a bound of 5000, a reply
// after 200 ms sets the flag and the timer then finds it set.
void Run(Operation op, const QString& key, const QString& secret, QObject* context, Done done, int boundMs) {
  QPointer<QObject> target(context);
  auto answered = std::make_shared<bool>(false);
  auto once = [target, answered, done = std::move(done)](const Answer& a) {
    if (*answered) return;
    *answered = true;
    // The target turns null when the context is destroyed, and the answer is then dropped.
    // Delivery takes this path even when RealBackend answers during the call, as it does without a
    // bus.
    if (target && done) PostQueued(target, [done, a] { done(a); });
  };
  // Started before the backend is called, so the bound also covers a backend that never calls
  // finish.
  QTimer::singleShot(boundMs, context, [once] {
    Answer late;
    late.error = QStringLiteral("the keyring did not answer in time");
    once(late);
  });
  // A copy, so replacing the backend during the call does not destroy the function being run.
  const Backend backend = Installed() ? Installed() : Backend(RealBackend);
  backend(op, key, secret, once);
}

}  // namespace

void Store(const QString& key, const QString& secret, QObject* context, Done done, int boundMs) {
  Run(Operation::Store, key, secret, context, std::move(done), boundMs);
}

void Read(const QString& key, QObject* context, Done done, int boundMs) {
  Run(Operation::Read, key, QString(), context, std::move(done), boundMs);
}

void Remove(const QString& key, QObject* context, Done done, int boundMs) {
  Run(Operation::Remove, key, QString(), context, std::move(done), boundMs);
}

Backend SetBackend(Backend backend) {
  Backend old = std::move(Installed());
  // Assigned right after the move, which leaves the stored function in an unspecified state.
  Installed() = std::move(backend);
  return old;
}

}  // namespace zv::keyring
