// A next-song record completed from its song's database row (key and tempo overrides, the song's own
// tempo, title, singer, author).
#pragma once

#include "playback/state/player_state.h"

namespace zv {

// The record with the row's values; unchanged when the song store has no row of its id.
MEDIA_FILE GetSongInfo(const MEDIA_FILE& song);

}  // namespace zv
