// What the three batch windows of the database window share: the log panel with its bar and Cancel, the
// refusal to close while a batch runs, the marks of the rows to work on, and the loop over them run in
// slices on the GUI thread (a slice ends every 20 counted songs, so progress shows and Cancel is seen).
#pragma once

#include "library/windows/interface_utils.h"

#include <QDialog>

#include <functional>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace zv {

class TFormDB;

class TBatchWindow : public QDialog {
  Q_OBJECT

public:
  TBatchWindow(TFormDB& db, const QString& caption);

  bool FOperationCancelled = false;
  bool FInOperation = false;
  QWidget* PanelLog = nullptr;
  QProgressBar* ProgressBar = nullptr;
  QLabel* LabelLog = nullptr;
  QPushButton* ButtonCancel = nullptr;

  void ButtonCancelClick() { FOperationCancelled = true; }
  void ButtonCloseClick() { close(); }

protected:
  // The marks: a copy of the database window's selection, or every row of its view.
  std::vector<bool> BuildMarks(bool selected) const;
  static int CountMarks(const std::vector<bool>& marks);
  // Calls work(p) for each marked position p, in slices, until done or cancelled; work returns false to
  // end the loop with an error (its text). `finished` gets the count and the error.
  void RunMarked(std::vector<bool> marks, std::function<bool(int p, QString& error)> work,
                 std::function<void(int count, const QString& error)> finished);
  void ShowProgress(const QString& text, int percent);
  // The window's layout: its content above the log panel.
  QVBoxLayout* Content() const { return content_; }
  void FinishLayout();

  void closeEvent(QCloseEvent* event) override;
  void reject() override;

  TFormDB& db_;

private:
  void slice(std::shared_ptr<struct TBatchRun> run);
  QVBoxLayout* content_ = nullptr;
};

}  // namespace zv
