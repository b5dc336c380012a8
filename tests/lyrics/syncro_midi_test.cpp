// Karaoke lines in MIDI system-exclusive messages: syllables cut from the lines by character counts,
// the two line modes, chord names and times, the message test the editor uses, and the break centring.
#include "lyrics/syncro_midi.h"
#include "lyrics_fixtures.h"
#include "syncro_fixtures.h"
#include "../playback/qstring_print.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using namespace Qt::StringLiterals;
using test::Entries;
using test::SmfTrack;

// Writes small MIDI files into a temporary folder, has ReadSyncroMidi parse them, and compares the
// lyric entries, lines, chords and mode flag it leaves in the global lyric model. Message times
// are multiples of kUnit, so a message at 3 * kUnit is expected at 750 ms. The reader's return
// value is checked against the number of entries. Two plain tests at the end work on hand-made
// data without a file: the system-exclusive message test and the moving of line breaks.
constexpr std::uint32_t kUnit = 240;  // 250 ms at 480 ticks per quarter and 120 BPM

// The lyric model is global, so it is reset on both sides of a test: entries left by an earlier
// test would be counted here, and ours would leak into the next one.
class SyncroMidi : public ::testing::Test {
protected:
  void SetUp() override { test::resetLyricModel(); }
  void TearDown() override { test::resetLyricModel(); }

  // A format-1 song: the tempo on one track, the karaoke messages on a second.
  QString song(const std::string& name, SmfTrack words) {
    // The tempo of 500000 microseconds per quarter is what makes 240 ticks last 250 ms. The track
    // ends at 40 units, 10 seconds in, well after the last message a test writes.
    SmfTrack conductor;
    conductor.tempo(0, 500000).end(40 * kUnit);
    const std::string path = dir.file(name);
    test::writeSmf(path, 1, 480, {conductor, words});
    return QString::fromStdString(path);
  }
  // Two lines and two chord names at the start.
  static SmfTrack header(const std::string& first, const std::string& second) {
    // Everything here is at tick 0, so the order of the calls is the order of the messages: the
    // first line and "Am" are the first to be used up by later line ends and chord times.
    SmfTrack t;
    t.sysex(0, test::syncroLine(first)).sysex(0, test::syncroLine(second));
    t.sysex(0, test::syncroChordName("Am")).sysex(0, test::syncroChordName("G"));
    return t;
  }
  test::TempDir dir;
};

// No syllable end of 127 occurs here, so a line-end message brings up the next whole line as an
// entry that starts with a break, and the syllables follow as entries of their own.
TEST_F(SyncroMidi, WholeLineModeGivesLinesSyllablesAndChords) {
  SmfTrack t = header("Hello world", "Second line");
  t.sysex(1 * kUnit, test::syncroLineEnd());  // the first one shows the first line
  test::syllableEnd(t, 2 * kUnit, 5);
  // The count leaves out the blank: characters 5 to 10 would give " worl", so the cut moves to 11
  // and gives " world". The second line does the same, with 6 and 10 out of 11 characters giving
  // "Second" and " line".
  test::syllableEnd(t, 3 * kUnit, 10);  // the blank before "world" is added back
  t.sysex(4 * kUnit, test::syncroChordTime());
  t.sysex(5 * kUnit, test::syncroLineEnd());
  test::syllableEnd(t, 6 * kUnit, 6);
  test::syllableEnd(t, 7 * kUnit, 10);
  t.sysex(8 * kUnit, test::syncroChordTime());
  t.sysex(9 * kUnit, test::syncroChordTime());  // no name left: an empty chord that does not count

  // Six entries: two whole lines and four syllables. Chord times are not part of the count.
  EXPECT_EQ(ReadSyncroMidi(song("whole.mid", t)), 6);
  EXPECT_FALSE(SyncroLineEndMarks);
  EXPECT_EQ(test::entriesOf(SyncLyrics), (Entries{{250, u"\nHello world"_s},
                                                  {500, u"Hello"_s},
                                                  {750, u" world"_s},
                                                  {1250, u"\nSecond line"_s},
                                                  {1500, u"Second"_s},
                                                  {1750, u" line"_s}}));
  EXPECT_EQ(LyricLines[1], u"Hello world"_s);
  EXPECT_EQ(LyricLines[2], u"Second line"_s);
  EXPECT_EQ(ChordCount, 2);
  EXPECT_TRUE(CurrentSong.HaveChords);
  // Slot 2 lies past ChordCount, yet its time is written: the third chord time, at 9 units or 2250
  // ms, found no name left.
  EXPECT_EQ(test::entriesOf({ChordTimeline[0], ChordTimeline[1], ChordTimeline[2]}),
            (Entries{{1000, u"Am"_s}, {2000, u"G"_s}, {2250, QString()}}));
}

