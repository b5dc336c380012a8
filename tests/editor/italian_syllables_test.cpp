// Italian syllables: the examples and edge cases in one table, and the character classes.
#include "editor/italian_syllables.h"
#include "../playback/qstring_print.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using namespace Qt::StringLiterals;

TEST(ItalianSyllables, SplitsWordsAndJoinsThemBack) {
  const struct {
    QString word;
    QStringList syllables;
  } cases[] = {
      {u"alto"_s, {u"al"_s, u"to"_s}},
      {u"pasta"_s, {u"pa"_s, u"sta"_s}},
      {u"libro"_s, {u"li"_s, u"bro"_s}},
      {u"campo"_s, {u"cam"_s, u"po"_s}},
      {u"mamma"_s, {u"mam"_s, u"ma"_s}},
      {u"acqua"_s, {u"ac"_s, u"qua"_s}},
      {u"amore"_s, {u"a"_s, u"mo"_s, u"re"_s}},
      {u"aereo"_s, {u"ae"_s, u"reo"_s}},
      {u"aiuto"_s, {u"aiu"_s, u"to"_s}},
      {u"scuola"_s, {u"scuo"_s, u"la"_s}},
      {u"strada"_s, {u"stra"_s, u"da"_s}},
      {u"tecnica"_s, {u"te"_s, u"cni"_s, u"ca"_s}},
      {u"sport"_s, {u"sport"_s}},
      {u""_s, {}},
      {u"a"_s, {u"a"_s}},
      {u"in"_s, {u"in"_s}},
      {u"io"_s, {u"io"_s}},
      {u"tre"_s, {u"tre"_s}},
      {u"ama"_s, {u"a"_s, u"ma"_s}},
      {u"psst"_s, {u"psst"_s}},
      {u"ALTO"_s, {u"AL"_s, u"TO"_s}},
      // M is a liquid, so it closes its syllable whatever follows it.
      {u"MAMma"_s, {u"MAM"_s, u"ma"_s}},
      // The double-consonant test is exact: T then t is a cluster that opens the next syllable.
      {u"paTta"_s, {u"pa"_s, u"Tta"_s}},
      {u"patta"_s, {u"pat"_s, u"ta"_s}},
      {u"città"_s, {u"cit"_s, u"tà"_s}},
      {u"perché"_s, {u"per"_s, u"ché"_s}},
      // á is no vowel: "tásto" is one run of consonants before the o.
      {u"á"_s, {u"á"_s}},
      {u"tásto"_s, {u"tásto"_s}},
      {u"tasto"_s, {u"ta"_s, u"sto"_s}},
      {u"parks"_s, {u"parks"_s}},
      {u"cantan"_s, {u"can"_s, u"tan"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word.toStdString());
    const QStringList got = SplitSyllables(c.word);
    EXPECT_EQ(got, c.syllables);
    EXPECT_EQ(got.join(QString()), c.word);
  }
}

TEST(ItalianSyllables, CharacterClassesAndPositionsOutsideTheText) {
  const QString s = u"aÈbl1'éÁ"_s;
  EXPECT_TRUE(IsVowel(s, 1));
  EXPECT_TRUE(IsVowel(s, 2));
  EXPECT_TRUE(IsConsonant(s, 3));
  EXPECT_TRUE(IsLiquid(s, 4));
  EXPECT_TRUE(IsConsonant(s, 5));  // digits and apostrophes are consonants
  EXPECT_TRUE(IsConsonant(s, 6));
  EXPECT_TRUE(IsVowel(s, 7));
  EXPECT_TRUE(IsConsonant(s, 8));  // Á is not among the vowels
  for (int outside : {0, -1, 9}) {
    EXPECT_FALSE(IsVowel(s, outside));
    EXPECT_TRUE(IsConsonant(s, outside));
    EXPECT_FALSE(IsLiquid(s, outside));
  }
  for (char16_t v : {u'Y', u'y', char16_t(192), char16_t(217), char16_t(249)})
    EXPECT_TRUE(HasVowel(QString(QChar(v))));
  for (char16_t c : {char16_t(225), char16_t(237), char16_t(243), char16_t(250), u'x'})
    EXPECT_FALSE(HasVowel(QString(QChar(c))));
  EXPECT_FALSE(HasVowel(QString()));
}

}  // namespace
}  // namespace zv
