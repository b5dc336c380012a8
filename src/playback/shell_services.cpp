#include "shell_services.h"

#include "service_slot.h"

namespace zv {

namespace {
ServiceSlot<ShellServices> slot;
}  // namespace

ShellServices& Shell() { return slot.get(); }

ShellServices* InstallShellServices(ShellServices* services) { return slot.install(services); }

}  // namespace zv
