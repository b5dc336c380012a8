// Chords guessed from MIDI notes: the names of single windows, bar and half-bar windows, listing only
// the changes, odd bars that must not hold up song start, and detection on a stream of the engine.
#include "lyrics/chord_detector.h"
#include "lyrics/midi_chord_detection.h"
#include "lyrics_fixtures.h"
#include "../playback/player_fixture.h"
#include "../playback/qstring_print.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using namespace Qt::StringLiterals;

// Hands note-ons to a TChordDetector and compares the list from Detect, then runs detection over
// an engine stream into the global ChordTimeline. The detector tests use strike for input and
// events for output, so a case is little more than keys, ticks and expected chords. Each case
// builds its own detector and adds any time signature and its notes before calling Detect. At 480
// ticks a quarter, a 4/4 bar lasts 1920 ticks and a half bar 960.
constexpr int kPpq = 480;
constexpr int C = 60, E = 64, F = 65, G = 67, A = 69, Bb = 70, B = 71, D = 62;

// Notes at one tick, each on `channel`; the time in ms is the tick (enough for these tests).
void strike(TChordDetector& d, std::uint32_t tick, const std::vector<int>& keys, int channel = 0) {
  for (int k : keys) d.AddNoteOn(TMidiNoteOn{tick, tick, TMidiChannel(channel), std::uint8_t(k)});
}

// One chord in a form that compares with ==; measure counts from 1, and half marks the second
// window of a bar split in two.
struct Event {
  std::uint32_t tick;
  std::uint32_t measure;
  bool half;
  QString name;
  bool operator==(const Event&) const = default;
};

std::vector<Event> events(const std::vector<TChordEvent>& chords) {
  std::vector<Event> out;
  for (const TChordEvent& c : chords) out.push_back({c.TimeTicks, c.Measure, c.HalfMeasure, c.ChordName});
  return out;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Event
// for failed comparisons to print readable chords.
void PrintTo(const Event& e, std::ostream* os) {
  *os << "{" << e.tick << ", bar " << e.measure << (e.half ? " 2nd half, " : ", ") << e.name.toStdString() << "}";
}

TEST(ChordDetector, NamesOfOneWindow) {
  TChordDetectorOptions simplified;
  simplified.Simplified = true;
  TChordDetectorOptions power;
  power.DetectPowerChords = true;
  TChordDetectorOptions fallback;
  fallback.FallbackIncludeAllChannels = true;
  struct Case {
    std::vector<int> keys;
    int channel;
    TChordDetectorOptions options;
    const char16_t* name;
  };
  // Simplified drops the seventh: C E G A is Amin7 by default and Amin with the option. Two keys
  // are too few for a name, except that C and G give C once power chords are on.
  const std::vector<Case> cases = {
      {{C, E, G}, 0, {}, u"C"},
      {{C, E, G, B}, 0, {}, u"CMaj7"},
      {{A, C, E}, 0, {}, u"Amin"},
      {{C, E, G, Bb}, 0, {}, u"C7"},  // four tones beat the triad
      {{C, E, G, A}, 0, {}, u"Amin7"},
      {{C, E, G, A}, 0, simplified, u"Amin"},
      {{C, E, G, B}, 0, simplified, u"C"},
      {{E, G, Bb}, 0, {}, u"Edim"},
      {{C, E}, 0, {}, u"?"},
      {{C, G}, 0, {}, u"?"},
      {{C, G}, 0, power, u"C"},
      {{C, E, G}, 3, {}, u"?"},  // the melody channel does not count
      {{C, E, G}, 9, fallback, u"C"},
  };
  for (const Case& c : cases) {
    TChordDetector d(kPpq, c.options);
    strike(d, 0, c.keys, c.channel);
    const auto got = d.Detect(true);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].ChordName, QString::fromUtf16(c.name)) << QString::fromUtf16(c.name).toStdString();
  }
}

