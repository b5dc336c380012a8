/*
 * Routes both access to the lyrics services and their replacement through one slot private to this
 * source.
 */
#include "lyrics_services.h"

#include "service_slot.h"

namespace zv {

namespace {
ServiceSlot<LyricsServices> slot;
}  // namespace

LyricsServices& Lyrics() { return slot.get(); }

LyricsServices* InstallLyricsServices(LyricsServices* services) { return slot.install(services); }

}  // namespace zv
