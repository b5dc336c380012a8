// The per-song settings file: its record byte for byte, capture and load, the two names, linked files.
#include "library/files/song_settings_file.h"

#include "library/lists/current_list.h"
#include "playback/state/paths.h"
#include "playback/state/player_state.h"
#include "song_settings_state.h"
#include "qt_file_fixtures.h"
#include "test_support.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cstring>

using namespace zv;

namespace {

// Works on files in a temporary folder and needs no database. StoreFolder, CurrentSong and
// CurrentSonglist are globals that decide the settings path, so they are put back after each test.
class SettingsFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    StoreFolder = QString::fromStdString(dir.file("STORE"));
    QDir().mkpath(StoreFolder);
    resetState();
  }
  void TearDown() override {
    resetState();
    StoreFolder.clear();
    CurrentSonglist = 0;
  }
  static void resetState() {
    test::resetSongSettingsState();
    CurrentSong = MEDIA_FILE{};
  }

  QString path(const char* name) const { return QString::fromStdString(dir.file(name)); }
  test::TempDir dir;
};

// Pins the layout that saved files depend on: 2120 bytes of compatible form, then the added
// fields, 6360 in all. Moving a field would make existing files load wrongly.
TEST_F(SettingsFileTest, RecordWrittenByTheCodeHasTheTableOffsets) {
  KeyShift = -3;
  SongVolume = 80;
  TempoFactor = 0.95;
  ExtraFilePath = "/m/sheet.pdf";
  ChannelVolume[1] = 77;
  ChannelProgramLock[2] = 1;
  ChannelProgram[2] = 40;
  ChannelBank[2] = 8;
  ChannelBankLSB[2] = 3;
  ChannelPanLock[3] = 1;
  ChannelPan[3] = 20;
  ChannelReverbLock[4] = 1;
  ChannelReverb[4] = 90;
  ChannelChorusLock[5] = 1;
  ChannelChorus[5] = 11;
  CaptureSongSettings();
  const QString file = path("song.zvs");
  SaveSongSettingsFile(file);
  const QByteArray b = test::readFileBytes(file);
  ASSERT_EQ(b.size(), 6360);
  const auto at = [&](int offset) { return quint8(b[offset]); };
  // The key shift is stored with 100 added, so -3 becomes 97 and the byte needs no sign.
  EXPECT_EQ(at(0), 97);
  EXPECT_EQ(at(1), 95);
  EXPECT_EQ(at(2), 80);
  EXPECT_EQ(at(3 + 1), 77);
  EXPECT_EQ(at(19 + 2), 40);
  // 255 marks a channel without a value, here one whose program is not locked.
  EXPECT_EQ(at(19 + 0), 255);
  EXPECT_EQ(at(35 + 2), 8);
  EXPECT_EQ(at(35 + 0), 255);
  EXPECT_EQ(at(51 + 2), 3);
  EXPECT_EQ(at(51 + 0), 255);
  EXPECT_EQ(b.mid(68, 4), QByteArray(4, '\0'));
  // The text is stored as UTF-16 with the low byte first, so the 12 characters take 24 bytes from
  // offset 72.
  EXPECT_EQ(b.mid(72, 4), QByteArray("/\0m\0", 4));
  EXPECT_EQ(b.mid(72 + 24, 2), QByteArray(2, '\0'));  // NUL after the 12 characters
  EXPECT_EQ(at(2120 + 3), 20);
  EXPECT_EQ(at(2120 + 0), 255);
  EXPECT_EQ(at(2136 + 4), 90);
  EXPECT_EQ(at(2152 + 5), 11);
  // Five unused lists of sixteen bytes, filled with 255 like channels without a value. Four empty
  // integers follow them, then the two texts at 2264 and 4312.
  EXPECT_EQ(b.mid(2168, 80), QByteArray(80, '\xFF'));
  EXPECT_EQ(b.mid(2248, 16), QByteArray(16, '\0'));
  EXPECT_EQ(b.mid(2264, 2), QByteArray(2, '\0'));
  EXPECT_EQ(b.mid(4312, 2), QByteArray(2, '\0'));

  SongSettingsCompat = SongSettings.compat;
  SaveSongSettingsCompatFile(path("compat.zvs"));
  // The compatible file is byte for byte the front part of the full one.
  EXPECT_EQ(test::readFileBytes(path("compat.zvs")), b.left(2120));
}

