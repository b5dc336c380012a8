/*
 * Holds the single slot through which Panels() hands out the panel services and
 * InstallPanelServices replaces them.
 */
#include "shell/panels/panel_services.h"

#include "playback/services/service_slot.h"

namespace zv {

namespace {
ServiceSlot<PanelServices> slot;
}  // namespace

PanelServices& Panels() { return slot.get(); }

PanelServices* InstallPanelServices(PanelServices* services) { return slot.install(services); }

}  // namespace zv
