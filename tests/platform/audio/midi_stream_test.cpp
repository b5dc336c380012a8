// MIDI streams through the engine: timing of marks and the end, tempo, transposition, jumps,
// injected events, filters and syncs, fonts, and damaged files.
#include "midi_fixture.h"

#include <algorithm>
#include <atomic>

namespace zv::test {
namespace {

using namespace zv::audio;

// Each test writes a small MIDI song in memory, opens it as a stream, and either plays it with
// render or pulls audio from a decode stream with decode. Expected values come from tick
// arithmetic at 44,100 frames a second: 480 ticks at 500,000 us make 22,050 frames, and byte
// positions are frames times kFrameBytes. Callbacks write to locals captured by reference while
// the audio is being made, so they are set before rendering and checked after it. Sound is judged
// by peak or energy, or by comparing whole buffers where two renderings must match.
TEST_F(MidiTest, LyricMarksFireAtExactTimesAcrossTempoChanges) {
  SmfTrack t;
  // Tempos are microseconds per quarter note. 480 ticks last 22,050 frames up to tick 960, 11,025
  // frames up to tick 1920 and 44,100 frames after it, so the mark at tick 2400 falls at 66,150 +
  // 44,100 = 110,250.
  t.tempo(0, 500000).tempo(960, 250000).tempo(1920, 1000000);
  const std::vector<std::uint32_t> ticks = {0, 480, 960, 1440, 1920, 2400};
  for (std::size_t i = 0; i < ticks.size(); ++i) t.meta(ticks[i], 0x05, "syl" + std::to_string(i));
  // The note holds the song open to tick 2880, which is 3.5 s, so the three seconds rendered below
  // take in the last mark without reaching the end.
  t.note(2400, 480, 0, 60);
  const Handle h = stream({t});
  ASSERT_NE(h, 0u);
  // 0, 0.5, 1.0, 1.25, 1.5 and 2.5 seconds.
  const std::vector<std::int64_t> frames = {0, 22050, 44100, 55125, 66150, 110250};
  std::vector<MidiMark> marks;
  ASSERT_TRUE(midiStreamGetMarks(h, -1, kMidiMarkLyric, marks));
  ASSERT_EQ(marks.size(), frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(marks[i].pos, frames[i] * kFrameBytes) << i;
    EXPECT_EQ(marks[i].text, "syl" + std::to_string(i));
  }
  MidiMark m;
  // Six marks have the indices 0 to 5, so 5 is the last one and 6 the first to be refused.
  EXPECT_TRUE(midiStreamGetMark(h, kMidiMarkLyric, 5, m));
  EXPECT_FALSE(midiStreamGetMark(h, kMidiMarkLyric, 6, m));
  EXPECT_EQ(errorCode(), kErrIllegalParam);

  std::vector<std::pair<std::uint32_t, std::int64_t>> fired;
  // The callback runs inside the mix, so the position it reads is the frame of the mark itself and
  // can be compared exactly. The number passed to it is the index of the mark in the list read
  // above.
  channelSetSync(h, kSyncMidiMark | kSyncMixTime, kMidiMarkLyric, [&](Handle, Handle ch, std::uint32_t index) {
    fired.emplace_back(index, channelGetPosition(ch) / kFrameBytes);
  });
  ASSERT_TRUE(channelPlay(h, false));
  render(0, 44100 * 3);
  ASSERT_EQ(fired.size(), frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(fired[i].first, i);
    EXPECT_EQ(fired[i].second, frames[i]) << i;
  }
}

TEST_F(MidiTest, EndSyncFiresAtTheLastNoteOrAfterItsReleaseTail) {
  SmfTrack t;
  // Without a tempo event MIDI runs at 500,000 us per quarter, so 960 ticks are one second, 44,100
  // frames.
  t.program(0, 0, 0).note(0, 960, 0, 60, 120).end(960);  // the end of track at the note-off
  for (const bool decay : {false, true}) {
    SCOPED_TRACE(decay ? "decay at end" : "plain");
    const Handle h = stream({t}, 480, decay ? kMidiDecayEnd : 0);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(channelGetLength(h), 44100 * kFrameBytes);
    EXPECT_EQ(channelGetLength(h, kPosMidiTick), 960);
    std::vector<std::int64_t> ends;
    channelSetSync(h, kSyncEnd | kSyncMixTime, 0,
                   [&](Handle, Handle ch, std::uint32_t) { ends.push_back(channelGetPosition(ch) / kFrameBytes); });
    channelPlay(h, false);
    std::vector<float> out;
    std::int64_t lastBlock = -1;  // the 10 ms block the stream ended in
    for (int block = 0; block < 400; ++block) {
      const auto part = render(0, 441);
      out.insert(out.end(), part.begin(), part.end());
      // The sync fires during render, so the first block after which the list is no longer empty
      // is the one the stream ended in.
      if (lastBlock < 0 && !ends.empty()) lastBlock = block;
    }
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], 44100);  // a release after the end does not take the position past the length
    if (!decay) {
      // Frame 44,100 is the border between block 99 (frames 43,659 to 44,099) and block 100, so
      // the end may be noticed in either.
      EXPECT_GE(lastBlock, 99);
      EXPECT_LE(lastBlock, 100);
      // The buffer holds two floats a frame, hence the doubled offset. Exactly zero is expected
      // from the end onwards.
      EXPECT_EQ(peak(out, 44100 * 2), 0.0f);
    } else {
      // The piano's release rings on after the note-off, then the stream ends in silence.
      EXPECT_GT(lastBlock, 100);
      EXPECT_LT(lastBlock, 300);
      // The tail is measured from the note-off up to the start of the last block. That block is
      // left out of both checks because the sound may stop anywhere inside it.
      EXPECT_GT(peak(out, 44100 * 2, std::size_t(lastBlock) * 441 * 2), 0.0f);
      EXPECT_EQ(peak(out, std::size_t(lastBlock + 1) * 441 * 2), 0.0f);
    }
    EXPECT_EQ(channelIsActive(h), kStopped);
    streamFree(h);
  }
}

