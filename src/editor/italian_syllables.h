// Splits one word into syllables by a few Italian hyphenation rules; pure functions over QString's 16-bit
// characters, with 1-based positions.
#pragma once

#include <QString>
#include <QStringList>

namespace zv {

// A, E, I, O, U, Y in either case and À È É Ì Ò Ù à è é ì ò ù; false outside the text.
bool IsVowel(const QString& S, int Index);
// Not a vowel, so also true outside the text.
bool IsConsonant(const QString& S, int Index);
// L, M, N, R in either case; false outside the text.
bool IsLiquid(const QString& S, int Index);
bool HasVowel(const QString& S);

// The syllables of Word in order; joined they give Word back. An empty word gives no syllable.
QStringList SplitSyllables(const QString& Word);

}  // namespace zv
