// The background list's file "backsong.ini" and its edits.
#include "playback/players/back_songs_list.h"

#include "test_support.h"

#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

#include <random>

namespace zv::test {
namespace {

// Puts the count into the file's little-endian order on any host. The length 4 is passed
// explicitly because the bytes hold zeros: 2 becomes 02 00 00 00, which would end after one byte
// if read as a C string.
QByteArray countBytes(std::int32_t n) {
  char b[4];
  qToLittleEndian(n, b);
  return QByteArray(b, 4);
}

// Names with accented Latin and Cyrillic letters, so that a loss in the conversion to and from the
// file shows up when the lists are compared.
const std::vector<TBackSongs> kTwo = {
    {QStringLiteral("Café Größe.mp3"), QStringLiteral("/music/Café Größe.mp3"), 0},
    {QStringLiteral("ночь.wav"), QStringLiteral("/music/ночь.wav"), 0},
};

class BackListTest : public ::testing::Test {
protected:
  QString path() const { return QString::fromStdString(dir.file("backsong.ini")); }
  void write(const QByteArray& bytes) {
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  TempDir dir;
};

TEST_F(BackListTest, FileContentsAsATable) {
  // Drops the four count bytes, so that each case can put its own count before the same records.
  // Two records of 4104 bytes make 8208.
  const QByteArray records = BackSongListBytes(kTwo).mid(4);
  ASSERT_EQ(records.size(), 8208);
  struct Case {
    const char* what;
    QByteArray bytes;
    TBackListRead result;
    std::size_t entries;
  } cases[] = {
      {"count 2, two records", countBytes(2) + records, TBackListRead::Read, 2},
      {"count 3, two records", countBytes(3) + records, TBackListRead::Damaged, 0},
      {"negative count", countBytes(-1) + records, TBackListRead::Damaged, 0},
      {"huge count", countBytes(0x7FFFFFFF) + records, TBackListRead::Damaged, 0},
      {"empty file", QByteArray(), TBackListRead::Damaged, 0},
      {"short count", QByteArray("\x01\x00", 2), TBackListRead::Damaged, 0},
      {"count 0", countBytes(0), TBackListRead::Read, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes what an earlier case left, so that the open below can only succeed on a file set
    // aside by this case.
    QFile::remove(path() + ".bad");
    write(c.bytes);
    // The list starts with a stale entry: an expected size of 0 then proves that the read emptied
    // the list, both for a damaged file and for a valid count of 0.
    std::vector<TBackSongs> list = {{"old", "old", 0}};
    EXPECT_EQ(ReadBackSongList(path(), list), c.result);
    EXPECT_EQ(list.size(), c.entries);
    if (c.result == TBackListRead::Damaged) {
      // A damaged file must be gone from its own path and stand whole under the ".bad" name, so
      // the next save cannot overwrite the user's data.
      EXPECT_FALSE(QFile::exists(path()));
      QFile bad(path() + ".bad");
      ASSERT_TRUE(bad.open(QIODevice::ReadOnly)) << "kept beside";
      EXPECT_EQ(bad.readAll(), c.bytes);
    }
  }
  // The last case left a file with count 0, so the two records are written again, this time to
  // compare the entries and not just their number.
  write(countBytes(2) + records);
  std::vector<TBackSongs> list;
  ASSERT_EQ(ReadBackSongList(path(), list), TBackListRead::Read);
  EXPECT_EQ(list, kTwo);
  EXPECT_EQ(ReadBackSongList(path() + "x", list), TBackListRead::Missing);
}

TEST_F(BackListTest, WrittenAndReadBackGivesTheSameBytes) {
  ASSERT_TRUE(WriteBackSongList(path(), kTwo));
  QFile f(path());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  EXPECT_EQ(bytes.size(), 4 + 2 * 4104);
  std::vector<TBackSongs> list;
  ASSERT_EQ(ReadBackSongList(path(), list), TBackListRead::Read);
  // Turning the list that was read into bytes again and comparing it with the raw file covers
  // every byte, padding included.
  EXPECT_EQ(BackSongListBytes(list), bytes);
  // Names: UTF-16LE, ended by a zero unit, the rest zeros; the flag written as 0.
  EXPECT_EQ(bytes.mid(4, 2), QByteArray("C\0", 2));
  // "Café Größe.mp3" has 14 UTF-16 units, so its zero unit starts at byte 4 + 28 = 32 of the file.
  EXPECT_EQ(bytes.mid(4 + 2 * 14, 2), QByteArray("\0\0", 2));
}

TEST_F(BackListTest, LongNamesAreCutAndANameWithoutItsZeroUnitStillReads) {
  // The letter is one UTF-16 unit but two bytes in UTF-8, so a result of 1024 shows that the limit
  // counts units.
  const QString longName(1500, QChar(0x00E9));
  const TBackSongs e = BackSongEntry("/m/" + longName);
  EXPECT_EQ(e.filename.size(), 1024);
  EXPECT_EQ(e.filepath.size(), 1024);
  QByteArray bytes = countBytes(1) + QByteArray(4104, '\0');
  // Only the low byte of each unit is set and the high byte stays 0, which gives the letter a.
  // Filling 1025 units overwrites the place of the zero unit, so the reader must stop at 1024 by
  // itself and not run on into the path.
  for (int i = 0; i < 1025; ++i) bytes[4 + 2 * i] = 'a';  // every unit of the field filled
  write(bytes);
  std::vector<TBackSongs> list;
  ASSERT_EQ(ReadBackSongList(path(), list), TBackListRead::Read);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].filename, QString(1024, 'a'));
  EXPECT_TRUE(list[0].filepath.isEmpty());
}

TEST_F(BackListTest, AFailedSaveLeavesTheOldFile) {
  ASSERT_TRUE(WriteBackSongList(path(), kTwo));
  // The folder "none" is never created, so no file can be opened in it and the save has to return
  // false.
  const QString inMissingFolder = QString::fromStdString(dir.file("none/backsong.ini"));
  EXPECT_FALSE(WriteBackSongList(inMissingFolder, {}));
  std::vector<TBackSongs> list;
  ASSERT_EQ(ReadBackSongList(path(), list), TBackListRead::Read);
  EXPECT_EQ(list, kTwo);
}

TEST(BackListEdits, EditsAsATable) {
  const std::vector<TBackSongs> abc = {{"a", "/a", 0}, {"b", "/b", 0}, {"c", "/c", 0}};
  // Joins the names into one string, so that a single comparison checks the order, the missing and
  // the added entries.
  auto names = [](const std::vector<TBackSongs>& l) {
    QString s;
    for (const auto& e : l) s += e.filename;
    return s;
  };
  struct Case {
    const char* what;
    // An edit changes the list in place and returns the row to select afterwards. A move past
    // either end changes nothing and returns the same row; deleting the last of three returns 1,
    // the new last row.
    std::function<int(std::vector<TBackSongs>&)> edit;
    QString after;
    int row;
  } cases[] = {
      {"first row up", [](auto& l) { return MoveBackSong(l, 0, -1); }, "abc", 0},
      {"last row down", [](auto& l) { return MoveBackSong(l, 2, +1); }, "abc", 2},
      {"middle up", [](auto& l) { return MoveBackSong(l, 1, -1); }, "bac", 0},
      {"middle down", [](auto& l) { return MoveBackSong(l, 1, +1); }, "acb", 2},
      {"delete middle", [](auto& l) { return DeleteBackSong(l, 1); }, "ac", 1},
      {"delete last", [](auto& l) { return DeleteBackSong(l, 2); }, "ab", 1},
      {"delete none selected", [](auto& l) { return DeleteBackSong(l, -1); }, "abc", 2},
      {"add with no row", [](auto& l) { return AddBackSongs(l, {"/x/d.mp3", "/x/e.wav"}, -1); }, "abcd.mp3e.wav", 0},
      {"add keeps the row", [](auto& l) { return AddBackSongs(l, {"/x/d.mp3"}, 1); }, "abcd.mp3", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<TBackSongs> l = abc;
    EXPECT_EQ(c.edit(l), c.row);
    EXPECT_EQ(names(l), c.after);
  }
  // The fixed seed makes the shuffle repeatable, so the check for a changed order below does not
  // depend on the luck of a run.
  std::mt19937 random(7);
  std::vector<TBackSongs> one = {abc[0]};
  ShuffleBackSongs(one, random);
  EXPECT_EQ(names(one), "a");
  std::vector<TBackSongs> many;
  for (int i = 0; i < 20; ++i) many.push_back({QString::number(i), QString::number(i), 0});
  std::vector<TBackSongs> shuffled = many;
  ShuffleBackSongs(shuffled, random);
  EXPECT_NE(shuffled, many);
  // Sorts by number, because as text "10" would come before "2" and the result would not match the
  // original order.
  std::sort(shuffled.begin(), shuffled.end(), [](auto& x, auto& y) { return x.filename.toInt() < y.filename.toInt(); });
  EXPECT_EQ(shuffled, many) << "the same entries";
  // The arguments are the row and the number of entries: row 5 of 3 is held to the last row, 2,
  // and an empty list gives -1 for no selection.
  EXPECT_EQ(KeptBackSongRow(5, 3), 2);
  EXPECT_EQ(KeptBackSongRow(1, 3), 1);
  EXPECT_EQ(KeptBackSongRow(0, 0), -1);
}

}  // namespace
}  // namespace zv::test
