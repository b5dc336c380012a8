// Stores, reads and deletes one secret per key in the desktop's keyring under the program's service
// name, asynchronously and with a bounded wait. "No keyring service" is an answer of its own.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace zv::keyring {

inline const QString ServiceName = QStringLiteral("Zonvale");

enum class Outcome {
  Ok,         // stored, read (secret set) or deleted
  NotFound,   // no secret under that key
  NoService,  // no user bus, no Secret Service, a locked or refused store, or no answer in time
  Failed,     // the service answered with another error
};

struct Answer {
  Outcome outcome = Outcome::NoService;
  QString secret;  // read only
  QString error;   // for the log; never holds the secret
};

using Done = std::function<void(const Answer& answer)>;

// `done` runs once on `context`'s thread (dropped when it is gone), at the latest after boundMs.
void Store(const QString& key, const QString& secret, QObject* context, Done done, int boundMs = 5000);
void Read(const QString& key, QObject* context, Done done, int boundMs = 5000);
void Remove(const QString& key, QObject* context, Done done, int boundMs = 5000);

// What talks to the keyring; tests install a fake. The backend calls `finish` once, on the calling
// thread, whenever it likes (or never: the bound still answers NoService).
enum class Operation { Store, Read, Remove };
using Backend = std::function<void(Operation op, const QString& key, const QString& secret, Done finish)>;
// Returns the backend it replaces; an empty one restores the real one.
Backend SetBackend(Backend backend);

}  // namespace zv::keyring
