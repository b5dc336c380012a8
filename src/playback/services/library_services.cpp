/*
 * Routes Library and InstallLibraryServices to one file-local slot, so both work on the same
 * services.
 */
#include "library_services.h"

#include "service_slot.h"

namespace zv {

namespace {
ServiceSlot<LibraryServices> librarySlot;
}  // namespace

LibraryServices& Library() { return librarySlot.get(); }

LibraryServices* InstallLibraryServices(LibraryServices* services) { return librarySlot.install(services); }

}  // namespace zv
