/*
 * Text helpers that cut a lyric line after its blanks, split a word into syllables with its
 * trailing punctuation set aside meanwhile, and write milliseconds as minutes and seconds.
 */
#include "editor/syl_block.h"

#include "editor/italian_syllables.h"

namespace zv {

QStringList SplitWords(const QString& Line) {
  QStringList words;
  QString rest = Line;
  while (!rest.isEmpty()) {
    const qsizetype blank = rest.indexOf(u' ');
    if (blank < 0) {
      words << rest;
      break;
    }
    words << rest.left(blank + 1);
    rest.remove(0, blank + 1);
  }
  return words;
}

QStringList SplitWordSyllables(const QString& Word) {
  static const QString kPunctuation = QStringLiteral("!\"'),.:;?]}");
  QString stem = Word;
  QString blank;
  if (stem.endsWith(u' ')) {
    blank = QStringLiteral(" ");
    stem.chop(1);
  }
  QString suffix;
  // "Ciao!) " leaves the stem "Ciao" and the suffix "!)"; prepending keeps the order, as
  // characters come off the end.
  while (!stem.isEmpty() && kPunctuation.contains(stem.back())) {
    suffix.prepend(stem.back());
    stem.chop(1);
  }
  // A word of punctuation or blank alone is returned unsplit.
  if (stem.isEmpty()) return {Word};
  QStringList syllables = SplitSyllables(stem);
  syllables.back() += suffix + blank;
  return syllables;
}

QString FormatTimeMs(std::uint32_t Ms) {
  return QString::asprintf("%u:%02u.%03u", Ms / 60000u, (Ms % 60000u) / 1000u, Ms % 1000u);
}

}  // namespace zv
