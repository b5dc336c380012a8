// Chord names: clean-up, notation, transposition in both notations and the root conversions.
#include "lyrics/chord_names.h"
#include "lyrics_fixtures.h"
#include "../playback/qstring_print.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using namespace Qt::StringLiterals;

// Checks the text functions that work on the global ChordTimeline, along with the plain string
// conversions between English and Italian roots. NormalizeChordNames has to run before
// TransposeChords: it cleans the names, stores the last index to handle in ChordNameCount and sets
// ChordNotation to -1 for English or 1 for Italian, which transposing relies on. As all of this is
// global, the model is reset before and after each test.
class ChordNames : public ::testing::Test {
protected:
  void SetUp() override { test::resetLyricModel(); }
  void TearDown() override { test::resetLyricModel(); }

  // Transposes one name through the timeline, as song start and the key buttons do.
  QString transposed(const QString& name, int steps) {
    // A reset for each name keeps the notation found for one case from deciding the next.
    test::resetLyricModel();
    ChordTimeline[0] = {1000, name};
    ChordCount = 1;
    NormalizeChordNames(1);
    TransposeChords(steps);
    return ChordTimeline[0].text;
  }
};

TEST_F(ChordNames, TransposeTable) {
  struct Case {
    QString name;
    int steps;
    QString expected;
  };
  // Root and slash bass both move while the suffix stays: Am7/G up 1 gives Bbm7/Ab. A full octave
  // still respells, so Db down 12 becomes C#. Lower-case roots are read too, and come out in
  // capitals.
  const std::vector<Case> cases = {
      // English: up gives flats, down gives sharps
      {u"C"_s, 1, u"Db"_s},      {u"C"_s, -1, u"B"_s},       {u"E"_s, 1, u"F"_s},       {u"F"_s, -1, u"E"_s},
      {u"Am7/G"_s, 1, u"Bbm7/Ab"_s}, {u"Am7/G"_s, -1, u"Abm7/F#"_s}, {u"F#m"_s, 3, u"Am"_s},
      {u"Db"_s, 12, u"Db"_s},    {u"Db"_s, -12, u"C#"_s},    {u"Bbsus4"_s, 2, u"Csus4"_s},
      {u"G7"_s, -2, u"F7"_s},    {u"D/F#"_s, 1, u"Eb/G"_s},  {u"c#dim"_s, 1, u"Ddim"_s},
      {u"Ebmaj7"_s, -1, u"Dmaj7"_s},
      // Italian
      {u"SOL"_s, -1, u"FA#"_s},  {u"Sim"_s, 1, u"DOm"_s},    {u"DO"_s, 1, u"REb"_s},    {u"MIb7"_s, 1, u"MI7"_s},
      {u"LAm/SOL"_s, 1, u"SIbm/LAb"_s}, {u"FA#m"_s, -1, u"FAm"_s}, {u"REbsus2"_s, -12, u"DO#sus2"_s},
      {u"Solb"_s, 1, u"SOL"_s},
      // names without a root stay as they are
      {u""_s, 1, u""_s},         {u"-"_s, 3, u"-"_s},        {u"N.C."_s, -2, u"N.C."_s},
  };
  for (const Case& c : cases) EXPECT_EQ(transposed(c.name, c.steps), c.expected) << c.name.toStdString() << " " << c.steps;
}

TEST_F(ChordNames, TransposeWorksOnEntriesUpToTheCountInclusive) {
  ChordTimeline[0] = {0, u"C"_s};
  ChordTimeline[1] = {100, u"D"_s};
  ChordTimeline[2] = {200, u"E"_s};
  // The argument is the last index, not a number of entries: 1 covers entries 0 and 1, so E at
  // index 2 must stay.
  NormalizeChordNames(1);
  TransposeChords(2);
  EXPECT_EQ(ChordTimeline[0].text, u"D"_s);
  EXPECT_EQ(ChordTimeline[1].text, u"E"_s);
  EXPECT_EQ(ChordTimeline[2].text, u"E"_s);
}

