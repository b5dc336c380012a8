// The receive sequence: the requests go out asynchronously and the window goes on when each answer
// is queued back; the steps that touch the database and the local files run here, between them.
#include "library/web/web_receive_window.h"

#include "library/windows/database_window.h"
#include "library/windows/interface_utils.h"
#include "platform/net/http_client.h"
#include "playback/messages/log.h"
#include "playback/state/paths.h"
#include "playback/text/web_helpers.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>

namespace zv {

namespace {

// With no file named, the answer stays in memory as the body, as the songlist settings need; the
// database is written to a file instead.
net::HttpRequest RequestFor(const QString& url, const QString& file = {}) {
  net::HttpRequest r;
  r.url = QUrl(url);
  r.timeoutMs = WebRequestTimeoutMs();
  r.saveToFile = file;
  return r;
}

const QString kEmpty = QStringLiteral("Abort: Online Syncro is empty");

}  // namespace

// The controls come first because they include the timer started below. The window deletes itself
// on close, so it must be created with new, and nothing is requested until that timer fires.
TformDownloadGeneric::TformDownloadGeneric(QWidget* aOwner, const QString& aOperation, const QString& aParam,
                                           bool aSelfClose)
    : QWidget(aOwner, Qt::Window), pOperation(aOperation), pParam(aParam), pSelfClose(aSelfClose),
      FCallerForm(aOwner) {
  setAttribute(Qt::WA_DeleteOnClose);
  CreateControls();
  QFile::remove(DownloadTempFile());
  // The download lies beside its final place, so that storing it later is a rename within one
  // folder.
  dbexTemp_ = QDir(DataFolder).filePath(QStringLiteral("ZonvaleGold_DB.dbex.download"));
  TimerOperation->start();
  setWindowModality(Qt::WindowModal);
  show();
}

// A worker still running writes Action_close in this object when it ends, so it is told to stop
// and waited for before the members go. The wait lasts until its current entry is finished.
TformDownloadGeneric::~TformDownloadGeneric() {
  if (worker_ != nullptr) {
    ReceiveAbort.store(true);
    worker_->wait();
  }
  QFile::remove(dbexTemp_);
}

// Both places are set because the event timer copies ReceiveStatusText into the label at each
// tick; a text set on the label alone would soon be overwritten.
void TformDownloadGeneric::Status(const QString& text) {
  ReceiveStatusText.set(text);
  LabelTitle->setText(text);
}

// Does not close the window itself: it raises the flag, and the next tick of TimerEvents closes it
// along the same path as a finished worker.
void TformDownloadGeneric::Stop(const QString& message) {
  if (!message.isEmpty()) ShowMessage(message);
  CanClose = true;
  Action_close.store(true);
}

void TformDownloadGeneric::TimerOperationTimer() {
  TimerOperation->stop();
  TimerEvents->start();
  if (pOperation != QLatin1String("web_db_download")) return;
  // The flag is global and may still be set from an earlier receive, which would end the download
  // loop before its first entry.
  ReceiveAbort.store(false);
  Status(QStringLiteral("Generating Web file list"));
  ButtonAbort->setEnabled(true);
  GetURLAsStringLater(SyncSpaceUrl(ReceiveFolderId.get(), {SyncListName}), this,
                      [this](const QString& text) { ListArrived(text); });
}

// The parsed list stays in WebFiles, since the pruning and the worker need it several steps later.
void TformDownloadGeneric::ListArrived(const QString& text) {
  if (!ParseWebFileList(text, WebFiles)) return Stop(kEmpty);  // nothing local has changed
  Status(QStringLiteral("Download : Songs Database"));
  const QString url = SyncSpaceUrl(ReceiveFolderId.get(), {QStringLiteral("_mobile_files_"), QStringLiteral("ZonvaleGold_DB.dbex")});
  net::GetAsync(RequestFor(url, dbexTemp_), this, [this](const net::HttpResult& r) {
    if (!r.ok()) LogTag(QStringLiteral("Download Failed"), r.error);
    DbexArrived(r.ok());
  });
}

// The last check before local data is touched: a missing or empty database ends the receive here,
// before the settings, the old file or any song is changed.
void TformDownloadGeneric::DbexArrived(bool ok) {
  QFile f(dbexTemp_);
  if (!ok || !f.open(QIODevice::ReadOnly) || f.readAll().isEmpty()) {
    QFile::remove(dbexTemp_);
    return Stop(QStringLiteral("The songs database could not be downloaded: nothing was changed."));
  }
  Status(QStringLiteral("Apply Songlist config"));
  const QString url = SyncSpaceUrl(ReceiveFolderId.get(), {QStringLiteral("_mobile_files_"), QStringLiteral("songlists.cfg")});
  // A failed request is passed on as an empty array. Its size is not 2880, so the settings stay as
  // they are and the receive continues.
  net::GetAsync(RequestFor(url), this, [this](const net::HttpResult& r) { CfgArrived(r.ok() ? r.body : QByteArray()); });
}

void TformDownloadGeneric::CfgArrived(const QByteArray& cfg) {
  ApplySonglistsCfg(cfg);
  Status(QStringLiteral("Delete and import new database"));
  const QString target = QDir(DataFolder).filePath(QStringLiteral("ZonvaleGold_DB.dbex"));
  // QFile::rename does not overwrite, so the old file has to go first.
  QFile::remove(target);
  if (!QFile::rename(dbexTemp_, target)) return Stop(QStringLiteral("The songs database could not be stored: ") + target);
  if (FormDB == nullptr) {
    // No database window: one of its own, never shown, for the import only.
    FormDB = new TFormDB(nullptr);
    madeFormDB_ = true;
  }
  FormDB->ImportDbEx(pParam, [this](bool ok, const QString& error) { ImportDone(ok, error); });
}

void TformDownloadGeneric::ImportDone(bool ok, const QString& error) {
  if (madeFormDB_) {
    TFormDB* made = FormDB;
    FormDB = nullptr;
    // The import of that very window calls this function, so it is freed only once control is back
    // in the event loop. FormDB is cleared before that, so nobody picks up a window about to go.
    made->deleteLater();
    madeFormDB_ = false;
  }
  if (!ok) return Stop(QStringLiteral("The received database could not be imported: ") + error);
  // Only after a good import: a failed one keeps the previous songs, and their files with them.
  Status(QStringLiteral("Deleting unwanting songs"));
  DeleteUnwantedSongs(pParam, WebFiles);
  StartWorker();
}

// The thread works on its own copies of the folder, id and list. Of this object it touches only
// the atomic Action_close.
void TformDownloadGeneric::StartWorker() {
  DownloadStarted = true;
  const QString base = pParam, id = ReceiveFolderId.get();
  const std::vector<TwebFile> files = WebFiles;
  worker_ = QThread::create([this, base, id, files] {
    StartSyncro(base, files, id);
    Action_close.store(true);
  });
  worker_->start();
}

void TformDownloadGeneric::TimerEventsTimer() {
  // The exchange takes the request and clears it in one step, so the closing runs once for each
  // time the flag is raised.
  if (Action_close.exchange(false)) {
    TimerEvents->stop();
    ButtonAbort->hide();
    buttonclose->hide();
    if (worker_ != nullptr) {
      // The worker raises the flag just before it returns, so this wait is short, but the thread
      // must have ended before it is deleted. After Stop there is no worker and the block is
      // skipped.
      worker_->wait();
      delete worker_;
      worker_ = nullptr;
    }
    // Must come before close(), because closeEvent refuses while it is false.
    CanClose = true;
    close();
    return;
  }
  LabelTitle->setText(ReceiveStatusText.get());
  LabelBottomInfo->setText(ReceiveDetailText.get());
  ProgressBar1->setValue(DownloadProgressSimple.load());
}

void TformDownloadGeneric::ButtonAbortClick() {
  ReceiveAbort.store(true);
  QFile::remove(DownloadTempFile());
  // The worker stops before its next entry and then closes the window; before it starts, the steps
  // under way run to their end and the worker downloads nothing.
}

void TformDownloadGeneric::Finished() {
  CanClose = true;
  close();
}

void TformDownloadGeneric::closeEvent(QCloseEvent* event) {
  if (!CanClose) {
    event->ignore();
    return;
  }
  event->accept();
  emit Closed();
  if (pSelfClose && FCallerForm != nullptr) {
    QWidget* caller = FCallerForm;
    // The caller is closed from the event loop, after this event is over. As the timer's context
    // object it also cancels the call if it is destroyed first, and the local copy of the pointer
    // avoids using this window after its deletion.
    QTimer::singleShot(0, caller, [caller] { caller->close(); });
  }
}

}  // namespace zv
