/*
 * Copies or moves songs to another songlist as one unit: either the whole batch is stored or none
 * of it. ButtonOkClick() asks first, then DoCopyMoveSongs() marks the rows and lets RunMarked()
 * call CopyMoveOneSong() for each. A copy inserts rows inside a database transaction, while a move
 * edits the song view between StartBatch() and ApplyBatch(). The closing callback commits or drops
 * the work, refreshes the database window on success and reports the result.
 */
#include "library/windows/copy_move_songs_window.h"

#include "library/database/data_module.h"
#include "library/songs/songlist_store.h"
#include "library/windows/database_window.h"
#include "platform/db/cursor.h"
#include "playback/messages/log.h"
#include "playback/messages/questions.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace zv {

TFormCopyMoveSongs::TFormCopyMoveSongs(TFormDB& db) : TBatchWindow(db, tr("Copy/Move Songs")) {
  CreateControls();
  FormCreate();
  connect(ButtonClose, &QPushButton::clicked, this, &TBatchWindow::ButtonCloseClick);
  connect(ButtonOk, &QPushButton::clicked, this, &TFormCopyMoveSongs::ButtonOkClick);
}

void TFormCopyMoveSongs::FormCreate() {
  TListSonglists lists;
  // Without a connection the list stays empty and the window still opens.
  if (DMMain && DMMain->Connected()) TZonvaleSonglists(*DMMain).LoadAll(lists);
  for (const TZonvaleSonglist& l : lists)
    if (l.ID > 0) ComboSonglist->addItem(SonglistCaption(l.ID, l.Name, l.Count), l.ID);
  ComboSonglist->setCurrentIndex(ComboSonglist->count() > 0 ? 0 : -1);
  CheckSelected->setText(tr("All selected songs (%1)?").arg(db_.FNrSelected));
  CheckAll->setText(tr("All songs (%1)?").arg(db_.QSongs().RowCount()));
  // With nothing selected, the choice of selected songs is hidden and all songs is preset;
  // otherwise the selection is preset.
  if (db_.FNrSelected > 0) {
    CheckSelected->setChecked(true);
  } else {
    CheckAll->setChecked(true);
    CheckSelected->hide();
    LabelSelected->hide();
  }
}

// Return and Enter start the job wherever the key event reaches the window. Escape goes through
// close(), which closeEvent() refuses during a run.
void TFormCopyMoveSongs::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) ButtonOkClick();
  else if (event->key() == Qt::Key_Escape) close();
  else QDialog::keyPressEvent(event);
}

void TFormCopyMoveSongs::ButtonOkClick() {
  if (FInOperation) return;
  // Set before the question, because AskYesNoLater() returns before the answer. Until then a
  // second Enter is ignored and the window cannot close; a "no" clears the flag again.
  FInOperation = true;
  const int n = CheckSelected->isChecked() ? db_.FNrSelected : db_.QSongs().RowCount();
  const QString text = CheckCopy->isChecked() ? tr("%1 Songs will'be copyed. Continue?").arg(n)
                                              : tr("%1 Songs will'be moved. Continue?").arg(n);
  AskYesNoLater(
      this, text,
      [this](bool yes) {
        if (yes) DoCopyMoveSongs();
        else FInOperation = false;
      },
      false);
}

bool TFormCopyMoveSongs::CopyMoveOneSong(int Operation, int row, int TargetId, const QString& TargetName,
                                         QString& Error) {
  TSongView& songs = db_.QSongs();
  // A move changes the list's ID and its name together, so that the song's row does not show the
  // old name beside the new ID. Both edits belong to the batch opened by DoCopyMoveSongs().
  if (Operation == 2) {
    if (!songs.BatchSet(row, QStringLiteral("ID_SONGLIST"), TargetId) ||
        !songs.BatchSet(row, QStringLiteral("SONGLIST"), TargetName)) {
      Error = songs.LastError();
      return false;
    }
    return true;
  }
  // A copy takes every column of its song from the table, with an ID of the import's allocator.
  const std::optional<qint64> id = DMMain->NextSongId();
  if (!id) {
    Error = DMMain->DB.lastError();
    return false;
  }
  // The same column text fills the insert list and the SELECT, so values and columns stay in the
  // same order. ID, PROG and ID_SONGLIST stand apart because the copy gets its own values for
  // them.
  const QString cols = copyColumns_.join(',');
  const QString sql = QStringLiteral("INSERT INTO SONGS (ID, PROG, ID_SONGLIST, %1) SELECT ?, -1, ?, %1 FROM SONGS "
                                     "WHERE ID = ?")
                          .arg(cols);
  // Any result other than 1 counts as a failure and ends the whole run.
  if (DMMain->DB.exec(sql, {*id, TargetId, songs.IdAt(row)}) != 1) {
    Error = DMMain->DB.lastError();
    return false;
  }
  return true;
}

