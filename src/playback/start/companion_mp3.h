// The Mp3+ companion: a second MP3 carried inside an MP3's ID3v2 GEOB frame, played beside the song in
// TrackStreams[15] and following it in pause, stop, seek, key, tempo and volume.
#pragma once

#include <QString>

namespace zv {

inline constexpr int kCompanionStream = 15;     // its entry of TrackStreams
inline constexpr int kMinCompanionBytes = 1025;  // a smaller frame is not a song

// Frees a companion stream still open, then loads the companion of `file` when it carries one of more
// than 1024 bytes: a decode stream over the bytes wrapped in a tempo stream, CompanionActive := true.
void LoadCompanionMp3(const QString& file);

// Stops and frees the companion stream (then its bytes); CompanionActive := false.
void FreeCompanionMp3();

}  // namespace zv
