// Golden bytes of the sync-text block, the SYLT tag and the MP3 routines.
#include "editor/mp3_sylt.h"
#include "editor/sync_text_writer.h"
#include "editor_fixtures.h"
#include "test_support.h"
#include "../playback/qstring_print.h"
#include "playback/files/whole_file.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using namespace Qt::StringLiterals;

// fromHex skips characters that are not hex digits, and adjacent literals join, so the expected
// bytes can be split by field.
QByteArray hex(const char* h) { return QByteArray::fromHex(h); }

// The entries part E of a tag (after the 55 bytes of header, frame header and descriptor) without the
// 26-byte tail and the padding.
QByteArray entriesPart(const QByteArray& tag) { return tag.mid(55, tag.size() - 55 - 26 - 256); }

// One list of times in milliseconds and texts with the bytes expected for it. An entry is the
// text, a zero byte and the time in four big-endian bytes: 500 gives 00 00 01 F4.
struct SyltCase {
  const char* name;
  std::vector<TSyllableEntry> entries;
  QByteArray e;
};

TEST(SyltTag, EntriesPart) {
  const QString lf = u"\n"_s;
  // A line break is not an entry of its own but an 0A put before the next text, whose time is the
  // one written. In the case of two breaks, 20 and 30 disappear and "b" follows 0A with its own
  // 40, hex 28.
  const std::vector<SyltCase> cases = {
      {"zero time written as 1", {{0, u"La"_s}, {500, u"la"_s}}, hex("4C610000000001" "6C6100000001F4")},
      {"break first gives no 0A", {{0, lf}, {10, u"a"_s}}, hex("61000000000A")},
      {"two breaks give one 0A", {{10, u"a"_s}, {20, lf}, {30, lf}, {40, u"b"_s}}, hex("61000000000A" "0A6200" "00000028")},
      {"break after the last gives nothing", {{10, u"a"_s}, {20, lf}}, hex("61000000000A")},
      {"empty text keeps a pending break", {{10, u"a"_s}, {20, lf}, {30, u""_s}, {40, u"b"_s}},
       hex("61000000000A" "0A6200" "00000028")},
      {"Windows-1252 texts", {{1, u"€“é”"_s}}, hex("8093E994" "0000000001")},
  };
  // The signature has to be on, because entriesPart cuts off the 26-byte tail that comes with it.
  for (const SyltCase& c : cases) EXPECT_EQ(entriesPart(BuildSyltTag(c.entries, true)).toHex(), c.e.toHex()) << c.name;
}

TEST(SyltTag, LayoutWithoutEntries) {
  const QByteArray tag = BuildSyltTag({}, true);
  ASSERT_EQ(tag.size(), 337);
  // The 55 bytes are 10 of tag header, 10 of frame header and 35 of descriptor. The frame body is
  // 35 + 26 = 61, and the tag size is 10 + 61 + 256 = 327, which leaves out the tag's own header.
  QByteArray head = hex("494433030000") + SynchsafeBytes(61 + 266) + "SYLT" + BE32Bytes(61) + hex("0000" "00") + "XXX" +
                    hex("0201") + "Converted from Zonvale vX.00" + QByteArray(1, '\0');
  EXPECT_EQ(tag.left(55).toHex(), head.toHex());
  EXPECT_EQ(tag.mid(55, 26).toHex(), (hex("0A") + "Syncro by Zonvale  " + hex("0005F5E0FF0A")).toHex());
  EXPECT_EQ(tag.mid(81), QByteArray(256, '\0'));
  // The tail shrinks from 26 bytes to 1, so the body is 36; two headers of 10 and the padding of
  // 256 bring the tag to 312.
  EXPECT_EQ(BuildSyltTag({}, false).size(), 61 - 25 + 276);  // the tail is one 0A without the signature
}

TEST(Mp3Bytes, Helpers) {
  EXPECT_EQ(BE32Bytes(0x01020304).toHex(), "01020304");
  // 327 is 2 * 128 + 71, so the last two bytes are 02 and 47.
  EXPECT_EQ(SynchsafeBytes(327).toHex(), "00000247");
  EXPECT_EQ(SynchsafeDecode(0, 0, 2, 0x47), 327u);
  // Four bytes of seven bits make 28 bits, the largest size a tag can state.
  EXPECT_EQ(SynchsafeDecode(0x7F, 0x7F, 0x7F, 0x7F), 0x0FFFFFFFu);
  QByteArray b;
  AppendBytes(b, {});
  AppendByte(b, 7);
  AppendZeros(b, 2);
  EXPECT_EQ(b.toHex(), "070000");

  QByteArray tag = hex("49443303001000000100");  // footer flag, size 128
  tag += QByteArray(300, '\0');
  // The header counts 10 bytes and the footer another 10, neither being part of the stated 128.
  // Clearing the flag below leaves 138.
  EXPECT_EQ(ID3v2TagSize(tag, 0), 128 + 20);
  tag[5] = 0;
  EXPECT_EQ(ID3v2TagSize(tag, 0), 138);
  // 0 means no tag at this offset, and likewise for data shorter than the 10-byte header.
  EXPECT_EQ(ID3v2TagSize(tag, 1), 0);
  EXPECT_EQ(ID3v2TagSize(tag.left(9), 0), 0);

  EXPECT_EQ(FindFirstMpegFrame(hex("0011FFFB90")), 2);
  // A frame starts with eleven set bits. DF has its third bit clear, and the last FF has no byte
  // after it.
  EXPECT_EQ(FindFirstMpegFrame(hex("FFDF00FF")), -1);
  // The first FFFB sits at 20, inside the 138 bytes of the tag, and is passed over. The 310 bytes
  // of the tag data and those two put the second at 312.
  EXPECT_EQ(FindFirstMpegFrame(tag.left(20) + hex("FFFB") + tag.mid(20) + hex("FFFB")), 312);  // none inside the tag
  EXPECT_EQ(FindFirstMpegFrame(hex("4944330300000000007F") + hex("FFFB")), -1);  // size past the end
}

