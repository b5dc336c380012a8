// The external MIDI output: the forwarding table, the system-exclusive texts, no sequencer, and a song
// played on the output (start, pause, stop, key, volume, jumps, the beat click), also across threads.
#include "../log_capture.h"
#include "../midi_out_fixture.h"
#include "playback/midi/channel_sends.h"
#include "playback/midi/midi_playback.h"
#include "playback/start/song_start.h"
#include "playback/transport/transport.h"

#include <QThread>

#include <rtmidi/RtMidi.h>

#include <filesystem>

#include <thread>

namespace zv {
namespace {

using test::Bytes;
using test::MidiOutTest;
using test::SmfTrack;

using audio::MidiEventType;

// One row of the forwarding table: a synth event goes in, and the bytes for the external output
// come out. An event with two data values packs them into param, the first in the low byte and the
// second times 256.
struct ForwardCase {
  const char* what;
  // One of the kMidiEvent constants, which choose the conversion and how param is read.
  std::uint32_t type;
  int channel;
  std::uint32_t param;
  Bytes expected;  // empty: nothing is sent
  // Changes the global mixer state for this row, after the loop has put the defaults back.
  std::function<void()> setup = [] {};
};

// The conversion is called directly, so no song, stream or port takes part in these checks.
TEST_F(MidiOutTest, ForwardingTable) {
  // Channel 2 gets a sound chosen by the user. The three locked rows send other values from the
  // file and must come out as 40, 8 and 3.
  const auto lockProgram = [] {
    ChannelProgramLock[2] = 1;
    ChannelProgram[2] = 40;
    ChannelBank[2] = 8;
    ChannelBankLSB[2] = 3;
  };
  // 60 + 100 * 256 is key 60 at velocity 100; a bare 64 has velocity 0 and goes out as a note-on
  // with velocity 0, which ends the note. Pitch bend 10000 splits into 16 (low seven bits) and 78.
  // Volume 127 at main volume 50 is 63.5, cut to 63, and at channel volume 150 it would be 190, so
  // it is capped at 127. A value that leaves 0 to 127 by key shift or input drops the message
  // instead. The rhythm part messages end in a checksum: 40 + 19 + 15 + 02 is 70 hex, and 80 less
  // 70 gives 10.
  const std::vector<ForwardCase> cases{
      {"note", audio::kMidiEventNote, 0, 60 + 100 * 256, {0x90, 60, 100}},
      {"note off", audio::kMidiEventNote, 3, 64, {0x93, 64, 0}},
      {"key +2", audio::kMidiEventNote, 0, 60 + 90 * 256, {0x90, 62, 90}, [] { KeyShift = 2; }},
      {"key +2 not on channel 9", audio::kMidiEventNote, 9, 60 + 90 * 256, {0x99, 60, 90}, [] { KeyShift = 2; }},
      {"key +2 not on the drum channel", audio::kMidiEventNote, 10, 60 + 90 * 256, {0x9A, 60, 90},
       [] { KeyShift = 2; DrumChannel = 10; }},
      {"key pushed past 127", audio::kMidiEventNote, 0, 126 + 90 * 256, {}, [] { KeyShift = 2; }},
      {"key pushed below 0", audio::kMidiEventNote, 0, 1 + 90 * 256, {}, [] { KeyShift = -2; }},
      {"velocity past 127", audio::kMidiEventNote, 0, 60 + 200 * 256, {}},
      {"program, two bytes", audio::kMidiEventProgram, 1, 19, {0xC1, 19}},
      {"program 128", audio::kMidiEventProgram, 1, 128, {}},
      {"locked program", audio::kMidiEventProgram, 2, 5, {0xC2, 40}, lockProgram},
      {"locked bank", audio::kMidiEventBank, 2, 1, {0xB2, 0, 8}, lockProgram},
      {"locked bank LSB", audio::kMidiEventBankLsb, 2, 1, {0xB2, 32, 3}, lockProgram},
      {"bank", audio::kMidiEventBank, 4, 2, {0xB4, 0, 2}},
      {"bank LSB", audio::kMidiEventBankLsb, 4, 1, {0xB4, 32, 1}},
      {"pitch bend in two 7-bit bytes", audio::kMidiEventPitch, 5, 10000, {0xE5, 10000 & 0x7F, 10000 >> 7}},
      {"pitch bend out of range", audio::kMidiEventPitch, 5, 20000, {}},
      {"pitch range: a log line only", audio::kMidiEventPitchRange, 0, 2, {}},
      {"modulation", audio::kMidiEventModulation, 0, 30, {0xB0, 1, 30}},
      {"volume 100 at song volume 50", audio::kMidiEventVolume, 0, 100, {0xB0, 7, 50}, [] { SongVolume = 50; }},
      {"volume capped at 127", audio::kMidiEventVolume, 0, 127, {0xB0, 7, 127}, [] { ChannelVolume[0] = 150; }},
      {"volume at main volume 50", audio::kMidiEventVolume, 0, 127, {0xB0, 7, 63}, [] { MAIN_VOLUME = 50; }},
      {"volume past 127", audio::kMidiEventVolume, 0, 200, {}},
      {"pan", audio::kMidiEventPan, 6, 20, {0xB6, 10, 20}},
      {"locked pan", audio::kMidiEventPan, 6, 20, {0xB6, 10, 100}, [] { ChannelPanLock[6] = 1; ChannelPan[6] = 100; }},
      {"expression", audio::kMidiEventExpression, 0, 90, {0xB0, 11, 90}},
      {"sustain", audio::kMidiEventSustain, 0, 127, {0xB0, 64, 127}},
      {"all sound off", audio::kMidiEventSoundOff, 1, 0, {0xB1, 120, 0}},
      {"reset controllers", audio::kMidiEventResetControllers, 1, 0, {0xB1, 121, 0}},
      {"all notes off", audio::kMidiEventNotesOff, 1, 0, {0xB1, 123, 0}},
      {"reverb", audio::kMidiEventReverb, 0, 40, {0xB0, 91, 40}},
      {"locked reverb", audio::kMidiEventReverb, 7, 40, {0xB7, 91, 0}, [] { ChannelReverbLock[7] = 1; ChannelReverb[7] = 0; }},
      {"chorus", audio::kMidiEventChorus, 0, 40, {0xB0, 93, 40}},
      {"locked chorus", audio::kMidiEventChorus, 7, 40, {0xB7, 93, 9}, [] { ChannelChorusLock[7] = 1; ChannelChorus[7] = 9; }},
      {"soft pedal", audio::kMidiEventSoftPedal, 0, 127, {0xB0, 67, 127}},
      {"GM on", audio::kMidiEventSystem, 0, 1, {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}},
      {"GM2 on", audio::kMidiEventSystem, 0, 2, {0xF0, 0x7E, 0x7F, 0x09, 0x03, 0xF7}},
      {"XG on", audio::kMidiEventSystem, 0, 3, {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}},
      {"GS reset", audio::kMidiEventSystem, 0, 4, {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}},
      {"system mode 5", audio::kMidiEventSystem, 0, 5, {}},
      {"rhythm part on channel 9", audio::kMidiEventDrums, 8, 1, {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x19, 0x15, 0x02, 0x10, 0xF7}},
      {"rhythm part on channel 11", audio::kMidiEventDrums, 10, 1, {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x1A, 0x15, 0x02, 0x0F, 0xF7}},
      {"channel 9 back to melodic", audio::kMidiEventDrums, 8, 0, {}},
      {"drums on another channel", audio::kMidiEventDrums, 3, 1, {}},
      {"channel pressure: not forwarded", audio::kMidiEventChanPressure, 0, 10, {}},
      {"other controllers: not forwarded", audio::kMidiEventControl, 0, 74 + 10 * 256, {}},
  };
  for (const auto& c : cases) {
    // The mixer, key and volumes are globals. Without these resets a lock or key shift from one
    // row would change the rows after it.
    ResetChannelMixer();
    KeyShift = 0;
    // With -1 no additional channel counts as drums; channel 9 keeps its keys unshifted even so.
    DrumChannel = -1;
    SongVolume = 100;
    MAIN_VOLUME = 100;
    c.setup();
    midiout::Message m;
    // The message is new for each row, so a refused event must both return false and leave it
    // without bytes.
    const bool sends = MidiOutMessageFor(c.type, c.channel, c.param, m);
    EXPECT_EQ(sends, !c.expected.empty()) << c.what;
    EXPECT_EQ(m.bytes(), c.expected) << c.what;
  }
}

TEST_F(MidiOutTest, ShortMessagesSysExTextsAndTheChannelSenders) {
  test::LogCapture log;
  // Six bytes, and the logged length has to say so.
  MidiOutSendSysExHex("F0 7E 7F 09 01 F7");
  EXPECT_TRUE(log.lines().filter("sysex len").join("").contains("6"));
  // A bad text is refused whole, not sent up to the bad digit: each of these two adds a log line
  // and no message to the list below.
  MidiOutSendSysExHex("F0 7E 7");   // odd count
  MidiOutSendSysExHex("F0 7E XY");  // not hex
  EXPECT_EQ(log.lines().filter("sysex text not sent").size(), 2);
  // Program change (0xC0) and channel pressure (0xD0) carry one data byte, so the third argument
  // is dropped.
  MidiOutSendShort(0xC3, 7, 7);    // two bytes
  MidiOutSendShort(0xD3, 70, 0);   // two bytes
  MidiOutSendShort(0x90, 128, 1);  // a data byte past 127: nothing
  // The senders take just a channel and read the value from these arrays, so the arrays are filled
  // first.
  ChannelPan[4] = 11;
  ChannelReverb[4] = 22;
  ChannelChorus[4] = 33;
  ChannelFileVolume[4] = 127;
  ChannelProgram[4] = 9;
  ChannelBank[4] = 1;
  ChannelBankLSB[4] = 2;
  SendChannelPan(4);
  SendChannelReverb(4);
  SendChannelChorus(4);
  SendChannelVolume(4);
  // One call makes three messages: bank MSB, bank LSB, then program. The order matters because a
  // synth applies a bank selection at the next program change.
  SendChannelProgram(4);
  EXPECT_EQ(sent(), (std::vector<Bytes>{{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7},
                                        {0xC3, 7},
                                        {0xD3, 70},
                                        {0xB4, 10, 11},
                                        {0xB4, 91, 22},
                                        {0xB4, 93, 33},
                                        {0xB4, 7, 127},
                                        {0xB4, 0, 1},
                                        {0xB4, 32, 2},
                                        {0xC4, 9}}));
}

TEST_F(MidiOutTest, NoDestinationOrABadIndexSendsNothing) {
  // A negative index and indices with no destination behind them must be ignored, for the all-off
  // as well as for SysEx.
  for (int index : {-1, 1, 1000}) {
    MIDIOUTINDEX = index;
    MidiOutAllOff();
    MidiOutSendSysExHex(kSysExGsReset);
  }
  EXPECT_TRUE(sent().empty());

  // The output is closed before its port is replaced, then opened again on a port that reports no
  // sequencer.
  MidiOutClose();
  test::LogCapture log;
  port = midiout::installFakePort();
  port->setSequencer(false);
  MIDIOUTINDEX = 0;
  // A machine without a sequencer is a normal case: opening and listing must not throw, and they
  // leave an empty list and a cleared flag.
  EXPECT_NO_THROW(MidiOutOpen());
  EXPECT_NO_THROW(RefreshMidiOutputs());
  EXPECT_FALSE(MidiOutAvailable);
  EXPECT_TRUE(MidiOutDestinations.empty());
  EXPECT_TRUE(log.lines().filter("NO MidiOutsAvailable").join("").contains("0"));
  EXPECT_TRUE(log.lines().filter("MIDIClientCreate").isEmpty());
  MidiOutAllOff();
  // A song can still be started, rendered and stopped with the output chosen; its messages go
  // nowhere.
  PlaySongAt(0, QString::fromStdString(simpleMidi()));
  render(44100);
  stop();
  EXPECT_TRUE(sent().empty());
}

TEST_F(MidiOutTest, DestinationsAreListedByNameAndTheLogSaysSo) {
  MidiOutClose();
  test::LogCapture log;
  port = midiout::installFakePort();
  // The middle destination has no name. It gets a placeholder text but keeps its place, so index 2
  // still means the synth.
  port->setDestinations({"USB MIDI Interface", "", "Software Synth"});
  // The index is set before opening, so the one connection recorded further down is to destination
  // 2.
  MIDIOUTINDEX = 2;
  MidiOutOpen();
  RefreshMidiOutputs();
  EXPECT_TRUE(MidiOutAvailable);
  ASSERT_EQ(MidiOutDestinations.size(), 3u);
  EXPECT_EQ(MidiOutDestinations[1].outname, "Cannot read MIdi-Restart");
  EXPECT_EQ(MidiOutDestinations[2].outname, "Software Synth");
  EXPECT_EQ(MidiOutDestinations[2].endpoint, 2);
  const QStringList lines = log.lines();
  EXPECT_FALSE(lines.filter("MIDIClientCreate").isEmpty());
  EXPECT_FALSE(lines.filter("MIDIOutputPortCreate").isEmpty());
  EXPECT_FALSE(lines.filter("Midi out name 2 Software Synth").isEmpty());
  EXPECT_TRUE(lines.filter("MidiOutsAvailable").join("").contains("3"));
  EXPECT_EQ(port->connections(), (std::vector<int>{2}));
  MidiOutClose();
  // The log is read again here because the earlier copy was taken before the port was closed.
  EXPECT_FALSE(log.lines().filter("MIDIPortDispose").isEmpty());
}

// Dense notes on channels 0 and 1 with the drums on 9, 120 BPM, four seconds.
std::vector<SmfTrack> denseSong() {
  SmfTrack t;
  t.tempo(0, 500000).program(0, 0, 1).program(0, 1, 30);
  // The key ranges are kept apart so that tests can tell the channels by key: channel 0 cycles
  // through 60 to 71, channel 1 through 48 to 52, and the drums stay on 36.
  for (int i = 0; i < 64; ++i) {
    t.note(std::uint32_t(i * 120), 100, 0, 60 + i % 12);
    t.note(std::uint32_t(i * 120), 110, 1, 48 + i % 5);
    t.note(std::uint32_t(i * 120), 60, 9, 36);
  }
  return {t};
}

TEST_F(MidiOutTest, ASongStartsPausesResumesAndStopsOnTheOutput) {
  playOnOutput(midiSong("dense.mid", denseSong()));
  ASSERT_NE(CurrentStream(), 0u);
  EXPECT_LT(peak(render(44100)), 1e-4f);  // the stream only keeps time: no sound of its own
  auto m = sent();
  ASSERT_FALSE(m.empty());
  EXPECT_EQ(m[0], (Bytes{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}));
  // The controller resets for all sixteen channels follow the GS reset directly, at places 1 to
  // 16. They must come before the song's own events, or they would undo its settings.
  for (int ch = 0; ch < 16; ++ch) EXPECT_EQ(m[std::size_t(1 + ch)], cc(ch, 121, 0));
  const auto firstNote = std::find_if(m.begin(), m.end(), isNoteOn);
  ASSERT_NE(firstNote, m.end());
  // Song order: channel 0's keys climb by one per beat.
  std::vector<int> keys;
  // Status 0x90 is a note-on for channel 0 alone, so the other two parts do not disturb the
  // sequence. The key wraps to 60 after twelve notes.
  for (const auto& b : m)
    if (isNoteOn(b) && b[0] == 0x90) keys.push_back(b[1]);
  ASSERT_GE(keys.size(), 8u);
  for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i], 60 + int(i % 12));
  // The port's records hold pauses as well as messages. The reset must be followed by time for the
  // device to act on it, here 25 ms.
  const auto pauses = port->records();
  EXPECT_TRUE(std::any_of(pauses.begin(), pauses.end(), [](const auto& r) { return r.pauseMs == 25; }));

