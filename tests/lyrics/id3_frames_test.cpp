// SYLT lyrics in ID3v2.3 and v2.4 tags (standard, this program's older variant, unsynchronised, UTF-16,
// broken sizes), the byte search without a tag at the start, and the companion MP3 in a GEOB frame.
#include "lyrics/id3_frames.h"
#include "lyrics_fixtures.h"
#include "../playback/log_capture.h"
#include "../playback/qstring_print.h"
#include "qt_file_fixtures.h"
#include "test_support.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

namespace zv {
namespace {

using namespace Qt::StringLiterals;
using test::Entries;
using test::entriesOf;
using test::syltBody;

// Times with FF bytes, so that unsynchronisation has something to do; a Latin-1 "ÿ" in a text.
const std::vector<std::pair<std::uint32_t, QByteArray>> kEntries = {
    {0x0000FF00, "Hel"}, {0x0001FFE0, "lo"}, {70000, "\nna\xFFve"}, {99999999, "\nSyncro by Zonvale  "}};
const Entries kExpected = {{0x0000FF00, u"Hel"_s}, {0x0001FFE0, u"lo"_s}, {70000, u"\nna\u00ffve"_s},
                           {99999999, u"\nSyncro by Zonvale  "_s}};

class Sylt : public ::testing::Test {
protected:
  void SetUp() override { test::resetLyricModel(); }
  void TearDown() override { test::resetLyricModel(); }
  QString mp3(const char* name, const QByteArray& bytes) {
    const QString p = QString::fromStdString(tmp_.file(name));
    test::writeFileBytes(p, bytes);
    CurrentSong.filename = p;
    return p;
  }
  Entries read(const char* name, const QByteArray& bytes) {
    mp3(name, bytes);
    EXPECT_TRUE(ReadSyltLyrics());
    return entriesOf(SyncLyrics);
  }
  test::TempDir tmp_;
};

TEST_F(Sylt, TagVersionsAndForms) {
  struct Case {
    const char* name;
    QByteArray file;
  };
  const std::vector<Case> cases = {
      {"v2.3", test::id3Tag(3, syltBody(kEntries)) + test::fakeAudio()},
      {"v2.3 without time-stamp format and content type", test::id3Tag(3, syltBody(kEntries, true)) + test::fakeAudio()},
      {"v2.3 unsynchronised", test::id3Tag(3, syltBody(kEntries), true, true) + test::fakeAudio()},
      {"v2.4 after a title frame", test::id3Tag(4, syltBody(kEntries), false, true) + test::fakeAudio()},
      {"v2.4 unsynchronised", test::id3Tag(4, syltBody(kEntries), true, true) + test::fakeAudio()},
      {"no tag at the start: found by search", QByteArray(100, 'j') + "SYLT" + test::be32(0) + QByteArray(2, '\0') +
                                                   syltBody(kEntries) + test::fakeAudio()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read("song.mp3", c.file), kExpected);
    EXPECT_EQ(SyncLyricCount, 4);
    EXPECT_EQ(LyricLines[0], u"Hello"_s);
    EXPECT_EQ(LyricLines[1], u"na\u00ffve"_s);
    EXPECT_EQ(LyricLines[2], u"Syncro by Zonvale  "_s);
    test::resetLyricModel();
  }
}

TEST_F(Sylt, ContentTypeZeroKeepsTheDescriptorOut) {
  QByteArray body = syltBody(kEntries);
  body[5] = 0;  // content type "other"
  EXPECT_EQ(read("ct0.mp3", test::id3Tag(3, body) + test::fakeAudio()), kExpected);
}

TEST_F(Sylt, Utf16AndUtf8Texts) {
  QStringEncoder le(QStringEncoder::Utf16LE), be(QStringEncoder::Utf16BE);
  const auto utf16 = [&](const QString& s, bool bigEndian) {
    return bigEndian ? QByteArray("\xFE\xFF", 2) + QByteArray(be.encode(s)) : QByteArray("\xFF\xFE", 2) + QByteArray(le.encode(s));
  };
  QByteArray body("\x01XXX\x02\x01", 6);
  body += utf16(u"desc"_s, false) + QByteArray(2, '\0');
  body += utf16(u"\u00c8 qui"_s, false) + QByteArray(2, '\0') + test::be32(1000);
  body += utf16(u"\n\u0416\u0438"_s, true) + QByteArray(2, '\0') + test::be32(2000);
  EXPECT_EQ(read("u16.mp3", test::id3Tag(3, body) + test::fakeAudio()),
            (Entries{{1000, u"\u00c8 qui"_s}, {2000, u"\n\u0416\u0438"_s}}));

  QByteArray body8("\x03XXX\x02\x01", 6);
  body8 += QByteArray("d\0", 2) + u"\u00e8 l\u00ec"_s.toUtf8() + '\0' + test::be32(500);
  EXPECT_EQ(read("u8.mp3", test::id3Tag(4, body8) + test::fakeAudio()), (Entries{{500, u"\u00e8 l\u00ec"_s}}));
}

TEST_F(Sylt, BrokenTagsReadWhatIsThere) {
  // The tag and frame sizes point far past the end of the file; the last entry is cut in its time.
  QByteArray tag = test::id3Tag(4, syltBody(kEntries));
  tag.replace(6, 4, test::synchsafe(200000000));
  tag.replace(14, 4, test::synchsafe(100000000));
  tag.chop(64 + 3);
  const QString cut = mp3("cut.mp3", tag);
  test::LogCapture log;
  EXPECT_TRUE(ReadSyltLyrics());
  EXPECT_EQ(entriesOf(SyncLyrics), Entries(kExpected.begin(), kExpected.begin() + 3));
  EXPECT_TRUE(log.lines().contains("ID3v2 tag damaged log: " + cut)) << "the log names the file";

  // A text without its terminator, a frame of nothing but its header, a tag of garbage frame ids.
  for (const QByteArray& bad : {test::id3Tag(3, QByteArray("\0XXX\x02\x01" "desc\0" "no end", 16)),
                                test::id3Tag(3, QByteArray()), QByteArray("ID3\x03\0\0\x7F\x7F\x7F\x7F" "\x01\x02garbage", 19)}) {
    test::resetLyricModel();
    mp3("bad.mp3", bad + test::fakeAudio());
    ReadSyltLyrics();
    EXPECT_TRUE(SyncLyrics.empty());
  }
}

TEST_F(Sylt, LimitsOfTheSearchAndOfTheLines) {
  const QByteArray frame = "SYLT" + test::be32(0) + QByteArray(2, '\0') + syltBody(kEntries);
  mp3("far.mp3", QByteArray(1048577, 'j') + frame + test::fakeAudio());
  EXPECT_FALSE(ReadSyltLyrics());
  mp3("noaudio.mp3", QByteArray(10, 'j') + frame + QByteArray(256001, 'x') + test::fakeAudio());
  EXPECT_FALSE(ReadSyltLyrics());
  mp3("plain.mp3", test::fakeAudio());
  EXPECT_FALSE(ReadSyltLyrics());
  CurrentSong.filename = u"/no/such/file.mp3"_s;
  EXPECT_FALSE(ReadSyltLyrics());

  // One entry: SyncLyrics is filled, the lines are not.
  mp3("one.mp3", test::id3Tag(3, syltBody({{1000, "\nalone"}})) + test::fakeAudio());
  EXPECT_TRUE(ReadSyltLyrics());
  EXPECT_EQ(SyncLyrics.size(), 1u);
  EXPECT_TRUE(LyricLines[1].isEmpty());
}

TEST_F(Sylt, ByteHelpers) {
  const QString p = mp3("bytes.bin", QByteArray("0123456789ABCDEF"));
  EXPECT_EQ(FindBytesInFile(p, "89", 0, 0), 9);
  EXPECT_EQ(FindBytesInFile(p, "89", 0, 8), 0);
  EXPECT_EQ(FindBytesInFile(p, "01", 1, 0), 0);
  EXPECT_EQ(FindBytesInFile(p, "01", 999, 0), 0);
  EXPECT_EQ(PosInBytes("abcabc", "ca"), 3);
  EXPECT_EQ(PosInBytes("abc", ""), 0);
  EXPECT_EQ(ReadFilePortion(p, 10, 12), QByteArray("AB"));
  EXPECT_EQ(ReadFilePortion(p, 14, 1000), QByteArray("EF"));
  EXPECT_TRUE(ReadFilePortion(p, 12, 10).isEmpty());
  EXPECT_TRUE(ReadFilePortion(p, -50, -1).isEmpty());
  EXPECT_EQ(Id3SizeToInt(QByteArray("\x00\x00\x02\x01", 4), true), 257);
  EXPECT_EQ(Id3SizeToInt(QByteArray("\x00\x00\x02\x01", 4), false), 513);
  EXPECT_EQ(Id3SizeToInt(QByteArray("\x7F\x7F\x7F\x7F", 4), true), 0x0FFFFFFF);
  EXPECT_EQ(Id3SizeToInt(QByteArray("\x01", 1), true), 0);
}

// "GEOB", its size, and "ZAIMP3" 12 bytes later; the companion runs from 268 bytes after the description's
// 1-based position to 5 bytes before `size` past it.
QByteArray geobFile(int offset, const QByteArray& companion, std::uint32_t sizeOverride = 0) {
  QByteArray f(offset, 'h');
  const int p = offset + 13;  // 1-based position of "ZAIMP3"
  const std::uint32_t size = sizeOverride ? sizeOverride : std::uint32_t(268 + companion.size() + 5);
  f += "GEOB" + test::synchsafe(size) + QByteArray(4, '\0') + "ZAIMP3";
  f += QByteArray(p + 268 - f.size(), '\0');
  f += companion;
  f += QByteArray(100, 't');
  return f;
}

TEST_F(Sylt, CompanionInGeobFrame) {
  const QByteArray companion = test::fakeAudio(3000);
  EXPECT_EQ(Read_Geob_Frame(mp3("g.mp3", geobFile(10, companion))), companion);
  // A size far past the end gives what the file holds after the start.
  EXPECT_EQ(Read_Geob_Frame(mp3("big.mp3", geobFile(10, companion, 0x0FFFFFFF))), companion + QByteArray(100, 't'));
  EXPECT_TRUE(Read_Geob_Frame(mp3("small.mp3", geobFile(10, companion, 10))).isEmpty());
  EXPECT_TRUE(Read_Geob_Frame(mp3("late.mp3", geobFile(10001, companion))).isEmpty());
  QByteArray noName = geobFile(10, companion);
  noName.replace("ZAIMP3", "OTHER!");
  EXPECT_TRUE(Read_Geob_Frame(mp3("noname.mp3", noName)).isEmpty());
  EXPECT_TRUE(Read_Geob_Frame(u"/no/such/file.mp3"_s).isEmpty());
}

}  // namespace
}  // namespace zv