TEST(ChordDetector, WindowsFollowTheBars) {
  const TChordDetectorOptions plain = [] {
    TChordDetectorOptions o;
    o.Optimize = false;
    return o;
  }();
  using Strikes = std::vector<std::pair<std::uint32_t, std::vector<int>>>;  // tick, keys
  // C in both halves of bar 1, silence from 1920, G from 2880. Optimize drops the second C and the
  // silent half; without it all four windows appear, the silent one with tick 2880, that of the
  // next note, and not its own start.
  const Strikes cCSilenceG = {{0, {C, E, G}}, {960, {C, E, G}}, {2880, {G, B, D}}};
  struct Case {
    const char* name;
    int nominator, denominator;  // a time signature at tick 0 (0: none)
    Strikes strikes;
    TChordDetectorOptions options;
    std::vector<Event> expected;
  };
  const std::vector<Case> cases = {
      {"no notes: one unknown chord", 0, 0, {}, {}, {{0, 1, false, u"?"_s}}},
      {"4/4 in half bars", 0, 0, {{0, {C, E, G}}, {960, {G, B, D}}}, {},
       {{0, 1, false, u"C"_s}, {960, 1, true, u"G"_s}}},
      {"3/4 in whole bars", 3, 4, {{0, {C, E, G}}, {720, {C, E, G}}, {1440, {G, B, D}}}, {},
       {{0, 1, false, u"C"_s}, {1440, 2, false, u"G"_s}}},
      {"6/8 bars of three quarters", 6, 8, {{0, {C, E, G}}, {720, {F, A, C}}, {1440, {G, B, D}}}, {},
       {{0, 1, false, u"C"_s}, {720, 1, true, u"F"_s}, {1440, 2, false, u"G"_s}}},
      {"only changes are listed", 0, 0, cCSilenceG, {}, {{0, 1, false, u"C"_s}, {2880, 2, true, u"G"_s}}},
      {"every window without optimising", 0, 0, cCSilenceG, plain,
       {{0, 1, false, u"C"_s}, {960, 1, true, u"C"_s}, {2880, 2, false, u"?"_s}, {2880, 2, true, u"G"_s}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TChordDetector d(kPpq, c.options);
    // Zero means no signature is sent, and the expected windows then follow 4/4.
    if (c.nominator) d.AddTactChange({0, 0, std::uint8_t(c.nominator), std::uint8_t(c.denominator)});
    for (const auto& [tick, keys] : c.strikes) strike(d, tick, keys);
    EXPECT_EQ(events(d.Detect(true)), c.expected);
  }
}

TEST(ChordDetector, TinyBarsAndFarEventsEnd) {
  TChordDetector none(0, DefaultChordDetectorOptions);  // bars of no ticks at all
  strike(none, 0, {C, E, G});
  strike(none, 100, {G, B, D});
  // Bar 101 at tick 100 means each bar advanced by one tick, so the walk ends although the bar
  // length works out as 0.
  EXPECT_EQ(events(none.Detect(true)).back(), (Event{100, 101, true, u"G"_s}));

  // 4'000'000'000 / 4 = 1'000'000'000 whole bars come before the note, so it opens bar
  // 1'000'000'001. The tick fits an unsigned 32-bit number but not a signed one.
  TChordDetector far(1, DefaultChordDetectorOptions);  // four-tick bars, a note four billion ticks on
  strike(far, 0, {C, E, G});
  strike(far, 4'000'000'000u, {G, B, D});
  EXPECT_EQ(events(far.Detect(true)),
            (std::vector<Event>{{0, 1, false, u"C"_s}, {4'000'000'000u, 1'000'000'001, false, u"G"_s}}));
}

class StreamChords : public test::PlayerTest {
protected:
  void TearDown() override {
    test::resetLyricModel();
    PlayerTest::TearDown();
  }
};

TEST_F(StreamChords, DetectedChordsFillTheTimeline) {
  test::SmfTrack t;
  t.tempo(0, 500000).timeSignature(0, 4, 2);
  for (int k : {C, E, G}) t.note(0, 900, 0, k);
  for (int k : {F, A, C}) t.note(960, 900, 0, k);
  for (int k : {G, B, D}) t.note(1920, 900, 0, k);
  t.note(0, 900, 3, 66).note(960, 900, 9, 36);  // melody and drums do not count
  const audio::Handle h = audio::midiStreamCreateFile(midiSong("chords.mid", {t}), 0);
  ASSERT_NE(h, 0u);
  // A leftover past the three new chords; detection must free it, or it would show up as a fourth.
  ChordTimeline[5] = AUDIO_MARK{7, u"old"_s};

  ASSERT_EQ(DetectMidiChords(h), 3);
  // A quarter lasts 500000 microseconds, so 960 ticks, two quarters, put the second chord at 1000
  // ms.
  EXPECT_EQ(test::entriesOf({ChordTimeline[0], ChordTimeline[1], ChordTimeline[2]}),
            (test::Entries{{0, u"C"_s}, {1000, u"F"_s}, {2000, u"G"_s}}));
  EXPECT_EQ(ChordTimeline[5].pos, kFreeChordPos);

  // The lower call throws for handle 0, yet DetectMidiChords returns 0 and still clears the old
  // chords.
  EXPECT_EQ(DetectMidiChords(0), 0);
  EXPECT_EQ(ChordTimeline[0].pos, kFreeChordPos);
  EXPECT_THROW(DetectChordsFromHandle(0, DefaultChordDetectorOptions), EChordDetectorBassError);
  EXPECT_EQ(DetectMidiChords(audio::midiStreamCreate(1, 0)), 1);  // an empty live stream: one unknown chord
}

}  // namespace
}  // namespace zv
