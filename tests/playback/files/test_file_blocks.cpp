// Blocks inside song files: exact offsets of the finders and readers, and rewrites that keep every other byte.
#include "playback/files/file_blocks.h"
#include "playback/files/file_error.h"
#include "playback/text/code_page.h"
#include "../qstring_print.h"
#include "qt_file_fixtures.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using test::TempDir;

// Each byte is the one before plus 138, modulo 251, so neighbours differ by 138 or 113. Printable
// ASCII characters are at most 94 apart, so no two of them can stand side by side here.
QByteArray audioLike(qsizetype size) {
  QByteArray b(size, Qt::Uninitialized);
  for (qsizetype i = 0; i < size; ++i) b[i] = char((i * 7919 + 13) % 251);  // no marker can occur
  return b;
}

QString write(const TempDir& dir, const std::string& name, const QByteArray& bytes) {
  return test::writeFileBytes(QString::fromStdString(dir.file(name)), bytes);
}

QByteArray slurp(const QString& path) { return test::readFileBytes(path); }

// 3 + 125 = 128 bytes, the fixed size of an ID3v1 tag, which sits at the very end of a file.
QByteArray id3v1() { return "TAG" + QByteArray(125, 'x'); }

}  // namespace

TEST(FindBytes, PositionsAreOneBased) {
  const QByteArray data = "abcSTARTxyzEND";
  // The result counts from 1 but the start offset counts from 0. START begins at index 3, so it is
  // found as 4 from offset 3 and missed from offset 4.
  EXPECT_EQ(FindBytes(data, "START", 0), 4);
  EXPECT_EQ(FindBytes(data, "START", 3), 4);
  EXPECT_EQ(FindBytes(data, "START", 4), -1);
  EXPECT_EQ(FindBytes(data, "END", 0), 12);   // ends on the last byte
  EXPECT_EQ(FindBytes(data, "END", 11), 12);
  EXPECT_EQ(FindBytes(data, "END", 12), -1);  // beyond the last possible start
  // An empty pattern is not found, and a negative offset is taken as the start of the data.
  EXPECT_EQ(FindBytes(data, "", 0), -1);
  EXPECT_EQ(FindBytes(data, "abc", -5), 1);
}

TEST(ReadFileTagSection, SyncTextAtTheEndOfLargeAndSmallFiles) {
  TempDir dir;
  // 22 characters, just above the minimum of 20 passed below.
  const QString t = "1000|Hello|2000|world|";
  const QByteArray block = "<ZV5SYNCT>" + t.toLatin1() + "/<ZV5SYNCT>";
  // A short song is searched whole: it has its sync text like a long one.
  for (qsizetype size : {qsizetype(300 * 1024), qsizetype(10 * 1024), qsizetype(0)}) {
    const QString song = write(dir, "song.mp3", audioLike(size) + block);
    // The end tag has 11 characters and the start tag 10. That one extra costs the last character
    // of the text, here the closing bar, hence chopped(1).
    EXPECT_EQ(ReadFileTagSection(song, "<ZV5SYNCT>", "/<ZV5SYNCT>", 256, 20, 0), t.chopped(1)) << size;
  }
  // Start and end tags of one length give the whole text; a short or unfinished block gives nothing.
  const QString chords = write(dir, "c.mp3", audioLike(5000) + "<ZV5CHORD>" + t.toLatin1() + "/ZV5CHORD>");
  EXPECT_EQ(ReadFileTagSection(chords, "<ZV5CHORD>", "/ZV5CHORD>", 256, 20, 0), t);
  const QString tiny = write(dir, "t.mp3", audioLike(5000) + "<ZV5SYNCT>1|a|/<ZV5SYNCT>");
  // The text "1|a|" has 4 characters, fewer than the minimum of 20, so the block counts as absent.
  EXPECT_EQ(ReadFileTagSection(tiny, "<ZV5SYNCT>", "/<ZV5SYNCT>", 256, 20, 0), "");
  const QString open = write(dir, "o.mp3", audioLike(5000) + "<ZV5SYNCT>" + t.toLatin1());
  EXPECT_EQ(ReadFileTagSection(open, "<ZV5SYNCT>", "/<ZV5SYNCT>", 256, 20, 0), "");
  // A block beyond the last 256 KiB of a long file is not seen.
  const QString early = write(dir, "e.mp3", block + audioLike(300 * 1024));
  // The block is followed by 300 KiB of other data, so it ends well before the 256 KiB window
  // begins.
  EXPECT_EQ(ReadFileTagSection(early, "<ZV5SYNCT>", "/<ZV5SYNCT>", 256, 20, 0), "");
  // A file that cannot be opened throws, while a block that is not there gives an empty string.
  // Callers have to handle the two separately.
  EXPECT_THROW(ReadFileTagSection(QString::fromStdString(dir.file("missing.mp3")), "<A>", "</A>", 256, 20, 0),
               FileError);
}

