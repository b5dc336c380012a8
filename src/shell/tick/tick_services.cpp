/*
 * One file-local slot joins both functions: TickDuties hands out whatever services
 * InstallTickServices last put there.
 */
#include "shell/tick/tick_services.h"

#include "playback/services/service_slot.h"

namespace zv {

namespace {
ServiceSlot<TickServices> slot;
}  // namespace

TickServices& TickDuties() { return slot.get(); }

TickServices* InstallTickServices(TickServices* services) { return slot.install(services); }

}  // namespace zv