// A value of 127 among the syllable ends switches the reader to the mode where a line end closes a
// line instead of showing the next one. The first case has no 127 and no line end, so it yields
// bare syllables without a whole-line entry.
TEST_F(SyncroMidi, SyllableCountsAndTheLineEndMode) {
  struct Case {
    const char* name;
    std::vector<int> ends;  // control change values, one per 250 ms from 250 ms
    bool lineEnd;           // a line-end message after them
    Entries entries;
  };
  const QString lf = u"\n"_s;
  // In the first case the second syllable runs from 3 to 10, "lo worl". It starts on a letter and
  // the blank lies inside it, so the end is not moved and the "d" stays off.
  const std::vector<Case> cases = {
      {"a blank inside a syllable is not made up for", {3, 10}, false, {{250, u"Hel"_s}, {500, u"lo worl"_s}}},
      {"the rest of the line", {5, 127}, false, {{250, u"Hello"_s}, {500, u" world"_s}}},
      {"a line end closes the line with a break", {5, 127}, true, {{250, u"Hello"_s}, {500, u" world"_s}, {750, lf}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::resetLyricModel();
    SmfTrack t = header("Hello world", "Next");
    std::uint32_t unit = 1;
    // The unit is stepped after each use, so two values land at 250 and 500 ms and the line end,
    // if there is one, at 750 ms.
    for (int v : c.ends) test::syllableEnd(t, kUnit * unit++, v);
    if (c.lineEnd) t.sysex(kUnit * unit, test::syncroLineEnd());
    EXPECT_EQ(ReadSyncroMidi(song("counts.mid", t)), int(c.entries.size()));
    EXPECT_EQ(test::entriesOf(SyncLyrics), c.entries);
    EXPECT_EQ(SyncroLineEndMarks, c.ends.back() == 127);
  }
}

// Zero is the answer for a file with chords and syllable ends but no line text, for a path that
// does not exist, and for a file that cannot be parsed.
TEST_F(SyncroMidi, FilesWithoutLinesGiveNothing) {
  SmfTrack noLines;
  noLines.sysex(0, test::syncroChordName("Am"));
  test::syllableEnd(noLines, kUnit, 5);
  EXPECT_EQ(ReadSyncroMidi(song("nolines.mid", noLines)), 0);
  EXPECT_EQ(ReadSyncroMidi(dir.file("missing.mid").c_str()), 0);
  const std::string broken = dir.file("broken.mid");
  // The header chunk stops in the middle of its four-byte length field.
  test::writeBytes(broken, {'M', 'T', 'h', 'd', 0, 0});
  EXPECT_EQ(ReadSyncroMidi(QString::fromStdString(broken)), 0);

  // A shorter file after a longer one shows none of the older lines.
  SmfTrack longer = header("Old one", "Old two");
  // The model is deliberately not reset between the two files, so the reader itself has to drop
  // the lines of the first one.
  longer.sysex(kUnit, test::syncroLineEnd()).sysex(2 * kUnit, test::syncroLineEnd());
  EXPECT_EQ(ReadSyncroMidi(song("longer.mid", longer)), 2);
  SmfTrack shorter;
  shorter.sysex(0, test::syncroLine("New"));
  // The second line end has no line left to show. If "Old two" were still stored, it would appear
  // at 500 ms and the count would be 2.
  shorter.sysex(kUnit, test::syncroLineEnd()).sysex(2 * kUnit, test::syncroLineEnd());
  EXPECT_EQ(ReadSyncroMidi(song("shorter.mid", shorter)), 1);
  EXPECT_EQ(test::entriesOf(SyncLyrics), (Entries{{250, u"\nNew"_s}}));
}

// The answer depends on the status byte, the pair 20 24, the sub-byte and whether text follows.
// With sub-byte 4 an empty text is refused, while with sub-byte 1 the equally short chord time is
// accepted.
TEST(SyncroSysEx, MessageTest) {
  const auto sysex = [](std::vector<std::uint8_t> data, std::uint8_t status = 0xF0) {
    MFile2Events e;
    e.Event = status;
    e.Msg = std::move(data);
    return e;
  };
  struct Case {
    const char* name;
    MFile2Events event;
    bool family;
  };
  const std::vector<Case> cases = {
      {"line text", sysex(test::syncroMessage(0, 4, "la")), true},
      {"line text sub-byte 7", sysex(test::syncroMessage(0, 7, "la")), true},
      {"line text without text", sysex(test::syncroMessage(0, 4)), false},
      {"chord name", sysex(test::syncroMessage(0, 1, "Am")), true},
      {"chord time is a (nameless) chord name", sysex(test::syncroChordTime()), true},
      {"line end", sysex(test::syncroLineEnd()), false},
      {"sub-byte 8 with text", sysex(test::syncroMessage(0, 8, "la")), false},
      {"20 24 elsewhere", sysex({0x41, 0x10, 0x20, 0x24, 0x04, 'a', 0xF7}), true},
      {"no 20 24", sysex({0x41, 0x10, 0x42, 0x12, 0x04, 'a', 0xF7}), false},
      {"too short", sysex({0x20, 0x24, 0x00, 0x01, 0xF7}), false},
      {"not system exclusive", sysex(test::syncroMessage(0, 4, "la"), 0xFF), false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSyncroSysEx(c.event), c.family) << c.name;
}

// A break goes halfway between its own time and that of the next entry, rounded down: (200 + 401)
// / 2 gives 300. The time of the entry before it plays no part. A break at the same time as the
// next entry stays at 500, and the last one stays at 600 because nothing follows it.
TEST(CenterNewlineMarks, BreaksMoveToTheMiddleOfTheGap) {
  test::resetLyricModel();
  const QString lf = u"\n"_s;
  test::setLyrics({{100, u"a"_s}, {200, lf}, {401, u"b"_s}, {500, lf}, {500, u"c"_s}, {600, lf}});
  CenterNewlineMarks();
  EXPECT_EQ(test::entriesOf(SyncLyrics),
            (Entries{{100, u"a"_s}, {300, lf}, {401, u"b"_s}, {500, lf}, {500, u"c"_s}, {600, lf}}));
  test::resetLyricModel();
}

}  // namespace
}  // namespace zv
