/*
 * Shows and changes the receive folder held in WSYNCROPATH, beside the fill of its disk and of the
 * account's online space. The constructor builds the widgets, then FormCreate() fills them: the
 * disk part at once, the online part from a worker that posts its figures back to the GUI thread.
 * A new folder goes straight into the shared WSYNCROPATH and redraws the disk part, while
 * ButtonCloseClick() is the step that saves the options.
 */
#include "library/web/web_sync_options_window.h"

#include "library/web/account_state.h"
#include "library/web/web_export.h"
#include "library/web/web_service_settings.h"
#include "platform/desktop/url_open.h"
#include "platform/threads/owned_threads.h"
#include "playback/files/volumes.h"
#include "playback/gui/gui_thread.h"
#include "playback/messages/log.h"
#include "playback/messages/messages.h"
#include "playback/messages/questions.h"
#include "playback/state/options.h"
#include "playback/state/paths.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>

#include <cmath>

namespace zv {

QString GetDiskInfo(std::int32_t& UsedPercent) {
  const QString path = WSYNCROPATH;
  const std::int64_t free = GetVolumeFreeMB(path);
  LogMsg(QStringLiteral("GetDiskInfo freespace done"));
  const std::int64_t total = GetVolumeTotalMB(path);
  LogMsg(QStringLiteral("GetDiskInfo total space done"));
  // The rounded free share is taken from 100: 250 MB free of 1000 MB gives 100 - 25 = 75. A total
  // of 0 or less counts as a full disk, which also avoids the division.
  UsedPercent = total <= 0 ? 100 : 100 - static_cast<std::int32_t>(std::lround(double(free) / double(total) * 100.0));
  return GetVolumeName(path) + QStringLiteral(" available ") + QString::number(free) + QStringLiteral(" MB of ") +
         QString::number(total) + QStringLiteral(" MB");
}

TFormWebSyncroOptions::TFormWebSyncroOptions(QWidget* owner) : QWidget(owner, Qt::Window) {
  setAttribute(Qt::WA_DeleteOnClose);
  // The widgets must exist before FormCreate() writes into them.
  CreateControls();
  FormCreate();
}

TFormWebSyncroOptions::~TFormWebSyncroOptions() { FAliveFlag->store(false); }

void TFormWebSyncroOptions::RefreshDisk() {
  LabelPath->setText(WSYNCROPATH);
  std::int32_t used = 0;
  LabelDiskInfo->setText(GetDiskInfo(used));
  ProgressBarDisk->setValue(used);
}

void TFormWebSyncroOptions::FormCreate() {
  RefreshDisk();
  ButtonAccountManager->setEnabled(true);
  ButtonAccountManager->setText(Messages[205]);
  ButtonAccountManager->setToolTip(Messages[206]);
  LabelFreeSpace->setText(QStringLiteral("Loading..."));
  // Made before the early return below, because the destructor writes through this pointer in
  // either case.
  FAliveFlag = std::make_shared<std::atomic<bool>>(true);
  if (AccountCode.get().isEmpty()) {
    // Nobody logged in this run: nothing to ask the service.
    ShowUsedWebSpace(0, 0, 0);
    return;
  }
  QPointer<TFormWebSyncroOptions> self(this);
  auto alive = FAliveFlag;
  // The request runs off the GUI thread, so the window opens without waiting for the service.
  // Widgets are touched only in the posted call, once both guards show that the window still
  // exists.
  StartOwnedThread([self, alive] {
    std::int32_t used = 0, quota = 0, percent = 0;
    GetUsedWebSpace(used, quota, percent);
    PostToGui([self, alive, used, quota, percent] {
      if (alive->load() && self) self->ShowUsedWebSpace(used, quota, percent);
    });
  });
}

void TFormWebSyncroOptions::ShowUsedWebSpace(std::int32_t used, std::int32_t quota, std::int32_t percent) {
  LabelFreeSpace->setText(QString::number(used) + QStringLiteral(" MB of ") + QString::number(quota) +
                          QStringLiteral(" MB"));
  ProgressBarWeb->setValue(percent);
}

void TFormWebSyncroOptions::ButtonPathClick() {
  QPointer<TFormWebSyncroOptions> self(this);
  // The answer comes later, when the window may be gone; the choice is then dropped. An empty
  // folder leaves the path as it was.
  SelectFolderLater(this, QStringLiteral("Select a folder"), WSYNCROPATH, [self](const QString& folder) {
    if (!self) return;
    if (!folder.isEmpty()) WSYNCROPATH = folder;
    self->RefreshDisk();
  });
}

void TFormWebSyncroOptions::ButtonResetClick() {
  WSYNCROPATH = ImportedSongsFolder;
  RefreshDisk();
}

void TFormWebSyncroOptions::ButtonAccountManagerClick() {
  // Percent-encoding keeps a character such as & or # in the id from ending the query value early.
  TURL::Open(WebServiceUrl(QStringLiteral("/zu025.php?id=") +
                           QString::fromLatin1(QUrl::toPercentEncoding(GetSyncFolderId()))));
}

void TFormWebSyncroOptions::ButtonCloseClick() {
  SAVE_OPTIONS();
  close();
}

}  // namespace zv
