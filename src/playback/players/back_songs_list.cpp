/*
 * Keeps the list of background songs in a binary file and edits it in memory. The file is a 4-byte
 * little-endian count followed by records of one fixed size: two zero-padded UTF-16 fields, file
 * name and path, and a 4-byte flag. Writer and reader must agree on this layout, because records
 * are found by position alone. The editing functions change the vector only, so saving is a
 * separate call, and those that take a selected row return the row to select afterwards.
 */
#include "playback/players/back_songs_list.h"

#include "playback/files/file_error.h"
#include "playback/files/whole_file.h"
#include "playback/messages/log.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>

namespace zv {

namespace {

const QString kTag = QStringLiteral("backsong.ini");

void putName(QByteArray& out, const QString& name) {
  const QString cut = name.left(kBackSongNameUnits);
  // The zeroed field pads short names, and takeName stops at the first of those zeros.
  char field[kBackSongNameBytes] = {};
  for (qsizetype i = 0; i < cut.size(); ++i) qToLittleEndian<std::uint16_t>(cut[i].unicode(), field + 2 * i);
  out.append(field, kBackSongNameBytes);
}

// Up to the first zero unit; a name that lacks it ends at the field's end, cut to 1,024 units.
QString takeName(const char* field) {
  QString name;
  for (int i = 0; i < kBackSongNameBytes / 2; ++i) {
    const auto unit = qFromLittleEndian<std::uint16_t>(field + 2 * i);
    if (unit == 0) break;
    name.append(QChar(unit));
  }
  return name.left(kBackSongNameUnits);
}

}  // namespace

// Names are cut here to the length the file can hold, so an entry reads back the same after
// saving.
TBackSongs BackSongEntry(const QString& path) {
  return TBackSongs{QFileInfo(path).fileName().left(kBackSongNameUnits), path.left(kBackSongNameUnits), 0};
}

QByteArray BackSongListBytes(const std::vector<TBackSongs>& list) {
  QByteArray out;
  out.reserve(4 + qsizetype(list.size()) * kBackSongRecordBytes);
  char count[4];
  qToLittleEndian<std::int32_t>(std::int32_t(list.size()), count);
  out.append(count, 4);
  for (const TBackSongs& e : list) {
    putName(out, e.filename);
    putName(out, e.filepath);
    out.append(4, '\0');  // flag: always written as 0
  }
  return out;
}

TBackListRead ReadBackSongList(const QString& path, std::vector<TBackSongs>& list) {
  list.clear();
  QFile f(path);
  if (!f.exists()) return TBackListRead::Missing;
  // The way out for bad content: the file is closed before KeepDamagedFile gets its path, and the
  // caller is left with an empty list.
  const auto damaged = [&](const QString& why) {
    LogTag(kTag, why);
    f.close();
    list.clear();
    KeepDamagedFile(path, kTag);
    return TBackListRead::Damaged;
  };
  if (!f.open(QIODevice::ReadOnly)) {
    LogTag(kTag, QStringLiteral("cannot read ") + path + QStringLiteral(": ") + f.errorString());
    return TBackListRead::Missing;  // unreadable, not damaged: left alone
  }
  char head[4];
  if (f.read(head, 4) != 4) return damaged(QStringLiteral("no count"));
  const auto count = qFromLittleEndian<std::int32_t>(head);
  // Dividing the size avoids multiplying an unchecked count, and rejects an absurd one before
  // anything is reserved for it. A count of 3 with room for two whole records gives 2 < 3,
  // damaged; extra bytes after the last record are accepted.
  if (count < 0 || (f.size() - 4) / kBackSongRecordBytes < count)
    return damaged(QStringLiteral("count ") + QString::number(count) + QStringLiteral(" beyond the file's size"));
  const QByteArray body = f.read(qint64(count) * kBackSongRecordBytes);
  if (body.size() != qsizetype(count) * kBackSongRecordBytes) return damaged(QStringLiteral("short read"));
  list.reserve(std::size_t(count));
  for (int i = 0; i < count; ++i) {
    const char* r = body.constData() + qsizetype(i) * kBackSongRecordBytes;
    list.push_back({takeName(r), takeName(r + kBackSongNameBytes), qFromLittleEndian<std::int32_t>(r + 2 * kBackSongNameBytes)});
  }
  return TBackListRead::Read;
}

bool WriteBackSongList(const QString& path, const std::vector<TBackSongs>& list) {
  try {
    ReplaceFileContents(path, BackSongListBytes(list));
    return true;
  } catch (const FileError& e) {
    LogTag(kTag, e.message());
    return false;
  }
}

// Gives -1 for an empty list, and the last row for any selection outside it: 7 of 5 rows becomes
// 4, and so does -1.
int KeptBackSongRow(int selected, int rows) {
  if (rows <= 0) return -1;
  return selected >= 0 && selected < rows ? selected : rows - 1;
}

int AddBackSongs(std::vector<TBackSongs>& list, const QStringList& paths, int selected) {
  for (const QString& p : paths) list.push_back(BackSongEntry(p));
  // With nothing selected before, the first row is chosen rather than the last one KeptBackSongRow
  // would give.
  if (selected < 0 && !list.empty()) return 0;
  return KeptBackSongRow(selected, int(list.size()));
}

int DeleteBackSong(std::vector<TBackSongs>& list, int selected) {
  if (selected < 0 || selected >= int(list.size())) return KeptBackSongRow(selected, int(list.size()));
  list.erase(list.begin() + selected);
  // The song after the deleted one takes its row. Deleting row 3 of 4 leaves 3 rows, so the
  // selection falls back to 2.
  return KeptBackSongRow(selected, int(list.size()));
}

// Swaps the two rows without shifting those between them. A move past either end changes nothing
// and returns the selection as it was.
int MoveBackSong(std::vector<TBackSongs>& list, int selected, int delta) {
  const int target = selected + delta;
  if (selected < 0 || selected >= int(list.size()) || target < 0 || target >= int(list.size())) return selected;
  std::swap(list[std::size_t(selected)], list[std::size_t(target)]);
  return target;
}

// A Fisher-Yates shuffle: the pick may be n - 1 itself, so a song can stay in place, which keeps
// all orders equally likely. Lists of fewer than two songs skip the loop.
void ShuffleBackSongs(std::vector<TBackSongs>& list, std::mt19937& random) {
  for (std::size_t n = list.size(); n >= 2; --n) {
    std::uniform_int_distribution<std::size_t> pick(0, n - 1);
    std::swap(list[n - 1], list[pick(random)]);
  }
}

}  // namespace zv
