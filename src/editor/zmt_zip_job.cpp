#include "editor/zmt_zip_job.h"

#include "playback/log.h"
#include "playback/zipper.h"
#include "playback/zmt_package.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <exception>
#include <thread>

namespace zv {
namespace {

std::atomic<int> runningJobs{0};

}  // namespace

bool ZmtZipRunning() { return runningJobs.load() > 0; }

void ZmtZipWorker(TZmtZipJob& job) {
  job.inThread.store(true);
  try {
    if (CreateZipArchive(job.fileName, ZmtPackagePassword, job.zmtFiles, true)) job.tValue = job.fileName;
  } catch (const std::exception& e) {
    LogTag(QStringLiteral("ERROR"), QString::fromUtf8(e.what()));
  }
  job.inThread.store(false);
}

void StartZmtZip(std::shared_ptr<TZmtZipJob> job, std::function<void(const TZmtZipJob&)> done) {
  job->inThread.store(true);
  runningJobs.fetch_add(1);
  std::thread([job, done = std::move(done)]() mutable {
    ZmtZipWorker(*job);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [job, done = std::move(done)] {
          runningJobs.fetch_sub(1);
          done(*job);
        },
        Qt::QueuedConnection);
  }).detach();
}

}  // namespace zv