  // Pause: the all-off, then nothing while paused.
  EXPECT_EQ(PlayPauseSong(), audio::kPaused);
  // Rendering goes on during the pause, to show that a running device does not carry the song's
  // events out.
  render(44100);
  m = sent();
  // The helper gives the index just past the last all-off; when that equals the size, nothing
  // followed it.
  EXPECT_EQ(afterLastAllOff(m), long(m.size()));
  // Resume: forwarding again.
  EXPECT_EQ(PlayPauseSong(), audio::kPlaying);
  render(22050);
  m = sent();
  EXPECT_TRUE(std::any_of(m.begin() + afterLastAllOff(m), m.end(), isNoteOn));

  // Stop ends with the all-off (after 25 ms), nothing after it however often it is tried.
  for (int round = 0; round < 5; ++round) {
    // The first round stops the song that is already playing. Later rounds start it anew and
    // render from 8820 up to 22050 frames, so that the stop falls at different places in the song.
    if (round > 0) {
      playOnOutput(dir.file("dense.mid"));
      render(4410 * (round + 1));
    }
    // A second thread renders while stop() runs, so events may be on their way out at that very
    // moment. The all-off must still come last.
    std::thread renderer([] { audio::renderDevice(0, nullptr, 44100); });
    stop();
    // The thread is joined before the record is read, so that nothing can be added during the
    // check.
    renderer.join();
    render(44100);
    m = sent();
    EXPECT_EQ(afterLastAllOff(m), long(m.size())) << round;
    const auto r = port->records();
    // The record ends with the 25 ms pause and the 32 entries after it. The size is checked first
    // because the subtraction below is unsigned and would wrap on a shorter record.
    ASSERT_GE(r.size(), 33u);
    EXPECT_EQ(r[r.size() - 33].pauseMs, 25) << round;
  }
}

