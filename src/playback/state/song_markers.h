// The named positions of the current song (verse, chorus, solo ...) that the function-key row jumps to,
// filled at song start from the MIDI file's marker events, a package header or a sync-text block.
#pragma once

#include "playback/players/zmt_header.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>

namespace zv {

inline constexpr int kMaxSongMarkers = 16;
inline constexpr int kMaxTextMarkers = 10;  // package header slots and sync-text pairs

struct TSongMarker {
  std::atomic<std::int32_t> Position{0};  // ms; read by the beat sync on the engine's thread
  QString Name;                           // GUI thread only
};

// The valid markers are always the first SongMarkerCount entries. Written at song start on the GUI thread.
inline std::array<TSongMarker, kMaxSongMarkers> SongMarkers;
inline std::atomic<int> SongMarkerCount{0};
// The 1-based marker to jump to at the next bar (0: none): set by the marker buttons, done by the beat sync.
inline std::atomic<int> PendingMarkerJump{0};
// MIDI songs: a marker button waits for the next bar instead of jumping at once. Kept across songs.
inline bool MarkerSyncMode = false;

void ClearMarkers();

// Each clears the markers, stores what it finds (SongMarkerCount included) and returns the count.
// The first 16 marker events of the current MIDI stream, names cut to 16 characters.
int FillMarkersFromMidi();
// The header's slots with a position above 0, in slot order.
int FillMarkersFromZmtHeader(const Tzmt& header);
// The "<ZV5LOCAT>" section of pairs "ms|name|", at most 10 with a position above 0. Tried in order
// until one gives at least 10 characters: with `useSideFile` the song's ".ztx" side file in StoreFolder;
// for a package its "zmt_syn.ztx" member, then the package's tail; for other songs the song's tail.
int FillMarkersFromSyncText(bool useSideFile);

}  // namespace zv
