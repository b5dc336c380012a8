#include "library/lists/background_writes.h"

#include "platform/threads/handoff.h"
#include "platform/threads/owned_threads.h"
#include "playback/files/file_error.h"
#include "playback/files/whole_file.h"
#include "playback/messages/log.h"

#include <map>
#include <mutex>
#include <set>
#include <utility>

namespace zv {
namespace {

struct Queued {
  QByteArray bytes;
  QString logTag;
};

struct Writes {
  std::mutex queueLock;
  std::map<QString, Queued> queued;  // by file name: only the newest bytes of each
  bool writerRunning = false;
  bool failed = false;  // a write since the last FinishFileWrites failed (under diskLock)
  std::set<QString> told;  // files whose failed write the user was told about (under diskLock)
  // Held while a batch is written: a batch taken later is written later, so the newest bytes land last.
  std::mutex diskLock;
};

Writes& writes() {
  static Writes w;
  return w;
}

// Under diskLock.
void writeQueued() {
  Writes& w = writes();
  std::map<QString, Queued> batch;
  {
    std::lock_guard lock(w.queueLock);
    batch.swap(w.queued);
  }
  for (const auto& [fileName, file] : batch) {
    try {
      ReplaceFileContents(fileName, file.bytes);
      w.told.erase(fileName);
    } catch (const FileError& e) {
      LogTag(file.logTag, e.message());
      // Told at once, and once until the file is written again: the next song's write fails the same way.
      if (w.told.insert(fileName).second) ShowInfoMessage(e.message());
      w.failed = true;
    }
  }
}

}  // namespace

void ReplaceFileLater(const QString& fileName, const QByteArray& bytes, const QString& logTag) {
  Writes& w = writes();
  {
    std::lock_guard lock(w.queueLock);
    // The worker frees these: copies that share nothing with the caller's (see UnsharedCopy).
    w.queued[UnsharedCopy(fileName)] = {UnsharedCopy(bytes), UnsharedCopy(logTag)};
    if (w.writerRunning) return;
    w.writerRunning = true;
  }
  StartOwnedThread([&w] {
    for (;;) {
      std::lock_guard disk(w.diskLock);
      {
        std::lock_guard lock(w.queueLock);
        if (w.queued.empty()) {
          w.writerRunning = false;
          return;
        }
      }
      writeQueued();
    }
  });
}

bool FinishFileWrites() {
  Writes& w = writes();
  std::lock_guard disk(w.diskLock);
  writeQueued();
  return !std::exchange(w.failed, false);
}

}  // namespace zv
