// Tap-sync without the window: the token rules, taps and their undo, and what a commit makes of them.
#include "editor/tap_sync.h"

#include "editor_fixtures.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using test::Brk;
using test::Chd;
using test::Syl;

// Runs a tap-sync session by hand, from text lines to blocks in a model. BuildSyncBlocks cuts the
// lines into tokens, ArmSync lets taps through, each Tap stamps the token at FSyncIndex with a
// time, Untap steps back, and CommitSync writes the stamped tokens into a TEditorModel. tokensOf
// shows the token list as strings, with "|" for a line break, so that a whole list can be compared
// at once.
QStringList tokensOf(const TTapSync& s) {
  QStringList out;
  for (const TSyncBlock& b : s.FSyncBlocks) out << (b.IsNewLine ? QStringLiteral("|") : b.Text);
  return out;
}

TEST(TapSyncTokens, Cases) {
  struct Case {
    const char* name;
    QStringList lines;
    TTapMode mode;
    bool chords;
    bool append;
    QStringList tokens;
  };
  const std::vector<Case> cases = {
      {"line mode: a break between two lines, none after the last", {"one two", "three"}, tmLine, false, false,
       {"one two", "|", "three"}},
      {"merging: a break after the last line too", {"one two", "three"}, tmLine, false, true,
       {"one two", "|", "three", "|"}},
      {"word mode keeps each word's blank", {"one two"}, tmWord, false, false, {"one ", "two"}},
      {"syllable mode: the first word's syllables, its blank on the last, then the second's", {"casa bella"},
       tmSyllable, false, false, {"ca", "sa ", "bel", "la"}},
      {"an empty inner line gives only its break", {"a", "", "b"}, tmLine, false, false, {"a", "|", "|", "b"}},
      {"chords: one per trimmed line, no breaks", {" Am ", "", "G7"}, tmLine, true, false, {"Am", "G7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTapSync s;
    // Both flags go in before the build because the token list depends on them: the same two lines
    // end with a break when merging and without one otherwise.
    s.FSyncIsChordMode = c.chords;
    s.FSyncAppendMode = c.append;
    s.BuildSyncBlocks(c.lines, c.mode);
    EXPECT_EQ(tokensOf(s), c.tokens);
    EXPECT_EQ(s.FSyncIndex, 0);
    EXPECT_FALSE(s.FSyncArmed);
  }
}

TEST(TapSyncTokens, TrimLongLinesAndWrap) {
  // Blank lines are dropped at both ends but kept in the middle, and a line loses only its leading
  // blanks: "  a b " becomes "a b ".
  EXPECT_EQ(TrimInputText({"", " \t", "  a b ", "", " c", "  ", ""}), (QStringList{"a b ", "", "c"}));
  EXPECT_TRUE(TrimInputText({" ", ""}).isEmpty());
  // The limit itself still fits: 50 characters are not long, 51 are.
  EXPECT_FALSE(HasLongInputLines({QString(50, u'x')}));
  EXPECT_TRUE(HasLongInputLines({"a", QString(51, u'x')}));

  // 60 characters in line mode, wrapping accepted: cut into words, a break before the word passing 50.
  TTapSync s;
  const QString line = QStringLiteral("aaaaaaaaa ").repeated(6);  // six words of 10 characters
  s.BuildSyncBlocks({line, QStringLiteral("short")}, tmLine);
  // Five words of 10 characters make exactly 50 and stay together; the sixth would make 60, so a
  // break goes before it. The break between the two input lines stays.
  s.WrapSyncBlocks(50);
  EXPECT_EQ(tokensOf(s), (QStringList{"aaaaaaaaa ", "aaaaaaaaa ", "aaaaaaaaa ", "aaaaaaaaa ", "aaaaaaaaa ", "|",
                                      "aaaaaaaaa ", "|", "short"}));
}

TEST(TapSync, TapsUntapsAndTheEnd) {
  TTapSync s;
  s.BuildSyncBlocks({"one two", "three"}, tmWord);  // one, two, |, three
  EXPECT_EQ(s.Tap(5), -1);                          // not armed
  EXPECT_FALSE(s.Untap());
  s.ArmSync();
  EXPECT_FALSE(s.Untap());  // nothing tapped yet
  EXPECT_EQ(s.Tap(1000), 0);
  EXPECT_EQ(s.Tap(1500), 1);  // the last word of the line stamps its break too
  EXPECT_EQ(s.FSyncIndex, 3);
  EXPECT_EQ(s.FSyncTimestamps, (std::vector<std::uint32_t>{1000, 1500, 1500, 0}));
  auto back = s.Untap();  // the word is the next to tap again; the song goes back to the word before
  ASSERT_TRUE(back);
  // Undoing also passes back over the break stamped with the word, so the index goes from 3 to 1
  // and not to 2.
  EXPECT_EQ(s.FSyncIndex, 1);
  EXPECT_EQ(back->current, 0);
  EXPECT_EQ(back->seekMs, 1000u);
  back = s.Untap();
  ASSERT_TRUE(back);
  // No word is left before the undone one, so none is current and the song returns to its start.
  EXPECT_EQ(back->current, -1);
  EXPECT_EQ(back->seekMs, 0u);
  EXPECT_EQ(s.Tap(1100), 0);
  EXPECT_EQ(s.Tap(1600), 1);
  EXPECT_EQ(s.Tap(2000), 3);
  EXPECT_TRUE(s.AllStamped());
  EXPECT_EQ(s.Tap(2500), -1);  // past the last token
}

class TapSyncCommit : public test::EditorFixture {};

TEST_F(TapSyncCommit, Cases) {
  struct Case {
    const char* name;
    bool chords, append;
    QStringList lines;
    // An upper limit: the loop stops once every token is stamped. "la", break, "li" needs two
    // taps, as the first also stamps the break.
    int taps;
    std::vector<test::BlockSpec> after;
  };
  // One block of each kind, to show what a commit removes: new lyrics replace the syllable and the
  // break, new chords replace only the chord, merging removes nothing.
  const std::vector<test::BlockSpec> before = {Syl(100, "old"), Chd(150, "C"), Brk(200)};
  const std::vector<Case> cases = {
      {"new lyrics keep every chord", false, false, {"la", "li"}, 3,
       {Syl(1000, "la"), Brk(1000), Chd(150, "C"), Syl(2000, "li")}},
      {"ended after one tap: only the stamped token and its break", false, false, {"la", "li"}, 1,
       {Chd(150, "C"), Syl(1000, "la"), Brk(1000)}},
      {"merged lyrics after the old blocks", false, true, {"la"}, 2,
       {Syl(100, "old"), Chd(150, "C"), Brk(200), Syl(1000, "la"), Brk(1000)}},
      {"new chords keep every lyric block", true, false, {"Am", "G"}, 2,
       {Syl(100, "old"), Brk(200), Chd(1000, "Am"), Chd(2000, "G")}},
      {"merged chords", true, true, {"Am"}, 1, {Syl(100, "old"), Chd(150, "C"), Brk(200), Chd(1000, "Am")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::setBlocks(model, before);
    model.ResetUndo();
    TTapSync s;
    s.FSyncIsChordMode = c.chords;
    s.FSyncAppendMode = c.append;
    s.BuildSyncBlocks(c.lines, tmSyllable);
    s.ArmSync();
    // Line breaks stamped with their token sort to its time; the chord before stays in place.
    std::uint32_t t = 1000;
    for (int k = 0; k < c.taps && !s.AllStamped(); ++k, t += 1000) s.Tap(t);
    ASSERT_TRUE(s.CommitSync(model));
    auto got = test::specsOf(model.FBlocks);
    // Sorting both sides by time makes the comparison independent of how the model stores its
    // blocks. It has to be stable, so that blocks with equal times, such as "la" and its break at
    // 1000, are still compared in their own order.
    std::stable_sort(got.begin(), got.end(), [](auto& a, auto& b) { return a.pos < b.pos; });
    auto want = c.after;
    std::stable_sort(want.begin(), want.end(), [](auto& a, auto& b) { return a.pos < b.pos; });
    EXPECT_EQ(got, want);
    // The whole commit is one undo step, however many blocks it adds or removes.
    EXPECT_EQ(model.FUndoCount, 1);
  }
  // Ended before any tap: nothing changes and no undo step.
  test::setBlocks(model, before);
  model.ResetUndo();
  TTapSync s;
  s.BuildSyncBlocks({"la"}, tmLine);
  s.ArmSync();
  EXPECT_FALSE(s.CommitSync(model));
  EXPECT_EQ(model.FUndoCount, 0);
  EXPECT_EQ(test::specsOf(model.FBlocks), before);
}

TEST(TapSyncText, LyricsAndChordsAsText) {
  TEditorModel m;
  test::setBlocks(m, {Syl(0, "ca"), Syl(10, "sa "), Chd(15, "Am"), Brk(20), Brk(30), Syl(40, "mia"), Chd(50, "G")});
  // Syllables join without a separator, chords are skipped, the two breaks leave an empty line,
  // and the blank of "sa " before the break is gone.
  EXPECT_EQ(LyricsAsText(m.FBlocks), QStringLiteral("casa\n\nmia"));
  EXPECT_EQ(ChordListText(m.FBlocks), QStringLiteral("Am\nG"));
  EXPECT_EQ(LyricsAsText({}), QString());
}

}  // namespace
}  // namespace zv
