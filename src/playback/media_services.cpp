#include "media_services.h"

#include "options.h"
#include "service_slot.h"

namespace zv {

namespace {
ServiceSlot<MediaServices> slot;
}  // namespace

MediaServices& Media() { return slot.get(); }

MediaServices* InstallMediaServices(MediaServices* services) { return slot.install(services); }

void SetVideoLegacyMode(bool value) {
  if (VIDEO_LEGACY_MODE == value) return;
  Media().VideoDone();
  VIDEO_LEGACY_MODE = value;
  Media().VideoInit();
}

}  // namespace zv
