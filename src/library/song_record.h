// One song of the database as the library hands it around: its kind, its record, a list of records.
#pragma once

#include "playback/song_format.h"  // TZonvaleSongFormatMime, the kind stored in the MIME column

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace zv {

// A stored MIME text that names no kind.
inline constexpr TZonvaleSongFormatMime kInvalidSongMime = static_cast<TZonvaleSongFormatMime>(255);

// The MIME column's texts, in the order of the kinds ("" for NONE).
const QStringList& SongMimeTexts();
QString SongMimeText(TZonvaleSongFormatMime mime);
// Matched on the first three characters (MIDI reads as MID, an empty text as NONE); kInvalidSongMime when
// none matches.
TZonvaleSongFormatMime SongMimeFromText(const QString& text);

// One row of the song table.
struct TZonvaleSong {
  std::int32_t ID = -1;  // -1: no such row
  std::int32_t SonglistId = 0;
  QString Filename;
  QString Title;
  QString Author;
  QString Singer;
  TZonvaleSongFormatMime Mime = TZonvaleSongFormatMime::NONE;
  bool Karaoke = false;
  bool Chords = false;
  std::int32_t GeneralVolume = 0;
  std::int32_t Transpose = 0;
  std::int32_t TempoOld = 0;
  std::int32_t TempoNew = 0;
  std::int32_t StartPos = 0;
  std::int32_t EndPos = 0;
  QString MaskChannels;
  QString Patch;
  QString Volume;
  QString Balance;
  QString Reverb;
  QString Chorus;
  QString KeyShift;
  QString Velocity;
  QString LSB;
  QString MSB;
  QString Media1;
  QString Media2;
  QString MD5;
  bool Edited = false;
  bool Add = false;  // set on cached copies by the list filter: the song passed it
};

// The songs of one list, in list order.
using TListSongs = std::vector<TZonvaleSong>;

}  // namespace zv