TEST_F(MidiOutTest, KeyChangeAndSongVolume) {
  playOnOutput(midiSong("dense.mid", denseSong()));
  render(22050);
  sent();
  // With the record emptied, index 0 is the first message that the key change causes.
  port->clear();
  KeyShift = 2;
  SetKeyShift(2);
  render(22050);
  auto m = sent();
  // All notes off goes to every channel before any shifted note. A note started at the old key
  // would otherwise hang, since its note-off would arrive at the new key.
  for (int ch = 0; ch < 16; ++ch) ASSERT_EQ(m[std::size_t(ch)], cc(ch, 123, 0));
  std::vector<int> keys;
  // Drum keys are stored as negative numbers, so that an unshifted drum 36 cannot be mistaken for
  // a melodic key.
  for (const auto& b : m)
    if (isNoteOn(b)) keys.push_back(b[0] == 0x99 ? -b[1] : b[1]);
  ASSERT_FALSE(keys.empty());
  // Channel 0's 60 to 71 become 62 to 73, and channel 1's 48 to 52 become 50 to 54.
  for (int k : keys) EXPECT_TRUE(k == -36 || (k >= 62 && k <= 73) || (k >= 50 && k <= 54)) << k;  // drums unshifted
  EXPECT_TRUE(std::find(keys.begin(), keys.end(), -36) != keys.end());

  // The stream is paused so that no song event mixes with the volume messages, which are counted
  // exactly.
  audio::channelPause(CurrentStream());
  sent();
  // Main volume, file volume and the result: 127 at full volume stays 127, at main volume 50 it is
  // 63.5 cut to 63, and 100 at song volume 50 is 50.
  for (auto [main, fileVolume, expected] : {std::tuple{100, 127, 127}, {50, 127, 63}, {100, 100, 50}}) {
    port->clear();
    MAIN_VOLUME = std::uint32_t(main);
    for (auto& v : ChannelFileVolume) v = std::uint8_t(fileVolume);
    // The expected 50 occurs in the third row alone and so serves to choose the lower song volume
    // there.
    SetSongVolume(expected == 50 ? 50.0f : 100.0f);
    m = sent();
    ASSERT_EQ(m.size(), 16u);
    for (int ch = 0; ch < 16; ++ch) EXPECT_EQ(m[std::size_t(ch)], cc(ch, 7, expected)) << main << " " << fileVolume;
  }
}