TEST_F(MidiTest, TranspositionShiftsMelodicChannelsAndLeavesDrumsAlone) {
  auto renderWith = [&](int chan, int key, int transpose) {
    SmfTrack t;
    t.program(0, chan, 73).note(0, 1920, chan, key, 100);  // flute: close to a sine
    const Handle h = stream({t}, 480, kStreamDecode);
    // The value is centred on 100: 112 is an octave up and 95 is five semitones down. It is sent
    // before the first decode so that it holds for the note at tick 0.
    if (transpose != 0) midiStreamEvent(h, chan, kMidiEventTranspose, std::uint32_t(100 + transpose));
    auto out = decode(h, 44100);
    streamFree(h);
    return out;
  };
  // The synth renders deterministically: a transposed key sounds exactly like the key it became.
  const auto plain = renderWith(0, 69, 0);
  EXPECT_GT(peak(plain), 0.01f);
  // 69 + 12 = 81 and 69 - 5 = 64. Every sample must match, which works only because each rendering
  // starts from a fresh stream.
  EXPECT_EQ(renderWith(0, 69, 12), renderWith(0, 81, 0));
  EXPECT_EQ(renderWith(0, 69, -5), renderWith(0, 64, 0));
  // Guards the comparisons above, which would also pass if every key sounded the same.
  EXPECT_NE(renderWith(0, 69, 12), plain);
  // Channel 9 is the drum channel by default, where a key picks an instrument and shifting it
  // would play another drum.
  EXPECT_EQ(renderWith(9, 38, 5), renderWith(9, 38, 0));

  // A channel the file switches to drums (GS rhythm part) keeps its keys too.
  SmfTrack d;
  // The message stands at tick 0 and the note at tick 10, so the channel is already a drum part
  // when the key is struck.
  d.sysex(0, {0x41, 0x10, 0x42, 0x12, 0x40, 0x13, 0x15, 0x02, 0x16, 0xF7}).note(10, 1920, 2, 38);
  auto drumPart = [&](int transpose) {
    const Handle h = stream({d}, 480, kStreamDecode);
    midiStreamEvent(h, 2, kMidiEventTranspose, std::uint32_t(100 + transpose));
    auto out = decode(h, 22050);
    // Read after decoding, because the file's message takes effect only once the stream has
    // reached it.
    EXPECT_EQ(midiStreamGetEvent(h, 2, kMidiEventDrums), 1);
    streamFree(h);
    return out;
  };
  EXPECT_EQ(drumPart(7), drumPart(0));
}