TEST(ReadFileTagSection, HeadWindowWithoutEndTagKeepsTheTag) {
  TempDir dir;
  const QString f = write(dir, "k.mp3", "ID3\x03" + QByteArray(100, '\0') + "TYER2019 karaoke" + audioLike(9000));
  // Here the search covers the first 4 KiB. The tag at offset 104 is inside, the one at 5000 below
  // is beyond 4096. With no end tag the result begins with the tag itself.
  const QString s = ReadFileTagSection(f, "TYER", "", 0, 15, 4);
  EXPECT_TRUE(s.startsWith("TYER2019 karaoke")) << s.left(20).toStdString();
  const QString late = write(dir, "l.mp3", audioLike(5000) + "TYER2019 karaoke");
  EXPECT_EQ(ReadFileTagSection(late, "TYER", "", 0, 15, 4), "");
}

TEST(ReadFileTagSection, SideFilesDecodeAsUtf8AndSongBlocksInTheCodePage) {
  TempDir dir;
  // The dot before the end tag is the character given up to the longer end tag, so the text keeps
  // its closing bar.
  const QString side = write(dir, "s.ztx", "<ZV5SYNCT>" + QString("0|perché città|").toUtf8() + "./<ZV5SYNCT>");
  EXPECT_EQ(ReadFileTagSection(side, "<ZV5SYNCT>", "/<ZV5SYNCT>", 0, 10, 0), "0|perché città|");
  const QString song = write(dir, "s.mp3", audioLike(4000));
  // The euro sign is not in Latin-1, so this text survives only if writing and reading agree on a
  // code page that has it.
  ASSERT_TRUE(AppendTextToFile(song, "<ZV5SYNCT>0|perché città €|./<ZV5SYNCT>", true));
  EXPECT_EQ(ReadFileTagSection(song, "<ZV5SYNCT>", "/<ZV5SYNCT>", 256, 10, 0), "0|perché città €|");
}

TEST(ReadFileByteSection, ExactRunBetweenMarkers) {
  TempDir dir;
  const QString f = write(dir, "p.bin", "xySTARTabcdefghijklmnopqrstuvwxyzEND");
  // The run is shifted by one byte at both ends: it leaves out the "a" right after START and takes
  // in the "E" of END. With an empty end marker it begins at the second byte of START and goes to
  // the end of the file.
  EXPECT_EQ(ReadFileByteSection(f, "START", "END", 0), "bcdefghijklmnopqrstuvwxyzE");
  EXPECT_EQ(ReadFileByteSection(f, "START", "", 0), "TARTabcdefghijklmnopqrstuvwxyzEND");
  EXPECT_EQ(ReadFileByteSection(f, "START", "END", 1), "");  // the file is not longer than 1 KiB
  const QString big = write(dir, "b.bin", audioLike(2000) + "xySTARTabcdefghijklmnopqrstuvwxyzEND");
  EXPECT_EQ(ReadFileByteSection(big, "START", "END", 1), "bcdefghijklmnopqrstuvwxyzE");
  // With a window of 1 KiB an empty end marker gives nothing, although it was accepted for the
  // whole file above.
  EXPECT_EQ(ReadFileByteSection(big, "START", "", 1), "");
  const QString close = write(dir, "c.bin", "STARTabcEND");
  // Only three bytes lie between these markers, and such a short run is returned as empty.
  EXPECT_EQ(ReadFileByteSection(close, "START", "END", 0), "");
  EXPECT_EQ(ReadFileByteSection(close, "NONE", "END", 0), "");
}

