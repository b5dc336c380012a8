/*
 * Connects the database window's web commands to the export, the receive and the options window.
 * Sending and receiving first ask a question that is answered later, so the window is held through
 * a guarded pointer and tested again in each later step. The export runs on its own thread and
 * posts its result back to the GUI thread, while the receive goes through a replaceable starter
 * function. InstallWebSyncCommands must run before the hooks lead here.
 */
#include "library/web/web_sync_commands.h"

#include "library/web/account_state.h"
#include "library/web/account_window.h"
#include "library/web/database_web_hooks.h"
#include "library/web/web_export.h"
#include "library/web/web_sync_options_window.h"
#include "library/windows/database_window.h"
#include "platform/threads/owned_threads.h"
#include "playback/gui/gui_thread.h"
#include "playback/messages/log.h"
#include "playback/messages/messages.h"
#include "playback/messages/questions.h"
#include "playback/services/shell_services.h"

#include <QPointer>

namespace zv {

void WebSendCommand(TFormDB& form) {
  if (AccountCode.get().isEmpty()) {
    ShowInfoMessage(Messages[137]);  // nothing is sent before a login
    return;
  }
  // A second export is refused before the question is asked.
  if (WebExportRunning.load()) return;
  QPointer<TFormDB> window(&form);
  const QString question = Messages[202] + QStringLiteral("\r\n") + QStringLiteral("Sync ID: ") + GetSyncFolderId();
  AskYesNoLater(&form, question, [window](bool yes) {
    if (!yes || !window) return;
    window->ShowOperationPanel(true, false, false);
    window->WebExportRunning = true;
    // The rows are counted here, on the GUI thread, and only the number goes to the worker; the
    // window itself is not used there.
    const int songs = window->QSongs().RowCount();
    StartOwnedThread([window, songs] {
      const QString result = WebExportDatabase(songs);
      PostToGui([window, result] {
        // If the window was closed during the export, the result is dropped without a message.
        if (!window) return;
        window->WebExportRunning = false;
        window->ShowOperationPanel(false, false, false);
        ShowInfoMessage(result == QLatin1String("OK") ? Messages[203] : QStringLiteral("Error: ") + result);
      });
    });
  });
}

void WebReceiveCommand(TFormDB& form) {
  QPointer<TFormDB> window(&form);
  AskYesNoCancelLater(&form, Messages[204], [window](TAnswer answer) {
    if (answer == TAnswer::Cancel || !window) return;
    // One function serves both answers: No runs it at once, and Yes hands it to the backup to run
    // afterwards. The window may close in between, hence the test inside it.
    auto receive = [window] {
      if (!window) return;
      if (!StartWebReceive) {
        LogMsg(QStringLiteral("Web receive is not available"));
        return;
      }
      StartWebReceive([window] {
        // The reload is posted, so it runs on the GUI thread whichever thread reports the end.
        PostToGui([window] {
          if (window) window->ReInitAll(true, false);
        });
      });
    };
    // The receive overwrites the database: the backup asked for is written (or its dialog cancelled) first.
    if (answer == TAnswer::Yes) window->SaveDatabaseCopyThen(receive);
    else receive();
  });
}

void WebSettingsCommand(TFormDB& form) {
  auto* options = new TFormWebSyncroOptions(&form);
  options->setWindowModality(Qt::WindowModal);
  options->adjustSize();
  // The size must be settled before this line, as the centre depends on it. A 1000 by 600 form
  // whose area starts at (100, 100) has its centre at (599, 399); a 400 by 200 window subtracts
  // (199, 99) and lands at (400, 300).
  options->move(form.mapToGlobal(form.rect().center()) - options->rect().center());
  options->show();
}

void InstallWebSyncCommands() {
  // Until this is set, a receive only logs that it is not available. The parent is looked up at
  // each call, not once at installation.
  StartWebReceive = [](std::function<void()> done) {
    TFormMyAccount::DownloadWebList(Shell().DialogParent(), std::move(done));
  };
  DatabaseWebHooks.Send = WebSendCommand;
  DatabaseWebHooks.Receive = WebReceiveCommand;
  DatabaseWebHooks.Settings = WebSettingsCommand;
  DatabaseWebHooks.ExportStatus = GetWebExportStatus;
  DatabaseWebHooks.AbortExport = AbortWebExport;
}

}  // namespace zv
