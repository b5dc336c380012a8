/*
 * Zips a package's files on a worker thread and hands progress and result back to the window
 * thread. The shared pointer keeps the job alive until the last queued call has run.
 */
#include "editor/zmt_zip_job.h"

#include "platform/threads/owned_threads.h"
#include "playback/files/zipper.h"
#include "playback/gui/gui_thread.h"
#include "playback/messages/log.h"
#include "playback/players/zmt_package.h"

#include <exception>

namespace zv {
namespace {

std::atomic<int> runningJobs{0};

}  // namespace

bool ZmtZipRunning() { return runningJobs.load() > 0; }

void ZmtZipWorker(TZmtZipJob& job, const ZipProgressSink& progress) {
  job.inThread.store(true);
  try {
    if (CreateZipArchive(job.fileName, ZmtPackagePassword, job.zmtFiles, true, progress)) job.tValue = job.fileName;
  } catch (const std::exception& e) {
    LogTag(QStringLiteral("ERROR"), QString::fromUtf8(e.what()));
  }
  job.inThread.store(false);
}

void StartZmtZip(std::shared_ptr<TZmtZipJob> job, std::function<void(const TZmtZipJob&)> done,
                 std::function<void(int percent)> progress) {
  job->inThread.store(true);
  // Counted before the thread starts, so ZmtZipRunning is already true when StartZmtZip returns.
  runningJobs.fetch_add(1);
  StartOwnedThread([job, done = std::move(done), progress = std::move(progress)]() mutable {
    ZipProgressSink sink;
    // The queued call copies the callback, as it may run after the worker has ended.
    if (progress) sink = [&progress](int percent) { PostToGui([progress, percent] { progress(percent); }); };
    ZmtZipWorker(*job, sink);
    PostToGui([job, done = std::move(done)] {
      // Counted down first, so that done already sees this job as finished.
      runningJobs.fetch_sub(1);
      done(*job);
    });
  });
}

}  // namespace zv