TEST_F(MidiTest, AfterASetPositionEveryChannelIsAsIfPlayedUpToThere) {
  SmfTrack t;
  t.tempo(0, 400000).tempo(1200, 700000);
  // Most values depend on the channel number, so a jump that restores one channel's state to
  // another shows up in the comparison.
  for (int c = 0; c < 4; ++c) {
    // The bank select stands before the program change, since in MIDI a program is taken from the
    // bank selected last.
    t.control(0, c, 0, 1 + c).program(0, c, 10 + c).control(100, c, 7, 90 - c).control(100, c, 10, 20 + c);
    t.pitchBend(500, c, 9000 + c).control(700, c, 91, 60).control(700, c, 11, 100);
    t.program(2000, c, 40 + c).control(2000, c, 7, 10);  // after the target: must not be in force
    // These notes start at ticks 0 to 300 and last 3000, so all four are sounding at the target.
    t.note(100 * c, 3000, c, 60 + c);
  }
  // Controllers 101 and 100 select the pitch bend range and controller 6 sets it to 7 semitones.
  // The three work only in this order, so the jump must replay them as a sequence.
  t.control(800, 5, 101, 0).control(800, 5, 100, 0).control(800, 5, 6, 7);
  const std::int64_t target = 1500;
  const std::vector<std::uint32_t> types = {kMidiEventProgram, kMidiEventBank, kMidiEventVolume,     kMidiEventPan,
                                            kMidiEventPitch,   kMidiEventReverb, kMidiEventExpression, kMidiEventPitchRange,
                                            kMidiEventTempo};
  // Channels 0 to 5 are read: four with full settings, channel 4 with defaults only and channel 5
  // with just its pitch range.
  auto state = [&](Handle h) {
    std::vector<std::int64_t> v;
    for (int c = 0; c < 6; ++c)
      for (std::uint32_t type : types) v.push_back(midiStreamGetEvent(h, c, type));
    return v;
  };
  const Handle played = stream({t}, 480, kStreamDecode);
  const Handle jumped = stream({t}, 480, kStreamDecode);
  ASSERT_TRUE(played && jumped);
  // Play up to the frame of the target tick: 1200 ticks at 400,000 us, 300 at 700,000.
  const std::int64_t frame = ((1200 * 400000LL + 300 * 700000LL) * 44100 + 240000000LL) / (480 * 1000000LL);
  // 690,000,000 / 480,000,000 is 1.4375 s or 63,393.75 frames, and adding half the divisor rounds
  // that to 63,394. One frame more is decoded so that the frame of the target tick itself has been
  // played.
  decode(played, frame + 1);
  // Neither of these two types is in the compared list, so the settings made here do not disturb
  // the comparison with the played stream.
  midiStreamEvent(jumped, 1, kMidiEventTranspose, 103);
  midiStreamEvent(jumped, 2, kMidiEventMixLevel, 40);
  decode(jumped, 44100);  // well past the target first
  ASSERT_TRUE(channelSetPosition(jumped, target, kPosMidiTick));
  EXPECT_EQ(channelGetPosition(jumped, kPosMidiTick), target);
  EXPECT_EQ(channelGetPosition(jumped), frame * kFrameBytes);
  EXPECT_EQ(state(jumped), state(played));
  EXPECT_EQ(midiStreamGetEvent(jumped, 0, kMidiEventTempo), 700000);
  // The engine's own transpose and mix level survive the jump.
  EXPECT_EQ(midiStreamGetEvent(jumped, 1, kMidiEventTranspose), 103);
  EXPECT_EQ(midiStreamGetEvent(jumped, 2, kMidiEventMixLevel), 40);
  // A byte position lands on the tick at or before it.
  ASSERT_TRUE(channelSetPosition(jumped, (frame + 5) * kFrameBytes));
  // At 700,000 us a tick is about 64 frames long, so five frames on is still tick 1500, and the
  // position goes back to that tick's first frame.
  EXPECT_EQ(channelGetPosition(jumped, kPosMidiTick), target);
  EXPECT_EQ(channelGetPosition(jumped), frame * kFrameBytes);
  // The last note ends at tick 3300, so a tick above a million lies outside the song and is
  // refused.
  EXPECT_FALSE(channelSetPosition(jumped, 1 << 20, kPosMidiTick));
}

