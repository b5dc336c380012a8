/*
 * Decides whether a title found in a song file is worth keeping and strips unwanted characters
 * from titles and names. The junk test compares against MidiTitleFilters, so InitMidiTitleFilters
 * has to run first; with an empty list only the length and repeated-character tests work.
 */
#include "library/files/song_titles.h"

#include "library/windows/interface_utils.h"

namespace zv {

namespace {

// Spaces and letter case do not count in a comparison: "Piano 1" and "PIANO1" give the same key.
QString filterKey(QString text) { return AsciiUpperCase(text.remove(u' ')); }

}  // namespace

void InitMidiTitleFilters() {
  // Entry 30 stands for the domain of a karaoke site that some files carry as their title; no real
  // title matches this placeholder.
  MidiTitleFilters = {
      QStringLiteral("*Fixed"),     QStringLiteral("<(°L°)>ANT"),  QStringLiteral("@ ED MFMP"),
      QStringLiteral("(C) KarMaker"), QStringLiteral("ACPIANO1"),  QStringLiteral("AC BASS"),
      QStringLiteral("BASS"),       QStringLiteral("BASSO"),       QStringLiteral("BATTERIA"),
      QStringLiteral("BRASS"),      QStringLiteral("Conduct"),     QStringLiteral("DistGtr"),
      QStringLiteral("DRUM"),       QStringLiteral("Marker"),      QStringLiteral("*MIDIFIL"),
      QStringLiteral("MIDI"),       QStringLiteral("MIDICORREO"),  QStringLiteral("nameless"),
      QStringLiteral("Not drum instrum. related"), QStringLiteral("PIANO"), QStringLiteral("PIANO1"),
      QStringLiteral("PIANO2"),     QStringLiteral("Remixed"),     QStringLiteral("Seq-1"),
      QStringLiteral("SOFT KARA"),  QStringLiteral("SOFT KARAOKE"), QStringLiteral("Sysex & Lyrics"),
      QStringLiteral("UNTITLED"),   QStringLiteral("Vocals"),      QStringLiteral("WinJammer Demo"),
      QStringLiteral("karaoke-site.invalid"), QStringLiteral(" "), QStringLiteral("exploded"),
      QStringLiteral("testo"),
  };
}

// Anything but a single character in Ch counts as 0 occurrences.
int CountCharOccurrences(const QString& Ch, const QString& Text) {
  return Ch.size() == 1 ? int(Text.count(Ch[0])) : 0;
}

bool IsJunkSongTitle(const QString& Text) {
  // Empty and one-character titles are junk at once.
  if (Text.size() <= 1) return true;
  if (CountCharOccurrences(QStringLiteral("@"), Text) > 1 || CountCharOccurrences(QStringLiteral("?"), Text) > 1 ||
      CountCharOccurrences(QString(QChar(4)), Text) > 1)
    return true;
  // The whole key must match: "Bass" is junk, "Bass Line" is not.
  const QString key = filterKey(Text);
  for (const QString& filter : MidiTitleFilters)
    if (key == filterKey(filter)) return true;
  return false;
}

// The characters are dropped without a space in their place: "Rock/Pop (Live)" becomes "RockPop
// Live".
QString StripSpecialChars(const QString& Text) {
  QString out;
  out.reserve(Text.size());
  for (const QChar c : Text)
    if (!QStringView(u"\"*()/\\'").contains(c)) out += c;
  return out;
}

}  // namespace zv
