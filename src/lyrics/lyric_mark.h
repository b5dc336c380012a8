// One timed piece of lyric or chord text as the songbook page and the editor take it: the same record as
// the player's AUDIO_MARK, so SyncLyrics and ChordTimeline pass as they stand.
#pragma once

#include "playback/state/player_state.h"

namespace zv {

using TLyricMark = AUDIO_MARK;

}  // namespace zv
