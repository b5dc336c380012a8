/*
 * Deletes songs by one of two paths. From the button, the current song goes at once through
 * DeleteRow, while the marked songs or all songs first need a yes and then go through a batch:
 * StartBatch, one BatchDelete per mark, then ApplyBatch or CancelBatch. FInOperation keeps the
 * button from starting a second run while the question or the batch is open. Each way out of the
 * batch path ends in the `finish` lambda, which clears that flag and calls `done`.
 */
#include "library/windows/delete_songs_window.h"

#include "library/database/data_module.h"
#include "library/windows/database_window.h"
#include "playback/messages/log.h"
#include "playback/messages/questions.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace zv {

TFormDeleteSongs::TFormDeleteSongs(TFormDB& db) : TBatchWindow(db, tr("Delete Songs")) {
  CreateControls();
  FormCreate();
  connect(ButtonClose, &QPushButton::clicked, this, &TBatchWindow::ButtonCloseClick);
  connect(ButtonDelete, &QPushButton::clicked, this, &TFormDeleteSongs::ButtonDeleteClick);
}

void TFormDeleteSongs::FormCreate() {
  const QModelIndex cur = db_.GridDB->currentIndex();
  const QString title = db_.QSongs().Field(cur.row(), QStringLiteral("TITLE")).toString();
  CheckCurrent->setText(tr("  Delete current Song '%1'?").arg(title));
  CheckSelected->setText(tr("  Delete all selected songs (%1)?").arg(db_.FNrSelected));
  CheckAll->setText(tr("  Delete all songs (%1)?").arg(db_.QSongs().RowCount()));
  // With songs marked, deleting those is the preset choice; with none marked the choice is hidden,
  // so mode 2 cannot be picked for an empty set.
  if (db_.FNrSelected > 0) {
    CheckSelected->setChecked(true);
  } else {
    CheckCurrent->setChecked(true);
    CheckSelected->hide();
  }
}

void TFormDeleteSongs::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) ButtonDeleteClick();
  else if (event->key() == Qt::Key_Escape) close();
  else QDialog::keyPressEvent(event);
}

void TFormDeleteSongs::ButtonDeleteClick() {
  if (FInOperation) return;
  if (CheckCurrent->isChecked()) {
    DoDeleteSongs(1, false, [this] { close(); });
    return;
  }
  // Set before the question is shown, so that another click or Return cannot open a second one;
  // answering no clears it again.
  FInOperation = true;
  const bool selected = CheckSelected->isChecked();
  const int n = selected ? db_.FNrSelected : db_.QSongs().RowCount();
  AskYesNoLater(
      this, tr("%1 Songs will'be deleted. Continue?").arg(n),
      [this, selected](bool yes) {
        if (!yes) {
          FInOperation = false;
          close();
          return;
        }
        DoDeleteSongs(selected ? 2 : 4, false, [this] { close(); });
      },
      false);
}

void TFormDeleteSongs::DoDeleteSongs(int Mode, bool Silent, std::function<void()> done) {
  TSongView& songs = db_.QSongs();
  if (Mode == 1) {
    const QModelIndex cur = db_.GridDB->currentIndex();
    if (cur.isValid() && !songs.DeleteRow(cur.row())) ShowMessage(songs.LastError());
    // `cur` still holds the old row number, so the cursor lands on the song that moved up. After
    // deleting row 9 of 10, min(9, 8) gives the new last row, 8.
    if (songs.RowCount() > 0)
      db_.GridDB->setCurrentIndex(songs.index(std::min(cur.row(), songs.RowCount() - 1), std::max(0, cur.column())));
    db_.UpdateRecordsStatus();
    setResult(QDialog::Accepted);
    if (done) done();
    return;
  }
  FInOperation = true;
  FOperationCancelled = false;
  PanelLog->show();
  ProgressBar->setValue(0);
  std::vector<bool> marks = BuildMarks(Mode == 2);
  const int total = CountMarks(marks);
  auto finish = [this, Silent, done](int count, bool cancelled, const QString& error) {
    PanelLog->hide();
    FInOperation = false;
    if (!error.isEmpty()) ShowMessage(error);
    else if (!Silent) ShowInfoMessage(cancelled ? tr("Operation cancelled.") : tr("Deleted %1 Songs.").arg(count));
    if (!cancelled && error.isEmpty()) setResult(QDialog::Accepted);
    if (done) done();
  };
  // Nothing to delete: finish runs before a batch is opened, so there is none to close.
  if (total == 0) {
    finish(0, false, {});
    return;
  }
  songs.StartBatch();
  RunMarked(
      marks,
      [this, &songs, total, counted = 0](int p, QString&) mutable {
        songs.BatchDelete(p);
        ++counted;
        const int percent = counted * 100 / total;
        // Redraws only when the whole percent changes: with 300 songs the third deletion gives 300
        // / 300 = 1 and is the first to update the bar.
        if (percent != ProgressBar->value()) ShowProgress(tr("Processed %1 of %2").arg(counted).arg(total), percent);
        return true;
      },
      [this, &songs, finish](int count, const QString& error) {
        LabelLog->setText(tr("Saving changes to Database, please wait..."));
        const bool cancelled = FOperationCancelled;
        // A cancelled or failed run drops the whole batch, including the rows already passed to
        // BatchDelete.
        if (cancelled || !error.isEmpty()) {
          songs.CancelBatch();
          finish(count, cancelled, error);
          return;
        }
        if (!songs.ApplyBatch()) {
          finish(count, false, songs.LastError());
          return;
        }
        db_.RefreshGrid();
        db_.UpdateComboSonglist();
        // The ids are reset only after the batch is applied and the song count has reached zero.
        if (DMMain && DMMain->GetSongCount() == 0) DMMain->ResetSongIds();
        finish(count, false, {});
      });
}

}  // namespace zv
