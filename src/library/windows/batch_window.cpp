/*
 * Runs a long job on the GUI thread without freezing it, by working through marked rows in short
 * slices that hand control back to the event loop. A derived window adds its controls to
 * Content(), calls FinishLayout(), then passes marks and two callbacks to RunMarked(). The two
 * flags are shared with it: this code only reads FInOperation to refuse closing, and stops on
 * FOperationCancelled, so the derived window must set and reset both around a run.
 */
#include "library/windows/batch_window.h"

#include "library/windows/database_window.h"
#include "playback/gui/delayed_call.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv {

// The state of one run, shared by its successive slices: p is the next position to look at, count
// the number of songs whose work succeeded.
struct TBatchRun {
  std::vector<bool> marks;
  std::function<bool(int, QString&)> work;
  std::function<void(int, const QString&)> finished;
  int p = 0;
  int count = 0;
  int total = 0;
};

TBatchWindow::TBatchWindow(TFormDB& db, const QString& caption) : QDialog(&db), db_(db) {
  setWindowTitle(caption);
  setAttribute(Qt::WA_DeleteOnClose);
  content_ = new QVBoxLayout(this);
  PanelLog = new QWidget(this);
  PanelLog->setObjectName(QStringLiteral("PanelLog"));
  auto* log = new QVBoxLayout(PanelLog);
  ProgressBar = new QProgressBar(PanelLog);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  ProgressBar->setRange(0, 100);
  LabelLog = new QLabel(PanelLog);
  LabelLog->setObjectName(QStringLiteral("LabelLog"));
  ButtonCancel = new QPushButton(tr("Cancel"), PanelLog);
  ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
  log->addWidget(ProgressBar);
  log->addWidget(LabelLog);
  log->addWidget(ButtonCancel);
  PanelLog->hide();
  connect(ButtonCancel, &QPushButton::clicked, this, &TBatchWindow::ButtonCancelClick);
}

// Call after the content is added, so that the log panel lands below it and scaling reaches all
// the controls.
void TBatchWindow::FinishLayout() {
  content_->addWidget(PanelLog);
  ApplyScaleFactor(this, db_.FScaleFactor);
  adjustSize();
}

std::vector<bool> TBatchWindow::BuildMarks(bool selected) const {
  if (selected) return db_.FSelectedRows;
  return std::vector<bool>(db_.QSongs().RowCount(), true);
}

int TBatchWindow::CountMarks(const std::vector<bool>& marks) {
  int n = 0;
  for (bool b : marks) n += b ? 1 : 0;
  return n;
}

void TBatchWindow::ShowProgress(const QString& text, int percent) {
  LabelLog->setText(text);
  ProgressBar->setValue(percent);
}

// The first slice runs inside this call, so a short or empty run has already called `finished`
// when it returns.
void TBatchWindow::RunMarked(std::vector<bool> marks, std::function<bool(int, QString&)> work,
                             std::function<void(int, const QString&)> finished) {
  auto run = std::make_shared<TBatchRun>();
  run->total = CountMarks(marks);
  // A position beyond the view is not processed.
  if (static_cast<int>(marks.size()) > db_.QSongs().RowCount()) marks.resize(db_.QSongs().RowCount());
  run->marks = std::move(marks);
  run->work = std::move(work);
  run->finished = std::move(finished);
  slice(run);
}

void TBatchWindow::slice(std::shared_ptr<TBatchRun> run) {
  int counted = 0;
  QString error;
  while (run->p < static_cast<int>(run->marks.size()) && !FOperationCancelled) {
    // Advanced before the work, so the next slice goes on with the following row.
    const int p = run->p++;
    if (!run->marks[p]) continue;
    if (!run->work(p, error)) {
      run->finished(run->count, error);
      return;
    }
    ++run->count;
    // Unmarked rows do not count towards the 20: 45 marked rows take slices of 20, 20 and 5.
    if (++counted >= 20) break;
  }
  if (run->p < static_cast<int>(run->marks.size()) && !FOperationCancelled) {
    // Returning to the event loop here is what lets a click on Cancel be handled and the bar
    // repaint.
    CallLater(this, 0, [this, run] { slice(run); });
    return;
  }
  // Reached on cancel too, with an empty error; `finished` has to read FOperationCancelled to tell
  // the two apart.
  run->finished(run->count, {});
}

void TBatchWindow::closeEvent(QCloseEvent* event) {
  if (FInOperation) event->ignore();
  else QDialog::closeEvent(event);
}

// Escape reaches a QDialog through reject() without a close event, so closeEvent() alone would not
// hold the window open.
void TBatchWindow::reject() {
  if (!FInOperation) QDialog::reject();
}

}  // namespace zv