TEST_F(ChordNames, NothingMovesWhileTheNotationIsUnknownOrStepsAreZero) {
  ChordTimeline[0] = {0, u"C"_s};
  // Index 0 is within a count of 0, so only the unknown notation, 0, holds the chord back here.
  ChordNameCount = 0;
  ChordNotation = 0;
  TransposeChords(1);
  EXPECT_EQ(ChordTimeline[0].text, u"C"_s);
  ChordNotation = -1;
  TransposeChords(0);
  EXPECT_EQ(ChordTimeline[0].text, u"C"_s);
}

TEST_F(ChordNames, NormalizeCleansAndDecidesTheNotation) {
  ChordTimeline[0] = {0, u"%Am "_s};
  ChordTimeline[1] = {10, u"Am?"_s};
  ChordTimeline[2] = {20, u" \tG\\B\r\n"_s};
  ChordTimeline[3] = {30, u"C 7"_s};
  // A stale index, there to show that normalising sets it back to -1.
  CurrentChordIndex = 2;
  NormalizeChordNames(3);
  EXPECT_EQ(ChordTimeline[0].text, u"Am"_s);
  EXPECT_EQ(ChordTimeline[1].text, u"Am-"_s);
  EXPECT_EQ(ChordTimeline[2].text, u"G/B"_s);
  EXPECT_EQ(ChordTimeline[3].text, u"C7"_s);
  EXPECT_EQ(ChordNotation, -1);
  EXPECT_EQ(ChordNameCount, 3);
  EXPECT_EQ(CurrentChordIndex, -1);

  // Entry 10 lies past the count of 0 passed below, so the search for the notation does not stop
  // at that count.
  ChordTimeline[10] = {100, u"sol7"_s};  // any of the first 11 entries decides Italian
  NormalizeChordNames(0);
  EXPECT_EQ(ChordNotation, 1);
  ChordTimeline[10] = {100, u""_s};
  ChordTimeline[11] = {100, u"re"_s};  // the twelfth does not
  NormalizeChordNames(20);
  EXPECT_EQ(ChordNotation, -1);
}

TEST_F(ChordNames, CountsPastTheTableAreHeldToIt) {
  ChordTimeline[kChordTimelineSize - 1] = {5, u"%E"_s};
  NormalizeChordNames(100000);
  EXPECT_EQ(ChordTimeline[kChordTimelineSize - 1].text, u"E"_s);
  TransposeChords(1);
  EXPECT_EQ(ChordTimeline[kChordTimelineSize - 1].text, u"F"_s);
  // The index is one past the last entry; the call only has to return without touching the table.
  TransposeSlashBass(1, kChordTimelineSize);  // outside: nothing
}

TEST_F(ChordNames, ClearFreesEveryEntry) {
  ChordTimeline[7] = {700, u"G"_s};
  CurrentChordIndex = 3;
  ClearChordTimeline();
  for (const AUDIO_MARK& m : ChordTimeline) {
    EXPECT_EQ(m.pos, kFreeChordPos);
    EXPECT_TRUE(m.text.isEmpty());
  }
  EXPECT_EQ(CurrentChordIndex, -1);
}

TEST_F(ChordNames, RootConversions) {
  EXPECT_EQ(EnglishToItalianRoot(u"Bb"_s), u"SIb"_s);
  EXPECT_EQ(ItalianToEnglishRoot(u"REm"_s), u"Dm"_s);
  const std::vector<std::pair<QString, QString>> pairs = {
      {u"C"_s, u"DO"_s}, {u"D#m"_s, u"RE#m"_s}, {u"E7"_s, u"MI7"_s}, {u"F"_s, u"FA"_s},
      {u"Gsus4"_s, u"SOLsus4"_s}, {u"Abmaj7"_s, u"LAbmaj7"_s}, {u"B"_s, u"SI"_s},
  };
  // Checked in both directions, so a pair also proves that nothing is lost on a round trip and
  // that the suffix is kept.
  for (const auto& [en, it] : pairs) {
    EXPECT_EQ(EnglishToItalianRoot(en), it);
    EXPECT_EQ(ItalianToEnglishRoot(it), en);
  }
  EXPECT_EQ(EnglishToItalianRoot(u"x"_s), u"x"_s);
  EXPECT_EQ(ItalianToEnglishRoot(u""_s), u""_s);
}

}  // namespace
}  // namespace zv