TEST(FileBlocks, AppendAndRemoveRoundTripKeepsEveryOtherByte) {
  TempDir dir;
  const QByteArray audio = audioLike(70000);
  const QString block = "<ZV5SYNCT>10|la|20|la|30|la|/<ZV5SYNCT>";
  const struct {
    QByteArray trailer;
    bool ignoreId3v1;
    qsizetype blockAt;  // from the end of the file
  } cases[] = {{"", false, 0}, {id3v1(), false, 128}, {id3v1(), true, 0}, {QByteArray(127, 'y'), false, 0}};
  for (const auto& c : cases) {
    const QByteArray original = audio + c.trailer;
    const QString song = write(dir, "song.mp3", original);
    ASSERT_TRUE(AppendTextToFile(song, block, c.ignoreId3v1));
    const QByteArray with = slurp(song);
    // The block is plain ASCII, so its length in characters is also its length in bytes.
    ASSERT_EQ(with.size(), original.size() + block.size());
    EXPECT_EQ(with.mid(with.size() - c.blockAt - block.size(), block.size()), block.toLatin1());
    EXPECT_TRUE(RemoveFileTagBlock(song, "<ZV5SYNCT>", "/<ZV5SYNCT>"));
    // Removal must restore the original exactly, with the trailer back against the audio. A second
    // removal finds nothing, returns false and leaves the file alone.
    EXPECT_EQ(slurp(song), original) << c.trailer.size() << c.ignoreId3v1;
    EXPECT_FALSE(RemoveFileTagBlock(song, "<ZV5SYNCT>", "/<ZV5SYNCT>"));  // absent
    EXPECT_EQ(slurp(song), original);
  }
}

TEST(FileBlocks, RemoveBlocksAndTruncate) {
  TempDir dir;
  const QString only = write(dir, "only.mp3", "LYRICSBEGINsome lyrics hereLYRICS200");
  EXPECT_TRUE(RemoveFileTagBlock(only, "LYRICSBEGIN", "LYRICS200"));
  // When the block is all there is, the file remains, with no bytes in it.
  EXPECT_EQ(slurp(only), "");

  const QByteArray unfinished = audioLike(500) + "CHORDSBEGIN Am C G";
  const QString noEnd = write(dir, "n.mp3", unfinished);
  // Without an end marker there is no telling where the block stops, so nothing is cut.
  EXPECT_FALSE(RemoveFileTagBlock(noEnd, "CHORDSBEGIN", "CHORDS200"));
  EXPECT_EQ(slurp(noEnd), unfinished);

  const QByteArray audio = audioLike(1000);
  const QString two = write(dir, "t.mp3", audio + "CHORDSBEGIN1CHORDS200" + "CHORDSBEGIN2CHORDS200" + id3v1());
  // The result is the number of blocks removed, 2, even though 3 was passed.
  EXPECT_EQ(RemoveFileTagBlocks(two, "CHORDSBEGIN", "CHORDS200", 3), 2);
  EXPECT_EQ(slurp(two), audio + id3v1());

  // 11 + 8 = 19 bytes from the tag to the end, one below the minimum of 20, so the file is kept.
  // One more "z" reaches 20 and the file is cut at the tag.
  const QByteArray tail19 = "LYRICSBEGIN" + QByteArray(8, 'z');
  const QString shortTail = write(dir, "s.mp3", audio + tail19);
  EXPECT_FALSE(TruncateFileAtTag(shortTail, "LYRICSBEGIN", 20, 64000));
  EXPECT_EQ(slurp(shortTail).size(), audio.size() + 19);
  const QString longTail = write(dir, "l.mp3", audio + tail19 + "z");
  EXPECT_TRUE(TruncateFileAtTag(longTail, "LYRICSBEGIN", 20, 64000));
  EXPECT_EQ(slurp(longTail), audio);
  EXPECT_THROW(RemoveFileTagBlock(QString::fromStdString(dir.file("missing")), "A", "B"), FileError);
}

TEST(FileBlocks, InsertBytesAtEdges) {
  TempDir dir;
  const QString f = write(dir, "f.bin", "0123456789");
  // Inserting nothing succeeds at any position, even 99 in a file of 10 bytes, because the
  // position is not held against it.
  EXPECT_TRUE(InsertBytesIntoFile(f, "", 99));
  EXPECT_EQ(slurp(f), "0123456789");
  EXPECT_FALSE(InsertBytesIntoFile(f, "x", -1));
  // Position 10 equals the size and means append, so 11 is the first one refused.
  EXPECT_FALSE(InsertBytesIntoFile(f, "x", 11));
  EXPECT_EQ(slurp(f), "0123456789");
  EXPECT_TRUE(InsertBytesIntoFile(f, "ab", 10));
  EXPECT_EQ(slurp(f), "0123456789ab");
  EXPECT_TRUE(InsertBytesIntoFile(f, "--", 0));
  // Positions refer to the file as it is now: after "--" went in front, 5 falls between "--012"
  // and "3456789ab".
  EXPECT_TRUE(InsertBytesIntoFile(f, "|", 5));
  EXPECT_EQ(slurp(f), "--012|3456789ab");
  // 10 + 2 + 2 + 1 bytes, so the refused and empty inserts added nothing.
  EXPECT_EQ(GetFileSizeBytes(f), 15);
  EXPECT_THROW(GetFileSizeBytes(QString::fromStdString(dir.file("none"))), FileError);
}

}  // namespace zv