// Channel 0 sets up its state; channel 8 becomes a rhythm part; notes all along.
std::vector<SmfTrack> stateSong() {
  SmfTrack t;
  // All state is set within the first 30 ticks, ahead of the jump target. Channel 0 gets its bank
  // and program first and its controllers after; the jump test expects another order, which shows
  // that the state is collected and not replayed from the file.
  t.tempo(0, 500000)
      .control(0, 0, 0, 1)
      .control(0, 0, 32, 2)
      .program(0, 0, 10)
      .control(0, 0, 7, 100)
      .control(0, 0, 10, 30)
      .control(0, 0, 91, 40)
      .control(0, 0, 93, 50)
      .control(0, 0, 1, 5)
      .control(0, 0, 11, 90)
      .pitchBend(0, 0, 10000)
      .control(10, 0, 64, 127)
      .sysex(20, {0x41, 0x10, 0x42, 0x12, 0x40, 0x19, 0x15, 0x02, 0x10, 0xF7})
      .program(30, 3, 20);
  // Notes run on channel 0 all along, so there is something to hear after a jump as well.
  for (int i = 0; i < 16; ++i) t.note(std::uint32_t(i * 240), 200, 0, 60);
  return {t};
}

TEST_F(MidiOutTest, AJumpSendsTheStateInForceThenPlaysOn) {
  FAST_START = false;
  const QString song = QString::fromStdString(midiSong("state.mid", stateSong()));
  for (bool quick : {false, true}) {
    // The file asks for program 20 on channel 3, but the locked 70 has to be sent after the jump.
    ChannelProgramLock[3] = 1;  // the user's sound on channel 3 wins
    ChannelProgram[3] = 70;
    ChannelBank[3] = 0;
    ChannelBankLSB[3] = 0;
    playOnOutput(song.toStdString());
    // Written again after the start, so that the jump finds the lock in force whatever starting a
    // song did to the mixer.
    ChannelProgramLock[3] = 1;
    ChannelProgram[3] = 70;
    render(4410);
    sent();
    port->clear();
    // Two seconds in, all of the set-up events have been passed, so each must be made up for by
    // the jump.
    SeekToMs(2000, quick);
    const std::size_t settled = port->records().size();
    (void)settled;
    auto m = sent();
    const auto r = port->records();
    const long start = afterLastAllOff(m);
    // The jump silences the output first; what follows the all-off is the state being caught up.
    ASSERT_GT(start, 0) << quick;
    std::vector<Bytes> expected;
    if (!quick) expected.push_back(cc(0, 64, 127));  // sustain: sent at once, unless quick
    // The rhythm part comes before the channel state. Channel 3 adds a program change alone: its
    // banks are 0 and no bank messages are expected for it.
    expected.push_back({0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x19, 0x15, 0x02, 0x10, 0xF7});
    for (const Bytes& b : std::vector<Bytes>{cc(0, 1, 5), cc(0, 7, 100), cc(0, 11, 90), cc(0, 10, 30), cc(0, 91, 40),
                                             cc(0, 93, 50), {0xE0, 10000 & 0x7F, 10000 >> 7}, cc(0, 0, 1), cc(0, 32, 2),
                                             {0xC0, 10}, {0xC3, 70}})
      expected.push_back(b);
    // The end is clamped to what was sent, so a short list fails the comparison instead of being
    // read past its end.
    std::vector<Bytes> got(m.begin() + start, m.begin() + std::min<long>(long(m.size()), start + long(expected.size())));
    EXPECT_EQ(got, expected) << quick;
    // The groups of channel 0 are apart by 1 ms pauses: bend | pause | bank MSB, LSB | pause | program.
    std::vector<int> shape;
    bool inState = false;
    // Collects twelve entries from channel 0's modulation onwards, a message as its status byte
    // and a pause as its negative length. That is seven messages up to the bend, -1, two bank
    // messages, -1, and the program.
    for (const auto& rec : r) {
      if (rec.bytes == cc(0, 1, 5)) inState = true;
      if (!inState) continue;
      shape.push_back(rec.bytes.empty() ? -rec.pauseMs : rec.bytes[0]);
      if (shape.size() == 12) break;
    }
    EXPECT_EQ(shape, (std::vector<int>{0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xE0, -1, 0xB0, 0xB0, -1, 0xC0})) << quick;
    EXPECT_EQ(r.back().pauseMs == 25 || isNoteOn(r.back().bytes) || !r.back().bytes.empty(), true);
    EXPECT_EQ(audio::channelIsActive(CurrentStream()), audio::kPlaying) << quick;
    render(44100);
    m = sent();
    // The record was not cleared after the jump, so start still marks the same place.
    EXPECT_TRUE(std::any_of(m.begin() + start, m.end(), isNoteOn)) << quick;
    stop();
  }
}

