// The database window's commands on the database as a whole: new, load and save a copy, the song import
// through the file browser, and the interchange import.
#include "library/database_window.h"

#include "library/data_module.h"
#include "library/database_lifecycle.h"
#include "library/dbex_import.h"
#include "library/settings_config.h"
#include "library/song_store.h"
#include "library/songlist_slots.h"
#include "playback/delayed_call.h"
#include "playback/log.h"
#include "playback/paths.h"
#include "playback/questions.h"
#include "playback/shell_services.h"

#include <QLabel>

namespace zv {

void TFormDB::SpeedImportSongsClick() {
  BrowserMode = BMT_Folder;
  Shell().ShowFileBrowserModal(BMT_Folder, this, [] {});
}

// Prepares the panel and starts the import, then leaves the lines to ImportSlice. The outcome
// arrives through done: before this method returns when the database is closed or Start fails,
// otherwise from a later slice.
void TFormDB::ImportDbEx(const QString& basePath, ImportDone done) {
  ClearFilter();
  if (!DMMain || !DMMain->Connected()) {
    if (done) done(false, QStringLiteral("The database is not open"));
    return;
  }
  // Shared because the queued slices outlive this method, and each lambda holds a copy. When the
  // last copy goes, the destructor rolls back an import that has not finished.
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
  CallLater(this, 0, [this, import, done] { ImportSlice(import, done); });
}

void TFormDB::ImportSlice(std::shared_ptr<TDbexImport> import, ImportDone done) {
  // Rows and song lists are read again after a failure or a cancel too. The callback comes last,
  // so it runs after the reload.
  auto finish = [this, done](bool ok, const QString& error) {
    ReInitAll(false, false);
    LOAD_SONGLISTS(-1);
    FImportCancelled = false;
    ShowOperationPanel(false, false, false);
    if (!ok) LogMsg(QStringLiteral("ImportDbEx: ") + error);
    if (done) done(ok, error);
  };
  // A cancel is noticed only between slices, so it can wait for about the 100 ms given to Step.
  if (FImportCancelled) {
    import->Abort();
    finish(false, tr("Import cancelled"));
    return;
  }
  const bool more = import->Step(100);
  ReceiveStatusText = QStringLiteral("Import song %1/%2").arg(import->LinesDone()).arg(import->LineCount());
  LabelOperation->setText(ReceiveStatusText);
  // Step returns false both at the end and after a failure, so Failed must be tested before Finish
  // is tried.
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
