/*
 * Replaces a text in one column of the marked songs as a single batch of edits. The constructor
 * builds the controls, fills the combos and wires the buttons; DoSearchReplace then checks the
 * input, gets the rows from BuildMarks and hands RunMarked two callbacks, one for a row and one
 * for the end. FInOperation blocks a second run until the first has ended, and BatchSet calls
 * belong between StartBatch and ApplyBatch or CancelBatch.
 */
#include "library/windows/search_replace_songs_window.h"

#include "library/windows/database_window.h"
#include "playback/messages/log.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace zv {

TFormSearchReplaceSongs::TFormSearchReplaceSongs(TFormDB& db) : TBatchWindow(db, tr("Search & Replace Songs")) {
  CreateControls();
  FormCreate();
  connect(ButtonClose, &QPushButton::clicked, this, &TBatchWindow::ButtonCloseClick);
  connect(ButtonSearch, &QPushButton::clicked, this, &TFormSearchReplaceSongs::ButtonSearchClick);
}

void TFormSearchReplaceSongs::FormCreate() {
  ComboColumn->addItems({tr("Filename"), tr("Title"), tr("Singer"), tr("Author")});
  // No column is preselected, and DoSearchReplace does nothing until the user has chosen one.
  ComboColumn->setCurrentIndex(-1);
  ComboWhere->addItem(tr("Only selected songs (%1 songs)").arg(db_.FNrSelected));
  ComboWhere->addItem(tr("All songs (%1 songs)").arg(db_.QSongs().RowCount()));
  if (!db_.FSelectedRows.empty()) {
    // The enum value serves as the item index, so the two items above must be added in the enum's
    // order: swSelected is 0, swAll is 1.
    ComboWhere->setCurrentIndex(static_cast<int>(TZVSearchWhere::swSelected));
  } else {
    ComboWhere->setCurrentIndex(static_cast<int>(TZVSearchWhere::swAll));
    ComboWhere->setEnabled(false);
  }
}

void TFormSearchReplaceSongs::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) close();
  else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) event->accept();
  else QDialog::keyPressEvent(event);
}

void TFormSearchReplaceSongs::DoSearchReplace() {
  if (FInOperation || EditSearch->text().trimmed().isEmpty() || ComboColumn->currentIndex() < 0) return;
  // Indexed by the position in ComboColumn, so the order must match the items FormCreate adds:
  // index 2, Singer, gives SINGER.
  static const char* fields[] = {"FILENAME", "TITLE", "SINGER", "AUTHOR"};
  const QString field = QLatin1String(fields[ComboColumn->currentIndex()]);
  // The texts are taken untrimmed; only the emptiness test trims, so spaces around the search text
  // must match too.
  const QString search = EditSearch->text(), replace = EditReplace->text();
  const Qt::CaseSensitivity cs = CheckBoxCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
  FInOperation = true;
  FOperationCancelled = false;
  PanelLog->show();
  ProgressBar->setValue(0);
  std::vector<bool> marks =
      BuildMarks(ComboWhere->currentIndex() == static_cast<int>(TZVSearchWhere::swSelected));
  const int total = CountMarks(marks);
  if (total == 0) {
    PanelLog->hide();
    FInOperation = false;
    close();
    return;
  }
  TSongView& songs = db_.QSongs();
  songs.StartBatch();
  auto replaced = std::make_shared<int>(0);
  RunMarked(
      marks,
      [this, &songs, field, search, replace, cs, total, replaced, processed = 0](int p, QString& error) mutable {
        ++processed;
        const QString v = songs.Field(p, field).toString();
        if (v.contains(search, cs)) {
          if (!songs.BatchSet(p, field, QString(v).replace(search, replace, cs))) {
            error = songs.LastError();
            return false;
          }
          ++*replaced;
        }
        // Progress is shown only when the whole percentage moves: with 300 songs, songs 3, 4 and 5
        // all give 1, so only song 3 updates it.
        const int percent = processed * 100 / total;
        if (percent != ProgressBar->value())
          ShowProgress(tr("Processed %1 of %2: replaced %3 occurences").arg(processed).arg(total).arg(*replaced),
                       percent);
        return true;
      },
      [this, &songs, replaced](int, const QString& error) {
        LabelLog->setText(tr("Saving changes to Database, please wait..."));
        const bool cancelled = FOperationCancelled;
        QString failure = error;
        // One failed row or a cancel drops the whole batch; ApplyBatch runs only after a complete
        // pass.
        if (cancelled || !error.isEmpty()) songs.CancelBatch();
        else if (!songs.ApplyBatch()) failure = songs.LastError();
        PanelLog->hide();
        FInOperation = false;
        if (!failure.isEmpty()) {
          ShowMessage(failure);
          return;
        }
        ShowInfoMessage(cancelled ? tr("Operation cancelled.") : tr("Replaced %1 occurences.").arg(*replaced));
        close();
      });
}

}  // namespace zv
