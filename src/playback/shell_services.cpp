#include "shell_services.h"

namespace zv {

namespace {
ShellServices defaultServices;
ShellServices* installed = &defaultServices;
}  // namespace

ShellServices& Shell() { return *installed; }

ShellServices* InstallShellServices(ShellServices* services) {
  ShellServices* previous = installed == &defaultServices ? nullptr : installed;
  installed = services ? services : &defaultServices;
  return previous;
}

}  // namespace zv