TEST_F(MidiOutTest, AJumpThenStopLeavesTheSongStopped) {
  playOnOutput(midiSong("state.mid", stateSong()));
  render(4410);
  SeekToMs(1000, false);
  stop();  // before the catch-up is out: its resume is void
  sent();
  // Rendering on gives a late resume the chance to show itself before the state is checked.
  render(44100);
  EXPECT_NE(audio::channelIsActive(CurrentStream()), audio::kPlaying);
}

TEST_F(MidiOutTest, TheBeatClickGoesToTheOutput) {
  // A global switch, turned on before the song starts and off again after rendering so that it
  // does not reach other tests.
  MetronomeOn = true;
  playOnOutput(midiSong("dense.mid", denseSong()));
  render(44100);
  MetronomeOn = false;
  const auto m = sent();
  // The product is cut to a whole number and stays within the seven bits of a data byte.
  const int velocity = int(100 * 1.27);
  // Both keys must occur on the drum channel: in GS and GM2 drum sets 34 is the metronome bell and
  // 33 the metronome click.
  EXPECT_TRUE(std::find(m.begin(), m.end(), Bytes{0x99, 34, std::uint8_t(velocity)}) != m.end());
  EXPECT_TRUE(std::find(m.begin(), m.end(), Bytes{0x99, 33, std::uint8_t(velocity)}) != m.end());
}

