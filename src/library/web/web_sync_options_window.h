// The web-sync options window: the receive folder with its disk's fill, the account's used online space
// (asked on a worker, dropped when the window is gone), and the account-management page.
#pragma once

#include <QWidget>

#include <atomic>
#include <cstdint>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace zv {

// The disk text of the receive folder; UsedPercent 100 when the volume cannot be measured.
QString GetDiskInfo(std::int32_t& UsedPercent);

class TFormWebSyncroOptions : public QWidget {
  Q_OBJECT

public:
  explicit TFormWebSyncroOptions(QWidget* owner);
  ~TFormWebSyncroOptions() override;

  void ButtonPathClick();
  void ButtonResetClick();
  void ButtonAccountManagerClick();
  void ButtonCloseClick();

  QLabel* LabelPathTitle = nullptr;
  QLabel* LabelPath = nullptr;
  QPushButton* ButtonPath = nullptr;
  QPushButton* ButtonReset = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* LabelDiskInfo = nullptr;
  QProgressBar* ProgressBarDisk = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* LabelFreeSpace = nullptr;
  QProgressBar* ProgressBarWeb = nullptr;
  QPushButton* ButtonAccountManager = nullptr;
  QPushButton* ButtonClose = nullptr;

  // True while the window exists; the used-space worker holds its own reference.
  std::shared_ptr<std::atomic<bool>> FAliveFlag;

private:
  void CreateControls();  // web_sync_options_window_ui.cpp
  void FormCreate();
  void RefreshDisk();
  void ShowUsedWebSpace(std::int32_t used, std::int32_t quota, std::int32_t percent);
};

}  // namespace zv