TEST_F(MidiTest, InjectedEventsSoundInAnEmptyStream) {
  auto click = [&](int program) {
    const Handle h = midiStreamCreate(1, kStreamDecode);
    EXPECT_NE(h, 0u);
    // A stream without a file has no end, which is reported as a length of -1.
    EXPECT_EQ(channelGetLength(h), -1);
    EXPECT_TRUE(midiStreamEvent(h, 0, kMidiEventProgram, std::uint32_t(program)));
    EXPECT_EQ(midiStreamGetEvent(h, 0, kMidiEventProgram), program);
    // A note's value holds the key in its low byte and the velocity in the next: key 72 at
    // velocity 110.
    EXPECT_TRUE(midiStreamEvent(h, 0, kMidiEventNote, 72 | (110 << 8)));
    auto out = decode(h, 11025);
    streamFree(h);
    return out;
  };
  const auto piano = click(0), organ = click(19);
  EXPECT_GT(peak(piano), 0.01f);
  EXPECT_GT(peak(organ), 0.01f);
  EXPECT_NE(piano, organ);
  const Handle h = midiStreamCreate(1, kStreamDecode);
  EXPECT_FALSE(midiStreamEvent(h, 16, kMidiEventNote, 60));
  // The refused note must leave no sound behind either.
  EXPECT_LT(peak(decode(h, 4410)), 1e-6f);
  EXPECT_FALSE(midiStreamEvent(h + 1000, 0, kMidiEventNote, 60));
}

TEST_F(MidiTest, TempoSyncAnsweringWithATempoDoesNotHearItselfAndSetsTheSpeed) {
  SmfTrack t;
  t.tempo(0, 500000).tempo(960, 500000).tempo(960, 250000);  // two at one tick: the later holds
  t.note(0, 1920, 0, 60);
  const Handle h = stream({t});
  ASSERT_NE(h, 0u);
  // Double speed, the way the player applies its tempo factor.
  std::vector<std::uint32_t> heard;
  // The top byte of the sync data is the event type.
  channelSetSync(h, kSyncMidiEvent | kSyncMixTime, kMidiEventTempo, [&](Handle, Handle ch, std::uint32_t data) {
    heard.push_back(data >> 24);
    // The event is already in force when its sync runs, so this reads the file's new tempo and not
    // the halved one from before. At tick 960 it gives 500,000 and then 250,000, leaving 125,000.
    const auto tempo = midiStreamGetEvent(ch, 0, kMidiEventTempo);
    // If this injected event set off the sync again, the callback would call itself and keep
    // halving the tempo. Three entries in the list, one for each tempo in the file, show that it
    // does not.
    midiStreamEvent(ch, 0, kMidiEventTempo, std::uint32_t(tempo / 2));
  });
  std::int64_t endFrame = -1;
  channelSetSync(h, kSyncEnd | kSyncMixTime, 0,
                 [&](Handle, Handle ch, std::uint32_t) { endFrame = channelGetPosition(ch) / kFrameBytes; });
  channelPlay(h, false);
  render(0, 44100 * 3);
  EXPECT_EQ(heard, (std::vector<std::uint32_t>{kMidiEventTempo, kMidiEventTempo, kMidiEventTempo}));
  // 960 ticks at 250,000 us, then 960 at 125,000: 0.75 s instead of 1.5 s; the byte position runs with the audio.
  EXPECT_EQ(endFrame, 33075);
  EXPECT_EQ(channelGetPosition(h, kPosMidiTick), 1920);

  // Injected outside a callback: from the first tick not yet played (here before play, and after
  // half of the song at 120 beats a minute).
  SmfTrack plain;
  plain.note(0, 960, 0, 60);
  auto framesWith = [&](std::int64_t framesBefore) {
    const Handle s = stream({plain}, 480, kStreamDecode);
    std::int64_t total = std::int64_t(decode(s, framesBefore).size() / 2);
    midiStreamEvent(s, 0, kMidiEventTempo, 250000);
    // Reads until a read comes back empty, so the total is the true length of the song at the
    // changed tempo.
    for (std::vector<float> part; !(part = decode(s, 4096)).empty();) total += std::int64_t(part.size() / 2);
    streamFree(s);
    return total;
  };
  // The 960 ticks take 22,050 frames at 250,000 us. In the second case the first 480 ticks have
  // used 22,050 frames at the default tempo, and the other 480 need only 11,025.
  EXPECT_EQ(framesWith(0), 22050);
  EXPECT_EQ(framesWith(22050), 22050 + 11025);
}

