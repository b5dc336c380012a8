// The database window's web commands: upload the library, receive it through the account window, and
// the web-sync options; installed into the window's hooks at start-up.
#pragma once

#include <functional>

namespace zv {

class TFormDB;

void InstallWebSyncCommands();

// The receive of the account window (installed by it): runs the whole receive and calls `done` after.
inline std::function<void(std::function<void()> done)> StartWebReceive;

void WebSendCommand(TFormDB& form);
void WebReceiveCommand(TFormDB& form);
void WebSettingsCommand(TFormDB& form);

}  // namespace zv
