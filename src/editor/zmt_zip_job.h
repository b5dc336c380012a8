// The zip of a multitrack package on a worker thread, shared by the editor's package save and the package
// creator: the job's values, the worker body, and the start that hands the progress and the result back
// to the window thread as queued calls.
#pragma once

#include "playback/files/zipper.h"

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
// tValue := fileName on success; inThread cleared at the end in every case. `progress` gets the zip's
// ZipProgress values on the worker.
void ZmtZipWorker(TZmtZipJob& job, const ZipProgressSink& progress = {});

// Starts ZmtZipWorker on a thread of its own; `progress` (may be empty) gets each ZipProgress value and
// `done` the end, both on the window thread and in that order.
void StartZmtZip(std::shared_ptr<TZmtZipJob> job, std::function<void(const TZmtZipJob&)> done,
                 std::function<void(int percent)> progress = {});

}  // namespace zv