// The forwarding on a rendering thread while the GUI thread sends mixer messages and lists the
// destinations again: each sender's messages arrive whole and in its own order.
TEST_F(MidiOutTest, ForwardingAndMixerFromTwoThreads) {
  playOnOutput(midiSong("dense.mid", denseSong()));
  sent();
  port->clear();
  // Forty blocks of 4410 frames, 176400 in all, keep the forwarding busy while the loop below
  // sends.
  std::thread renderer([] {
    for (int i = 0; i < 40; ++i) audio::renderDevice(0, nullptr, 4410);
  });
  // The song does not use channel 5, so each pan message there comes from this loop, with values
  // rising from 0 to 127.
  for (int v = 0; v < 128; ++v) {
    ChannelPan[5] = std::uint8_t(v);
    SendChannelPan(5);
    // The destinations are listed again at 0, 32, 64 and 96, in the middle of both streams of
    // messages, and none may be lost by it.
    if (v % 32 == 0) RefreshMidiOutputs();
  }
  renderer.join();
  const auto m = sent();
  int pan = 0;
  std::vector<int> keys;
  for (const auto& b : m) {
    ASSERT_TRUE(b.size() == 3 || b.size() == 2 || b[0] == 0xF0);
    if (b[0] == 0xB5 && b[1] == 10) {
      // The counter is both the expected value and the number seen: a lost, doubled or swapped
      // message fails here or at the total of 128.
      EXPECT_EQ(b[2], pan++);
    }
    if (isNoteOn(b) && b[0] == 0x90) keys.push_back(b[1]);
  }
  EXPECT_EQ(pan, 128);
  ASSERT_GT(keys.size(), 4u);
  // The first key after the clear may be any of the twelve, so the sequence is checked relative to
  // it. From 71 the next is 60 + 12 % 12, which is 60.
  for (std::size_t i = 1; i < keys.size(); ++i) EXPECT_EQ(keys[i], 60 + (keys[0] - 60 + int(i)) % 12);
}


