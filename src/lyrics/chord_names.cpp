/*
 * Cleans the chord names in ChordTimeline and moves them by semitones with lookup tables.
 * NormalizeChordNames has to run first: it sets ChordNotation, which picks the table, and
 * ChordNameCount, which bounds the loop. TransposeChords then steps the root and the bass of each
 * entry and hands the timeline to the songbook view if that is in use. The functions that take a
 * single name work on their arguments alone and leave the timeline untouched.
 */
#include "lyrics/chord_names.h"

#include "lyrics/songbook.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"

#include <algorithm>
#include <span>

namespace zv {
namespace {

// One semitone step: a name that begins with `test` (lower case here) gets `up` or `down` in its
// place.
struct ChainRow {
  const char16_t* test;
  const char16_t* up;
  const char16_t* down;
};

// Ordered: flats and sharps before the naturals they begin with ("sib" before "si", "la#" before "la").
constexpr ChainRow kItalianChain[] = {
    {u"sib", u"SI", u"LA"},   {u"mib", u"MI", u"RE"},    {u"lab", u"LA", u"SOL"}, {u"solb", u"SOL", u"FA"},
    {u"reb", u"RE", u"DO"},   {u"la#", u"SI", u"LA"},    {u"re#", u"MI", u"RE"},  {u"sol#", u"LA", u"SOL"},
    {u"fa#", u"SOL", u"FA"},  {u"do#", u"RE", u"DO"},    {u"mi", u"FA", u"MIb"},  {u"la", u"SIb", u"LAb"},
    {u"re", u"MIb", u"DO#"},  {u"sol", u"LAb", u"FA#"},  {u"fa", u"SOLb", u"MI"}, {u"si", u"DO", u"SIb"},
    {u"do", u"REb", u"SI"},
};

// The same order rule holds: "bb" must be tried before "b", or Bb would be taken for B with a "b"
// left over. C goes up to Db, whose own row leads on to D.
constexpr ChainRow kEnglishChain[] = {
    {u"bb", u"B", u"A"},  {u"eb", u"E", u"D"},  {u"ab", u"A", u"G"},  {u"gb", u"G", u"F"},  {u"db", u"D", u"C"},
    {u"a#", u"B", u"A"},  {u"d#", u"E", u"D"},  {u"g#", u"A", u"G"},  {u"f#", u"G", u"F"},  {u"c#", u"D", u"C"},
    {u"e", u"F", u"Eb"},  {u"a", u"Bb", u"Ab"}, {u"d", u"Eb", u"C#"}, {u"g", u"Ab", u"F#"}, {u"f", u"Gb", u"E"},
    {u"b", u"C", u"Bb"},  {u"c", u"Db", u"B"},
};

struct RootRow {
  const char16_t* test;
  const char16_t* result;
};
// Accidentals need no rows: the root alone is replaced and the rest of the name stays, so Bb
// becomes SIb.
constexpr RootRow kEnglishToItalian[] = {{u"e", u"MI"}, {u"a", u"LA"}, {u"d", u"RE"}, {u"g", u"SOL"},
                                         {u"f", u"FA"}, {u"b", u"SI"}, {u"c", u"DO"}};
constexpr RootRow kItalianToEnglish[] = {{u"mi", u"E"}, {u"la", u"A"}, {u"re", u"D"}, {u"sol", u"G"},
                                         {u"fa", u"F"}, {u"si", u"B"}, {u"do", u"C"}};

// An unknown notation gets an empty table, so names come back unchanged.
std::span<const ChainRow> chainFor(int notation) {
  if (notation == 1) return kItalianChain;
  if (notation == -1) return kEnglishChain;
  return {};
}

// The first occurrence of `test` (any case) at or after `from` becomes `replacement`.
QString replaceFirst(const QString& name, const QString& test, const QString& replacement, qsizetype from) {
  const qsizetype at = name.indexOf(test, from, Qt::CaseInsensitive);
  if (at < 0) return name;
  QString out = name;
  out.replace(at, test.size(), replacement);
  return out;
}

// There is no range check here: the callers keep the index within the timeline.
void applyToEntry(int index, QString (*step)(const QString&, int, bool), int notation, bool up) {
  QString& text = ChordTimeline[std::size_t(index)].text;
  text = step(text, notation, up);
}

// Loops run up to and including this index; a negative count gives -1 and so no pass.
int lastEntry(int count) { return std::clamp(count, -1, kChordTimelineSize - 1); }

}  // namespace

void ClearChordTimeline() {
  CurrentChordIndex = -1;
  for (AUDIO_MARK& m : ChordTimeline) {
    m.pos = kFreeChordPos;
    m.text.clear();
  }
}

void NormalizeChordNames(int count) {
  // Stored as given; the loops here limit it through lastEntry.
  ChordNameCount = count;
  for (int i = 0; i <= lastEntry(count); ++i) {
    QString t = ChordTimeline[std::size_t(i)].text.trimmed();
    // trimmed() drops blanks; control characters at the ends go as well.
    while (!t.isEmpty() && t.front() < u' ') t.remove(0, 1);
    while (!t.isEmpty() && t.back() < u' ') t.chop(1);
    const qsizetype percent = t.indexOf(u'%');
    if (percent >= 0) t.remove(percent, 1);
    const qsizetype blank = t.indexOf(u' ');
    if (blank >= 0) t.remove(blank, 1);
    t.remove(u'\n');
    t.remove(u'\r');
    // A backslash becomes the "/" that TransposeBassOnce looks for, so C\G turns into C/G.
    t.replace(u'\\', u'/');
    t.replace(u'?', u'-');
    ChordTimeline[std::size_t(i)].text = t;
  }
  // Runs on the cleaned names, so that blanks in front cannot hide a root. English is assumed
  // until one of the first eleven names begins with an Italian root.
  ChordNotation = -1;
  static const QString italianRoots[] = {QStringLiteral("do"), QStringLiteral("re"), QStringLiteral("mi"),
                                         QStringLiteral("fa"), QStringLiteral("sol"), QStringLiteral("la"),
                                         QStringLiteral("si")};
  for (int i = 0; i <= 10; ++i) {
    const QString lower = ChordTimeline[std::size_t(i)].text.toLower();
    for (const QString& root : italianRoots)
      if (lower.startsWith(root)) ChordNotation = 1;
  }
  CurrentChordIndex = -1;
}

// The first matching row decides: Bbm going up meets "bb" and becomes Bm.
QString TransposeRootOnce(const QString& name, int notation, bool up) {
  const QString lower = name.toLower();
  for (const ChainRow& row : chainFor(notation)) {
    const QString test = QString::fromUtf16(row.test);
    if (lower.startsWith(test)) return replaceFirst(name, test, QString::fromUtf16(up ? row.up : row.down), 0);
  }
  return name;
}

// The slash is part of the search text, so the same letter in the root is left alone: E/E going up
// becomes E/F.
QString TransposeBassOnce(const QString& name, int notation, bool up) {
  const QString lower = name.toLower();
  for (const ChainRow& row : chainFor(notation)) {
    const QString test = u'/' + QString::fromUtf16(row.test);
    // The bass follows the root: a "/" at the very start is not a bass note.
    if (lower.indexOf(test, 1) >= 1)
      return replaceFirst(name, test, u'/' + QString::fromUtf16(up ? row.up : row.down), 1);
  }
  return name;
}

// Just the sign of `steps` counts; TransposeChords calls this once for each semitone.
void TransposeSlashBass(int steps, int index) {
  if (ChordNotation != 1 && ChordNotation != -1) return;
  if (index < 0 || index >= kChordTimelineSize) return;
  applyToEntry(index, &TransposeBassOnce, ChordNotation, steps > 0);
}

void TransposeChords(int steps) {
  if (steps == 0 || (ChordNotation != 1 && ChordNotation != -1)) return;
  const bool up = steps > 0;
  const int repeats = up ? steps : -steps;
  // The tables hold single semitones, so a larger shift repeats the pass on the names the last one
  // left: C/E up by 2 goes through Db/F to D/Gb.
  for (int r = 0; r < repeats; ++r) {
    for (int i = 0; i <= lastEntry(ChordNameCount); ++i) {
      applyToEntry(i, &TransposeRootOnce, ChordNotation, up);
      TransposeSlashBass(steps, i);
    }
  }
  // Every key change comes through here: the page shows the new names.
  if (SONGBOOKMODE_MAINSCREEN && SongBookView) SongBookView->ChordsRefresh(ChordTimeline.data(), ChordCount);
}

namespace {
// The bass after a slash keeps its notation: C/G becomes DO/G.
QString convertRoot(const QString& name, std::span<const RootRow> table) {
  const QString lower = name.toLower();
  for (const RootRow& row : table) {
    const QString test = QString::fromUtf16(row.test);
    if (lower.startsWith(test)) return replaceFirst(name, test, QString::fromUtf16(row.result), 0);
  }
  return name;
}
}  // namespace

QString EnglishToItalianRoot(const QString& name) { return convertRoot(name, kEnglishToItalian); }
QString ItalianToEnglishRoot(const QString& name) { return convertRoot(name, kItalianToEnglish); }

}  // namespace zv
