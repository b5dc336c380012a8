// The zip of a multitrack package on a worker thread, shared by the editor's package save and the package
// creator: the job's values, the worker body, and the start that hands the result back to the window
// thread as a queued call.
#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

namespace zv {

// What the window thread and the worker share: the files to zip, the archive, the result (the archive's
// path once written, else empty) and whether the worker still runs.
struct TZmtZipJob {
  QStringList zmtFiles;
  QString fileName;
  QString tValue;
  std::atomic<bool> inThread{false};
};

// True while any package zip runs (a second save must wait for it).
bool ZmtZipRunning();

// The worker body: CreateZipArchive of zmtFiles into fileName, stored, with the package password;
// tValue := fileName on success; inThread cleared at the end in every case.
void ZmtZipWorker(TZmtZipJob& job);

// Starts ZmtZipWorker on a new thread; `done` runs on the window thread when it has ended.
void StartZmtZip(std::shared_ptr<TZmtZipJob> job, std::function<void(const TZmtZipJob&)> done);

}  // namespace zv