TEST_F(MidiTest, EventSyncsAndFiltersSeeOnlyTheFilesEvents) {
  SmfTrack t;
  t.sysex(0, {0x7E, 0x7F, 0x09, 0x01, 0xF7});  // GM on
  t.control(10, 1, 10, 30).note(20, 100, 1, 64).note(20, 100, 9, 36);
  const Handle h = stream({t});
  ASSERT_NE(h, 0u);
  std::vector<std::uint32_t> events, filtered;
  // Set before play to show that syncs report the key as written in the file, 64, and not the 66
  // that sounds.
  midiStreamEvent(h, 1, kMidiEventTranspose, 102);
  midiStreamSetFilter(h, false, [&](Handle s, int, MidiEvent& e, bool) {
    filtered.push_back(e.type);
    if (e.type == kMidiEventSystem) {
      midiStreamEvent(s, 0, kMidiEventSystem, kMidiSystemGs);  // the answer, not heard by the syncs
      return false;
    }
    if (e.type == kMidiEventPan) midiStreamEvent(s, e.chan, kMidiEventPan, 100);
    // Returning false withholds the file's event from the synth. The pan of 100 sent just before
    // therefore stays in force and is not overwritten by the file's 30.
    return e.type != kMidiEventPan;
  });
  channelSetSync(h, kSyncMidiEvent | kSyncMixTime, 0,
                 [&](Handle, Handle, std::uint32_t data) { events.push_back(data); });
  channelPlay(h, false);
  render(0, 44100);
  // The system event and the pan of 30 are expected although the filter returned false for both:
  // syncs hear what it drops. The last two entries are the note-offs, which are note events with
  // velocity 0.
  const std::vector<std::uint32_t> want = {
      midiSyncData(kMidiEventSystem, 0, kMidiSystemGm), midiSyncData(kMidiEventPan, 1, 30),
      midiSyncData(kMidiEventNote, 1, 64 | (100 << 8)),  // untransposed
      midiSyncData(kMidiEventNote, 9, 36 | (100 << 8)), midiSyncData(kMidiEventNote, 1, 64),
      midiSyncData(kMidiEventNote, 9, 36)};
  EXPECT_EQ(events, want);
  // The filter ran once for each of the file's events and not for the injected ones, or its own
  // answers would have called it again.
  EXPECT_EQ(filtered.size(), want.size());
  EXPECT_EQ(midiStreamGetEvent(h, 1, kMidiEventPan), 100);
  // The event list is the file's, whatever the filter did.
  std::vector<MidiEvent> list;
  ASSERT_TRUE(midiStreamGetEvents(h, -1, kMidiEventPan, list));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].param, 30u);
  // Ten ticks at 960 ticks a second are 459.375 frames. The integer division cuts this to 459
  // before it becomes bytes, so the position stays on a whole frame.
  EXPECT_EQ(list[0].pos, std::int64_t(10 * 44100 / 960) * kFrameBytes);
}

TEST_F(MidiTest, TickSyncsFireOnTheirTicksAndCanBeReArmedInsideTheMix) {
  SmfTrack t;
  t.note(0, 1920 * 2, 0, 60);
  const Handle h = stream({t});
  std::vector<std::int64_t> beats;
  // A std::function, because the callback has to call arm again by name. The tick is captured by
  // value since the parameter is gone by the time the sync fires.
  std::function<void(std::int64_t)> arm = [&](std::int64_t tick) {
    channelSetSync(h, kSyncMidiTick | kSyncOneTime | kSyncMixTime, std::uint64_t(tick),
                   [&, tick](Handle, Handle ch, std::uint32_t) {
                     beats.push_back(channelGetPosition(ch) / kFrameBytes);
                     arm(tick + 480);
                   });
  };
  arm(0);  // set at the current tick, before play
  channelPlay(h, false);
  // The extra 100 frames bring the beat at frame 88,200 into the rendering. The next one, at
  // 110,250, stays outside.
  render(0, 44100 * 2 + 100);
  EXPECT_EQ(beats, (std::vector<std::int64_t>{0, 22050, 44100, 66150, 88200}));
}

