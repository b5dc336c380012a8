/*
 * Keeps the library services in one slot private to this source, shared by reading and installing.
 */
#include "library_services.h"

#include "service_slot.h"

namespace zv {

namespace {
ServiceSlot<LibraryServices> slot;
}  // namespace

LibraryServices& Library() { return slot.get(); }

LibraryServices* InstallLibraryServices(LibraryServices* services) { return slot.install(services); }

}  // namespace zv