TEST_F(SettingsFileTest, CaptureSaveApplyRoundTrip) {
  CurrentSong.filename = "/Music/List03/Song.mid";
  KeyShift = -3;
  SongVolume = 80;
  TempoFactor = 0.95;
  ChannelProgramLock[0] = 1;
  ChannelProgram[0] = 12;
  ChannelBank[0] = 255;  // kept as the user set it, though it reads as "not set"
  ChannelBankLSB[0] = 2;
  ChannelProgram[1] = 33;  // no lock: not saved
  ChannelBank[1] = 5;
  ChannelPanLock[2] = 1;
  ChannelPan[2] = 0;
  ChannelVolume[7] = 55;
  CaptureSongSettings();
  SaveSongSettingsFile(PlainSongSettingsPath(CurrentSong.filename));
  EXPECT_TRUE(QFileInfo::exists(StoreFolder + "/Song.mid.zvs"));

  resetState();
  // resetState has cleared the current song, and without its name ApplySavedSongSettings could not
  // find the file.
  CurrentSong.filename = "/Music/List03/Song.mid";
  // Channels 1 and 3 get live values that the file does not have, to show what a load clears and
  // what it leaves alone.
  ChannelProgramLock[1] = 1;
  ChannelProgram[1] = 33;
  ChannelBank[1] = 5;
  ChannelBankLSB[1] = 6;
  ChannelPan[3] = 70;
  ChannelPanLock[3] = 1;
  ApplySavedSongSettings();
  EXPECT_EQ(KeyShift, -3);
  EXPECT_EQ(SavedKeyShift, -3);
  EXPECT_EQ(SongVolume, 80);
  EXPECT_DOUBLE_EQ(TempoFactor, 0.95);
  EXPECT_TRUE(ChannelProgramLock[0]);
  EXPECT_EQ(ChannelProgram[0], 12);
  EXPECT_EQ(ChannelBank[0], 0);  // 255 loads as bank 0
  EXPECT_EQ(ChannelBankLSB[0], 2);
  // A channel without a program: the lock cleared, the banks zeroed, the program kept.
  EXPECT_FALSE(ChannelProgramLock[1]);
  EXPECT_EQ(ChannelProgram[1], 33);
  EXPECT_EQ(ChannelBank[1], 0);
  EXPECT_EQ(ChannelBankLSB[1], 0);
  EXPECT_TRUE(ChannelPanLock[2]);
  EXPECT_EQ(ChannelPan[2], 0);
  EXPECT_FALSE(ChannelPanLock[3]);  // 255: the lock cleared, the value kept
  EXPECT_EQ(ChannelPan[3], 70);
  EXPECT_EQ(ChannelVolume[7], 55);
}

// Widening must copy the old part unchanged and fill the added lists with 255, because zeros there
// would read as real values for pan, reverb and chorus.
TEST_F(SettingsFileTest, CompatibleFormWidens) {
  TzvsongsettingsCompat c;
  c.tone = 102;
  c.trpatch.fill(7);
  SetSettingsText(c.exfileName, "x.pdf");
  const Tzvsongsettings s = SongSettingsFromCompat(c);
  EXPECT_EQ(std::memcmp(&s.compat, &c, sizeof c), 0);
  for (const auto* bytes : {&s.trpan, &s.trrev, &s.trcho, &s.trunused1, &s.trunused5})
    for (std::uint8_t v : *bytes) EXPECT_EQ(v, 255);
  // Joined with OR, the four are 0 only if each of them is.
  EXPECT_EQ(s.valueint1 | s.valueint2 | s.valueint3 | s.valueint4, 0);
  EXPECT_EQ(SettingsText(s.valuestr1), "");
  EXPECT_EQ(SettingsText(s.compat.exfileName), "x.pdf");
}

// Both files exist for the same song, with volume 60 in the plain one and 70 in the one for the
// list. The 70 after the load shows which was taken. The number in the name is the list index plus
// one in two digits: 4 gives _05 and 39 gives _40.
TEST_F(SettingsFileTest, SlotFileWinsAndLinkedFilesComeFromList99) {
  CurrentSong.filename = "/Music/List03/Song.mid";
  CurrentSonglist = 4;
  SongVolume = 60;
  CaptureSongSettings();
  SaveSongSettingsFile(PlainSongSettingsPath(CurrentSong.filename));
  SongVolume = 70;
  // The load has to trim the blanks, turn the backslash round and replace the placeholder with
  // list99 next to the song's own folder, so /Music/List03 leads to /Music/list99.
  SetSettingsText(SongSettings.compat.exfileName, "  %linked_file%\\sheet.pdf ");
  SongSettings.compat.volume = 70;
  SaveSongSettingsFile(SlotSongSettingsPath(CurrentSong.filename, CurrentSonglist));
  EXPECT_TRUE(QFileInfo::exists(StoreFolder + "/Song.mid_05.zvs"));
  EXPECT_EQ(QFileInfo(SlotSongSettingsPath("/a/b.mp3", 39)).fileName(), "b.mp3_40.zvs");
  SongVolume = 100;
  ApplySavedSongSettings();
  EXPECT_EQ(SongVolume, 70);
  EXPECT_EQ(ExtraFilePath, "/Music/list99/sheet.pdf");
}

TEST_F(SettingsFileTest, ShortOrMissingFilesLeaveTheStateAndTheFile) {
  CurrentSong.filename = "/Music/Song.mp3";
  KeyShift = 2;
  ApplySavedSongSettings();  // no file at all
  EXPECT_EQ(KeyShift, 2);
  // 2120 bytes is the length of the compatible form, which is too short for this name. Had it been
  // loaded, the tone byte of 16 would have given a key shift of 16 - 100 = -84.
  const QString p = test::writeFileBytes(PlainSongSettingsPath(CurrentSong.filename), QByteArray(2120, '\x10'));
  ApplySavedSongSettings();
  EXPECT_EQ(KeyShift, 2);
  EXPECT_EQ(test::readFileBytes(p).size(), 2120);
  // The loader itself throws on the short file, while ApplySavedSongSettings above kept the error
  // from its caller. Saving does not create missing folders but throws as well.
  EXPECT_THROW(LoadSongSettingsFile(p), std::exception);
  EXPECT_THROW(SaveSongSettingsFile(path("no/such/folder/x.zvs")), std::exception);
}

}  // namespace
