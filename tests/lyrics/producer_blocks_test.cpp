// The outside producer's karaoke MP3 blocks: lyrics (plain and scrambled), syllable timing, the year rule
// and the chord block, through the song cascade and the readers themselves.
#include "lyrics/lyrics_sources.h"
#include "lyrics/producer_blocks.h"
#include "../playback/qstring_print.h"
#include "producer_fixtures.h"
#include "qt_file_fixtures.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using namespace Qt::StringLiterals;

QStringList timedLines(int n) {
  QStringList lines;
  for (int i = 1; i <= n; ++i) lines << u"[00:%1.50]Line %2"_s.arg(i * 2, 2, 10, QChar(u'0')).arg(i);
  return lines;
}

// Six scrambled-form lines (the separators may be any character); times 1 s apart from 1 s.
QStringList scrambledTimedLines() {
  QStringList lines;
  // The digits stand in the same columns as in "[00:01.00]", and the text starts at the same
  // column, which is all that the reader of this form goes by.
  for (int i = 1; i <= 6; ++i) lines << u"<00~%1#00|Line %2"_s.arg(i, 2, 10, QChar(u'0')).arg(i);
  return lines;
}

QByteArray syltTag() { return test::id3Tag(3, test::syltBody({{500, "sylt"}, {900, "text"}})); }

// The producer readers keep the year and the syllable mode in globals beside the lyric model. Both
// sets are reset around each test, because a year left at 2024 would shift the times read by the
// next one.
class ProducerBlocks : public ::testing::Test {
protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    test::resetLyricModel();
    ResetMliveState();
  }
  QString write(const char* name, const QByteArray& bytes) {
    // Writing under a name already used replaces the file, so the loops below can reuse one path
    // for case after case.
    return test::writeFileBytes(QString::fromStdString(tmp_.file(name)), bytes);
  }
  // Song start's audio cascade with the real readers.
  static TKarType startSong(const QString& song) {
    // ReadMliveLyrics takes no path and works on CurrentSong.filename, so the name must be set
    // before the cascade runs, and it has to match the request.
    CurrentSong.filename = song;
    return ReadAudioSongLyrics(AvailableLyricsSources(), TAudioLyricsRequest{song});
  }
  test::TempDir tmp_;
};