TEST_F(MidiTest, EventListStreamLoopsOnItsEndEvent) {
  // The last field of each event is its tick. The end event at 400 sets the length of the loop,
  // well after the last note at 100.
  const std::vector<MidiEvent> bar = {{kMidiEventTempo, 125000, 0, 0, 0},
                                      {kMidiEventProgram, 0, 9, 0, 0},
                                      {kMidiEventNote, 33 | (127 << 8), 9, 0, 0},
                                      {kMidiEventNote, 0 | (100 << 8), 9, 0, 100},
                                      {kMidiEventEnd, 0, 0, 0, 400}};
  const Handle h = midiStreamCreateEvents(bar, 100, kSampleLoop);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(channelGetLength(h, kPosMidiTick), 400);
  // 400 ticks at 100 to the quarter are four quarters of 125,000 us each, which makes 22,050
  // frames.
  EXPECT_EQ(channelGetLength(h), 22050 * kFrameBytes);  // 0.5 s at 120 beats a minute
  float ppqn = 0;
  EXPECT_TRUE(channelGetAttribute(h, Attrib::MidiPpqn, ppqn));
  EXPECT_EQ(ppqn, 100.0f);
  int loops = 0;
  channelSetSync(h, kSyncEnd | kSyncMixTime, 0, [&](Handle, Handle, std::uint32_t) { ++loops; });
  channelPlay(h, false);
  const auto out = render(0, 22050 * 4 + 10);
  EXPECT_EQ(loops, 4);
  // The first tenth of a second of each round must sound, so the note at tick 0 is struck again
  // after every loop.
  for (int i = 0; i < 4; ++i) EXPECT_GT(peak(out, std::size_t(22050 * i) * 2, std::size_t(22050 * i + 4410) * 2), 0.01f);
}

TEST_F(MidiTest, FontsGivePresetNamesAndRejectWhatIsNotAFont) {
  std::string name;
  ASSERT_TRUE(midiFontGetPreset(font(), 0, 0, name));
  EXPECT_GT(name.size(), 2u);
  ASSERT_TRUE(midiFontGetPreset(font(), 0, 128, name));  // the standard drum kit
  EXPECT_FALSE(name.empty());
  EXPECT_FALSE(midiFontGetPreset(font(), 5, 77, name));
  EXPECT_TRUE(midiFontLoad(font(), -1, -1));
  EXPECT_TRUE(midiStreamLoadSamples(0));

  const std::vector<std::uint8_t> junk(1000, 0x42);
  EXPECT_EQ(midiFontInitMemory(junk.data(), junk.size(), 0), 0u);
  EXPECT_EQ(errorCode(), kErrFileForm);
  std::vector<std::uint8_t> fake = {'R', 'I', 'F', 'F', 0, 1, 0, 0, 's', 'f', 'b', 'k', 'L', 'I', 'S', 'T'};
  // The data opens with a font's signature and is zeros after that, so loading has to fail on the
  // contents and not on the first bytes.
  fake.resize(300, 0);
  EXPECT_EQ(midiFontInitMemory(fake.data(), fake.size(), 0), 0u);
  EXPECT_EQ(midiFontInit(dir.file("missing.sf2"), 0), 0u);
  EXPECT_EQ(errorCode(), kErrFileOpen);

  // A second handle on the same bank; freed while a stream plays with it, the stream keeps sounding.
  const auto bytes = readBytes(testSoundFont());
  const Handle second = midiFontInitMemory(bytes.data(), bytes.size(), 0);
  ASSERT_NE(second, 0u);
  const Handle s = midiStreamCreate(16, kStreamDecode);
  ASSERT_TRUE(midiStreamSetFonts(s, {{second, -1, 0}}));
  // The handle is gone at once, so a second free and a later use in a font list both fail, while
  // the stream still has the bank it was given.
  ASSERT_TRUE(midiFontFree(second));
  EXPECT_FALSE(midiFontFree(second));
  midiStreamEvent(s, 0, kMidiEventNote, 60 | (100 << 8));
  EXPECT_GT(peak(decode(s, 4410)), 0.01f);
  EXPECT_FALSE(midiStreamSetFonts(s, {{second, -1, 0}}));
}

