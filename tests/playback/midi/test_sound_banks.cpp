// The synth's sound banks: loading the scrambled files, the names read from them, missing banks.
#include "platform/audio/midi.h"
#include "playback/messages/log.h"
#include "playback/midi/bank_scramble.h"
#include "playback/midi/instrument_names.h"
#include "playback/midi/sound_banks.h"
#include "playback/midi/soundfont_presets.h"
#include "playback/state/run_mode.h"
#include "smf_writer.h"
#include "test_support.h"

#include <QCoreApplication>
#include <algorithm>
#include <gtest/gtest.h>

namespace zv {
namespace {

class SoundBanksTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(audio::init(0, audio::kSampleRate, audio::kDeviceManual));
    AppFolder = QString::fromStdString(dir.path().string());
    previous = SetInfoMessagePresenter([this](const QString& text) { messages << text; });
    PatchNames.fill(QString());
    DrumKitNames.fill(QString());
    HostedMode = false;
  }
  void TearDown() override {
    QCoreApplication::processEvents();  // a notice still on its way reaches this test, not the next one
    FreeSoundBanks();
    audio::freeAll();
    SetInfoMessagePresenter(previous);
    AppFolder.clear();
    HostedMode = false;
  }

  // A bank file made the way the build makes them: the test bank, renumbered, scrambled.
  void makeBank(const char* name, int bankOffset = 0, int kitOffset = 0) {
    auto bytes = test::readBytes(test::testSoundFont());
    ASSERT_TRUE(RenumberSoundFontPresets(bytes, bankOffset, kitOffset));
    ScrambleBankBytes(bytes.data(), bytes.size());
    test::writeBytes(dir.file(name), bytes);
  }
  void makeAllBanks() {
    makeBank("H_dataI.gsf2");
    makeBank("H_dataD.gsf2");
    makeBank("H_dataB.gsf2", 8);
    makeBank("H_dataAurelM.gsf2", 64, 96);
  }
  static bool anyPremiumName() {
    for (const auto& n : PatchNames)
      if (n.startsWith('*')) return true;
    return false;
  }

  test::TempDir dir;
  QStringList messages;
  InfoMessagePresenter previous;
};

