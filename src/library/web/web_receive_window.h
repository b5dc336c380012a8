// The receive window "File Download": runs the receive of a synchronised library step by step (list,
// interchange file, songlist settings, import, pruning) and then the downloads on a worker thread.
#pragma once

#include "library/web/web_receive.h"

#include <QWidget>

#include <atomic>
#include <memory>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QThread;

namespace zv {

class TFormDB;

class TformDownloadGeneric : public QWidget {
  Q_OBJECT

public:
  // Shown window-modal over aOwner at once; it frees itself when closed and emits Closed.
  TformDownloadGeneric(QWidget* aOwner, const QString& aOperation, const QString& aParam, bool aSelfClose);
  ~TformDownloadGeneric() override;

  void TimerOperationTimer();
  void TimerEventsTimer();
  void ButtonAbortClick();
  void Finished();

  QLabel* LabelTitle = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QLabel* LabelBottomInfo = nullptr;
  QPushButton* ButtonAbort = nullptr;
  QPushButton* buttonclose = nullptr;
  QTimer* TimerOperation = nullptr;
  QTimer* TimerEvents = nullptr;

  bool DownloadStarted = false;
  bool DownloadCompleted = false;
  bool DownloadFailed = false;
  QString pOperation, pParam;
  bool pSelfClose = false;
  bool CanClose = false;
  std::atomic<bool> Action_close{false};
  std::vector<TwebFile> WebFiles;
  QWidget* FCallerForm = nullptr;

  // How long the window waits before it starts (tests shorten it).
  static inline int StartDelayMs = 2000;

signals:
  void Closed();

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void CreateControls();  // web_receive_window_ui.cpp
  void Status(const QString& text);
  void Stop(const QString& message);
  void ListArrived(const QString& text);
  void DbexArrived(bool ok);
  void CfgArrived(const QByteArray& cfg);
  void ImportDone(bool ok, const QString& error);
  void StartWorker();

  QString dbexTemp_;
  QThread* worker_ = nullptr;
  bool madeFormDB_ = false;
};

}  // namespace zv
