// The CSV cleaner, accent stripping, the YTB substitution and the channel mask.
#include "playback/text/text_helpers.h"
#include "../qstring_print.h"

#include <array>
#include <gtest/gtest.h>

namespace zv {

TEST(TextHelpers, CleanCsvField) {
  // The gap inside keeps two spaces while the ends have none: the ends are trimmed, but inner runs
  // are not collapsed.
  EXPECT_EQ(CleanCsvField("\"Song\" *live*", ""), "Song  live");
  EXPECT_EQ(CleanCsvField("\"\"\"\"", ""), "");
  // The zero character is added as a QChar because a plain literal would end at it.
  EXPECT_EQ(CleanCsvField(QString("a\nb\r") + QChar(0) + "c;d", ";"), "abcd");
  // The separator may be longer than one character and is taken out as a whole.
  EXPECT_EQ(CleanCsvField("  x--y  ", "--"), "xy");
}

TEST(TextHelpers, StripAccents) {
  EXPECT_EQ(StripAccents("perché l'amore (live)", false), "perchelamorelive");
  // With true the spaces between words stay, while the apostrophe and the brackets go in both
  // modes.
  EXPECT_EQ(StripAccents("perché l'amore (live)", true), "perche lamore live");
  // Accented capitals come back as lower-case plain letters, and the underscore is dropped here
  // but turns into a space with true.
  EXPECT_EQ(StripAccents("ÀÉÈÌÒÙ_àáèéìïíòóúù", false), "aeeiouaaeeiiioouu");
  EXPECT_EQ(StripAccents("a_b", true), "a b");
  EXPECT_EQ(StripAccents("Ü ñ", false), "Üñ");  // outside the table: unchanged
}

TEST(TextHelpers, SubstituteYtbTextIsItsOwnInverse) {
  const QString link = "https://www.youtube.com/watch?v=dQw4w9WgXcQ&t=42";
  const QString scrambled = SubstituteYtbText(link);
  // Without this check, a function that returned its input unchanged would pass the inverse test
  // too.
  EXPECT_NE(scrambled, link);
  EXPECT_EQ(scrambled.size(), link.size());
  EXPECT_EQ(SubstituteYtbText(scrambled), link);
  EXPECT_EQ(SubstituteYtbText("0123456789:/?=&.-_ZYX"), "0123456789:/?=&.-_ZYX");
  EXPECT_EQ(SubstituteYtbText(""), "");
}

TEST(TextHelpers, ChannelMaskFromFlags) {
  std::array<std::uint8_t, 17> flags{};
  flags[0] = 1;
  // Any nonzero flag sets its bit: index 0 gives 1 and index 15 gives 32768, together 32769.
  flags[15] = 7;
  EXPECT_EQ(ChannelMaskFromFlags(flags, true), 32769);
  std::array<std::uint8_t, 17> shifted{};
  // With false the flags start at index 1, so index 1 is bit 0 and index 16 is bit 15.
  shifted[0] = 9;  // skipped
  shifted[1] = 1;
  shifted[16] = 1;
  EXPECT_EQ(ChannelMaskFromFlags(shifted, false), 32769);
  EXPECT_EQ(ChannelMaskFromFlags(std::span<const std::uint8_t>(shifted.data(), 3), false), 1);  // short input
  EXPECT_EQ(ChannelMaskFromFlags({}, true), 0);
}

}  // namespace zv
