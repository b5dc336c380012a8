/*
 * Keeps the lyrics layer's services in one file-local slot shared by the getter and the installer.
 */
#include "lyrics_services.h"

#include "service_slot.h"

namespace zv {

namespace {
ServiceSlot<LyricsServices> lyricsSlot;
}  // namespace

LyricsServices& Lyrics() { return lyricsSlot.get(); }

LyricsServices* InstallLyricsServices(LyricsServices* services) { return lyricsSlot.install(services); }

}  // namespace zv
