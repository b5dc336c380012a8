// The sung share of a line at any moment: it glides through each syllable and agrees with the tick's
// sung text whenever a syllable has had its full time.
#include "lyrics/lyric_queries.h"
#include "lyrics/lyric_wipe.h"
#include "lyrics_fixtures.h"

#include <gtest/gtest.h>

namespace zv::test {
namespace {

class LyricWipe : public ::testing::Test {
protected:
  void SetUp() override {
    resetLyricModel();
    setLyrics({{1000, "Hel"}, {1400, "lo "}, {2000, "world"}, {3000, "\nSe"}, {3500, "cond"}, {0, ""}});
  }
  void TearDown() override { resetLyricModel(); }
};

TEST_F(LyricWipe, GlidesThroughEachSyllable) {
  TLyricWipe first, second;
  first.Build(SyncLyrics, 0);
  second.Build(SyncLyrics, 1);
  struct Case {
    const TLyricWipe& wipe;
    double timeMs, chars;
  };
  const Case cases[] = {
      {first, 0, 0},       {first, 1000, 0},  // an entry counts only once its time has passed
      {first, 1200, 1.5},  // half of "Hel" (400 ms to the next syllable)
      {first, 1500, 3.5},  // a sixth of "lo "
      {first, 2500, 8.5},  // half of "world" (one second to the next line)
      {first, 9000, 11},   // the line is over
      {second, 2000, 0},   {second, 3250, 1},
      {second, 3600, 2.4},  // the last syllable before filler entries lights over one second
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.wipe.SungCharsAt(c.timeMs), c.chars) << "at " << c.timeMs;
}

TEST_F(LyricWipe, AgreesWithTheSungTextAtSyllableEnds) {
  TLyricWipe wipe;
  for (int t : {1400, 2000, 3000, 3500, 4500}) {
    const QString sung = GetSungTextAt(t);
    wipe.Build(SyncLyrics, CurrentLineIndex);
    EXPECT_DOUBLE_EQ(wipe.SungCharsAt(t), double(sung.size())) << "at " << t;
  }
}

TEST_F(LyricWipe, StopsAtTheFirstEntryNotReachedLikeTheTick) {
  setLyrics({{1000, "a"}, {500, "b"}, {2000, "c"}});
  TLyricWipe wipe;
  wipe.Build(SyncLyrics, 0);
  EXPECT_EQ(wipe.SungCharsAt(800), 0);  // "b" is earlier but comes after "a"
  EXPECT_GT(wipe.SungCharsAt(1200), 1);
  EXPECT_TRUE([] { TLyricWipe none; none.Build({}, 0); return none.Empty(); }());
}

}  // namespace
}  // namespace zv::test
