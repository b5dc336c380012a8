// The background-music list: its entries, the file "backsong.ini" that keeps them, and the list edits
// (add, delete, move, shuffle) with the grid selection they leave. No window needed.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <random>
#include <vector>

namespace zv {

// One entry; on disk 4,104 bytes: two names of 2,050 bytes (up to 1,024 UTF-16LE units and a zero unit)
// and a 32-bit flag (written as 0).
struct TBackSongs {
  QString filename;  // without folder
  QString filepath;
  std::int32_t flag = 0;
  bool operator==(const TBackSongs&) const = default;
};
inline constexpr int kBackSongNameBytes = 2050;
inline constexpr int kBackSongRecordBytes = 2 * kBackSongNameBytes + 4;
inline constexpr int kBackSongNameUnits = 1024;

inline std::vector<TBackSongs> BackSongList;
inline int BackSongCount = 0;  // the list length as last shown in the grid

// The entry for a file: its name and path, each cut to 1,024 units.
TBackSongs BackSongEntry(const QString& path);

// The file's bytes: a signed 32-bit little-endian count, then the records.
QByteArray BackSongListBytes(const std::vector<TBackSongs>& list);

enum class TBackListRead { Missing, Read, Damaged };
// Reads the list; a file shorter than its count says, or with a negative count, is kept beside as
// "<file>.bad" and gives an empty list (the count is checked against the size before anything is read).
TBackListRead ReadBackSongList(const QString& path, std::vector<TBackSongs>& list);
// Writes through a temporary file renamed over the old one; false (the old file as it was) on failure.
bool WriteBackSongList(const QString& path, const std::vector<TBackSongs>& list);

// The edits; each returns the selected row afterwards (-1: none).
int AddBackSongs(std::vector<TBackSongs>& list, const QStringList& paths, int selected);
int DeleteBackSong(std::vector<TBackSongs>& list, int selected);
int MoveBackSong(std::vector<TBackSongs>& list, int selected, int delta);  // delta -1 up, +1 down
// Fisher-Yates from the last entry down: entry n - 1 swaps with a uniform one of 0 .. n - 1.
void ShuffleBackSongs(std::vector<TBackSongs>& list, std::mt19937& random);
// The row kept when the grid is rebuilt: the same when still valid, else the last one (-1 when empty).
int KeptBackSongRow(int selected, int rows);

}  // namespace zv
