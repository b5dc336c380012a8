/*
 * Keeps the one MediaHost slot that Host() reads and InstallMediaHost() replaces.
 */
#include "media/media_host.h"

#include "playback/services/service_slot.h"

namespace zv {

namespace {
ServiceSlot<MediaHost> slot;
}  // namespace

MediaHost& Host() { return slot.get(); }

MediaHost* InstallMediaHost(MediaHost* host) { return slot.install(host); }

}  // namespace zv
