// The song kind stored in the database for a file, from its extension (and the kind a library export
// carried for it).
#pragma once

#include <QString>

#include <cstdint>

namespace zv {

// Ordinals as stored in the database.
enum class TZonvaleSongFormatMime : std::uint8_t { MID, KAR, MP3, WAVE, CDG, PDF, TXT, IMG, VID, YTB, YTC, ZIP, ZMT, NONE };

// By the upper-cased last three characters ("MIDI" and "JPEG" the last four). An MP3 is CDG when a file
// named like it with "cdg" in place of its last three characters exists, or when `kindHint` is "CDG" in
// any case. YTC never comes from a file name.
TZonvaleSongFormatMime GetFileFormatMime(const QString& fileName, const QString& kindHint = {});

}  // namespace zv
