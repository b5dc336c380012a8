// The web service as the sync tests need it, over the fake HTTPS server: the sync script's actions with
// the account spaces on disk, GET of their files, and hooks for the account, name and mail scripts.
#pragma once

#include "fake_https_server.h"

#include <QHash>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <mutex>
#include <optional>

namespace zv::test {

class FakeSyncService {
public:
  FakeSyncService();
  // Installs this service's address as the web service's base and name addresses (the test's settings).
  void install(int timeoutSec = 5) const;

  FakeHttpsServer& server() { return server_; }
  QString spaceFolder(const QString& id) const;  // the account's folder ("zvsync/<id>")
  QString storedPath(const QString& id, const QString& relative) const;

  // Answered first when it returns a reply (bad answers, the account scripts). Set under the lock that the
  // server thread reads it under: what the test wrote before is then ordered before every answer with it.
  using Override = std::function<std::optional<FakeReply>(const FakeRequest&)>;
  void setOverride(Override answer);

private:
  FakeReply answer(const FakeRequest& request);
  FakeReply sync(const FakeRequest& request);
  mutable std::mutex overrideLock_;
  Override override_;
  QTemporaryDir root_;
  QHash<QString, qint64> usedBytes_;  // per space, on the server's thread
  FakeHttpsServer server_;
};

}  // namespace zv::test
