// Timed-lines files: time tags with and without fractions, several tags on one line, tag lines, blank
// lines, word stamps of enhanced lines, encodings, and the path beside the song.
#include "lyrics/lrc_reader.h"
#include "playback/start/side_paths.h"
#include "lyrics_fixtures.h"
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

// Checks timed-lines reading at two levels. ParseTimedLyricText turns a text into entries that the
// tests compare directly, while ReadTimedLyricLines and ReadLrcLyrics read files and fill the
// global SyncLyrics, LyricLines and CurrentLineIndex. Because that model is shared by the whole
// test program, it is reset before and after each test, and a test that reads several files resets
// it in between. Files are written to a temporary folder owned by the fixture.
class Lrc : public ::testing::Test {
protected:
  void SetUp() override { test::resetLyricModel(); }
  void TearDown() override { test::resetLyricModel(); }
  QString path(const char* name) const { return QString::fromStdString(tmp_.file(name)); }
  test::TempDir tmp_;
};

TEST_F(Lrc, TimeTags) {
  struct Case {
    const char* name;
    QString text;
    Entries expected;
  };
  // Times are in milliseconds: [01:02.50] is 60000 + 2000 + 500 = 62500, and a fraction of one
  // digit counts tenths, so .5 is also 500. Every expected text starts with a line feed, the mark
  // that opens a new line. A positive offset is subtracted and the result held at 0: 200 - 500
  // gives 0, not -300. For the length limit, "[00:01]a" has 8 characters and is dropped,
  // "[00:02]bc" has 9 and is kept.
  const std::vector<Case> cases = {
      {"two-digit fraction", u"[01:02.50]Hello"_s, {{62500, u"\nHello"_s}}},
      {"three-digit fraction", u"[01:02.505]Hello"_s, {{62505, u"\nHello"_s}}},
      {"one-digit fraction", u"[01:02.5]Hello"_s, {{62500, u"\nHello"_s}}},
      {"no fraction", u"[01:02]Hello there"_s, {{62000, u"\nHello there"_s}}},
      {"colon before the fraction", u"[00:10:25]Again"_s, {{10250, u"\nAgain"_s}}},
      {"text before the first bracket is dropped", u"junk[00:03.00]Text"_s, {{3000, u"\nText"_s}}},
      {"several tags show the line at each time", u"[00:30.00][00:10.00][01:00.00]Chorus"_s,
       {{10000, u"\nChorus"_s}, {30000, u"\nChorus"_s}, {60000, u"\nChorus"_s}}},
      {"tag lines and blank lines give nothing", u"[ar:Someone]\n[ti:A title]\n\n   \n[00:01.00]One"_s,
       {{1000, u"\nOne"_s}}},
      {"lines of every ending, sorted by time", u"[00:05.00]Two\r\n[00:01.00]One\r[00:09.00]Three\n"_s,
       {{1000, u"\nOne"_s}, {5000, u"\nTwo"_s}, {9000, u"\nThree"_s}}},
      {"equal times keep their order", u"[00:01.00]A1\n[00:01.00]A2"_s, {{1000, u"\nA1"_s}, {1000, u"\nA2"_s}}},
      {"an empty text at a time clears the line", u"[00:04.00]Word\n[00:06.00]"_s,
       {{4000, u"\nWord"_s}, {6000, u"\n"_s}}},
      {"lines shorter than 9 characters are skipped", u"[00:01]a\n[00:02]bc"_s, {{2000, u"\nbc"_s}}},
      {"a bracket that is not a time", u"[0a:01.00]Nope\n[00:01.0x]Kept as text"_s,
       {{1000, u"\n0x]Kept as text"_s}}},
      {"a positive offset shows every line earlier", u"[offset:+500]\n[00:01.00]One\n[00:02.00][00:00.20]Two"_s,
       {{0, u"\nTwo"_s}, {500, u"\nOne"_s}, {1500, u"\nTwo"_s}}},
      {"a negative offset later, wherever the tag is", u"[00:01.00]One\n [Offset: -250] \n[00:02.00]Two"_s,
       {{1250, u"\nOne"_s}, {2250, u"\nTwo"_s}}},
      {"an offset that is not an integer is ignored", u"[offset:1.5]\n[00:01.00]One"_s, {{1000, u"\nOne"_s}}},
      {"the word stamps of an enhanced line are not text",
       u"[00:01.00]<00:01.00>Twin <00:01.50>kle <00:02.00>twin <00:02.50>kle <00:03.00>"_s,
       {{1000, u"\nTwin kle twin kle"_s}}},
      {"angle brackets that are no stamp stay", u"[00:01.00]<b>1 < 2</b> <0:1>"_s,
       {{1000, u"\n<b>1 < 2</b> <0:1>"_s}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(entriesOf(ParseTimedLyricText(c.text)), c.expected);
  }
}

TEST_F(Lrc, FileFillsEntriesAndLinesInTimeOrder) {
  const QString song = path("song.mp3");
  test::writeFileBytes(song, test::fakeAudio());
  test::writeFileBytes(path("song.lrc"), u"[ti:Song]\n[00:20.00]Second line\n[00:10.00][00:30.00]First and third\n"_s.toUtf8());
  // ReadLrcLyrics takes no path; it finds song.lrc through the name of the current song, so this
  // must be set first.
  CurrentSong.filename = song;
  ASSERT_TRUE(ReadLrcLyrics());
  EXPECT_EQ(entriesOf(SyncLyrics), (Entries{{10000, u"\nFirst and third"_s}, {20000, u"\nSecond line"_s},
                                            {30000, u"\nFirst and third"_s}}));
  EXPECT_EQ(LyricLines[0], u""_s);
  EXPECT_EQ(LyricLines[1], u"First and third"_s);
  EXPECT_EQ(LyricLines[2], u"Second line"_s);
  EXPECT_EQ(LyricLines[3], u"First and third"_s);
  // Reading leaves the index on the last line built.
  EXPECT_EQ(CurrentLineIndex, 3);
}

TEST_F(Lrc, EncodingsAreDetected) {
  const QString text = u"[00:01.00]Perch\u00e9 no\n[00:02.00]\u0416\u0438\u0437\u043d\u044c \u00e8 bella\n"_s;
  // These encoders write no byte order mark by default, so the marks are put in front by hand
  // below.
  QStringEncoder le(QStringEncoder::Utf16LE), be(QStringEncoder::Utf16BE);
  const std::vector<std::pair<const char*, QByteArray>> files = {
      {"utf8.lrc", text.toUtf8()},
      {"utf8bom.lrc", "\xEF\xBB\xBF" + text.toUtf8()},
      {"utf16le.lrc", "\xFF\xFE" + QByteArray(le.encode(text))},
      {"utf16be.lrc", "\xFE\xFF" + QByteArray(be.encode(text))},
  };
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    // Without this the lines of the preceding file, which are the same, would satisfy the checks
    // even if this file were not decoded.
    test::resetLyricModel();
    ASSERT_TRUE(ReadTimedLyricLines(test::writeFileBytes(path(name), bytes), true));
    EXPECT_EQ(LyricLines[1], u"Perch\u00e9 no"_s);
    EXPECT_EQ(LyricLines[2], u"\u0416\u0438\u0437\u043d\u044c \u00e8 bella"_s);
  }
  test::resetLyricModel();
  // The byte E9 followed by a blank is not valid UTF-8 and there is no byte order mark, so the
  // text has to be taken as a single-byte encoding.
  ASSERT_TRUE(ReadTimedLyricLines(test::writeFileBytes(path("latin1.lrc"), "[00:01.00]Perch\xE9 no, caf\xE9 latte e cornetto\n"), true));
  EXPECT_EQ(LyricLines[1], u"Perch\u00e9 no, caf\u00e9 latte e cornetto"_s);
}

TEST_F(Lrc, ShortAndMissingFiles) {
  // The tag and text are well formed; the file is refused for its length alone, and no entry may
  // be left behind.
  EXPECT_FALSE(ReadTimedLyricLines(test::writeFileBytes(path("short.lrc"), "[00:01.00]Only a short line"), true));
  EXPECT_TRUE(SyncLyrics.empty());
  EXPECT_FALSE(ReadTimedLyricLines(path("none.lrc"), true));
  // No timed-lines file lies beside this song, so the lookup itself has to report failure.
  CurrentSong.filename = path("alone.mp3");
  EXPECT_FALSE(ReadLrcLyrics());
  // A song file is read from its lyrics section.
  const QByteArray section = "LYRICSBEGIN[00:01.00]From the section\n[00:02.00]Second line here\nLYRICS200";
  // With false as the last argument the lines are looked for between the section's begin and end
  // marks, behind the audio bytes, rather than from the start of the file.
  ASSERT_TRUE(ReadTimedLyricLines(test::writeFileBytes(path("sect.mp3"), test::fakeAudio() + section), false));
  EXPECT_EQ(LyricLines[1], u"From the section"_s);
  EXPECT_EQ(LyricLines[2], u"Second line here"_s);
}

// Only a dot inside the file name starts an extension: the one in the folder "m.d" is left alone,
// and the leading dot of ".hidden" belongs to the name, so the new extension is appended.
TEST_F(Lrc, SidePaths) {
  EXPECT_EQ(SongSidePath(u"/m/song.mp3"_s, u"lrc"_s), u"/m/song.lrc"_s);
  EXPECT_EQ(SongSidePath(u"/m/song.wave"_s, u"lrc"_s), u"/m/song.lrc"_s);
  EXPECT_EQ(SongSidePath(u"/m.d/song"_s, u"cdg"_s), u"/m.d/song.cdg"_s);
  EXPECT_EQ(SongSidePath(u"/m/.hidden"_s, u"lrc"_s), u"/m/.hidden.lrc"_s);
}

TEST_F(Lrc, IsNumeric) {
  for (const char* yes : {"0", "7", "42", " 123 "}) EXPECT_TRUE(IsNumeric(QString::fromLatin1(yes))) << yes;
  // Surrounding blanks are accepted, but a sign, a leading zero, a fraction or a lack of digits is
  // not.
  for (const char* no : {"", " ", "01", "1a", "-1", "1.5"}) EXPECT_FALSE(IsNumeric(QString::fromLatin1(no))) << no;
}

}  // namespace
}  // namespace zv
