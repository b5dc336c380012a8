// The text helpers of the block model: words, syllables with their punctuation, and the time text.
#include "editor/syl_block.h"
#include "../playback/qstring_print.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using namespace Qt::StringLiterals;

// Checks the text helpers against tables of inputs and exact results: a line cut into words, a
// word cut into syllables, and a millisecond count turned into minutes, seconds and thousandths.
// In the cases of both splits the pieces joined in order give back the input, blanks included.
TEST(SylBlockText, SplitWordsKeepsEachBlank) {
  const struct {
    QString line;
    QStringList words;
  } cases[] = {
      {u"ciao  amore"_s, {u"ciao "_s, u" "_s, u"amore"_s}},
      {u"one two "_s, {u"one "_s, u"two "_s}},
      {u"word"_s, {u"word"_s}},
      {u" lead"_s, {u" "_s, u"lead"_s}},
      {u""_s, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line.toStdString());
    EXPECT_EQ(SplitWords(c.line), c.words);
  }
}

TEST(SylBlockText, SplitWordSyllablesPutsPunctuationAndBlankOnTheLastSyllable) {
  const struct {
    QString word;
    QStringList syllables;
  } cases[] = {
      {u"..."_s, {u"..."_s}},
      {u"... "_s, {u"... "_s}},
      {u" "_s, {u" "_s}},
      {u"amore!"_s, {u"a"_s, u"mo"_s, u"re!"_s}},
      {u"amore, "_s, {u"a"_s, u"mo"_s, u"re, "_s}},
      {u"strada?!\") "_s, {u"stra"_s, u"da?!\") "_s}},
      {u"ciao "_s, {u"ciao "_s}},
      {u"(alto"_s, {u"(al"_s, u"to"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word.toStdString());
    const QStringList got = SplitWordSyllables(c.word);
    EXPECT_EQ(got, c.syllables);
    // Catches a blank or mark that is dropped or doubled, wherever the cuts fall.
    EXPECT_EQ(got.join(QString()), c.word);
  }
}

TEST(SylBlockText, FormatTimeMs) {
  EXPECT_EQ(FormatTimeMs(83456), u"1:23.456"_s);
  EXPECT_EQ(FormatTimeMs(0), u"0:00.000"_s);
  EXPECT_EQ(FormatTimeMs(600000), u"10:00.000"_s);
  // The largest 32-bit value: 4294967 seconds and 295 ms, where 4294967 = 71582 * 60 + 47. Minutes
  // run on without turning into hours.
  EXPECT_EQ(FormatTimeMs(4294967295u), u"71582:47.295"_s);
}

}  // namespace
}  // namespace zv
