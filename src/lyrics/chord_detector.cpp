/*
 * Names the chords of a song from its note-ons and time signatures. Detect walks both sorted lists
 * together in tick order: each event first closes the windows that end at or before it, then
 * changes the metre or is counted in the open window. Closing a window names it from its
 * pitch-class counts, lists the name and clears the counts. The bar position, the counts and the
 * last listed name are members shared by these steps, so their order matters.
 */
#include "lyrics/chord_detector.h"

#include <algorithm>
#include <numeric>

namespace zv {
namespace {

// Intervals are semitones above the root. A three-note chord fills the fourth place with 0, so
// loops must stop at `tones`, or the root would count twice.
struct ChordTemplate {
  std::array<int, 4> intervals;
  int tones;
  const char16_t* suffix;
  const char16_t* simplified;
};

// Table order is also the order that wins ties.
constexpr std::array<ChordTemplate, 8> kTemplates{{
    {{0, 3, 7, 10}, 4, u"min7", u"min"},
    {{0, 4, 7, 11}, 4, u"Maj7", u""},
    {{0, 3, 7, 0}, 3, u"min", u"min"},
    {{0, 4, 7, 0}, 3, u"", u""},
    {{0, 4, 7, 10}, 4, u"7", u"7"},
    {{0, 7, 10, 0}, 3, u"7", u"7"},
    {{0, 4, 10, 0}, 3, u"7", u"7"},
    {{0, 3, 6, 0}, 3, u"dim", u"dim"},
}};

constexpr std::array<const char16_t*, 12> kRootNames{u"C", u"C#", u"D", u"Eb", u"E", u"F",
                                                     u"F#", u"G", u"G#", u"A", u"Bb", u"B"};

const QString kUnknown = QStringLiteral("?");

}  // namespace

TChordDetector::TChordDetector(int AUnitsPerBeat, const TChordDetectorOptions& AOptions)
    : FUnitsPerBeat(AUnitsPerBeat), FOptions(AOptions) {}

void TChordDetector::AddNoteOn(const TMidiNoteOn& ANote) { FNotes.push_back(ANote); }
void TChordDetector::AddTactChange(const TMidiTactChange& ATact) { FTacts.push_back(ATact); }

bool TChordDetector::halfBars() const { return FOptions.GuessHalfTact && FTactNom % 2 == 0 && FTactNom > 3; }

// The end is exclusive. The second half runs to the next bar, so it takes the extra tick of a bar
// with an odd length.
std::uint64_t TChordDetector::windowEnd() const {
  return halfBars() && !FHalfTact ? FTactPos + std::uint64_t(FUnitsPerTact / 2) : FNextTactPos;
}

// Keeps FTactPos, so a signature inside a bar resizes the bar already begun. With 480 units a
// beat, 6/8 gives 480 * 6 * 4 / 8 = 1440 ticks.
void TChordDetector::setTact(int nominator, int denominator) {
  FTactNom = nominator;
  FTactDenom = denominator > 0 ? denominator : 4;
  // A bar of at least one tick: with none the window would never end and the walk would not advance.
  FUnitsPerTact = std::max(1, int(std::int64_t(FUnitsPerBeat) * FTactNom * 4 / FTactDenom));
  FNextTactPos = FTactPos + std::uint64_t(FUnitsPerTact);
}

void TChordDetector::advanceTact() {
  FTactPos = FNextTactPos;
  FNextTactPos += std::uint64_t(FUnitsPerTact);
  ++FTactNr;
  FHalfTact = false;
}

void TChordDetector::resetCounts() {
  FNoteCount.fill(0);
  FNoteCountAll.fill(0);
  FLowestNote = -1;
  FLowestNoteAll = -1;
}

// The chord must be emitted first, as it carries the start kept in FCurrMs and FCurrTicks. The
// next window is then stamped with the event that closed this one, not with the bar line.
void TChordDetector::closeWindow(std::uint32_t ms, std::uint32_t ticks) {
  emitChord(chordName());
  FCurrMs = ms;
  FCurrTicks = ticks;
  resetCounts();
  if (halfBars() && !FHalfTact) FHalfTact = true;
  else advanceTact();
}

// Closing a silent window that continues the last chord lists nothing: whole bars of silence before
// `ticks` are passed in one step, so a far-away event or a tiny bar cannot hold up the walk.
void TChordDetector::skipSilentBars(std::uint64_t ticks) {
  // Relies on empty counts, so it runs right after closeWindow, and on standing at the start of a
  // bar. From tick 1920 with bars of 1920, an event at 10000 skips 8080 / 1920 = 4 bars and leaves
  // the bar from 9600 to 11520 open.
  if (!FOptions.Optimize || FLastChord.isEmpty() || FHalfTact || ticks < FNextTactPos) return;
  const std::uint64_t bars = (ticks - FTactPos) / std::uint64_t(FUnitsPerTact);
  FTactPos += bars * std::uint64_t(FUnitsPerTact);
  FNextTactPos = FTactPos + std::uint64_t(FUnitsPerTact);
  FTactNr += std::uint32_t(bars);
}

// Notes of excluded channels reach just the "All" counts, which tell a silent window from an
// unnamed one and serve the fallback.
void TChordDetector::countNote(const TMidiNoteOn& note) {
  const int pitch = note.Note % 12;
  ++FNoteCountAll[std::size_t(pitch)];
  if (FLowestNoteAll < 0 || note.Note < FLowestNoteAll) FLowestNoteAll = note.Note;
  if (FOptions.ExcludedChannels & ChannelBit(note.Channel)) return;
  ++FNoteCount[std::size_t(pitch)];
  if (FLowestNote < 0 || note.Note < FLowestNote) FLowestNote = note.Note;
}

TChordDetector::Match TChordDetector::matchTemplates(const TPitchClassCounts& counts, int bass, bool allowPower) const {
  Match best;
  int bestValue = 0;
  const int total = std::accumulate(counts.begin(), counts.end(), 0);
  for (int c = 0; c < int(kTemplates.size()); ++c) {
    const ChordTemplate& tpl = kTemplates[std::size_t(c)];
    for (int r = 0; r < 12; ++r) {
      int score = 0, present = 0;
      for (int k = 0; k < tpl.tones; ++k) {
        const int n = counts[std::size_t((r + tpl.intervals[std::size_t(k)]) % 12)];
        score += n;
        if (n > 0) ++present;
      }
      if (present < tpl.tones) {
        // A four-note chord may lack one note at 70 % of its score, so 10 note-ons count as 7; a
        // triad must be whole.
        if (!(FOptions.AllowMissingNote && tpl.tones == 4 && present == 3)) continue;
        score = score * 7 / 10;
      }
      int value = score;
      if (FOptions.PenalizeOffChord) value = score - (total - score);
      if (FOptions.BassRootBonus && bass >= 0 && bass == r) value += score / 3;
      // The first fit is taken whatever its value, since the off-chord penalty can make it
      // negative. After that a tie stays with the earlier template and the lower root, unless
      // PreferTriads lets a triad replace a four-note chord.
      const bool better = best.chord < 0 || value > bestValue ||
                          (FOptions.PreferTriads && value == bestValue && tpl.tones == 3 &&
                           kTemplates[std::size_t(best.chord)].tones == 4);
      if (better) {
        best = Match{r, c, false};
        bestValue = value;
      }
    }
  }
  if (best.chord >= 0 || !allowPower || total == 0) return best;
  for (int j = 0; j < 12; ++j) {
    const int root = counts[std::size_t(j)], fifth = counts[std::size_t((j + 7) % 12)];
    if (root <= 0 || fifth <= 0) continue;
    int value = root + fifth;
    if (value * 10 < total * 7) continue;  // root and fifth make at least 70 % of the note-ons
    if (FOptions.BassRootBonus && j == bass) value += value / 3;
    if (best.root < 0 || value > bestValue) {
      // No template stands behind a power chord: `chord` stays -1 and must not be used as an
      // index.
      best = Match{j, -1, true};
      bestValue = value;
    }
  }
  return best;
}

QString TChordDetector::chordName() const {
  if (FLowestNoteAll < 0) return kUnknown;  // a silent window
  const int bass = FLowestNote >= 0 ? FLowestNote % 12 : -1;
  const int bassAll = FLowestNoteAll >= 0 ? FLowestNoteAll % 12 : -1;
  // Each later try runs just when those before it found no root.
  Match m = matchTemplates(FNoteCount, bass, false);
  if (m.root < 0 && FOptions.FallbackIncludeAllChannels) m = matchTemplates(FNoteCountAll, bassAll, false);
  if (m.root < 0 && FOptions.DetectPowerChords) m = matchTemplates(FNoteCount, bass, true);
  if (m.root < 0) return kUnknown;
  const QString root = QString::fromUtf16(kRootNames[std::size_t(m.root)]);
  if (m.power) return root;
  const ChordTemplate& tpl = kTemplates[std::size_t(m.chord)];
  return root + QString::fromUtf16(FOptions.Simplified ? tpl.simplified : tpl.suffix);
}

void TChordDetector::emitChord(QString name) {
  // The order matters: an unnamed window first takes the last name and then drops out as a repeat.
  // Before the first listed chord there is nothing to continue, so "?" is listed.
  if (FOptions.Optimize && name == kUnknown && !FLastChord.isEmpty()) name = FLastChord;
  if (FOptions.Optimize && name == FLastChord) return;
  FResult.push_back(TChordEvent{FCurrMs, FCurrTicks, FTactNr, FHalfTact, name});
  FLastChord = name;
}

// Resets everything but the added events, so it can be called again.
std::vector<TChordEvent> TChordDetector::Detect(bool AEmitLastMeasure) {
  FResult.clear();
  FLastChord.clear();
  resetCounts();
  FCurrMs = 0;
  FCurrTicks = 0;
  FHalfTact = false;
  FTactPos = 0;
  FTactNr = 1;
  setTact(4, 4);

  const auto byTick = [](const auto& a, const auto& b) { return a.TimeTicks < b.TimeTicks; };
  std::stable_sort(FNotes.begin(), FNotes.end(), byTick);
  std::stable_sort(FTacts.begin(), FTacts.end(), byTick);

  std::size_t n = 0, t = 0;
  while (n < FNotes.size() || t < FTacts.size()) {
    // At equal ticks the time signature comes first.
    const bool tact = t < FTacts.size() && (n >= FNotes.size() || FTacts[t].TimeTicks <= FNotes[n].TimeTicks);
    const std::uint32_t ticks = tact ? FTacts[t].TimeTicks : FNotes[n].TimeTicks;
    const std::uint32_t ms = tact ? FTacts[t].TimeMs : FNotes[n].TimeMs;
    // One event may lie several windows ahead. An event exactly on a window's end belongs to the
    // next window.
    while (ticks >= windowEnd()) {
      closeWindow(ms, ticks);
      skipSilentBars(ticks);
    }
    if (tact) {
      setTact(FTacts[t].Nominator, FTacts[t].Denominator);
      FHalfTact = false;
      ++t;
    } else {
      countNote(FNotes[n]);
      ++n;
    }
  }
  if (AEmitLastMeasure) emitChord(chordName());
  return FResult;
}

}  // namespace zv