// Running status across a meta event, system resets and a controller past the table: whatever the file
// holds goes out as whole, well-formed messages.
TEST_F(MidiOutTest, OddFileEventsNeverGoOutMalformed) {
  SmfTrack t;
  // The bare 62, 100 has no status byte and takes 0x90 from the note before the text event. It
  // must go out with its status, since the receiver does not see the meta event. The note on
  // channel 1 comes last, so finding it shows that playback got past everything before it.
  t.tempo(0, 500000)
      .sysex(0, {0x7E, 0x7F, 0x09, 0x01, 0xF7})
      .raw(0, {0x90, 60, 100})
      .meta(10, 0x01, "text")
      .raw(20, {62, 100})
      .raw(30, {0x80, 60, 0})
      .sysex(40, {0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7})
      .control(50, 0, 6, 127)
      .raw(60, {0xD0, 50})
      .note(100, 200, 1, 70);
  playOnOutput(midiSong("odd.mid", {t}));
  render(44100);
  const auto m = sent();
  for (const auto& b : m) {
    ASSERT_FALSE(b.empty());
    // A system-exclusive message must be closed by F7 and hold nothing but 7-bit values between
    // its two ends.
    if (b[0] == 0xF0) {
      EXPECT_EQ(b.back(), 0xF7);
      for (std::size_t i = 1; i + 1 < b.size(); ++i) EXPECT_LT(b[i], 0x80);
      continue;
    }
    // The low four bits are the channel, so they are masked off to find the kind and from it the
    // length.
    const int kind = b[0] & 0xF0;
    EXPECT_GE(b[0], 0x80);
    EXPECT_EQ(b.size(), kind == 0xC0 || kind == 0xD0 ? 2u : 3u);
    for (std::size_t i = 1; i < b.size(); ++i) EXPECT_LT(b[i], 0x80);
  }
  EXPECT_TRUE(std::find(m.begin(), m.end(), Bytes{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}) != m.end());
  EXPECT_TRUE(std::find(m.begin(), m.end(), Bytes{0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}) != m.end());
  EXPECT_TRUE(std::find(m.begin(), m.end(), Bytes{0x91, 70, 100}) != m.end());
}