TEST_F(MidiTest, TwoFontsOfOneLayoutEachSoundTheirOwnSamples) {
  // The same font with its sample data silenced: same names, same sample ranges, other sounds.
  const auto bytes = readBytes(testSoundFont());
  auto silent = bytes;
  const char tag[] = "smpl";
  const auto smpl = std::search(silent.begin(), silent.end(), tag, tag + 4);
  ASSERT_NE(smpl, silent.end());
  // A RIFF chunk is a four-byte tag, a four-byte length and then the data, so the samples start
  // eight bytes after the tag.
  const std::size_t at = std::size_t(smpl - silent.begin()) + 8;
  // The length is little-endian. The top byte is widened before the shift, because shifting a
  // value of 128 or more by 24 would overflow an int.
  const std::size_t size = silent[at - 4] | silent[at - 3] << 8 | silent[at - 2] << 16 | std::size_t(silent[at - 1]) << 24;
  ASSERT_LE(at + size, silent.size());
  // Only the sample data is cleared. Tags, lengths and headers stay as they are, so the font still
  // loads with the same layout.
  std::fill_n(silent.begin() + std::ptrdiff_t(at), size, 0);
  const Handle loud = midiFontInitMemory(bytes.data(), bytes.size(), 0);
  const Handle quiet = midiFontInitMemory(silent.data(), silent.size(), 0);
  ASSERT_NE(loud, 0u);
  ASSERT_NE(quiet, 0u);
  const auto play = [&](Handle font) {
    const Handle s = midiStreamCreate(16, kStreamDecode);
    EXPECT_TRUE(midiStreamSetFonts(s, {{font, -1, 0}}));
    midiStreamEvent(s, 0, kMidiEventNote, 60 | (100 << 8));
    const float p = peak(decode(s, 4410));
    streamFree(s);
    return p;
  };
  // Both fonts are loaded together and the loud one plays first, so samples looked up by name or
  // range alone would make the quiet font sound too.
  EXPECT_GT(play(loud), 0.01f);
  EXPECT_LT(play(quiet), 1e-6f);
  midiFontFree(loud);
  midiFontFree(quiet);
}

TEST_F(MidiTest, DamagedFilesPlayWhatCanBeReadOrFailWithAnError) {
  SmfTrack t;
  t.meta(0, 0x05, "la").note(0, 480, 0, 60).note(480, 480, 0, 62).meta(960, 0x05, "la");
  const auto good = smfFile(0, 480, {t});
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool opens;
  };
  std::vector<std::uint8_t> cut(good.begin(), good.end() - 9), longTrack = good;
  // The file header takes 14 bytes and the track tag four, so bytes 18 to 21 are the track length,
  // highest byte first. Setting the last to 255 claims more than this short track holds.
  longTrack[21] = 0xFF;  // track length far beyond the file
  const std::vector<Case> cases = {{"zeros", std::vector<std::uint8_t>(2048, 0), false},
                                   {"text", {'h', 'e', 'l', 'l', 'o'}, false},
                                   {"cut short", cut, true},
                                   {"wrong track length", longTrack, true},
                                   {"header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 14), true}};
  for (const Case& c : cases) {
    const Handle h = midiStreamCreateMemory(c.bytes.data(), c.bytes.size(), kStreamDecode);
    EXPECT_EQ(h != 0, c.opens) << c.name;
    if (!h) {
      EXPECT_EQ(errorCode(), kErrFileForm) << c.name;
      continue;
    }
    std::vector<float> out(44100 * 4);
    std::int64_t total = 0, got;
    while ((got = channelGetData(h, out.data(), std::int64_t(out.size()) * 4)) > 0) total += got;
    // The undamaged song lasts 960 ticks, one second. Damage may shorten it but must not make it
    // run longer.
    EXPECT_LE(total, std::int64_t(44100) * kFrameBytes) << c.name;
    streamFree(h);
  }
  EXPECT_EQ(midiStreamCreateFile(dir.file("none.mid"), 0), 0u);
  EXPECT_EQ(errorCode(), kErrFileOpen);
}

TEST_F(MidiTest, EachChannelHasItsOwnOutputGainAndProcessing) {
  auto song = [&](bool both) {
    SmfTrack t;
    // Channel 1 gets its program and reverb in both songs, so they differ only in its note.
    t.program(0, 0, 0).program(0, 1, 19).control(0, 1, 91, 127).note(0, 960, 0, 60);
    if (both) t.note(0, 960, 1, 67);
    return t;
  };
  auto renderSong = [&](bool both, std::uint32_t flags, const std::function<void(Handle)>& setup) {
    const Handle h = stream({song(both)}, 480, kStreamDecode | flags);
    setup(h);
    auto out = decode(h, 22050);
    streamFree(h);
    return out;
  };
  auto maxDiff = [](const std::vector<float>& a, const std::vector<float>& b) {
    // Buffers of unequal length count as a difference of 1, which is above every limit used below.
    float d = a.size() == b.size() ? 0.0f : 1.0f;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) d = std::max(d, std::fabs(a[i] - b[i]));
    return d;
  };
  const auto alone = renderSong(false, 0, [](Handle) {});
  // The channel processing check renders without effects, so it needs a reference made the same
  // way.
  const auto aloneDry = renderSong(false, kMidiNoFx, [](Handle) {});
  // Shows that channel 1 is audible when left alone. Without this, the checks that it has been
  // silenced would prove nothing.
  EXPECT_GT(maxDiff(renderSong(true, 0, [](Handle) {}), alone), 0.01f);
  // Mix level 0 silences the channel, its reverb and chorus included.
  EXPECT_LT(maxDiff(renderSong(true, 0, [](Handle h) { midiStreamEvent(h, 1, kMidiEventMixLevel, 0); }), alone), 1e-5f);
  // A channel's own processing sees that channel only.
  int calls = 0;
  const auto muted = renderSong(true, kMidiNoFx, [&](Handle h) {
    EXPECT_TRUE(midiStreamSetChannelProc(h, 1, [&](float* stereo, int frames) {
      ++calls;
      // The buffer is interleaved stereo, two floats a frame, and is changed in place.
      std::fill(stereo, stereo + 2 * frames, 0.0f);
    }));
  });
  EXPECT_GT(calls, 0);
  EXPECT_LT(maxDiff(muted, aloneDry), 1e-5f);
}

