// The title functions the import cleans MIDI titles with.
#include "library/files/song_titles.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

// Checks the title clean-up: which titles count as junk, where filters sit in their table, and
// what stripping and counting return. InitMidiTitleFilters comes first in both tests that depend
// on the table.
TEST(SongTitles, JunkTitlesAsOneTable) {
  InitMidiTitleFilters();
  struct Case {
    QString title;
    bool junk;
  };
  const Case cases[] = {
      {"A", true},
      {"", true},
      {"me@home@there", true},
      {"Why? Why?", true},
      {QString("a") + QChar(4) + "b" + QChar(4), true},
      {"untitled", true},
      {"SOFT  KARAOKE", true},
      {"Soft Kara", true},
      {"<(°L°)>ANT", true},
      {"karaoke-site.invalid", true},
      {"Volare", false},
      {"Why?", false},
      {"Piano Man", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsJunkSongTitle(c.title), c.junk) << c.title.toStdString();
}

TEST(SongTitles, FiltersInOrder) {
  InitMidiTitleFilters();
  EXPECT_EQ(MidiTitleFilters[0], "*Fixed");
  EXPECT_EQ(MidiTitleFilters[27], "UNTITLED");
  EXPECT_EQ(MidiTitleFilters[31], " ");
  EXPECT_EQ(MidiTitleFilters[33], "testo");
}

TEST(SongTitles, StripAndCount) {
  // Spaces survive: the backslash stood between two of them, so two remain before Its.
  EXPECT_EQ(StripSpecialChars(R"(Rock (live) "AC/DC" \ It's *new*)"), "Rock live ACDC  Its new");
  EXPECT_EQ(CountCharOccurrences("@", "a@b@c"), 2);
  // A search text of two characters counts as 0, although "ab" occurs twice here.
  EXPECT_EQ(CountCharOccurrences("ab", "abab"), 0);
}

}  // namespace
