// The lyric model: line building from karaoke marks, the line wrapper, syllable times and the tick's
// time queries.
#include "lyrics/lyric_lines.h"
#include "lyrics/lyric_queries.h"
#include "lyrics_fixtures.h"
#include "../playback/qstring_print.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using namespace Qt::StringLiterals;
using test::resetLyricModel;
using test::setLyrics;

// Exercises the lyric model through its globals. Marks or timed entries are turned into
// LyricLines, with CurrentLineIndex and LineBreakPending carrying the state from one call to the
// next; the time queries then read the entries, syllable times and chords. The wait queries also
// keep cursors between calls, so the order of steps within a test matters. Resetting the model
// around each test keeps this state from reaching the next one.
class LyricModel : public ::testing::Test {
protected:
  void SetUp() override { resetLyricModel(); }
  void TearDown() override { resetLyricModel(); }
};

// A run of marks fed in order, with the state expected after the last one.
struct MarkCase {
  const char* name;
  std::vector<QString> marks;
  std::vector<QString> lines;  // LyricLines from index 0
  std::vector<bool> broke;     // per mark
  int lineIndex;
  bool pending;
};

TEST_F(LyricModel, AddLyricTextExBuildsLines) {
  const std::vector<MarkCase> cases = {
      {"plain syllables join", {u"Hel"_s, u"lo "_s, u"world"_s}, {u"Hello world"_s}, {false, false, false}, 0, false},
      {"slash ends the line built so far", {u"Hel"_s, u"lo"_s, u"/Next"_s, u" one"_s},
       {u"Hello"_s, u"Next one"_s}, {false, false, true, false}, 1, false},
      {"backslash and angle brackets do the same", {u"a"_s, u"\\b"_s, u"<c"_s, u">d"_s},
       {u"a"_s, u"b"_s, u"c"_s, u"d"_s}, {false, true, true, true}, 3, false},
      {"slash at the song's start opens no empty line", {u"/First"_s, u" line"_s}, {u"First line"_s},
       {false, false}, 0, false},
      {"CR at the end breaks after the syllable", {u"Hel"_s, u"lo\r"_s, u"There"_s},
       {u"Hello"_s, u"There"_s}, {false, false, false}, 1, false},
      {"CR at the end leaves the break pending", {u"Hel"_s, u"lo\r"_s}, {u"Hello"_s}, {false, false}, 0, true},
      {"a lone CR gives exactly one break", {u"one"_s, u"\r"_s, u"two"_s}, {u"one"_s, u"two"_s},
       {false, false, false}, 1, false},
      {"CR after a pending break is not a second one", {u"one\r"_s, u"/two"_s}, {u"one"_s, u"two"_s},
       {false, false}, 1, false},
      {"CR before the text starts a new line with it", {u"one"_s, u"\rtwo"_s, u"!"_s}, {u"one"_s, u"two!"_s},
       {false, true, false}, 1, false},
      {"blanks right after a line mark are dropped", {u"one"_s, u"/ two"_s, u"\\  three"_s, u" four"_s},
       {u"one"_s, u"two"_s, u"three four"_s}, {false, true, true, false}, 2, false},
      {"chords and tags are not shown", {u"la"_s, u"%Am"_s, u"@T title"_s, u"la"_s}, {u"lala"_s},
       {false, false, false, false}, 0, false},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.name);
    resetLyricModel();
    QString line;
    std::vector<bool> broke;
    for (const QString& m : c.marks) {
      // Starts as true so that a call which does not break has to write false itself.
      bool b = true;
      // The returned line is passed back in, since it holds the text of the current line built so
      // far.
      line = AddLyricTextEx(line, m, true, b);
      broke.push_back(b);
    }
    for (std::size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(LyricLines[i], c.lines[i]) << "line " << i;
    // The line after the last expected one must be empty, which catches a break made once too
    // often.
    EXPECT_TRUE(LyricLines[c.lines.size()].isEmpty());
    EXPECT_EQ(broke, c.broke);
    EXPECT_EQ(CurrentLineIndex, c.lineIndex);
    EXPECT_EQ(LineBreakPending, c.pending);
  }
}

TEST_F(LyricModel, AddLyricTextWithoutStoreLeavesLinesAlone) {
  // The inner call runs first and gives "ab"; the slash then starts a new line, so only "cd" is
  // returned. The index still advances, though nothing is stored.
  const QString line = AddLyricText(AddLyricText(QString(), u"ab"_s, false), u"/cd"_s, false);
  EXPECT_EQ(line, u"cd"_s);
  EXPECT_EQ(CurrentLineIndex, 1);
  EXPECT_TRUE(LyricLines[0].isEmpty());
  EXPECT_TRUE(LyricLines[1].isEmpty());
}

