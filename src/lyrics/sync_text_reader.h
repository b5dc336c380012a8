// Readers of the program's own sync-text blocks: timed lyrics and chords as "time|text|" pairs between
// "<ZV5SYNCT>"/"/<ZV5SYNCT>" and "<ZV5CHORD>"/"/<ZV5CHORD>", appended to audio files, in ".ztx" side files
// of WAV songs and in the "zmt_syn.ztx" member of unpacked multitrack packages.
#pragma once

#include "playback/state/player_state.h"

#include <QString>
#include <vector>

namespace zv {

inline const QString kSyncTextLyricsTag = QStringLiteral("<ZV5SYNCT>");
inline const QString kSyncTextChordsTag = QStringLiteral("<ZV5CHORD>");
inline const QString kSyncTextMarkersTag = QStringLiteral("<ZV5LOCAT>");

// The section `tag` of the current song from the first place that has it (side file of a WAV song,
// package member, package or song tail). Unreadable files count as places without the section.
QString ReadSyncTextSection(const QString& tag, bool isWav);

// The pairs of a section. A time field is decimal milliseconds; a field in a time's place that is not a
// number is the rest of the previous text after a "|" written unescaped; a negative or out-of-range time
// drops its pair. A double quote is read back as two apostrophes.
std::vector<AUDIO_MARK> ParseSyncTextPairs(const QString& section);

// Lyrics into SyncLyrics and LyricLines; true when a section was read.
bool ReadSyncTextLyrics(bool isWav);
// Chords into ChordTimeline (sorted by time, at most 4097 entries), ChordCount and ChordNameCount.
bool ReadSyncTextChords(bool isWav);

}  // namespace zv
