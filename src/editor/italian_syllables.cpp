/*
 * Cuts a word into syllables by walking over its alternating runs of consonants and vowels.
 * SplitSyllables notes where each syllable starts and then cuts the word at those places. The
 * character tests it relies on also answer for positions outside the text, so the walk may look
 * one character ahead.
 */
#include "editor/italian_syllables.h"

#include <vector>

namespace zv {

namespace {

bool isVowelChar(char16_t c) {
  switch (c) {
    case u'A': case u'E': case u'I': case u'O': case u'U': case u'Y':
    case u'a': case u'e': case u'i': case u'o': case u'u': case u'y':
    case 192: case 200: case 201: case 204: case 210: case 217:  // À È É Ì Ò Ù
    case 224: case 232: case 233: case 236: case 242: case 249:  // à è é ì ò ù
      return true;
    default:
      return false;
  }
}

// Does no range check: callers make sure that index lies in 1 to size.
char16_t at(const QString& s, int index) { return s[index - 1].unicode(); }

}  // namespace

bool IsVowel(const QString& S, int Index) {
  return Index >= 1 && Index <= S.size() && isVowelChar(at(S, Index));
}

bool IsConsonant(const QString& S, int Index) { return !IsVowel(S, Index); }

bool IsLiquid(const QString& S, int Index) {
  if (Index < 1 || Index > S.size()) return false;
  switch (at(S, Index)) {
    case u'L': case u'M': case u'N': case u'R':
    case u'l': case u'm': case u'n': case u'r':
      return true;
    default:
      return false;
  }
}

bool HasVowel(const QString& S) {
  for (QChar c : S)
    if (isVowelChar(c.unicode())) return true;
  return false;
}

QStringList SplitSyllables(const QString& Word) {
  const int n = int(Word.size());
  if (n == 0) return {};
  if (n <= 2) return {Word};
  if (n == 3) {
    if (IsVowel(Word, 1) && IsConsonant(Word, 2) && IsVowel(Word, 3)) return {Word.left(1), Word.mid(1)};
    return {Word};
  }

  std::vector<int> starts{1};
  int p = 1;
  for (;;) {
    while (p <= n && IsConsonant(Word, p)) ++p;
    while (p <= n && IsVowel(Word, p)) ++p;
    // p now stands on the consonant after a vowel run, or past the end. A single final consonant
    // (p == n) opens no syllable.
    if (p >= n) break;
    int next;
    if (IsVowel(Word, p + 1)) {
      next = p;  // one consonant between vowels opens the next syllable
    } else {
      if (!HasVowel(Word.mid(p - 1))) break;  // a trailing cluster stays with the last syllable
      const char16_t c = at(Word, p), d = at(Word, p + 1);
      // A liquid, a doubled letter or the c of cq closes the syllable: "canto" gives can-to and
      // "acqua" ac-qua, while "pasta" gives pa-sta.
      const bool closes = IsLiquid(Word, p) || c == d || ((c == u'c' || c == u'C') && (d == u'q' || d == u'Q'));
      next = closes ? p + 1 : p;
    }
    starts.push_back(next);
    p = next;
  }

  QStringList syllables;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const int from = starts[i];
    // Each piece reaches up to the next start and the last one to the end, so no character is
    // lost.
    const int to = i + 1 < starts.size() ? starts[i + 1] : n + 1;
    syllables << Word.mid(from - 1, to - from);
  }
  while (syllables.size() >= 2 && !HasVowel(syllables.back())) {
    const QString last = syllables.takeLast();
    syllables.back() += last;
  }
  return syllables;
}

}  // namespace zv
