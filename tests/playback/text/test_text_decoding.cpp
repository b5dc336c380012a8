// Text without a declared encoding: the UTF-8 structure test, byte-order marks, and the Windows-1252 page.
#include "playback/text/code_page.h"
#include "playback/text/text_decoding.h"
#include "../qstring_print.h"
#include "qt_file_fixtures.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace zv {

// The check looks at lead and continuation bytes alone. A pass therefore means the shape is right,
// not that each sequence stands for a legal character.
TEST(TextDecoding, Utf8StructureTest) {
  const struct {
    QByteArray bytes;
    bool valid;
  } cases[] = {
      {"", true},
      {"plain ascii", true},
      {"perch\xC3\xA9", true},
      {"\xE2\x82\xAC and \xF0\x9F\x8E\xA4", true},
      {"\xC0\x80", true},  // overlong forms pass: only the structure is tested
      {"perch\xE9", false},
      {"\xE2\x82", false},  // runs past the end
      {"\xE2\x41\x82", false},
      {"\x80", false},
      {"\xF8\x88\x80\x80\x80", false},
  };
  // Failures print the bytes as hex, since many of these inputs are not printable text.
  for (const auto& c : cases) EXPECT_EQ(UTF8IsValid(c.bytes), c.valid) << c.bytes.toHex().constData();

  // Byte offsets used below: "ok " fills 0 to 2, C3 A9 sits at 3 and 4, " then " fills 5 to 10,
  // and the lone E9 is at 11.
  const QByteArray mixed = "ok \xC3\xA9 then \xE9";
  // The numbers are a start and a length, so 0 and 5 end just after A9.
  EXPECT_TRUE(UTF8IsValidRange(mixed, 0, 5));
  EXPECT_FALSE(UTF8IsValidRange(mixed, 0, 4));  // cuts the two-byte sequence
  EXPECT_FALSE(UTF8IsValidRange(mixed, 0, mixed.size()));
  // An empty range is valid even where it starts on a lead byte.
  EXPECT_TRUE(UTF8IsValidRange(mixed, 3, 0));
  EXPECT_EQ(DecodeBytesAutoUTF8(mixed, 3, 2), QString("é"));
  EXPECT_EQ(DecodeBytesAutoUTF8(mixed, 11, 1), QString("é"));  // the lone E9 in the code page
}

TEST(TextDecoding, LoadTextFileAutoEncoding) {
  test::TempDir dir;
  const QString text = "Perché l'amore € è qui";
  const QByteArray utf8 = text.toUtf8();
  QByteArray le = "\xFF\xFE", be = "\xFE\xFF";
  // The UTF-16 bytes are built by hand after their byte-order mark. The euro sign, U+20AC, becomes
  // AC 20 in one array and 20 AC in the other.
  for (QChar c : text) {
    le.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
    be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
  }
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"utf8", utf8}, {"utf8bom", "\xEF\xBB\xBF" + utf8}, {"utf16le", le}, {"utf16be", be},
      {"cp1252", "Perch\xE9 l'amore \x80 \xE8 qui"},
  };
  // The code page case reaches its result by failing the structure test: E9 announces a longer
  // sequence, but a space follows it.
  for (const auto& c : cases) {
    const QString path = test::writeFileBytes(QString::fromStdString(dir.file(c.name)), c.bytes);
    EXPECT_EQ(LoadTextFileAutoEncoding(path), text) << c.name;
  }
  test::writeFileBytes(QString::fromStdString(dir.file("empty")), {});
  // An empty file and a missing one give the same empty text, so a caller can't tell them apart by
  // the result.
  EXPECT_EQ(LoadTextFileAutoEncoding(QString::fromStdString(dir.file("empty"))), "");
  EXPECT_EQ(LoadTextFileAutoEncoding(QString::fromStdString(dir.file("missing"))), "");
}

TEST(CodePage, Windows1252BothWays) {
  // The literal is split after \x80 because a hex escape would otherwise take in the digit 5 as
  // well.
  EXPECT_EQ(ToCodePageBytes("perché €5 – “ok”"), QByteArray("perch\xE9 \x80" "5 \x96 \x93ok\x94"));
  // Each character the page lacks becomes one question mark, so the length in characters is kept.
  EXPECT_EQ(ToCodePageBytes("日本 ok"), QByteArray("?? ok"));
  EXPECT_EQ(FromCodePageBytes(QByteArray("\x80\x9F\xFF")), QString("€Ÿÿ"));
  // Every byte, the five the page leaves undefined included, comes back unchanged.
  QByteArray all;
  // The counter is an int because an 8-bit one could not reach 256 and the loop would not end.
  for (int b = 0; b < 256; ++b) all.append(char(b));
  EXPECT_EQ(ToCodePageBytes(FromCodePageBytes(all)), all);
  EXPECT_EQ(FromCodePageBytes(QByteArray()), "");
}

}  // namespace zv
