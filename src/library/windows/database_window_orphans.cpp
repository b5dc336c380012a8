// The database window's missing-file check, the folder search on its own thread and the repair.
#include "library/windows/database_window.h"

#include "library/files/orphan_check.h"
#include "platform/threads/owned_threads.h"
#include "playback/gui/delayed_call.h"
#include "playback/gui/gui_thread.h"
#include "playback/messages/log.h"
#include "playback/messages/messages.h"
#include "playback/messages/questions.h"
#include "playback/services/shell_services.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

namespace zv {

// Finds songs whose files are missing, then looks for those files in a chosen folder and repairs
// the records. Checking and repairing run on the GUI thread in slices that requeue themselves,
// with FOrphansCancelled read before each step; the folder search between them runs on its own
// thread. OrphanList and OrphanIds carry the findings from the check to the repair, and the search
// replaces OrphanList with its results. SearchTaskDone keeps a second search from starting while
// one is running.
void TFormDB::SpeedOrphansClick() {
  ButtonOrphans->setChecked(true);
  ButtonOrphansClick();
}

void TFormDB::ButtonOrphansClick() {
  FOrphansCancelled = false;
  ShowOperationPanel(true, true, false);
  auto check = std::make_shared<TOrphanCheck>(*songs_);
  if (!check->Start()) {
    ShowOperationPanel(false, false, false);
    ShowInfoMessage(songs_->LastError());
    return;
  }
  OrphanList.clear();
  OrphanIds.clear();
  // A click that releases the button only lifts the missing-file filter: the check just started is
  // ended as cancelled and the grid is filtered again.
  if (!ButtonOrphans->isChecked()) {
    check->Finish(true);
    ApplyFilter();
    ShowOperationPanel(false, false, false);
    return;
  }
  CheckSlice(check);
}

void TFormDB::CheckSlice(std::shared_ptr<TOrphanCheck> check) {
  // 137 rows a turn: the progress shows and Cancel is seen between turns.
  const bool more = !FOrphansCancelled && check->Step(137);
  LabelOperation->setText(tr("Checking files %1 of %2").arg(check->Done()).arg(check->Total()));
  if (more) {
    CallLater(this, 0, [this, check] { CheckSlice(check); });
    return;
  }
  LabelOperation->setText(tr("Flag missing song , please wait. "));
  // Finish runs after a cancel too and is told about it. The flag is copied so that the later test
  // uses the same answer Finish was given.
  const bool cancelled = FOrphansCancelled;
  if (!check->Finish(cancelled)) ShowInfoMessage(songs_->LastError());
  ShowOperationPanel(false, false, false);
  if (songs_->RowCount() > 0) GridDB->setCurrentIndex(songs_->index(0, 0));
  if (cancelled) return;
  OrphanList = check->List;
  OrphanIds = check->Ids;
  ApplyFilter();
  // The filter just applied would show no missing files, so the button is released and the filter
  // applied once more to bring the songs back.
  if (OrphanList.empty()) {
    ShowInfoMessage(Messages[173]);
    ButtonOrphans->setChecked(false);
    ApplyFilter();
    return;
  }
  AskOrphanSearch();
}

void TFormDB::AskOrphanSearch() {
  AskYesNoLater(this, QString::number(OrphanList.size()) + Messages[171], [this](bool yes) {
    if (!yes) return;
    SelectedFolderPath.clear();
    BrowserMode = BMT_GenericSelectFolder;
    Shell().ShowFileBrowserModal(BMT_GenericSelectFolder, this, [this] {
      // Nothing happens if no folder was picked or if an earlier search is still running.
      if (SelectedFolderPath.isEmpty() || !SearchTaskDone) return;
      StartSearchTask(SelectedFolderPath);
    });
  });
}

void TFormDB::StartSearchTask(const QString& folder) {
  ShowOperationPanel(true, false, false);
  SearchTaskDone = false;
  // The thread works on its own copy; the window takes the result back on the GUI thread, unless the
  // search was stopped meanwhile.
  auto found = std::make_shared<TOrphansArray>(OrphanList);
  auto stop = std::make_shared<std::atomic<bool>>(false);
  searchStop_ = stop;
  // Becomes null when the window is destroyed. It is tested inside the posted call, on the GUI
  // thread where the window lives, and not on the search thread.
  QPointer<TFormDB> self(this);
  // Owned, not detached: the window's end stops the search, and the application's end waits for it.
  StartOwnedThread([found, stop, folder, self] {
    GetFilesForOrphans(folder, *found, TSearchOption::soAllDirectories, stop.get());
    PostToGui([found, stop, self] {
      if (self) self->SearchFinished(found, stop);
    });
  });
}

void TFormDB::SearchFinished(std::shared_ptr<TOrphansArray> found, std::shared_ptr<std::atomic<bool>> stop) {
  // The second test catches a result whose stop flag is no longer the window's current one, even
  // if that flag was never raised.
  if (stop->load() || stop != searchStop_) return;  // stopped: the result is dropped
  searchStop_.reset();
  SearchTaskDone = true;
  OrphanList = *found;
  RepairOrphans();
}

void TFormDB::RepairOrphans() {
  if (songs_->RowCount() > 0) GridDB->setCurrentIndex(songs_->index(0, 0));
  auto repair = std::make_shared<TOrphanRepair>(*songs_, OrphanList, OrphanIds);
  repair->Start();
  ShowOperationPanel(true, false, false);
  RepairSlice(repair);
}

void TFormDB::RepairSlice(std::shared_ptr<TOrphanRepair> repair) {
  const bool more = !FOrphansCancelled && repair->Step(137);
  // The total comes from OrphanList, so the list has to stay filled until the last slice;
  // ClearFilter empties it at the end.
  LabelOperation->setText(tr("Repairing files %1 of %2").arg(repair->Done()).arg(OrphanList.size()));
  if (more) {
    CallLater(this, 0, [this, repair] { RepairSlice(repair); });
    return;
  }
  const bool cancelled = FOrphansCancelled;
  if (!repair->Finish(cancelled)) ShowInfoMessage(songs_->LastError());
  ShowOperationPanel(false, false, false);
  if (songs_->RowCount() > 0) GridDB->setCurrentIndex(songs_->index(0, 0));
  if (cancelled) return;
  ShowInfoMessage(tr("Operation completed %1 files repaired").arg(repair->Repaired()));
  ClearFilter();
}

}  // namespace zv
