/*
 * Lets the player core reach the media services through one slot private to this source.
 */
#include "media_services.h"

#include "service_slot.h"

namespace zv {

namespace {
ServiceSlot<MediaServices> mediaSlot;
}  // namespace

MediaServices& Media() { return mediaSlot.get(); }

MediaServices* InstallMediaServices(MediaServices* services) { return mediaSlot.install(services); }

}  // namespace zv