TEST_F(LyricModel, TimeQueriesAtTheEdges) {
  // A first entry that begins with LF leaves line 0 empty.
  setLyrics({{1000, u"\nHel"_s}, {1500, u"lo"_s}, {2000, u"\n"_s}, {2500, u"Next"_s}});
  struct Q {
    int time;
    QString sung;
    int line;
  };
  const std::vector<Q> queries = {
      {0, u""_s, 0},        {1000, u""_s, 0},     {1001, u"Hel"_s, 1}, {1600, u"Hello"_s, 1},
      {2001, u""_s, 2},     {9999, u"Next"_s, 2},
  };
  for (const Q& q : queries) {
    EXPECT_EQ(GetSungTextAt(q.time), q.sung) << q.time;
    // The query also sets the current line as a side effect, so this must be read right after it.
    EXPECT_EQ(CurrentLineIndex, q.line) << q.time;
  }
}

TEST_F(LyricModel, SyllableTimesSkipBreaksAndEmptyEntries) {
  setLyrics({{100, u"a"_s}, {200, u"\n"_s}, {300, u"\r"_s}, {400, u""_s}, {500, u"\nb"_s}});
  BuildSyllableTimes();
  // The list opens with a 0 before the first syllable. The entry at 500 counts because it has text
  // after its line feed, unlike the bare breaks at 200 and 300.
  EXPECT_EQ(SyllableTimes, (std::vector<std::uint32_t>{0, 100, 500}));
}

TEST_F(LyricModel, NextSyllableWaitCountsDownAtTheTempo) {
  // The cursor moves on through these times from step to step, so the steps below only hold in
  // this order.
  SyllableTimes = {0, 500, 4500, 4800, 200000};
  struct Step {
    double tempo;
    int time;
    int wait;
  };
  // A wait is given just when a syllable has newly been passed, as the time to the next one
  // divided by the tempo: (4500 - 501) / 2 = 1999, rounded down. Gaps under a second or over 120 s
  // give 1 instead.
  const std::vector<Step> steps = {
      {1.0, 0, 0},       // nothing passed yet
      {1.0, 100, 1},     // passed 0; next at 500 is under a second away
      {2.0, 501, 1999},  // 3999 ms to 4500 at double tempo
      {2.0, 502, 0},     // nothing new passed
      {1.0, 4600, 1},    // 4800 is 200 ms away
      {1.0, 4801, 1},    // 200000 is more than 120 s away
      {1.0, 300000, 0},  // the cursor stays below the last element
  };
  for (const Step& s : steps) {
    TempoFactor = s.tempo;
    EXPECT_EQ(NextSyllableWait(s.time), s.wait) << s.time;
  }
  TempoFactor = 2.0;
  // The steps above left the cursor near the end of the old list, so it goes back to 0 before a
  // shorter list is used.
  NextSyllableCursor = 0;
  SyllableTimes = {0, 4000};
  EXPECT_EQ(NextSyllableWait(1), 1999);
}

TEST_F(LyricModel, ChordQueries) {
  EXPECT_EQ(GetChordIndexAt(5000), 0);  // no chords: entry 0 is free
  ChordTimeline[0] = {1000, u"C"_s};
  ChordTimeline[1] = {3000, u"G"_s};
  ChordTimeline[2] = {6000, u"Am"_s};
  ChordCount = 3;
  EXPECT_EQ(GetChordIndexAt(500), 0);
  EXPECT_EQ(GetChordIndexAt(3000), 0);
  // As with syllables, a chord starts just after its time: 3000 still belongs to the first chord,
  // 3001 to the second.
  EXPECT_EQ(GetChordIndexAt(3001), 1);
  EXPECT_EQ(GetChordIndexAt(99999999), 2);
  EXPECT_EQ(NextChordWait(500), 0);
  // The first chord has been passed, so this is the time left to the second, 3000 - 1001 = 1999.
  EXPECT_EQ(NextChordWait(1001), 1999);
  EXPECT_EQ(NextChordWait(3500), 2500);
  EXPECT_EQ(NextChordWait(7000), 0);  // cursor stays below ChordCount - 1
  ChordCount = 100000;                // a count past the table is held to it
  // Back to the start, so that a single call has to run the cursor through the whole table and
  // stop at its last element.
  NextChordCursor = 0;
  EXPECT_NO_FATAL_FAILURE(NextChordWait(200000000));
  EXPECT_EQ(NextChordCursor, kChordTimelineSize - 1);
}

