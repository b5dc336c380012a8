// The database window's commands on the database as a whole: new, load and save a copy, the song import
// through the file browser, and the interchange import.
#include "library/windows/database_window.h"

#include "platform/db/file_check.h"

#include "library/database/data_module.h"
#include "library/database/database_lifecycle.h"
#include "library/database/settings_config.h"
#include "library/files/dbex_import.h"
#include "library/songs/song_store.h"
#include "library/songs/songlist_slots.h"
#include "playback/gui/delayed_call.h"
#include "playback/messages/log.h"
#include "playback/messages/messages.h"
#include "playback/messages/questions.h"
#include "playback/services/shell_services.h"
#include "playback/state/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>

#include <filesystem>
#include <system_error>

namespace zv {

namespace {

// Replaces, copies or extends the live database while the song view `songs_` is using it. New,
// load and save close the view before the file is touched, and afterwards bring the window back
// through ReInitAll or by reopening the connection and the view. Questions and file dialogs answer
// through callbacks, so the work runs after the click handler has returned. The interchange import
// keeps the database open and runs in slices queued on the event loop, with FImportCancelled read
// at the start of each slice.
const QString kDbFilter = QStringLiteral("Zonvale Gold Database|*.zgdbs");

// Keeps the name in memory and the stored setting in step; setting DatabaseName alone would be
// forgotten at the next start.
void writeDatabaseName(const QString& name) {
  DatabaseName = name;
  WriteSetting(QStringLiteral("global"), QStringLiteral("database_name"), name);
}

// Copies the live file to Target through a temporary file beside it that is checked whole before it is
// renamed over the target; a failure leaves the target as it was. Empty on success, else the reason.
QString copyDatabaseTo(const QString& target) {
  // The temporary file sits in the target's own folder so that the final rename stays within one
  // file system. A leftover from an earlier run has to go first, because QFile::copy refuses to
  // overwrite an existing file.
  const QString part = target + QStringLiteral(".part");
  if (QFileInfo(part).isFile()) QFile::remove(part);
  if (!QFile::copy(DatabaseFilePath, part)) {
    if (QFileInfo(part).isFile()) QFile::remove(part);
    return QStringLiteral("cannot write ") + part;
  }
  // QFile::copy carries the source's permissions over, so a read-only source would give a
  // read-only copy; the owner's write bit is added to the ones already there.
  QFile::setPermissions(part, QFile::permissions(part) | QFile::WriteOwner);
  // The cheap size comparison comes first, and the database check runs only on a copy of the right
  // length. An empty string from the check means the file is good.
  QString why = QFileInfo(part).size() == QFileInfo(DatabaseFilePath).size() ? db::CheckDatabaseFile(part)
                                                                              : QStringLiteral("the copy is incomplete");
  if (why.isEmpty()) {
    // This rename replaces an existing target, which QFile::rename would refuse to do. The
    // error_code form turns a failure into text for the caller instead of an exception.
    std::error_code ec;
    std::filesystem::rename(part.toStdString(), target.toStdString(), ec);
    if (ec) why = QString::fromStdString(ec.message());
  }
  if (!why.isEmpty() && QFileInfo(part).isFile()) QFile::remove(part);
  return why;
}

}  // namespace

void TFormDB::SpeedNewDBClick() {
  AskYesNoLater(this, Messages[165] + QStringLiteral("\r\r") + Messages[167],
                [this](bool yes) {
                  if (!yes) return;
                  // Cancel rather than Post: the rows being edited are about to be replaced, so an
                  // unfinished edit is dropped. The view is closed before the file beneath it
                  // changes.
                  songs_->Cancel();
                  songs_->Close();
                  if (!new_database()) ShowInfoMessage(tr("Database not created: the template cannot be installed."));
                  writeDatabaseName(QStringLiteral("New database.zgdbs"));
                  ReInitAll(false, false);
                  LOAD_SONGLISTS(-1);
                });
}

void TFormDB::SpeedLoadDBClick() {
  AskYesNoLater(this, Messages[166] + QStringLiteral("\r\r") + Messages[167],
                [this](bool yes) {
                  if (!yes) return;
                  OpenFileLater(this, tr("Open"), DatabaseFolder, kDbFilter, false,
                                [this](const QStringList& paths) {
                                  if (!paths.isEmpty()) LoadDatabaseCopy(paths.first());
                                });
                });
}

// Replaces the live database with the contents of the given file. The path is tested before the
// view is closed, so a missing file leaves the window as it was.
void TFormDB::LoadDatabaseCopy(const QString& file) {
  if (!QFileInfo::exists(file)) {
    ShowInfoMessage(tr("File does not exist / operation cancelled."));
    return;
  }
  songs_->Cancel();
  songs_->Close();
  if (!replace_database(file)) {
    // The live database stays open as it was.
    ShowInfoMessage(tr("Database not loaded: the file is damaged or is no song database."));
    ReInitAll(false, false);
    return;
  }
  // Only the file name is kept, without its folder. It serves as the name suggested by the next
  // save, while the live data stays at DatabaseFilePath.
  writeDatabaseName(QFileInfo(file).fileName());
  // The upgrade comes after the replacement and before ReInitAll, so the view is set up again on
  // the upgraded tables.
  if (DMMain && !DMMain->UpgradeDatabase())
    ShowInfoMessage(tr("Unable to update database to %1 version. Please, close and retry.").arg(QStringLiteral("20260630")));
  ReInitAll(false, false);
  LOAD_SONGLISTS(-1);
  if (SongStore) SongStore->InvalidateAll(false);
}

void TFormDB::SpeedSaveDBClick() { SaveDatabaseCopyThen({}); }

// Runs `next` once the save is settled. An empty path counts as nothing to save and lets `next`
// run; a failed save holds it back.
void TFormDB::SaveDatabaseCopyThen(std::function<void()> next) {
  SaveFileLater(this, tr("Save"), QDir(DatabaseFolder).filePath(DatabaseName), kDbFilter,
                [this, next = std::move(next)](const QString& path) {
                  const bool saved = path.isEmpty() || SaveDatabaseCopy(path);
                  if (saved && next) next();
                });
}

bool TFormDB::SaveDatabaseCopy(const QString& chosen) {
  QString target = chosen;
  // Forces the extension by replacing the last suffix: "party" becomes "party.zgdbs" and
  // "my.songs.txt" becomes "my.songs.zgdbs". The test is case-sensitive, so "party.ZGDBS" becomes
  // "party.zgdbs" too.
  if (!target.endsWith(QStringLiteral(".zgdbs"))) {
    const QFileInfo fi(target);
    target = QDir(fi.path()).filePath(fi.completeBaseName() + QStringLiteral(".zgdbs"));
  }
  // The copy is taken from the file on disk, not through the connection, so a pending edit is
  // posted and an open transaction committed before the connection closes.
  songs_->Post();
  if (DMMain && DMMain->TRMain.Active()) DMMain->TRMain.Commit();
  LogMsg(QStringLiteral("save db 1"));
  songs_->Close();  // its statements go before the connection closes
  if (DMMain) DMMain->CloseDatabase();
  const QString why = copyDatabaseTo(target);
  // Connection first, then the view that depends on it. Both are reopened before the result is
  // looked at, so a failed copy leaves the window working on the live database as well.
  if (DMMain) DMMain->OpenDatabase();
  songs_->Open();
  if (!why.isEmpty()) {
    LogMsg(QStringLiteral("save db: ") + why);
    UpdateRecordsStatus();
    ShowInfoMessage(tr("Database not saved: ") + why);
    return false;
  }
  LogMsg(QStringLiteral("save db 2"));
  DatabaseName = QFileInfo(target).fileName();
  LogMsg(QStringLiteral("save db 3"));
  writeDatabaseName(DatabaseName);
  UpdateRecordsStatus();
  ShowInfoMessage(tr("Database saved as ") + DatabaseName + tr(" correctly"));
  return true;
}

void TFormDB::SpeedImportSongsClick() {
  BrowserMode = BMT_Folder;
  Shell().ShowFileBrowserModal(BMT_Folder, this, [] {});
}

void TFormDB::ImportDbEx(const QString& basePath, ImportDone done) {
  ClearFilter();
  if (!DMMain || !DMMain->Connected()) {
    if (done) done(false, QStringLiteral("The database is not open"));
    return;
  }
  // Shared ownership keeps the import alive between slices, since the queued calls hold the only
  // references once this method has returned.
  auto import = std::make_shared<TDbexImport>(*DMMain, DataFolder + QLatin1Char('/') + DbexFileName, basePath);
  FImportCancelled = false;
  ShowOperationPanel(true, false, false);
  LabelOperation->setText(tr("Init Import"));
  songs_->Post();
  if (!import->Start()) {
    LogMsg(QStringLiteral("ImportDbEx: ") + import->Error());
    ShowOperationPanel(false, false, false);
    if (done) done(false, import->Error());
    return;
  }
  // The zero delay returns to the event loop first, so the panel can be painted and a click on
  // Cancel can be handled before the first slice.
  CallLater(this, 0, [this, import, done] { ImportSlice(import, done); });
}

void TFormDB::ImportSlice(std::shared_ptr<TDbexImport> import, ImportDone done) {
  // The common end of a started import, whether done, failed or cancelled: the grid and songlists
  // are reloaded and the panel is hidden before `done` hears the result.
  auto finish = [this, done](bool ok, const QString& error) {
    ReInitAll(false, false);
    LOAD_SONGLISTS(-1);
    FImportCancelled = false;
    ShowOperationPanel(false, false, false);
    if (!ok) LogMsg(QStringLiteral("ImportDbEx: ") + error);
    if (done) done(ok, error);
  };
  if (FImportCancelled) {
    import->Abort();
    finish(false, tr("Import cancelled"));
    return;
  }
  // A failure is tested before `more`, so an error ends the import even if the step reports work
  // left. Finish runs only when the steps are used up without an error, and its own failure is
  // reported in the same way.
  const bool more = import->Step(100);
  ReceiveStatusText = QStringLiteral("Import song %1/%2").arg(import->LinesDone()).arg(import->LineCount());
  LabelOperation->setText(ReceiveStatusText);
  if (import->Failed()) {
    finish(false, import->Error());
  } else if (more) {
    CallLater(this, 0, [this, import, done] { ImportSlice(import, done); });
  } else if (!import->Finish()) {
    finish(false, import->Error());
  } else {
    finish(true, {});
  }
}

}  // namespace zv
