// Chords guessed from the notes of a song: note-ons counted by pitch class in bar or half-bar windows
// and each window named by the chord template that fits it best.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace zv {

using TMidiChannel = std::uint8_t;  // 0..15

struct TMidiNoteOn {
  std::uint32_t TimeTicks = 0;
  std::uint32_t TimeMs = 0;
  TMidiChannel Channel = 0;
  std::uint8_t Note = 0;  // key 0..127
};

// A time signature taking effect.
struct TMidiTactChange {
  std::uint32_t TimeTicks = 0;
  std::uint32_t TimeMs = 0;
  std::uint8_t Nominator = 4;
  std::uint8_t Denominator = 4;
};

struct TChordEvent {
  std::uint32_t TimeMs = 0;
  std::uint32_t TimeTicks = 0;
  std::uint32_t Measure = 1;  // the bar, from 1
  bool HalfMeasure = false;   // the second half of the bar
  QString ChordName;
};

using TMidiChannelSet = std::uint16_t;  // bit n: channel n
constexpr TMidiChannelSet ChannelBit(int channel) { return TMidiChannelSet(1u << (channel & 15)); }

struct TChordDetectorOptions {
  bool GuessHalfTact = true;  // windows of half a bar in even metres of 4 or more beats
  bool Optimize = true;       // list a chord only where it changes; unnamed windows continue it
  bool Simplified = false;    // Amin7 -> Amin, CMaj7 -> C
  TMidiChannelSet ExcludedChannels = ChannelBit(3) | ChannelBit(9);  // the karaoke melody and the drums
  bool AllowMissingNote = false;
  bool PenalizeOffChord = false;
  bool PreferTriads = false;
  bool DetectPowerChords = false;
  bool BassRootBonus = false;
  bool FallbackIncludeAllChannels = false;
};

inline constexpr TChordDetectorOptions DefaultChordDetectorOptions{};

using TPitchClassCounts = std::array<std::int32_t, 12>;  // note-ons per pitch class, 0 = C

class TChordDetector {
public:
  TChordDetector(int AUnitsPerBeat, const TChordDetectorOptions& AOptions);

  // In any order.
  void AddNoteOn(const TMidiNoteOn& ANote);
  void AddTactChange(const TMidiTactChange& ATact);

  // The chords in time order; with AEmitLastMeasure the last window is named as well.
  std::vector<TChordEvent> Detect(bool AEmitLastMeasure);

private:
  struct Match {
    int root = -1;
    int chord = -1;  // template index
    bool power = false;
  };

  bool halfBars() const;
  std::uint64_t windowEnd() const;
  void setTact(int nominator, int denominator);
  void closeWindow(std::uint32_t ms, std::uint32_t ticks);
  void advanceTact();
  void skipSilentBars(std::uint64_t ticks);
  void countNote(const TMidiNoteOn& note);
  void resetCounts();
  QString chordName() const;
  Match matchTemplates(const TPitchClassCounts& counts, int bass, bool allowPower) const;
  void emitChord(QString name);

  int FUnitsPerBeat;
  TChordDetectorOptions FOptions;
  std::vector<TMidiNoteOn> FNotes;
  std::vector<TMidiTactChange> FTacts;
  std::vector<TChordEvent> FResult;
  QString FLastChord;
  TPitchClassCounts FNoteCount{}, FNoteCountAll{};
  int FLowestNote = -1, FLowestNoteAll = -1;
  std::uint64_t FTactPos = 0, FNextTactPos = 0;
  int FUnitsPerTact = 0;
  int FTactNom = 4, FTactDenom = 4;
  std::uint32_t FTactNr = 1;
  bool FHalfTact = false;
  std::uint32_t FCurrMs = 0, FCurrTicks = 0;
};

}  // namespace zv