std::vector<QString> linesUpTo(int last) {
  std::vector<QString> out;
  for (int i = 0; i <= last; ++i) out.push_back(LyricLines[std::size_t(i)]);
  return out;
}

TEST_F(LyricModel, WrapKeepsWordsWhole) {
  // 60 characters of syllables without a blank stay one line.
  std::vector<std::pair<std::uint32_t, QString>> entries;
  for (int i = 0; i < 20; ++i) entries.push_back({std::uint32_t(100 * i), u"abc"_s});
  setLyrics(entries);
  WrapSyncLyrics();
  EXPECT_EQ(CurrentLineIndex, 0);
  EXPECT_EQ(LyricLines[0].size(), 60);
  // The count is unchanged, so no break entry was inserted although the line is over 50
  // characters.
  EXPECT_EQ(SyncLyricCount, 20);

  // Once a line holds 50 characters, a syllable ending with a blank ends it after itself.
  entries.clear();
  // Ten syllables of five characters bring the line to exactly 50, the length from which a blank
  // may end it.
  for (int i = 0; i < 10; ++i) entries.push_back({std::uint32_t(100 * i), u"abcde"_s});
  entries.push_back({1000, u"fin "_s});
  entries.push_back({1100, u"next"_s});
  setLyrics(entries);
  WrapSyncLyrics();
  EXPECT_EQ(CurrentLineIndex, 1);
  EXPECT_EQ(linesUpTo(1), (std::vector<QString>{QString(u"abcde"_s).repeated(10) + u"fin "_s, u"next"_s}));
  ASSERT_EQ(SyncLyrics.size(), 13u);
  EXPECT_EQ(SyncLyrics[11].text, u"\n"_s);
  // The inserted break takes the time of "fin ", the syllable it follows, so the 12 entries become
  // 13 and stay in time order.
  EXPECT_EQ(SyncLyrics[11].pos, 1000u);

  // A syllable beginning with a blank breaks before itself, timed like the entry before it.
  entries.clear();
  for (int i = 0; i < 10; ++i) entries.push_back({std::uint32_t(100 * i), u"abcde"_s});
  entries.push_back({1000, u" word"_s});
  setLyrics(entries);
  WrapSyncLyrics();
  ASSERT_EQ(SyncLyrics.size(), 12u);
  EXPECT_EQ(SyncLyrics[10].text, u"\n"_s);
  // Here the break goes in front of " word" at index 10 and takes 900 from the syllable before it,
  // not 1000 from the word.
  EXPECT_EQ(SyncLyrics[10].pos, 900u);
  // The leading blank stays in the text, unlike a blank after a line mark in AddLyricTextEx.
  EXPECT_EQ(LyricLines[1], u" word"_s);
}

TEST_F(LyricModel, WrapTurnsLineStartsIntoBreakEntries) {
  setLyrics({{100, u"one"_s}, {200, u"\r\ntwo"_s}, {300, u"\n"_s}, {400, u"three"_s}});
  WrapSyncLyrics();
  // The CR and LF before "two" count as one break and become an entry of their own, so 4 entries
  // turn into 5; the bare line feed at 300 is already one.
  ASSERT_EQ(SyncLyrics.size(), 5u);
  EXPECT_EQ(SyncLyrics[1].text, u"\n"_s);
  EXPECT_EQ(SyncLyrics[2].text, u"two"_s);
  EXPECT_EQ(linesUpTo(2), (std::vector<QString>{u"one"_s, u"two"_s, u"three"_s}));
  EXPECT_EQ(CurrentLineIndex, 2);
}

TEST_F(LyricModel, FillLinesFromEntriesMovesBreaksToTheFront) {
  setLyrics({{100, u"one"_s}, {200, u"two\r"_s}, {300, u"\nthree"_s}, {400, u""_s}});
  FillLyricLinesFromEntries();
  EXPECT_EQ(SyncLyrics[1].text, u"\ntwo"_s);
  EXPECT_EQ(linesUpTo(2), (std::vector<QString>{u"one"_s, u"two"_s, u"three"_s}));
  // The empty entry at the end opens no further line.
  EXPECT_EQ(CurrentLineIndex, 2);
}

}  // namespace
}  // namespace zv
