// A song's loaded settings applied to its streams and to the main window's mixer controls.
#include "platform/audio/midi.h"
#include "playback/midi/instrument_names.h"
#include "playback/services/shell_services.h"
#include "playback/start/song_mixer.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "playback/transport/audio_routing.h"
#include "../qstring_print.h"
#include "smf_writer.h"
#include "test_support.h"

#include <QMap>
#include <gtest/gtest.h>

namespace zv {
namespace {

// Drives ApplySongMixerSettings through the global player state and reads the outcome back from
// the shell, from MIDI events and from the pan and device of streams. The function takes no
// arguments, so a test first fills the song kind, the stream handles and the channel arrays and
// then makes the call. The fixture installs MixerShell, whose fields catch the values pushed to
// the window; a field still at -1 means its setter did not run.
struct MixerShell : ShellServices {
  int volume = -1, second = -1, start = -1;
  QMap<int, QString> captions;
  void SetSongVolumeControl(int v) override { volume = v; }
  void SetSecondTrackVolumeControl(int v) override { second = v; }
  void SetStartPointField(int ms) override { start = ms; }
  void SetInstrumentCaption(int ch, const QString& name) override { captions[ch] = name; }
};

class SongMixer : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(audio::init(0, audio::kSampleRate, audio::kDeviceManual));
    // Device 4 is opened beside device 0 because the package test routes its tracks there and
    // reads the device back.
    ASSERT_TRUE(audio::init(4, audio::kSampleRate, audio::kDeviceManual));
    previous = InstallShellServices(&shell);
    ResetChannelMixer();
    METROAUDIO_MODE = 0;
    USE_ZSE = true;
    CurrentPlayerSlot = 0;
    test::writeWav16(dir.file("a.wav"), test::sine16(440, 0.5, 441, 44100, 2), 44100, 2);
  }
  void TearDown() override {
    // The shell is a member of this fixture, so the earlier one has to be back in place before the
    // fixture is destroyed.
    InstallShellServices(previous);
    CreateAudioRouting(true);
    PlayerStreams = {};
    TrackStreams = {};
    ResetChannelMixer();
    ClearCurrentSong();
    audio::freeAll();
  }
  static float pan(audio::Handle h) {
    // Pan runs from -1 to 1, so a read that fails leaves 99 and cannot pass for a real pan.
    float p = 99.0f;
    audio::channelGetAttribute(h, audio::Attrib::Pan, p);
    return p;
  }
  audio::Handle wav() { return audio::streamCreateFile(dir.file("a.wav"), 0); }

  test::TempDir dir;
  MixerShell shell;
  ShellServices* previous = nullptr;
};

TEST_F(SongMixer, MidiSongGetsTheLockedChannelsAndTheirNames) {
  test::SmfTrack track;
  track.note(0, 480, 0, 60).end(960);
  test::writeSmf(dir.file("song.mid"), 0, 480, {track});
  PlayerStreams[0] = audio::midiStreamCreateFile(dir.file("song.mid"), audio::kStreamDecode);
  ASSERT_NE(PlayerStreams[0], 0u);
  CurrentSong.tipo = mftMidi;
  SongVolume = 80;
  CompanionVolume = 40;
  StartPositionMs = 12000;
  // The key is program * 256 + bank: program 20 in bank 8 is entry 5128.
  PatchNames[10 * 256 + 0] = "Music Box";
  PatchNames[20 * 256 + 8] = "Reed Organ 8";
  PatchNames[30 * 256 + 0] = "Distortion";
  for (auto [ch, program, bank] : {std::tuple{1, 10, 0}, {2, 20, 8}, {5, 30, 0}}) {
    ChannelProgramLock[std::size_t(ch)] = 1;
    ChannelProgram[std::size_t(ch)] = std::uint8_t(program);
    ChannelBank[std::size_t(ch)] = std::uint8_t(bank);
  }
  ChannelPanLock[3] = 1;
  ChannelPan[3] = 20;
  ChannelReverbLock[3] = 1;
  ChannelReverb[3] = 90;
  ChannelChorus[3] = 70;  // not locked: the file's own value stays

  ApplySongMixerSettings();
  EXPECT_EQ(shell.volume, 80);
  EXPECT_EQ(shell.second, 40);
  EXPECT_EQ(shell.start, 12000);
  // Comparing the whole map also shows that the channels without a program lock got no caption.
  EXPECT_EQ(shell.captions, (QMap<int, QString>{{1, "Music Box"}, {2, "Reed Organ 8"}, {5, "Distortion"}}));
  const audio::Handle s = PlayerStreams[0];
  EXPECT_EQ(audio::midiStreamGetEvent(s, 2, audio::kMidiEventProgram), 20);
  EXPECT_EQ(audio::midiStreamGetEvent(s, 2, audio::kMidiEventBank), 8);
  EXPECT_EQ(audio::midiStreamGetEvent(s, 3, audio::kMidiEventPan), 20);
  EXPECT_EQ(audio::midiStreamGetEvent(s, 3, audio::kMidiEventReverb), 90);
  EXPECT_NE(audio::midiStreamGetEvent(s, 3, audio::kMidiEventChorus), 70);
}

TEST_F(SongMixer, PackageTracksKeepTheirPanOnlyWhereTheOutputKeepsBothSides) {
  CreateAudioRouting(false);
  // Routing entries count from 0 while ChannelOutput counts from 1, so ChannelOutput 4 means entry
  // 3.
  AudioRouting->SetRouting(3, {4, 2});  // output 4: device 4, right side only
  AudioRouting->SetRouting(0, {4, 0});  // output 1: device 4, both sides
  CurrentSong.tipo = mftZMT;
  PlayerStreams[0] = wav();
  TrackStreams[0] = wav();
  TrackStreams[1] = wav();
  // Entry 0 belongs to the main stream and entry k + 1 to TrackStreams[k]. A pan is (value - 64) /
  // 64: 32 gives -0.5 and 127 gives 63/64. The 0 in entry 1 would give -1, which tells it apart
  // from the right side its output forces.
  ChannelPan[0] = 32;
  ChannelPan[1] = 0;
  ChannelOutput[1] = 4;
  ChannelPan[2] = 127;
  ChannelOutput[2] = 1;
  ApplySongMixerSettings();
  EXPECT_FLOAT_EQ(pan(PlayerStreams[0]), -0.5f);
  EXPECT_FLOAT_EQ(pan(TrackStreams[0]), 1.0f);  // the output's side, not the track's own pan
  EXPECT_FLOAT_EQ(pan(TrackStreams[1]), 63.0f / 64.0f);
  EXPECT_EQ(audio::channelGetDevice(TrackStreams[0]), 4);

  METROAUDIO_MODE = 1;  // the click takes one side: the tracks' own pans are not applied
  // Set by hand to a value that ChannelPan[0] = 32 would overwrite with -0.5 if the pan were still
  // applied.
  audio::channelSetAttribute(PlayerStreams[0], audio::Attrib::Pan, -1.0f);
  ApplySongMixerSettings();
  EXPECT_FLOAT_EQ(pan(PlayerStreams[0]), -1.0f);
}

}  // namespace
}  // namespace zv