// With a sequencer: a virtual input of our own is one of the destinations and, selected, receives
// exactly what was sent.
TEST_F(MidiOutTest, ASequencerDestinationReceivesTheMessagesAsSent) {
  if (!std::filesystem::exists("/dev/snd/seq")) GTEST_SKIP() << "no ALSA sequencer here (/dev/snd/seq is missing)";
  MidiOutClose();
  // Without a factory the fake port is no longer used, so the next open reaches the real
  // sequencer.
  midiout::setPortFactory(nullptr);
  RtMidiIn in(RtMidi::LINUX_ALSA, "ZonvaleTestIn");
  // RtMidi ignores SysEx unless told otherwise; the first argument lets it through, the other two
  // keep timing and active sensing out.
  in.ignoreTypes(false, true, true);
  // The input has to exist before the destinations are listed, or it would not be among them.
  in.openVirtualPort("ZonvaleTestInPort");
  MidiOutOpen();
  RefreshMidiOutputs();
  // The input is looked up by name, because its number depends on what else the machine has
  // connected.
  int index = -1;
  for (const tMidiOuts& d : MidiOutDestinations)
    if (d.outname.contains("ZonvaleTestIn")) index = d.endpoint;
  ASSERT_GE(index, 0);
  MIDIOUTINDEX = index;
  // Refreshed again after the index is set, so that the output goes over to the chosen destination
  // before anything is sent.
  RefreshMidiOutputs();
  MidiOutSendShort(0x90, 60, 100);
  MidiOutSendShort(0xC0, 5, 5);
  MidiOutSendSysExHex(kSysExGsReset);
  // The messages must have left the queue before the input is polled for them.
  ASSERT_TRUE(MidiOutPort.flush(2000));
  std::vector<Bytes> got;
  // getMessage does not wait and gives an empty message when nothing has arrived. With 5 ms
  // between empty tries the loop gives up after about a second.
  for (int tries = 0; tries < 200 && got.size() < 3; ++tries) {
    Bytes m;
    in.getMessage(&m);
    if (m.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    else got.push_back(m);
  }
  EXPECT_EQ(got, (std::vector<Bytes>{{0x90, 60, 100}, {0xC0, 5}, {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}}));
}

}  // namespace
}  // namespace zv
