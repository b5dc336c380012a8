// Effects on the synth's MIDI channels: the preset table, the default effect of each sound.
#include "platform/audio/fx/effect.h"
#include "platform/audio/midi.h"
#include "playback/midi/synth_effects.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "playback/transport/sync_procs.h"
#include "smf_writer.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(SynthEffectsTest, DefaultEffectTable) {
  InitAutoMfxTable();
  struct Case {
    int program, bank, effect;
  } cases[] = {{29, 0, 2}, {32, 0, 20}, {31, 0, 0}, {0, 64, 22}, {109, 64, 14}, {90, 66, 10}, {0, 256, 0}};
  for (const auto& c : cases) EXPECT_EQ(AutoMfxTable[std::size_t(c.program)][std::size_t(c.bank)], c.effect) << c.program << "/" << c.bank;
}

TEST(SynthEffectsTest, PresetsExistExactlyForTheirNumbers) {
  for (int n = 0; n <= 30; ++n) {
    // The gap from 18 to 21 matters: a sound's default can fall in it, and the caller then gets
    // null.
    const bool expected = (n >= 1 && n <= 17) || (n >= 22 && n <= 24);
    EXPECT_EQ(MakeChannelEffect(n) != nullptr, expected) << n;
  }
}

// Renders one second of a note on channel 0 with effect `effect` on channel `fxChannel`.
std::vector<float> renderWithEffect(const std::string& song, int fxChannel, int effect) {
  const audio::Handle h = audio::midiStreamCreateFile(song, 0);
  // Applied before playback starts, so the very first samples already pass through the effect.
  ApplyChannelEffect(h, fxChannel, effect);
  audio::channelPlay(h, false);
  std::vector<float> out(22050 * 2);
  audio::renderDevice(0, out.data(), 22050);
  // Freed before returning, so the next render on the same device does not mix in this song.
  audio::streamFree(h);
  return out;
}

TEST(SynthEffectsTest, AnEffectChangesOnlyItsChannel) {
  ASSERT_TRUE(audio::init(0, audio::kSampleRate, audio::kDeviceManual));
  const audio::Handle font = audio::midiFontInit(test::testSoundFont(), 0);
  ASSERT_NE(font, 0u);
  // Handle 0 names no single stream. renderWithEffect sets no font of its own and relies on this
  // one.
  audio::midiStreamSetFonts(0, {{font, -1, 0}});
  test::TempDir dir;
  test::SmfTrack t;
  t.program(0, 0, 0).note(0, 960, 0, 60);
  test::writeSmf(dir.file("song.mid"), 0, 480, {t});

  const auto plain = renderWithEffect(dir.file("song.mid"), 0, 0);
  const auto otherChannel = renderWithEffect(dir.file("song.mid"), 1, 1);
  // This render comes last because the check below reads the state it leaves: the array holds the
  // effect number, 1, for channel 0.
  const auto ownChannel = renderWithEffect(dir.file("song.mid"), 0, 1);
  EXPECT_EQ(ChannelEffectHandles[0], 1);
  // The song plays on channel 0 only, so an effect on channel 1 has nothing to change. The exact
  // comparison needs rendering to repeat sample for sample.
  EXPECT_EQ(otherChannel, plain);
  EXPECT_NE(ownChannel, plain);
  audio::freeAll();
}

TEST(SynthEffectsTest, ProgramChangesFollowTheDefaultEffects) {
  ASSERT_TRUE(audio::init(0, audio::kSampleRate, audio::kDeviceManual));
  InitAutoMfxTable();
  USE_ZSE = true;
  USE_AUTO_MFX = true;
  // With the remap off, the program numbers below reach the default effect table as given.
  USE_SOUND_REMAP = false;
  ResetChannelMixer();
  const audio::Handle h = audio::midiStreamCreate(16, 0);
  // Calls the sync procedure directly with channel and program packed as sync data, so no song has
  // to be played.
  const auto program = [&](int ch, int p) { ProgramEventSyncProc(0, h, audio::midiSyncData(audio::kMidiEventProgram, ch, std::uint32_t(p))); };
  program(0, 29);
  EXPECT_EQ(ChannelEffectHandles[0], 2);  // distortion preset 2
  // No preset is not the same as no effect: 20 leaves effect 2 in place, while the 0 further down
  // clears it.
  program(0, 32);                         // default 20: the channel keeps what it has
  EXPECT_EQ(ChannelEffectHandles[0], 2);
  program(0, 31);                         // default 0: removed
  EXPECT_EQ(ChannelEffectHandles[0], 0);
  // Program 29 gave channel 0 effect 2; on channel 9 the program is still recorded but no effect
  // follows.
  program(9, 29);                         // never on the drums
  EXPECT_EQ(ChannelEffectHandles[9], 0);
  EXPECT_EQ(ChannelProgram[9], 29);
  audio::freeAll();
}

}  // namespace
}  // namespace zv
