// The MIDI file reader on good and broken files, and the song timeline built from it.
#include "platform/audio/midi_song.h"
#include "platform/audio/smf_reader.h"
#include "smf_writer.h"

#include <gtest/gtest.h>

namespace zv::audio {
namespace {

using test::SmfTrack;
using Bytes = std::vector<std::uint8_t>;

// Builds the 14-byte header with big-endian fields. Format and track count get only their low
// byte, so values above 255 would not survive.
Bytes header(int format, int tracks, int ppqn) {
  return {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, std::uint8_t(format), 0, std::uint8_t(tracks),
          std::uint8_t(ppqn >> 8), std::uint8_t(ppqn)};
}
// The declared length is separate from the body, so a test can write a length that does not match
// the bytes that follow.
Bytes chunk(const Bytes& body, std::uint32_t declared) {
  Bytes c{'M', 'T', 'r', 'k', std::uint8_t(declared >> 24), std::uint8_t(declared >> 16), std::uint8_t(declared >> 8),
          std::uint8_t(declared)};
  c.insert(c.end(), body.begin(), body.end());
  return c;
}
Bytes cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// Counts events whose high nibble is 9, on whatever channel; the velocity is not looked at.
std::size_t notes(const smf::File& f) {
  std::size_t n = 0;
  for (const auto& t : f.tracks)
    for (const auto& e : t.events) n += (e.status & 0xF0) == 0x90;
  return n;
}

TEST(SmfReader, RunningStatusSurvivesMetaEventsButNotSysEx) {
  // 90 3C 40, a lyric meta event, then 3E 40 with no status: two notes on one channel.
  const Bytes body{0x00, 0x90, 0x3C, 0x40, 0x00, 0xFF, 0x05, 0x01, 'a', 0x10, 0x3E, 0x40, 0x00, 0xFF, 0x2F, 0x00};
  // The size is added up by hand as 14 + 16 + 8 = 38 bytes, because the joined vector is a
  // temporary. It lives until the end of this full expression, so the pointer stays valid during
  // the call. The last argument turns on strict reading.
  const auto r = smf::read(cat(header(0, 1, 96), chunk(body, std::uint32_t(body.size()))).data(),
                           header(0, 1, 96).size() + body.size() + 8, {true});
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(notes(r.file), 2u);
  // Index 2 because the lyric is kept as event 1 between the two notes. The tick is the second
  // note's delta of 0x10 added to zero.
  EXPECT_EQ(r.file.tracks[0].events[2].data1, 0x3E);
  EXPECT_EQ(r.file.tracks[0].events[2].tick, 0x10u);

  // After a SysEx the data bytes have no status: strict reading fails, lenient skips them.
  const Bytes afterSysex{0x00, 0x90, 0x3C, 0x40, 0x00, 0xF0, 0x01, 0xF7, 0x00, 0x3E, 0x40, 0x00, 0xFF, 0x2F, 0x00};
  const Bytes file = cat(header(0, 1, 96), chunk(afterSysex, std::uint32_t(afterSysex.size())));
  EXPECT_EQ(smf::read(file.data(), file.size(), {true}).error, smf::Error::RunningStatus);
  const auto lenient = smf::read(file.data(), file.size());
  ASSERT_TRUE(lenient.ok());
  EXPECT_EQ(notes(lenient.file), 1u);
}

// Lenient reading should keep the notes before the damage and find the next track even when a
// length is wrong. The intact file has three notes, two in the first track and one in the second,
// so each count shows what was recovered.
TEST(SmfReader, BrokenFilesAreReadAsFarAsTheyGo) {
  SmfTrack a, b;
  a.note(0, 96, 0, 60).note(96, 96, 0, 62);
  b.note(0, 192, 1, 48);
  const Bytes good = test::smfFile(1, 96, {a, b});
  const Bytes ta = a.chunk(), tb = b.chunk();
  // Takes the chunk by value and overwrites bytes 4 to 7, the big-endian length after the
  // four-letter id. The originals stay intact for the other cases.
  auto withLength = [&](Bytes t, std::uint32_t len) {
    t[4] = std::uint8_t(len >> 24), t[5] = std::uint8_t(len >> 16), t[6] = std::uint8_t(len >> 8), t[7] = std::uint8_t(len);
    return t;
  };
  struct Case {
    const char* name;
    Bytes bytes;
    bool ok;
    std::size_t notes;
  };
  // Cutting after 14 + 8 + 6 bytes leaves the first note-on, four bytes with its delta, and only
  // part of the next event, hence one note. For events after the end of track, the declared length
  // is the old body, ta.size() - 8, plus the four added bytes, so ta.size() - 4. Those bytes would
  // make a fourth note if they were read.
  const std::vector<Case> cases = {
      {"good", good, true, 3},
      {"truncated in the second track", Bytes(good.begin(), good.end() - 6), true, 3},
      {"truncated inside the first track", Bytes(good.begin(), good.begin() + 14 + 8 + 6), true, 1},
      {"first track length too short", cat(cat(header(1, 2, 96), withLength(ta, 3)), tb), true, 3},
      {"first track length too long", cat(cat(header(1, 2, 96), withLength(ta, 4000)), tb), true, 3},
      {"first track length zero", cat(cat(header(1, 2, 96), withLength(ta, 0)), tb), true, 3},
      {"more tracks declared than present", cat(header(1, 5, 96), ta), true, 2},
      {"events after the end of track", cat(cat(header(1, 2, 96), withLength(cat(ta, Bytes{0x00, 0x90, 0x40, 0x40}), std::uint32_t(ta.size() - 4))), tb), true, 3},
      {"junk between tracks", cat(cat(cat(header(1, 2, 96), ta), Bytes{1, 2, 3, 4, 5}), tb), true, 3},
      {"RIFF wrapper", cat(Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'R', 'M', 'I', 'D', 'd', 'a', 't', 'a', 0, 0, 0, 0}, good), true, 3},
      {"a file of zeros", Bytes(4096, 0), false, 0},
      {"empty", Bytes{}, false, 0},
      {"header only", header(1, 2, 96), true, 0},
      {"header cut short", Bytes(good.begin(), good.begin() + 10), false, 0},
  };
  for (const Case& c : cases) {
    const auto r = smf::read(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(r.ok(), c.ok) << c.name;
    // The notes are counted for failed reads too, so a rejected file must come back without any.
    EXPECT_EQ(notes(r.file), c.notes) << c.name;
  }
}

TEST(SmfReader, StrictReadingRejectsWhatLenientReadingRecovers) {
  // The header declares 8 bytes instead of 6. Lenient reading has to step over the two extra bytes
  // to find the track, whose single note proves that it did.
  Bytes longHeader{'M', 'T', 'h', 'd', 0, 0, 0, 8, 0, 0, 0, 1, 0, 96, 0xAA, 0xBB};
  SmfTrack t;
  t.note(0, 10, 0, 60);
  longHeader = cat(longHeader, t.chunk());
  EXPECT_EQ(smf::read(longHeader.data(), longHeader.size(), {true}).error, smf::Error::BadHeaderLength);
  EXPECT_EQ(notes(smf::read(longHeader.data(), longHeader.size()).file), 1u);

  // An unknown chunk id is an error in strict mode only; lenient reading accepts the file although
  // no track is in it.
  const Bytes alien = cat(header(0, 1, 96), Bytes{'X', 'Y', 'Z', 'W', 0, 0, 0, 0});
  EXPECT_EQ(smf::read(alien.data(), alien.size(), {true}).error, smf::Error::BadTrackId);
  EXPECT_TRUE(smf::read(alien.data(), alien.size()).ok());
}

TEST(SmfReader, SmpteDivisionAndTrackLengthToTheEndOfTrack) {
  SmfTrack t;
  t.note(0, 500, 0, 60).end(5000);
  Bytes f = test::smfFile(0, 96, {t});
  // Bytes 12 and 13 are the division field. 0xE7 is 231, which as a signed byte is 231 - 256 =
  // -25; the negative sign marks SMPTE timing, where ticks measure time directly. 25 times 40
  // gives 1000 ticks a second.
  f[12] = 0xE7;  // -25 frames per second
  f[13] = 40;    // 40 ticks a frame: 1000 ticks a second
  const auto r = smf::read(f.data(), f.size());
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r.file.smpte);
  EXPECT_EQ(r.file.ticksPerQuarter, 1000);
  EXPECT_EQ(r.file.tracks[0].endTick, 5000u);  // the rest before the end of track belongs to the song
  const MidiSong song = midiSongFromFile(r.file);
  EXPECT_EQ(song.lengthTick, 5000);
  // 500 ticks at 1000 a second are half a second, or 22050 frames at 44100 Hz.
  EXPECT_EQ(song.tempo.frameAt(500), 22050);  // a tick is a millisecond
}

// Works the tempo map through by hand. At 480 ticks a quarter and 500000 microseconds a quarter,
// tick 960 is two quarters, one second, frame 44100. The next 480 ticks at 250000 microseconds
// last a quarter of a second, 11025 frames.
TEST(MidiSong, TempoMapMarksAndEventsOfAFormatOneFile) {
  SmfTrack conductor, melody;
  conductor.tempo(0, 500000).tempo(960, 600000).tempo(960, 250000).timeSignature(0, 6, 3);
  melody.meta(0, 0x05, "Hel").meta(480, 0x05, "lo").meta(1440, 0x01, "text").note(1440, 480, 2, 64);
  const Bytes f = test::smfFile(1, 480, {conductor, melody});
  const auto r = smf::read(f.data(), f.size());
  ASSERT_TRUE(r.ok());
  const MidiSong song = midiSongFromFile(r.file);
  // Two tempo events at one tick: the later one holds.
  EXPECT_EQ(song.tempo.tempoAt(960), 250000u);
  EXPECT_EQ(song.tempo.frameAt(960), 44100);
  EXPECT_EQ(song.tempo.frameAt(1440), 44100 + 11025);
  EXPECT_EQ(song.tempo.tickAtFrame(44100 + 11025), 1440);
  // One frame short of tick 1440 must still give 1439: the conversion rounds down, so a tick is
  // not reported before its frame is reached.
  EXPECT_EQ(song.tempo.tickAtFrame(44100 + 11024), 1439);
  EXPECT_EQ(song.lengthTick, 1920);
  ASSERT_EQ(song.marks[kMidiMarkLyric].size(), 2u);
  EXPECT_EQ(song.marks[kMidiMarkLyric][1].text, "lo");
  // Mark positions are in bytes: tick 480 is half a second, 22050 frames of 8 bytes each.
  EXPECT_EQ(song.marks[kMidiMarkLyric][1].pos, 22050 * 8);
  // Tracks count from zero, and the conductor is track 0.
  EXPECT_EQ(song.marks[kMidiMarkLyric][1].track, 1);
  ASSERT_EQ(song.marks[kMidiMarkTimeSig].size(), 1u);
  // The file stores the denominator as a power of two, so the 3 passed above reads as 8.
  EXPECT_EQ(song.marks[kMidiMarkTimeSig][0].text, "6/8 24 8");
  EXPECT_EQ(song.marks[kMidiMarkText][0].tick, 1440);
}

// Controllers 101 and 100 select parameter 0, and controller 6 then supplies its value, so the
// three messages end as one pitch range event of 12. The byte before each F7 is a checksum over
// address and data: 40 + 1A + 15 + 02 is 71 hex, and adding 0F gives 80, a multiple of 128.
TEST(MidiSong, RegisteredParametersAndSysExBecomeEvents) {
  SmfTrack t;
  t.control(0, 0, 101, 0).control(0, 0, 100, 0).control(0, 0, 6, 12);                  // bend range 12
  t.sysex(0, {0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7});            // GS reset
  t.sysex(0, {0x41, 0x10, 0x42, 0x12, 0x40, 0x1A, 0x15, 0x02, 0x0F, 0xF7});            // part 11 drums
  t.control(10, 3, 7, 90).control(10, 3, 74, 30);
  const Bytes f = test::smfFile(0, 96, {t});
  const MidiSong song = midiSongFromFile(smf::read(f.data(), f.size()).file);
  std::vector<std::tuple<int, int, std::uint32_t>> got;
  // Plain controller events are left out, so controller 74 does not appear in the list while
  // controller 7 does, as a volume event. The comparison below also fixes the order of the events.
  for (const auto& it : song.items)
    if (it.kind == MidiSongItem::Event && it.type != kMidiEventControl) got.emplace_back(it.type, it.chan, it.param);
  // Part 11 appears as channel 10 because channels count from zero.
  const std::vector<std::tuple<int, int, std::uint32_t>> want = {
      {kMidiEventPitchRange, 0, 12}, {kMidiEventSystem, 0, kMidiSystemGs}, {kMidiEventDrums, 10, 1}, {kMidiEventVolume, 3, 90}};
  EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace zv::audio