TEST_F(MidiTest, ASyncThatJumpsBackToItsOwnMarkDoesNotHangTheMix) {
  SmfTrack t;
  t.meta(0, 0x06, "start").note(0, 480, 0, 60);
  const Handle h = stream({t});
  int jumps = 0;
  channelSetSync(h, kSyncMidiMark | kSyncMixTime, kMidiMarkMarker, [&](Handle, Handle ch, std::uint32_t) {
    ++jumps;
    // The jump lands on the tick of the very mark that fired, so the sync is due again before any
    // audio has passed. Following that without limit would keep render from returning.
    channelSetPosition(ch, 0);
  });
  channelPlay(h, false);
  render(0, 441);
  // More than one call shows that the mark does fire again after the jump, so the test really
  // enters the loop it is about.
  EXPECT_GT(jumps, 1);
  EXPECT_EQ(channelIsActive(h), kPlaying);
}

// A stream that only reads its file (the import's probe) has the file's events, marks, length and
// resolution as a sounding one has, and renders silence.
TEST_F(MidiTest, AStreamWithoutSynthReadsTheFileAsASoundingOneDoes) {
  SmfTrack t;
  t.tempo(0, 400000).program(0, 0, 0).meta(0, 0x05, "la").note(0, 480, 0, 60, 120).meta(480, 0x05, "lo").note(480, 480, 0, 64, 120);
  const Handle sounding = stream({t}, 96, kStreamDecode);
  const Handle silent = stream({t}, 96, kStreamDecode | kMidiNoSynth);
  ASSERT_NE(sounding, 0u);
  ASSERT_NE(silent, 0u);
  std::vector<MidiEvent> a, b;
  ASSERT_TRUE(midiStreamGetEvents(sounding, -1, 0, a));
  ASSERT_TRUE(midiStreamGetEvents(silent, -1, 0, b));
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(a[i].type == b[i].type && a[i].param == b[i].param && a[i].pos == b[i].pos) << i;
  std::vector<MidiMark> ma, mb;
  ASSERT_TRUE(midiStreamGetMarks(sounding, -1, kMidiMarkLyric, ma));
  ASSERT_TRUE(midiStreamGetMarks(silent, -1, kMidiMarkLyric, mb));
  ASSERT_EQ(mb.size(), 2u);
  EXPECT_EQ(mb[1].text, ma[1].text);
  EXPECT_EQ(mb[1].pos, ma[1].pos);
  EXPECT_EQ(channelGetLength(silent), channelGetLength(sounding));
  float ppqn = 0;
  EXPECT_TRUE(channelGetAttribute(silent, Attrib::MidiPpqn, ppqn));
  EXPECT_EQ(ppqn, 96.0f);
  // Shows that the same file does sound with the synth, so the silence below comes from the flag.
  EXPECT_GT(energy(decode(sounding, 22050)), 0.0);
  const std::vector<float> quiet = decode(silent, 22050);
  // 22,050 frames are 44,100 floats: the silent stream still delivers its full length of audio,
  // all of it zero.
  EXPECT_EQ(quiet.size(), 44100u);
  EXPECT_EQ(energy(quiet), 0.0);
}

}  // namespace
}  // namespace zv::test