void TFormCopyMoveSongs::DoCopyMoveSongs() {
  TSongView& songs = db_.QSongs();
  const int targetId = ComboSonglist->currentIndex() + 1;
  const bool selected = CheckSelected->isChecked();
  const int operation = CheckCopy->isChecked() ? 1 : 2;
  FInOperation = true;
  // Cleared for each run; a cancel left from an earlier try would stop the loop before its first
  // song.
  FOperationCancelled = false;
  PanelLog->show();
  ProgressBar->setValue(0);
  const QString targetName = DMMain ? TZonvaleSonglists(*DMMain).Load(targetId).Name : QString();
  std::vector<bool> marks = BuildMarks(selected);
  const int total = CountMarks(marks);
  // The common end of a run. FInOperation is cleared first, since closing is refused while it is
  // set. After an error or a cancel the window stays open for another try, and only a completed
  // run closes it.
  auto finish = [this](int count, bool cancelled, const QString& error) {
    PanelLog->hide();
    FInOperation = false;
    if (!error.isEmpty()) {
      ShowMessage(error);
      return;
    }
    ShowInfoMessage(cancelled ? tr("Operation cancelled.") : tr("Copied/Moved %1 Songs.").arg(count));
    if (!cancelled) accept();
  };
  // Ends before a transaction or batch is opened. It also keeps total above 0 for the percentage
  // below; no marked songs is reported as 0 songs and closes the window.
  if (total == 0 || !DMMain) {
    finish(0, false, {});
    return;
  }
  if (operation == 1) {
    copyColumns_.clear();
    // The column names are read from the table at each run, so a copy carries every column the
    // table has at that time. Field 1 of each table_info row is the name.
    db::Cursor c = DMMain->DB.query(QStringLiteral("PRAGMA table_info(SONGS)"));
    while (c.next()) {
      const QString name = c.value(1).toString().toUpper();
      if (name != u"ID" && name != u"PROG" && name != u"ID_SONGLIST") copyColumns_ << name;
    }
    // If this fails, the run ends with nothing to roll back.
    if (!DMMain->TRMain.StartTransaction()) {
      finish(0, false, DMMain->DB.lastError());
      return;
    }
  } else {
    songs.StartBatch();
  }
  RunMarked(
      marks,
      [this, operation, targetId, targetName, total, counted = 0](int p, QString& error) mutable {
        if (!CopyMoveOneSong(operation, p, targetId, targetName, error)) return false;
        ++counted;
        // Integer division rounds down: 3 of 40 gives 300 / 40 = 7.
        const int percent = counted * 100 / total;
        // Updates the panel only when the whole percentage changes; with 1000 songs that is once
        // every 10 songs.
        if (percent != ProgressBar->value()) ShowProgress(tr("Processed %1 of %2").arg(counted).arg(total), percent);
        return true;
      },
      [this, &songs, operation, finish](int count, const QString& error) {
        LabelLog->setText(tr("Saving changes to Database, please wait..."));
        const bool cancelled = FOperationCancelled;
        // A cancel and an error are treated alike: songs already processed are dropped too.
        const bool drop = cancelled || !error.isEmpty();
        QString failure = error;
        if (operation == 1) {
          if (drop) DMMain->TRMain.Rollback();
          else if (!DMMain->TRMain.Commit()) {
            failure = DMMain->DB.lastError();
            // A failed commit is rolled back so that the transaction does not stay open; the error
            // text is taken before that.
            DMMain->TRMain.Rollback();
          }
        } else if (drop) {
          songs.CancelBatch();
        } else if (!songs.ApplyBatch()) {
          failure = songs.LastError();
        }
        // Only stored changes are worth a reload, which brings the grid and the songlist box up to
        // date before the result is shown.
        if (!drop && failure.isEmpty()) {
          db_.RefreshGrid(true);
          db_.UpdateComboSonglist();
        }
        // Kept last, because on success it accepts the dialog, which is set to delete itself on
        // close.
        finish(count, cancelled, failure);
      });
}

}  // namespace zv
