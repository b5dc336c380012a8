// The MIDI file reader and format-0 writer over the global event array: round trips, the tempo map and
// its conversions, bad files, size, and the melody notes of one channel.
#include "playback/midi/midi_file2.h"
#include "playback/midi/midi_file_utility.h"
#include "../qstring_print.h"
#include "smf_writer.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace zv {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::SmfTrack;
using test::TempDir;

Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes header(int format, int tracks, std::uint8_t divHi, std::uint8_t divLo) {
  return {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, std::uint8_t(format), 0, std::uint8_t(tracks), divHi, divLo};
}

Bytes chunk(const Bytes& body) {
  const auto n = std::uint32_t(body.size());
  Bytes out{'M', 'T', 'r', 'k', std::uint8_t(n >> 24), std::uint8_t(n >> 16), std::uint8_t(n >> 8), std::uint8_t(n)};
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

QString put(const TempDir& dir, const std::string& name, const Bytes& bytes) {
  test::writeBytes(dir.file(name), bytes);
  return QString::fromStdString(dir.file(name));
}

using Ev = std::tuple<int, int, int, Bytes, std::uint32_t>;

// The events read, end-of-track events left out (the writer makes its own).
std::vector<Ev> eventsRead() {
  std::vector<Ev> out;
  for (std::int32_t i = 0; i < MidiEventCount; ++i) {
    const MFile2Events& e = MidiEvents[std::size_t(i)];
    if (e.Event == 0xFF && e.Data1 == 0x2F) continue;
    out.emplace_back(e.Event, e.Data1, e.Data2, e.Msg, e.Position);
  }
  return out;
}

std::span<const MFile2Events> eventsInUse() { return {MidiEvents.data(), std::size_t(MidiEventCount)}; }

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(MidiFile2, FormatOneBecomesFormatZeroWithEveryEventAtItsTime) {
  TempDir dir;
  SmfTrack conductor, song;
  conductor.tempo(0, 500000).tempo(0, 400000).meta(0, 0x03, "Title").timeSignature(0, 3, 2).tempo(960, 600000);
  conductor.end(3000);
  song.program(0, 0, 5).control(0, 0, 7, 100).meta(0, 0x05, "Hel").note(0, 240, 0, 60).meta(480, 0x05, "lo");
  song.note(480, 480, 0, 62).pitchBend(600, 0, 9000).sysex(700, {0x41, 0x10, 0x42, 0xF7}).meta(960, 0x01, "txt");
  song.note(960, 960, 9, 36).raw(1200, {0xA0, 60, 20}).raw(1300, {0xD0, 40});
  const QString source = put(dir, "song.mid", test::smfFile(1, 480, {conductor, song}));

  TMidiFile2 midi;
  ASSERT_TRUE(midi.ReadFromFile(source)) << midi.LastError().toStdString();
  EXPECT_TRUE(midi.Valid());
  EXPECT_EQ(midi.Format(), 1);
  EXPECT_EQ(midi.TrackCount(), 2);
  // Of the two tempo events at tick 0 the first wins, in the map and in the events.
  ASSERT_EQ(midi.TempoCount(), 2);
  EXPECT_EQ(midi.GetTempo(0)->Tempo, 500000u);
  EXPECT_EQ(midi.GetTempo(1)->TimePos, 1000u);
  EXPECT_EQ(midi.GetTempo(2), nullptr);
  EXPECT_EQ(midi.PlayTicks(), 3000u);         // to the latest end of track, the conductor's
  EXPECT_EQ(midi.Duration(), 1000u + 2550u);  // 960 ticks at 500,000 us then 2040 at 600,000
  EXPECT_EQ(MidiEventCount, 4 + 15 + 2);      // the dropped tempo left out, two ends of track
  SortMidiEventArray(0, MidiEventCount - 1);
  const auto before = eventsRead();
  const auto tempos = std::count_if(before.begin(), before.end(), [](const Ev& e) { return std::get<1>(e) == 0x51; });
  EXPECT_EQ(tempos, 2);

  const QString target = QString::fromStdString(dir.file("format0.mid"));
  ASSERT_TRUE(midi.SaveToFile(target, eventsInUse()));
  TMidiFile2 again;
  ASSERT_TRUE(again.ReadFromFile(target));
  EXPECT_EQ(again.Format(), 0);
  EXPECT_EQ(again.TrackCount(), 1);
  EXPECT_EQ(again.TicksPerQuarter(), 480);
  EXPECT_EQ(eventsRead(), before);
  EXPECT_EQ(again.Duration(), midi.Duration());
  for (std::uint64_t tick : {240u, 960u, 1500u}) EXPECT_EQ(again.Tick2TimePos(tick), midi.Tick2TimePos(tick));
}

TEST(MidiFile2, TicksAndTimesThroughTheTempoMap) {
  TempDir dir;
  TMidiFile2 midi;
  struct Case {
    const char* what;
    SmfTrack track;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> tickMs;  // converted both ways
    std::uint64_t duration;
  };
  std::vector<Case> cases{
      {"no tempo event: 500,000 us", SmfTrack().note(0, 960, 0, 60), {{480, 500}, {960, 1000}}, 1000},
      {"one tempo after the start",
       SmfTrack().tempo(480, 600000).note(0, 960, 0, 60),
       {{240, 250}, {480, 500}, {960, 1100}},
       1100},
      {"three tempos",
       SmfTrack().tempo(0, 500000).tempo(960, 250000).tempo(1920, 1000000).note(0, 2400, 0, 60),
       {{960, 1000}, {1440, 1250}, {1920, 1500}, {2400, 2500}},
       2500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(midi.ReadFromFile(put(dir, "t.mid", test::smfFile(0, 480, {c.track}))));
    EXPECT_EQ(midi.Duration(), c.duration);
    for (const auto& [tick, ms] : c.tickMs) {
      EXPECT_EQ(midi.Tick2TimePos(tick), ms) << tick;
      EXPECT_EQ(midi.Time2TickPos(ms), tick) << ms;
    }
    EXPECT_EQ(midi.Tick2TimePos(0), 0u);
    EXPECT_EQ(midi.Time2TickPos(0), 0u);
  }
  // Tempo events of a later track go into the map in tick order; one at an occupied tick is dropped.
  ASSERT_TRUE(
      midi.ReadFromFile(put(dir, "m.mid",
                            test::smfFile(1, 480,
                                          {SmfTrack().tempo(960, 250000),
                                           SmfTrack().tempo(480, 1000000).tempo(960, 100).note(0, 1440, 0, 60)}))));
  ASSERT_EQ(midi.TempoCount(), 2);
  EXPECT_EQ(midi.Tick2TimePos(960), 1500u);
  EXPECT_EQ(midi.Tick2TimePos(1440), 1750u);
  EXPECT_EQ(midi.Time2TickPos(1750), 1440u);
  EXPECT_EQ(MidiEventCount, 6);  // two tempos, two notes, two ends of track

  // Halves round to even: at 1000 ticks per quarter and 500,000 us a tick lasts 0.5 ms.
  ASSERT_TRUE(midi.ReadFromFile(put(dir, "k.mid", test::smfFile(0, 1000, {SmfTrack().note(0, 2000, 0, 60)}))));
  EXPECT_EQ(midi.Tick2TimePos(1), 0u);
  EXPECT_EQ(midi.Tick2TimePos(3), 2u);
  EXPECT_EQ(midi.Tick2TimePos(5), 2u);
  const auto onlyDefault = midi.ReadFromFile(put(dir, "d.mid", test::smfFile(0, 480, {SmfTrack().note(0, 10, 0, 1)})));
  ASSERT_TRUE(onlyDefault);
  ASSERT_EQ(midi.TempoCount(), 1);
  EXPECT_EQ(midi.GetTempo(0)->Tempo, 500000u);

  // SMPTE: -25 frames per second, 40 ticks a frame: a tick lasts 1 ms whatever the tempo.
  const Bytes smpte =
      cat({header(0, 1, 0xE7, 0x28), chunk({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0x90, 60,
                                            100,  0x8B, 0x5C, 0x80, 60,   0,    0x00, 0xFF, 0x2F, 0x00})});
  ASSERT_TRUE(midi.ReadFromFile(put(dir, "smpte.mid", smpte)));
  EXPECT_EQ(midi.TickUnit(), 1);
  EXPECT_EQ(midi.TicksPerQuarter(), 1000);
  EXPECT_EQ(midi.Duration(), 1500u);
  EXPECT_EQ(midi.Tick2TimePos(700), 700u);
  EXPECT_EQ(midi.Time2TickPos(700), 700u);
  // Written back, the SMPTE division stays, so the times do too.
  const QString copy = QString::fromStdString(dir.file("smpte0.mid"));
  ASSERT_TRUE(midi.SaveToFile(copy, eventsInUse()));
  ASSERT_TRUE(midi.ReadFromFile(copy));
  EXPECT_EQ(midi.TickUnit(), 1);
  EXPECT_EQ(midi.Duration(), 1500u);
}

TEST(MidiFile2, BadAndOddFiles) {
  TempDir dir;
  const Bytes eot{0x00, 0xFF, 0x2F, 0x00};
  const Bytes notes = cat({{0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0}, eot});
  const Bytes plain = cat({header(0, 1, 0x01, 0xE0), chunk(notes)});
  Bytes riff{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'R', 'M', 'I', 'D', 'd', 'a', 't', 'a', 0, 0, 0, 0};
  riff.insert(riff.end(), plain.begin(), plain.end());
  Bytes longHeader = plain;
  longHeader[7] = 8;
  longHeader.insert(longHeader.begin() + 14, {0, 0});
  Bytes wrongLength = plain;
  wrongLength[21] = 3;  // the track ends at its end of track, not at its declared length
  const Bytes twoTracks = cat({header(1, 2, 0x01, 0xE0), chunk(notes), chunk(notes)});
  Bytes pastTheEnd = cat({plain, {0x00, 0x90, 1, 2, 0xFF}});  // bytes after the last declared track
  pastTheEnd[20] = 0x7F;                                      // and a track length beyond the file
  Bytes cut = twoTracks;
  cut.resize(cut.size() - 6);  // inside the second track's note-off
  struct Case {
    const char* what;
    Bytes bytes;
    bool read;
    const char* errorStart;
    int tracks;
    int events;
  };
  const std::vector<Case> cases{
      {"RMID wrapper", riff, true, "", 1, 3},
      {"header length 8", longHeader, false, "File has invalid MIDI Header length.", 0, 0},
      {"file of zeros", Bytes(64, 0), false, "File has invalid MIDI Header ID.", 0, 0},
      {"empty file", {}, false, "File has invalid MIDI Header ID.", 0, 0},
      {"alien chunk", cat({header(1, 1, 0x01, 0xE0), {'X', 'Y', 'Z', 'W', 0, 0, 0, 0}}), false,
       "File has invalid MIDI Track ID.", 0, 0},
      {"data byte first", cat({header(0, 1, 0x01, 0xE0), chunk(cat({{0x00, 60, 100}, eot}))}), false,
       "Status byte required for running status at,", 0, 0},
      {"SysEx not continued", cat({header(0, 1, 0x01, 0xE0), chunk(cat({{0x00, 0xF0, 0x02, 0x41, 0x10}, notes}))}),
       false, "Expected to find a system exclusive continue byte at,", 0, 0},
      {"SysEx continued",
       cat({header(0, 1, 0x01, 0xE0),
            chunk(cat({{0x00, 0xF0, 0x02, 0x41, 0x10, 0x00, 0xF7, 0x01, 0x42, 0x00, 0xF7, 0x01, 0xF7}, notes}))}),
       true, "", 1, 6},
      {"division 0", cat({header(0, 1, 0, 0), chunk(notes)}), false, "File has invalid MIDI division.", 0, 0},
      {"wrong track length", wrongLength, true, "", 1, 3},
      {"length and bytes past the end", pastTheEnd, true, "", 1, 3},
      {"more tracks declared than held", cat({header(1, 3, 0x01, 0xE0), chunk(notes)}), true, "", 1, 3},
      {"truncated second track", cut, true, "", 2, 4},
      {"running status across meta, not across SysEx",
       cat({header(0, 1, 0x01, 0xE0), chunk(cat({{0x00, 0x90, 60, 100, 0x00, 0xFF, 0x01, 0x01, 'x', 0x00, 62, 100, 0x00,
                                                  0xF0, 0x01, 0xF7, 0x00, 64, 100},
                                                 eot}))}),
       false, "Status byte required for running status at,", 0, 0},
  };
  TMidiFile2 midi;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A good read first: a failed one must not leave its events behind.
    ASSERT_TRUE(midi.ReadFromFile(put(dir, "good.mid", plain)));
    ASSERT_GT(MidiEventCount, 0);
    EXPECT_EQ(midi.ReadFromFile(put(dir, "case.mid", c.bytes)), c.read);
    if (c.read)
      EXPECT_TRUE(midi.LastError().isEmpty()) << midi.LastError().toStdString();
    else
      EXPECT_TRUE(midi.LastError().startsWith(QString::fromLatin1(c.errorStart))) << midi.LastError().toStdString();
    EXPECT_EQ(midi.TrackCount(), c.tracks);
    EXPECT_EQ(MidiEventCount, c.events);
    if (!c.read) EXPECT_FALSE(midi.Valid());
  }
  EXPECT_FALSE(midi.ReadFromFile(QString::fromStdString(dir.file("missing.mid"))));
  EXPECT_FALSE(midi.LastError().isEmpty());

  // Running status goes on across a meta event.
  ASSERT_TRUE(midi.ReadFromFile(
      put(dir, "rs.mid",
          cat({header(0, 1, 0x01, 0xE0),
               chunk(cat({{0x00, 0x90, 60, 100, 0x00, 0xFF, 0x01, 0x01, 'x', 0x10, 62, 100}, eot}))}))));
  ASSERT_EQ(MidiEventCount, 4);
  EXPECT_EQ(MidiEvents[2].Event, 0x90);
  EXPECT_EQ(MidiEvents[2].Data1, 62);
  EXPECT_EQ(MidiEvents[2].Position, 16u);

  // A tempo event too short is no tempo change, and stays as an event.
  ASSERT_TRUE(midi.ReadFromFile(put(
      dir, "short.mid", cat({header(0, 1, 0x01, 0xE0), chunk(cat({{0x00, 0xFF, 0x51, 0x02, 0x07, 0xA1}, notes}))}))));
  EXPECT_EQ(midi.TempoCount(), 1);
  EXPECT_EQ(midi.GetTempo(0)->Tempo, 500000u);
  EXPECT_EQ(MidiEventCount, 4);

  // No timed events and the end of track at the start: read, but not valid, and the conversions give 0.
  ASSERT_TRUE(midi.ReadFromFile(
      put(dir, "silent.mid",
          cat({header(0, 1, 0x01, 0xE0), chunk({0x00, 0x90, 60, 1, 0x00, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00})}))));
  EXPECT_FALSE(midi.Valid());
  EXPECT_EQ(midi.Duration(), 0u);
  EXPECT_EQ(midi.Tick2TimePos(480), 0u);
  EXPECT_EQ(midi.Time2TickPos(480), 0u);
}

TEST(MidiFile2, SaveWritesOneTrackAndReplacesOnlyWithAWholeFile) {
  TempDir dir;
  TMidiFile2 fresh;
  EXPECT_FALSE(fresh.SaveToFile(QString::fromStdString(dir.file("none.mid")), {}));  // no division known yet

  TMidiFile2 midi;
  ASSERT_TRUE(midi.ReadFromFile(put(dir, "in.mid", test::smfFile(0, 480, {SmfTrack().note(0, 480, 0, 60)}))));
  const QString empty = QString::fromStdString(dir.file("empty.mid"));
  ASSERT_TRUE(midi.SaveToFile(empty, {}));
  const Bytes expected{'M',  'T', 'h', 'd', 0,   0, 0, 6, 0, 0,    0,    1,    0x01,
                       0xE0, 'M', 'T', 'r', 'k', 0, 0, 0, 4, 0x00, 0xFF, 0x2F, 0x00};
  EXPECT_EQ(test::readBytes(empty.toStdString()), expected);

  // Every message kind with a full status byte, events out of order go at the previous tick.
  std::vector<MFile2Events> events(5);
  events[0] = {0x90, 60, 100, {}, 10};
  events[1] = {0xC3, 7, 0, {}, 10};
  events[2] = {0xFF, 0x2F, 0, {}, 12};  // left out: one end of track only, at the end
  events[3] = {0xF0, 0, 0, {0x7E, 0xF7}, 20};
  events[4] = {0x91, 61, 90, {}, 5};
  const QString out = QString::fromStdString(dir.file("kinds.mid"));
  ASSERT_TRUE(midi.SaveToFile(out, events));
  const Bytes body{0x0A, 0x90, 60,   100,  0x00, 0xC3, 7,    0x0A, 0xF0, 0x02,
                   0x7E, 0xF7, 0x00, 0x91, 61,   90,   0x00, 0xFF, 0x2F, 0x00};
  const Bytes written = test::readBytes(out.toStdString());
  ASSERT_EQ(written.size(), 22 + body.size());
  EXPECT_EQ(Bytes(written.begin() + 22, written.end()), body);

  // A folder that does not exist: false, nothing written.
  EXPECT_FALSE(midi.SaveToFile(QString::fromStdString(dir.file("no/such/folder.mid")), events));
}

TEST(MidiFile2, ReadsATwoHundredThousandEventFileWholeAndRefusesPastTheCapacity) {
  TempDir dir;
  SmfTrack big;
  for (std::uint32_t i = 0; i < 100000; ++i) big.note(i * 10, 5, int(i % 16), 40 + int(i % 40));
  const QString path = put(dir, "big.mid", test::smfFile(0, 480, {big}));
  TMidiFile2 midi;
  ASSERT_TRUE(midi.ReadFromFile(path));
  EXPECT_EQ(MidiEventCount, 200001);
  EXPECT_EQ(MidiEvents[200000].Data1, 0x2F);
  EXPECT_EQ(MidiEvents[199999].Position, 999995u);

  const auto oldCapacity = MidiEventCapacity;
  MidiEventCapacity = 150000;
  EXPECT_FALSE(midi.ReadFromFile(path));
  MidiEventCapacity = oldCapacity;
  EXPECT_EQ(MidiEventCount, 0);
  EXPECT_TRUE(midi.LastError().startsWith("File has more MIDI events than")) << midi.LastError().toStdString();
}

TEST(GetMidiNoteMarks, NotesOfOneChannelMergedOverTracks) {
  TempDir dir;
  SmfTrack conductor, drums1, drums2;
  conductor.tempo(0, 500000);
  drums1.note(0, 100, 9, 36).note(960, 100, 9, 36).note(0, 50, 0, 60);
  drums2.noteOn(480, 9, 38).raw(520, {0x99, 38, 0}).noteOn(1440, 9, 42);  // velocity 0 ends; 42 never ends
  const QString path = put(dir, "drums.mid", test::smfFile(1, 480, {conductor, drums1, drums2}));
  FreeMidiFileObject();  // created on demand
  const auto marks = GetMidiNoteMarks(path, 10);
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_EQ(std::tie(marks[0].StartMs, marks[0].Pitch), std::make_tuple(0u, std::uint8_t(36)));
  EXPECT_EQ(marks[0].DurationMs, 104u);  // 100 ticks at 480 per quarter, 120 bpm
  EXPECT_EQ(std::tie(marks[1].StartMs, marks[1].DurationMs, marks[1].Pitch),
            std::make_tuple(500u, 42u, std::uint8_t(38)));
  EXPECT_EQ(marks[2].StartMs, 1000u);
  EXPECT_EQ(GetMidiNoteMarks(path, 1).size(), 1u);
  EXPECT_TRUE(GetMidiNoteMarks(path, 0).empty());
  EXPECT_TRUE(GetMidiNoteMarks(path, 17).empty());
  EXPECT_TRUE(GetMidiNoteMarks(QString::fromStdString(dir.file("missing.mid")), 10).empty());
  FreeMidiFileObject();
}

}  // namespace
}  // namespace zv
