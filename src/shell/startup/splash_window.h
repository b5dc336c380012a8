// The splash window: reads the command line, then, from a one-shot timer once the event loop runs,
// creates every long-lived window in a fixed order with a progress bar, and hands over to the main window.
// It owns those windows for the whole run.
#pragma once

#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

class QLabel;
class QTimer;

namespace zv {

class TFormLoading : public QWidget {
  Q_OBJECT

public:
  // `parameters`: the command line after the program name.
  explicit TFormLoading(const QStringList& parameters);
  ~TFormLoading() override;

  // The creation sequence; runs once (the timer calls it, tests may call it directly).
  void Timer1Timer();
  void SetProgress(int percent);

  bool SequenceDone() const { return done_; }
  // What the sequence did, in order: the windows it created (by their log names) and the progress steps.
  const QStringList& CreatedWindows() const { return created_; }
  const std::vector<int>& ProgressSteps() const { return progress_; }

signals:
  // The main window is shown and takes input.
  void SequenceFinished();

public:
  QWidget* Rectangle1 = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* LabelVersion = nullptr;
  QLabel* Labellink = nullptr;
  QWidget* RectangleProgBase = nullptr;
  QWidget* RectangleProgress = nullptr;
  QLabel* LabelLoadInfo = nullptr;
  QTimer* Timer1 = nullptr;

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void CreateControls();  // splash_window_ui.cpp
  void keep(QWidget* window, const QString& logName);
  void label(const QString& text);

  std::vector<std::unique_ptr<QWidget>> windows_;
  QStringList created_;
  std::vector<int> progress_;
  bool done_ = false;
};

}  // namespace zv
