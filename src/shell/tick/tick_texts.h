// The texts of the main tick's labels, from the song records and the player's values.
#pragma once

#include "playback/state/player_state.h"

#include <QString>

#include <array>

namespace zv {

// The nearest integer, halves to even.
int Nearest(double x);

// "T:" with the tempo percent (not MIDI) or the MIDI song's BPM.
QString TempoLabelText(bool midi, double tempoFactor, int bpm);
// The next song's key override ("Key -" without one) and tempo override.
QString NextToneLabelText(const MEDIA_FILE& next);
QString NextTempoLabelText(const MEDIA_FILE& next);
// The hosted mode's window caption: id, the first 48 characters of the file name, the position.
QString HostedCaption(const QString& songId, const QString& filename, double positionSec);

// The chord row for timeline entry i: [0] the previous chord, [1] the current one, [2..8] the next
// seven (empty past the table); names trimmed.
std::array<QString, 9> ChordRowAt(int i);
// A chord name in the notation the options ask for (CHANGE_CHORD_NOTATION against the song's).
QString ChordInShownNotation(const QString& name);

}  // namespace zv
