/*
 * Builds label texts from the values passed in, and chord texts from the shared ChordTimeline and
 * notation options. It changes no state, so the tick may call it at any time. Numbers are rounded
 * through Nearest, while the caption's position is cut to whole seconds.
 */
#include "shell/tick/tick_texts.h"

#include "lyrics/chord_names.h"
#include "playback/messages/log.h"
#include "playback/state/options.h"

#include <QFileInfo>

#include <cmath>

namespace zv {

// So 2.5 gives 2 and 3.5 gives 4.
int Nearest(double x) { return int(std::lrint(x)); }  // the default rounding mode rounds halves to even

QString TempoLabelText(bool midi, double tempoFactor, int bpm) {
  return QStringLiteral("T:") + QString::number(midi ? bpm : Nearest(tempoFactor * 100));
}

QString NextToneLabelText(const MEDIA_FILE& next) {
  return next.OvTone == 255 ? QStringLiteral("Key -") : QStringLiteral("Key ") + QString::number(next.OvTone);
}

QString NextTempoLabelText(const MEDIA_FILE& next) {
  if (next.OvTempo == 0) return QStringLiteral("T: -");
  // BPM needs a MIDI song with a known tempo: 120 with an override of 110 shows 132; otherwise the
  // percent itself is shown.
  if (next.OrigTempo == 0 || next.tipo != mftMidi)
    return QStringLiteral("T: ") + QString::number(Nearest(next.OvTempo)) + QStringLiteral(" %");
  return QStringLiteral("T: ") + QString::number(Nearest(next.OrigTempo * next.OvTempo / 100.0));
}

QString HostedCaption(const QString& songId, const QString& filename, double positionSec) {
  return songId + QLatin1Char(' ') + QFileInfo(filename).fileName().left(48) + QStringLiteral(" : ") +
         SecondsToMinSec(std::int32_t(std::trunc(positionSec)));
}

std::array<QString, 9> ChordRowAt(int i) {
  const auto name = [](int k) {
    return k >= 0 && k < kChordTimelineSize ? ChordTimeline[std::size_t(k)].text.trimmed() : QString();
  };
  std::array<QString, 9> row;
  row[0] = i > 0 ? name(i - 1) : QString();
  row[1] = name(i);
  // Slot k - 1 takes entry i + k - 2, so row[2] is i + 1 and row[8] is i + 7. With i at -1, row[1]
  // is empty and row[2] holds entry 0.
  for (int k = 3; k <= 9; ++k) row[std::size_t(k - 1)] = i < 4096 - k ? name(i + k - 2) : QString();
  return row;
}

// Converts only when the option and the song's notation have opposite signs; a 0 on either side
// leaves the name alone.
QString ChordInShownNotation(const QString& name) {
  if (CHANGE_CHORD_NOTATION == -1 && ChordNotation == 1) return ItalianToEnglishRoot(name);
  if (CHANGE_CHORD_NOTATION == 1 && ChordNotation == -1) return EnglishToItalianRoot(name);
  return name;
}

}  // namespace zv
