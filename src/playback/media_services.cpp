/*
 * Holds the media services in a single private slot that lookup and installation share.
 */
#include "media_services.h"

#include "service_slot.h"

namespace zv {

namespace {
ServiceSlot<MediaServices> slot;
}  // namespace

MediaServices& Media() { return slot.get(); }

MediaServices* InstallMediaServices(MediaServices* services) { return slot.install(services); }

}  // namespace zv
