// The colour and the kind name that the current-song and next-song captions show for a song's kind.
#pragma once

#include "playback/state/player_state.h"

#include <QColor>
#include <QString>

namespace zv {

// The caption's colour of `song`: by kind, an MP3 with CD+G graphics beside it (or a CD+G zip) in the
// CD+G colours.
QColor SongTypeColor(const MEDIA_FILE& song);
// "Midi", "Audio", "Pdf", "Text", "Image", "Video", "Youtube" (the three YouTube kinds), "ZMT", "None".
QString SongTypeName(TMediaFileType kind);

}  // namespace zv