TEST_F(SoundBanksTest, ScrambleIsItsOwnInverseAndHidesTheSoundFont) {
  std::vector<std::uint8_t> bytes = test::readBytes(test::testSoundFont());
  bytes.resize(1003);  // not a multiple of the 8-byte blocks
  const auto plain = bytes;
  ScrambleBankBytes(bytes.data(), bytes.size());
  EXPECT_NE(bytes, plain);
  EXPECT_NE(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  ScrambleBankBytes(bytes.data(), bytes.size());
  EXPECT_EQ(bytes, plain);

  // Read in pieces at any offset, as the synth reads a font, it unscrambles the same.
  std::vector<std::uint8_t> stored = plain, pieces(plain.size());
  ScrambleBankBytes(stored.data(), stored.size());
  for (std::size_t at = 0, n = 1; at < stored.size(); at += n, n = n * 3 % 17 + 1)
    ScrambleBankCopy(stored.data() + at, pieces.data() + at, std::min(n, stored.size() - at), at);
  EXPECT_EQ(pieces, plain);
}

TEST_F(SoundBanksTest, AScrambledBankSoundsAsThePlainFontSampleForSample) {
  makeBank("H_dataI.gsf2");
  // Two notes rendered with each font: the sample data (one read of most of the file) and the small
  // reads before it unscramble to the plain font's bytes.
  const auto render = [](audio::Handle font) {
    const audio::Handle h = audio::midiStreamCreate(16, audio::kStreamDecode);
    EXPECT_TRUE(audio::midiStreamSetFonts(h, {{font, -1, 0}}));
    audio::midiStreamEvent(h, 0, audio::kMidiEventNote, 60 | (100 << 8));
    audio::midiStreamEvent(h, 9, audio::kMidiEventNote, 38 | (100 << 8));
    std::vector<float> out(22050 * 2);
    const auto bytes = std::int64_t(out.size() * sizeof(float));
    EXPECT_EQ(audio::channelGetData(h, out.data(), bytes), bytes);
    audio::streamFree(h);
    return out;
  };
  const audio::Handle scrambled = LoadSoundBankFont(QString::fromStdString(dir.file("H_dataI.gsf2")));
  const audio::Handle plain = audio::midiFontInit(test::testSoundFont(), 0);
  ASSERT_NE(scrambled, 0u);
  ASSERT_NE(plain, 0u);
  const std::vector<float> heard = render(scrambled);
  EXPECT_GT(*std::max_element(heard.begin(), heard.end()), 0.01f);
  EXPECT_EQ(heard, render(plain));
  audio::midiFontFree(scrambled);
  audio::midiFontFree(plain);
}

TEST_F(SoundBanksTest, NamesOfProgramsKitsAndPremiumSoundsAreRead) {
  makeAllBanks();
  ASSERT_TRUE(LoadSoundBanks());
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_GT(PatchNames[0].size(), 2);                 // program 0 bank 0 from the instruments bank
  EXPECT_EQ(PatchNames[64], "*" + PatchNames[0]);     // the premium bank's copy at bank 64
  EXPECT_EQ(PatchNames[8], PatchNames[0]);            // the further bank's copy at bank 8
  EXPECT_GT(DrumKitNames[0].size(), 2);
  EXPECT_TRUE(DrumKitNames[96].startsWith('*'));
  // Family 0 lists program 0 at banks 0, then 8 (further bank) after the premium 64.
  EXPECT_EQ(FindInstrumentFamilyRow(0, 0, 0), 0);
  EXPECT_GT(FindInstrumentFamilyRow(0, 0, 64), 0);
  EXPECT_GT(FindInstrumentFamilyRow(0, 0, 8), FindInstrumentFamilyRow(0, 0, 64));
  EXPECT_EQ(FindInstrumentFamilyRow(128, 0, 0), 0);  // the first named kit
}

TEST_F(SoundBanksTest, HostedModeReadsTwoBanksAndNoPremiumNames) {
  makeAllBanks();
  HostedMode = true;
  ASSERT_TRUE(LoadSoundBanks());
  EXPECT_EQ(SoundBankCount, 2);
  EXPECT_EQ(SoundFonts[2].font, 0u);
  EXPECT_EQ(SoundFonts[3].font, 0u);
  EXPECT_FALSE(anyPremiumName());
  EXPECT_GT(PatchNames[0].size(), 2);
}

TEST_F(SoundBanksTest, MissingDrumBankIsReportedAndMidiStillPlays) {
  makeAllBanks();
  std::filesystem::remove(dir.file("H_dataD.gsf2"));
  EXPECT_FALSE(LoadSoundBanks());
  QCoreApplication::processEvents();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_EQ(messages[0], "Error loading internal sounds. Reinstall the app");
  EXPECT_TRUE(PatchNames[0].isEmpty());  // no names read

  test::SmfTrack t;
  t.note(0, 480, 0, 60);
  test::writeSmf(dir.file("song.mid"), 0, 480, {t});
  const audio::Handle h = audio::midiStreamCreateFile(dir.file("song.mid"), 0);
  ASSERT_NE(h, 0u);
  ASSERT_TRUE(audio::channelPlay(h, false));
  std::vector<float> out(44100 * 2);
  EXPECT_EQ(audio::renderDevice(0, out.data(), 44100), 44100);
}

TEST_F(SoundBanksTest, DamagedBankGivesNoFont) {
  makeAllBanks();
  test::writeBytes(dir.file("H_dataI.gsf2"), std::vector<std::uint8_t>(5000, 7));
  EXPECT_FALSE(LoadSoundBanks());
  EXPECT_EQ(SoundFonts[0].font, 0u);
  QCoreApplication::processEvents();
  EXPECT_EQ(messages, QStringList{"Error loading internal sounds. Reinstall the app"});
  EXPECT_TRUE(LoadSoundBankFile(QString::fromStdString(dir.file("none.gsf2"))).empty());
}

}  // namespace
}  // namespace zv
