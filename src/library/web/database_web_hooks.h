// What the database window asks of the web sync: its three web buttons, the export's status and abort.
// The web-sync module installs these; until then each button only logs that web sync is not available.
#pragma once

#include <QString>

#include <functional>

namespace zv {

class TFormDB;

struct TDatabaseWebHooks {
  // The buttons' work (question, busy panel, worker, result); the form is the window that was clicked.
  std::function<void(TFormDB& form)> Send;      // upload the library
  std::function<void(TFormDB& form)> Receive;   // download and import the library
  std::function<void(TFormDB& form)> Settings;  // the web-sync options window
  // While form.WebExportRunning: the export's status text for the busy panel (every 100 ms) and its abort
  // (Cancel and the close sequence).
  std::function<QString()> ExportStatus;
  std::function<void()> AbortExport;
};

inline TDatabaseWebHooks DatabaseWebHooks;

}  // namespace zv