// The cases probe where a block is accepted: six timed lines are taken and five are not, and a
// rejected block must hand over to the SYLT frame with nothing of its own left in the model.
TEST_F(ProducerBlocks, LyricsBlocksInTheCascade) {
  const QByteArray sixPlain = test::plainLines(timedLines(6));
  const QByteArray chords = test::scrambledLines({u"[00:01.00]Am"_s, u"[00:02.00]G"_s, u"[00:03.00]F"_s});
  struct Case {
    const char* name;
    QByteArray file;
    TKarType kind;
    QString line1;
  };
  const std::vector<Case> cases = {
      {"six plain timed lines", test::fakeAudio() + test::lyricsBlock(sixPlain), krMLIVE, u"Line 1"_s},
      {"five lines are not taken, the SYLT frame wins",
       syltTag() + test::fakeAudio() + test::lyricsBlock(test::plainLines(timedLines(5))), ktID3v2, QString()},
      {"the block at the very start of the file", test::lyricsBlock(sixPlain) + test::fakeAudio(), krMLIVE, u"Line 1"_s},
      {"after a stray SBEGIN", "..SBEGIN.." + test::fakeAudio() + test::lyricsBlock(sixPlain), krMLIVE, u"Line 1"_s},
      {"the short form", test::fakeAudio() + test::shortLyricsBlock(sixPlain), krMLIVE, u"Line 1"_s},
      {"the short form when the long form holds under 40 bytes",
       test::fakeAudio() + test::shortLyricsBlock(sixPlain) + test::lyricsBlock("[00:01]x"), krMLIVE, u"Line 1"_s},
      {"scrambled, without a descrambler: on to SYLT, and its chord block is no chords",
       syltTag() + test::fakeAudio() + test::lyricsBlock(test::scrambledLines(scrambledTimedLines())) +
           test::chordsBlock(chords + test::plainLines({u"-- more chord lines ---------------"_s})),
       ktID3v2, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString song = write("song.mp3", c.file);
    EXPECT_EQ(startSong(song), c.kind);
    // This also covers the last case, whose chord block is present but scrambled: with no
    // descrambler in place it must not count as chords.
    EXPECT_FALSE(CurrentSong.HaveChords);
    EXPECT_EQ(LyricLines[1], c.line1);
    if (c.kind == krMLIVE) {
      ASSERT_EQ(SyncLyrics.size(), 6u);
      EXPECT_EQ(SyncLyrics[0].pos, 2500u);
      EXPECT_EQ(SyncLyrics[5].pos, 12500u);
      // The text of an entry begins with its own line break, so the first line lands at LyricLines
      // index 1 and the sixth at index 6.
      EXPECT_EQ(SyncLyrics[5].text, u"\nLine 6"_s);
      EXPECT_EQ(LyricLines[6], u"Line 6"_s);
      EXPECT_FALSE(MliveSyllableMode);
    } else {
      EXPECT_EQ(LyricLines[0], u"sylttext"_s);  // the producer reader left nothing behind
    }
  }
}

TEST_F(ProducerBlocks, ScrambledLinesAreReadByCharacterPosition) {
  // A descrambling step is in place while this object lives. Without one the same kind of block is
  // passed over, as the cascade test above shows.
  test::IdentityDescramble step;
  QStringList lines = scrambledTimedLines();
  lines.insert(2, u"[0a:01.00]letters in a field"_s);
  lines.insert(3, u"short"_s);
  // Other characters replace the separators, and a blank holds the column of the closing bracket.
  // 61 minutes are 3660000 ms, 59 seconds add 59000 and 99 hundredths add 990, which gives
  // 3719990.
  lines << u"x61?59!99 past an hour"_s;
  const QString song = write("scrambled.mp3", test::fakeAudio() + test::lyricsBlock(test::scrambledLines(lines)));
  // The reader is called directly, so its raw entries can be checked without the rest of the
  // cascade.
  ASSERT_TRUE(GET_AUDIO_KARAOKE_MLIVE_MODE2(song, false));
  EXPECT_TRUE(MliveSyllableMode);
  EXPECT_EQ(MliveYear, 0);  // no ID3 tag
  // One entry per line: the "(" line, the field with letters and the short line stay empty at 0.
  const test::Entries expected = {{0, {}},        {1000, u"\nLine 1"_s}, {2000, u"\nLine 2"_s}, {0, {}},
                                  {0, {}},        {3000, u"\nLine 3"_s}, {4000, u"\nLine 4"_s}, {5000, u"\nLine 5"_s},
                                  {6000, u"\nLine 6"_s}, {3719990, u"\npast an hour"_s},      {0, {}}};
  EXPECT_EQ(test::entriesOf(SyncLyrics), expected);
  // Six numbered lines and the one past an hour are counted; the entries left empty at 0 open no
  // line, which is why the last text is found at LyricLines index 7.
  EXPECT_EQ(CurrentLineIndex, 7);
  EXPECT_EQ(LyricLines[1], u"Line 1"_s);
  EXPECT_EQ(LyricLines[7], u"past an hour"_s);
}

TEST_F(ProducerBlocks, SyllableMarksSplitTheLines) {
  test::IdentityDescramble step;
  const QStringList lines = {u"[00:01.00]Hello world"_s, u"[00:03.00]Second"_s, u"[00:05.00]Third"_s,
                             u"[00:07.00]Fourth"_s,      u"[00:09.00]Fifth"_s,  u"[00:11.00]Sixth"_s};
  // A mark holds the time at which a syllable starts and the number of visible characters it
  // covers. The 5 takes "Hello" at 1000 and the 200 takes what is left at 1500. The mark at 3200
  // lies past the second line's 3000, so it moves on to that line and takes all of "Second".
  const QStringList marks = {u"[00:01.00]5"_s,    // "Hello"
                             u"[00:01.50]200"_s,  // 127 and more: the rest, " world"
                             u"[00:03.20]127"_s,  // past the next line's time: the second line's
                             u"[00:03.30]x"_s};   // no count: not a mark
  const QString song = write("colors.mp3", test::fakeAudio() + test::lyricsBlock(test::scrambledLines(lines)) +
                                               test::colorsBlock(test::plainLines(marks)));
  EXPECT_EQ(startSong(song), krMLIVE);
  const test::Entries expected = {{0, {}},
                                  {1000, u"\n"_s},
                                  {1000, u"Hello"_s},
                                  {1500, u" world"_s},
                                  {3200, u"\n"_s},
                                  {3200, u"Second"_s},
                                  {5000, u"\nThird"_s},
                                  {7000, u"\nFourth"_s},
                                  {9000, u"\nFifth"_s},
                                  {11000, u"\nSixth"_s},
                                  {0, {}}};
  // A line split by marks gets its break as an entry of its own, timed with its first mark, so
  // "Second" moves from 3000 to 3200. Lines without marks keep one entry with the break inside the
  // text.
  EXPECT_EQ(test::entriesOf(SyncLyrics), expected);
  EXPECT_EQ(LyricLines[1], u"Hello world"_s);
  // Entries that hold nothing but a break add no syllable time, and neither do the empty ones, so
  // 1000 and 3200 occur once after the leading 0.
  EXPECT_EQ(SyllableTimes, (std::vector<std::uint32_t>{0, 1000, 1500, 3200, 5000, 7000, 9000, 11000}));
}

TEST_F(ProducerBlocks, WholeLineTimingWithoutColorsOrForAPlainBlock) {
  test::IdentityDescramble step;
  const QByteArray colors = test::colorsBlock(test::plainLines({u"[00:02.00]2"_s, u"[00:02.20]127"_s}));
  const QString scrambled = write("nocolors.mp3", test::fakeAudio() + test::lyricsBlock(test::scrambledLines(scrambledTimedLines())));
  EXPECT_EQ(startSong(scrambled), krMLIVE);
  EXPECT_EQ(SyncLyrics.size(), 8u);
  EXPECT_EQ(SyncLyrics[1].text, u"\nLine 1"_s);

  const QString plain = write("plain.mp3", test::fakeAudio() + test::lyricsBlock(test::plainLines(timedLines(6))) + colors);
  EXPECT_EQ(startSong(plain), krMLIVE);
  EXPECT_FALSE(MliveSyllableMode);
  EXPECT_EQ(SyncLyrics.size(), 6u);
  EXPECT_EQ(SyncLyrics[0].text, u"\nLine 1"_s);
}

TEST_F(ProducerBlocks, From2024EveryTimeIs200MsEarlier) {
  // Both the lyrics and the chords of this song are scrambled, so the step must stay in place for
  // both reads.
  test::IdentityDescramble step;
  const QByteArray blocks =
      test::fakeAudio() + test::lyricsBlock(test::scrambledLines(scrambledTimedLines())) +
      test::colorsBlock(test::plainLines({u"[00:01.00]2"_s, u"[00:01.30]127"_s, u"[00:02.10]127"_s})) +
      test::chordsBlock(test::scrambledLines({u"[00:00.15]C"_s, u"[01:02.50]Am"_s, u"[00:03.00]G"_s}));
  struct Read {
    test::Entries lyrics, chords;
  };
  // The two reads differ in nothing but the year in the ID3 tag, so a difference between their
  // results can come from the year rule alone. The results are copied out because the second read
  // overwrites the model.
  const auto readYear = [&](const char* year) {
    const QString song = write("year.mp3", test::id3YearTag(year) + blocks);
    EXPECT_EQ(startSong(song), krMLIVE);
    EXPECT_EQ(MliveYear, QByteArray(year).toInt());
    EXPECT_TRUE(CurrentSong.HaveChords);
    Read r{test::entriesOf(SyncLyrics), {}};
    for (int i = 0; i < ChordCount; ++i) r.chords.push_back({ChordTimeline[std::size_t(i)].pos, ChordTimeline[std::size_t(i)].text});
    return r;
  };
  const Read before = readYear("2023");
  const Read after = readYear("2024");
  // The 11 entries are the empty one of the "(" line, three for the first line, two for the
  // second, four whole lines and the empty one at the end.
  ASSERT_EQ(before.lyrics.size(), 11u);  // two syllables and a break, then a break and the second line
  ASSERT_EQ(after.lyrics.size(), before.lyrics.size());
  for (std::size_t i = 0; i < before.lyrics.size(); ++i) {
    EXPECT_EQ(after.lyrics[i].second, before.lyrics[i].second);
    // An entry at 0 has no time of its own and is not shifted; subtracting 200 from an unsigned 0
    // would wrap around to a huge position.
    EXPECT_EQ(after.lyrics[i].first, before.lyrics[i].first == 0 ? 0u : before.lyrics[i].first - 200) << i;
  }
  // Chords stay in the order of the block and are not sorted by time: G at 3000 follows Am at
  // 62500.
  EXPECT_EQ(before.chords, (test::Entries{{150, u"C"_s}, {62500, u"Am"_s}, {3000, u"G"_s}}));
  // The first chord would land at 150 - 200 = -50 and is held at 1 instead, while the others move
  // by the full 200, as 62500 to 62300 does.
  EXPECT_EQ(after.chords, (test::Entries{{1, u"C"_s}, {62300, u"Am"_s}, {2800, u"G"_s}}));
}

TEST(ProducerText, NthVisibleCharPos) {
  // The result is the index just after the n-th character that is neither a blank nor a line
  // break. In "a\r\nb c" the second such character is b at index 3, so the answer is 4. With too
  // few characters the result is the length of the text, and with n of zero or less it is 0.
  const std::vector<std::tuple<QString, int, int>> cases = {
      {u"Hello"_s, 1, 1},   {u"\n Hello"_s, 1, 3}, {u"a b c"_s, 2, 3},   {u"a\r\nb c"_s, 2, 4},
      {u"abcd"_s, 3, 3},    {u"abc"_s, 3, 3},      {u"ab"_s, 5, 2},      {u"  "_s, 1, 2},
      {QString(), 1, 0},    {u"abc"_s, 0, 0},      {u"abc"_s, -4, 0},
  };
  for (const auto& [text, n, pos] : cases) EXPECT_EQ(NthVisibleCharPos(text, n), pos) << text.toStdString() << " " << n;
}

TEST_F(ProducerBlocks, Id3Year) {
  // The header announces 32 bytes, but the data ends after 19, in the middle of the frame header.
  // The length is passed explicitly because the bytes contain zeros, which would otherwise end the
  // string early.
  const QByteArray cutShort = QByteArray("ID3\x03\x00\x00\x00\x00\x00\x20TYER\x00\x00\x00\x05\x00", 19);
  const std::vector<std::pair<QByteArray, int>> cases = {
      {test::id3YearTag("2024"), 2024},
      {test::id3YearTag("1999"), 1999},
      {test::id3YearTag("3024"), 0},
      {test::id3YearTag("20a4"), 0},
      {test::id3YearTag("202"), 0},
      {syltTag(), 0},
      {cutShort, 0},
      {QByteArray(4096, '\0') + test::id3YearTag("2024"), 0},  // past the first 4 KiB
  };
  for (const auto& [head, year] : cases) {
    // The year is cleared before each case, so a 0 cannot be hidden by the 2024 or 1999 of an
    // earlier one.
    ResetMliveState();
    // The start of the file is printed as hex on failure, since the tag bytes are mostly not
    // printable.
    EXPECT_EQ(ReadId3Year(write("tag.mp3", head)), year) << head.left(40).toHex().constData();
  }
  EXPECT_EQ(ReadId3Year(u"/no/such/file.mp3"_s), 0);
}

TEST_F(ProducerBlocks, ChordBlock) {
  test::IdentityDescramble step;
  // One chord line alone makes a block too short to be read, as a case below shows; this line
  // brings it up to length and is itself skipped, being no timed line.
  const QByteArray filler = test::plainLines({u"-- the producer's own line ------"_s});
  const auto read = [&](const QByteArray& block) {
    // The reset clears the year, so times read through this helper are unshifted unless the year
    // is set afterwards.
    ResetMliveState();
    return ReadChordsBlock(write("chords.mp3", test::fakeAudio() + block));
  };
  const QByteArray am = test::scrambledLines({u"[01:02.50]Am"_s}) + filler;
  ASSERT_TRUE(read(test::chordsBlock(am)));
  EXPECT_EQ(ChordCount, 1);
  EXPECT_EQ(ChordTimeline[0].pos, 62500u);
  EXPECT_EQ(ChordTimeline[0].text, u"Am"_s);
  // The slot after the last chord carries kFreeChordPos, which marks where the used part of the
  // timeline ends.
  EXPECT_EQ(ChordTimeline[1].pos, kFreeChordPos);
  // The chord reader takes the year from this global and not from the file, which has no tag here.
  // The next call therefore bypasses the helper, whose reset would clear the year, and 62500
  // becomes 62300.
  MliveYear = 2024;
  ASSERT_TRUE(ReadChordsBlock(write("chords.mp3", test::fakeAudio() + test::chordsBlock(am))));
  EXPECT_EQ(ChordTimeline[0].pos, 62300u);

  const std::vector<std::pair<const char*, QByteArray>> notRead = {
      {"no \"(\" in the first 33 bytes", test::chordsBlock(am, 33)},
      {"the \"(\" at byte 0", test::chordsBlock(am, 0)},
      {"too short", test::chordsBlock(test::scrambledLines({u"[01:02.50]Am"_s}))},
      {"markers too close", "CHORDSBEGIN(.[00:01]CHORDS200"},
      {"the end marker before the start", "CHORDS200" + test::chordsBlock(am).chopped(9)},
      {"no chord lines", test::chordsBlock(test::scrambledLines({u"[xx:01.00]Am"_s}) + filler)},
  };
  for (const auto& [name, block] : notRead) {
    EXPECT_FALSE(read(block)) << name;
    EXPECT_EQ(ChordCount, 0) << name;
    // A block that is turned down must leave the timeline empty, not merely return false, because
    // a successful read came before these cases.
    EXPECT_EQ(ChordTimeline[0].pos, kFreeChordPos) << name;
  }

  // Chords follow one another whatever lines lie between them, and the count stays within the timeline.
  ASSERT_TRUE(read(test::chordsBlock(
      test::scrambledLines({u"[00:01.00]Am"_s, u"not a chord line at all"_s, u"[0x:01.50]F"_s, u"[00:02.00]G"_s}))));
  // Lines that are no chords are dropped without leaving a gap, unlike in the scrambled lyrics,
  // where such a line keeps an empty entry at 0. So G takes index 1.
  EXPECT_EQ((test::Entries{{ChordTimeline[0].pos, ChordTimeline[0].text}, {ChordTimeline[1].pos, ChordTimeline[1].text}}),
            (test::Entries{{1000, u"Am"_s}, {2000, u"G"_s}}));
  EXPECT_EQ(ChordTimeline[2].pos, kFreeChordPos);
  EXPECT_EQ(ChordCount, 2);
  EXPECT_EQ(ChordNameCount, 2);
  // 5000 chords are more than the timeline holds. The surplus is dropped, and both counts stop at
  // the size, so indexing by them stays inside the timeline.
  ASSERT_TRUE(read(test::chordsBlock(test::scrambledLines(QStringList(5000, u"[00:01.00]C"_s)))));
  EXPECT_EQ(ChordCount, kChordTimelineSize);
  EXPECT_EQ(ChordNameCount, kChordTimelineSize);
  EXPECT_EQ(ChordTimeline[kChordTimelineSize - 1].text, u"C"_s);
}

TEST_F(ProducerBlocks, BrokenBlocksReadNothing) {
  // With the step in place, a refusal comes from the layout of the block and not from a missing
  // descrambler.
  test::IdentityDescramble step;
  const std::vector<std::pair<const char*, QByteArray>> cases = {
      {"a block that runs to the end of the file", QByteArray("LYRICSBEGININD0000211LYR") + test::pad(200)},
      {"markers in the wrong order", "LYRICS200" + test::pad(100) + "LYRICSBEGININD0000211LYR"},
      {"binary junk", test::lyricsBlock(QByteArray("(\x01\x02\xff\xfe\r\n\x00\x00\r\r[\r[1", 16) + QByteArray(64, '\xee'))},
  };
  for (const auto& [name, bytes] : cases) {
    const QString song = write("broken.mp3", test::fakeAudio() + bytes);
    CurrentSong.filename = song;
    // The reader is called without the cascade, so no other reader can fill the lines. The model
    // is not reset inside the loop, so the checks that follow also show that earlier cases wrote
    // nothing.
    EXPECT_FALSE(ReadMliveLyrics()) << name;
    EXPECT_TRUE(SyncLyrics.empty()) << name;
    EXPECT_TRUE(LyricLines[0].isEmpty() && LyricLines[1].isEmpty()) << name;
  }
  // A file that cannot be opened is an ordinary "nothing found" for both readers.
  CurrentSong.filename = u"/no/such/song.mp3"_s;
  EXPECT_FALSE(ReadMliveLyrics());
  EXPECT_FALSE(ReadChordsBlock(CurrentSong.filename));
}

}  // namespace
}  // namespace zv