TEST(Mp3Bytes, StripID3v2) {
  test::TempDir dir;
  const QString plain = QString::fromStdString(dir.file("plain.mp3"));
  const QByteArray audio = hex("FFFB9064") + QByteArray(100, 'a');
  ReplaceFileContents(plain, audio);
  EXPECT_TRUE(StripID3v2(plain));
  EXPECT_EQ(ReadWholeFile(plain), audio);

  const QString past = QString::fromStdString(dir.file("past.mp3"));
  // The size reads 15 * 16384 + 127 * 128 + 127 = 262143, far past the 134 bytes of the file. Such
  // a tag is left in place, and the call still returns true.
  const QByteArray broken = hex("494433030000000F7F7F") + QByteArray(20, '\0') + audio;
  ReplaceFileContents(past, broken);
  EXPECT_TRUE(StripID3v2(past));
  EXPECT_EQ(ReadWholeFile(past), broken);

  const QString tagged = QString::fromStdString(dir.file("tagged.mp3"));
  // The audio begins with FFFB, which marks where the stripped file has to start, beyond the tag
  // and the seven stray zeros.
  ReplaceFileContents(tagged, BuildSyltTag({{5, u"a"_s}}, true) + QByteArray(7, '\0') + audio);
  EXPECT_TRUE(StripID3v2(tagged));
  EXPECT_EQ(ReadWholeFile(tagged), audio);  // padding after the tag goes too
}

class SyncTextBlock : public test::EditorFixture {
protected:
  // Fills the timeline by index from 0 and sets the count, so the list must fit the array. Entries
  // past its end stay as they were unless ClearChordTimeline ran first.
  void chords(const std::vector<AUDIO_MARK>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) ChordTimeline[i] = list[i];
    ChordCount = int(list.size());
  }
};

TEST_F(SyncTextBlock, Table) {
  struct Case {
    const char* name;
    std::vector<AUDIO_MARK> lyrics, chordList;
    QString block, saveBlock;
  };
  // Lyrics close with an empty entry "0||" and chords open with one. The plain block leaves out a
  // part that has nothing in it, while the save block writes both parts, an empty one as its "0||"
  // between the tags.
  const std::vector<Case> cases = {
      {"example", {{1200, u"Ciao"_s}, {1800, u"\n"_s}, {2500, u"a"_s}}, {{1000, u"DO"_s}},
       u"<ZV5SYNCT>1200|Ciao|1800|\n|2500|a|0||/<ZV5SYNCT><ZV5CHORD>0||1000|DO|/<ZV5CHORD>"_s,
       u"<ZV5SYNCT>1200|Ciao|1800|\n|2500|a|0||/<ZV5SYNCT><ZV5CHORD>0||1000|DO|/<ZV5CHORD>"_s},
      {"chords only", {}, {{0, u"Am"_s}}, u"<ZV5CHORD>0||0|Am|/<ZV5CHORD>"_s,
       u"<ZV5SYNCT>0||/<ZV5SYNCT><ZV5CHORD>0||0|Am|/<ZV5CHORD>"_s},
      {"lyrics only", {{7, u"la"_s}}, {}, u"<ZV5SYNCT>7|la|0||/<ZV5SYNCT>"_s,
       u"<ZV5SYNCT>7|la|0||/<ZV5SYNCT><ZV5CHORD>0||/<ZV5CHORD>"_s},
      {"nothing", {}, {}, u""_s, u"<ZV5SYNCT>0||/<ZV5SYNCT><ZV5CHORD>0||/<ZV5CHORD>"_s},
      {"bar in texts", {{5, u"a|b"_s}}, {{6, u"C|D"_s}}, u"<ZV5SYNCT>5|a¦b|0||/<ZV5SYNCT><ZV5CHORD>0||6|C¦D|/<ZV5CHORD>"_s,
       u"<ZV5SYNCT>5|a¦b|0||/<ZV5SYNCT><ZV5CHORD>0||6|C¦D|/<ZV5CHORD>"_s},
  };
  for (const Case& c : cases) {
    SyncLyrics = c.lyrics;
    ClearChordTimeline();
    chords(c.chordList);
    EXPECT_EQ(BuildSyncTextBlock(), c.block) << c.name;
    EXPECT_EQ(BuildZonvaleSaveBlock(), c.saveBlock) << c.name;
  }
}

}  // namespace
}  // namespace zv
