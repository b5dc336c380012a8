#include "lyrics_services.h"

namespace zv {

namespace {
LyricsServices defaultServices;
LyricsServices* installed = &defaultServices;
}  // namespace

LyricsServices& Lyrics() { return *installed; }

LyricsServices* InstallLyricsServices(LyricsServices* services) {
  LyricsServices* previous = installed == &defaultServices ? nullptr : installed;
  installed = services ? services : &defaultServices;
  return previous;
}

}  // namespace zv
