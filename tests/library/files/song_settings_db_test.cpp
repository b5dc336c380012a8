// Per-song settings in the song's database row: the channel lists and the round trip through the store.
#include "library/files/song_settings_db.h"

#include "../library_db_fixture.h"
#include "playback/state/player_state.h"
#include "song_settings_state.h"

using namespace zv;

namespace {

// Each test starts with row 5 in the table and the player globals at their resting values, so
// whatever differs later was set by the test or by a load.
class SettingsRowTest : public test::LibraryDbTest {
protected:
  void SetUp() override {
    LibraryDbTest::SetUp();
    resetState();
    addRow(5, 0, "Song");
  }
  void TearDown() override {
    resetState();
    // The tests install lambdas that refer to their own local variables, so a callback left in
    // place would reach dead stack memory in a later test.
    RefreshRowByID = nullptr;
    LibraryDbTest::TearDown();
  }
  static void resetState() {
    test::resetSongSettingsState();
  }

  // A column name cannot be bound as a parameter, so it is joined into the statement; the value is
  // bound. The count of 1 makes sure that row 5 was really there.
  void setRow(const QString& column, const QVariant& value) {
    ASSERT_EQ(db().exec("UPDATE SONGS SET " + column + " = ? WHERE ID = 5", {value}), 1);
  }
};

// A list has sixteen items, each closed by a comma, so a value on channel 9 stands between nine
// commas and seven. Reading is lenient: blanks around a number are dropped, 300 wraps to 300 - 256
// = 44, and channels past the end of the text have no value.
TEST(ChannelLists, TextAndReading) {
  TChannelValues v;
  v[9] = 25;
  EXPECT_EQ(ChannelListText(v), ",,,,,,,,,25,,,,,,,");
  EXPECT_EQ(ChannelListText({}), QString(16, ','));
  const TChannelValues r = ReadChannelList("1,,x3,300, 7 ");
  EXPECT_EQ(r[0], std::optional<std::uint8_t>(1));
  EXPECT_FALSE(r[1]);
  EXPECT_FALSE(r[2]);  // not a number: no value
  EXPECT_EQ(r[3], std::optional<std::uint8_t>(44));  // kept as a byte
  EXPECT_EQ(r[4], std::optional<std::uint8_t>(7));
  EXPECT_FALSE(r[15]);
  EXPECT_FALSE(ReadChannelList("")[0]);
}

// Without locks the user has chosen nothing, so these six lists hold commas only. Volume and mask
// have no lock and write their numbers for all sixteen channels.
TEST_F(SettingsRowTest, NoUserSettingsWriteEmptyListsAndNumbers) {
  int refreshed = 0;
  RefreshRowByID = [&](int id) { refreshed = id; };
  ASSERT_TRUE(SaveSongSettingsToDb(5));
  EXPECT_EQ(refreshed, 5);
  const TZonvaleSong s = SongStore->LoadSong(5);
  for (const QString& list : {s.Patch, s.MSB, s.LSB, s.Balance, s.Reverb, s.Chorus}) EXPECT_EQ(list, QString(16, ','));
  EXPECT_EQ(s.Volume, QString("100,").repeated(16));
  EXPECT_EQ(s.MaskChannels, QString("0,").repeated(16));
  EXPECT_TRUE(s.Edited);
}

TEST_F(SettingsRowTest, EachListCarriesItsOwnValuesAndLoadsBack) {
  // The lists get different values and channels, so that two swapped columns would show. Zeros on
  // locked channels must be stored as 0, not left empty, because an empty item means not set.
  ChannelProgramLock[0] = ChannelProgramLock[2] = 1;
  ChannelProgram[0] = 10;
  ChannelProgram[2] = 30;
  ChannelBank[0] = 0;
  ChannelBank[2] = 8;
  ChannelBankLSB[0] = 5;
  ChannelBankLSB[2] = 0;
  ChannelPanLock[4] = 1;
  ChannelPan[4] = 100;
  ChannelReverbLock[5] = 1;
  ChannelReverb[5] = 60;
  ChannelChorusLock[6] = 1;
  ChannelChorus[6] = 0;
  ChannelOutput[3] = 2;
  ChannelVolume[0] = 90;
  KeyShift = -2;
  SongVolume = 75;
  TempoFactor = 0.85;
  StartPositionMs = 1234;
  ExtraFilePath = "/m/x.pdf";
  ASSERT_TRUE(SaveSongSettingsToDb(5));
  const TZonvaleSong s = SongStore->LoadSong(5);
  EXPECT_EQ(s.Patch, "10,,30,,,,,,,,,,,,,,");
  EXPECT_EQ(s.MSB, "0,,8,,,,,,,,,,,,,,");
  EXPECT_EQ(s.LSB, "5,,0,,,,,,,,,,,,,,");
  // The tempo factor is stored as a whole percentage: 0.85 becomes 85.
  EXPECT_EQ(s.TempoNew, 85);

  resetState();
  // The state is not reset between the passes, so the second load runs on top of the first.
  for (int pass = 0; pass < 2; ++pass) {  // loading twice gives the same state
    ASSERT_TRUE(LoadSongSettingsFromDb(5));
    EXPECT_EQ(KeyShift, -2);
    EXPECT_EQ(SavedKeyShift, -2);
    EXPECT_EQ(SongVolume, 75);
    EXPECT_DOUBLE_EQ(TempoFactor, 0.85);
    EXPECT_EQ(StartPositionMs, 1234);
    EXPECT_EQ(ExtraFilePath, "/m/x.pdf");
    EXPECT_TRUE(ChannelProgramLock[0] && ChannelProgramLock[2]);
    EXPECT_FALSE(ChannelProgramLock[1]);
    EXPECT_EQ(ChannelProgram[2], 30);
    EXPECT_EQ(ChannelBank[2], 8);
    EXPECT_EQ(ChannelBankLSB[0], 5);
    EXPECT_TRUE(ChannelPanLock[4]);
    EXPECT_EQ(ChannelPan[4], 100);
    EXPECT_TRUE(ChannelReverbLock[5]);
    EXPECT_EQ(ChannelReverb[5], 60);
    EXPECT_TRUE(ChannelChorusLock[6]);
    EXPECT_EQ(ChannelOutput[3], 2);
    EXPECT_EQ(ChannelVolume[0], 90);
    // The test does not set this one; the load gives it the 90 stored for channel 0.
    EXPECT_EQ(CompanionVolume, 90);
  }
}

// Channel 1 has a program, but both bank lists stop before it, so its banks become 0. The items x
// and abc are no numbers and leave their channels unlocked.
TEST_F(SettingsRowTest, ShortMsbListBrokenItemsAndMissingRows) {
  setRow("PATCH", ",12,x,");
  setRow("MSB", "3,");
  setRow("LSB", "");
  setRow("BALANCE", "abc,64,");
  setRow("TEMPO_NEW", 85);
  ASSERT_TRUE(LoadSongSettingsFromDb(5));
  EXPECT_TRUE(ChannelProgramLock[1]);
  EXPECT_EQ(ChannelProgram[1], 12);
  EXPECT_EQ(ChannelBank[1], 0);
  EXPECT_EQ(ChannelBankLSB[1], 0);
  EXPECT_FALSE(ChannelProgramLock[2]);
  EXPECT_FALSE(ChannelPanLock[0]);
  EXPECT_TRUE(ChannelPanLock[1]);
  EXPECT_DOUBLE_EQ(TempoFactor, 0.85);

  setRow("TEMPO_NEW", QVariant());
  // Neither the 0.85 loaded before nor this 0.5 may survive a NULL tempo.
  TempoFactor = 0.5;
  ASSERT_TRUE(LoadSongSettingsFromDb(5));
  EXPECT_DOUBLE_EQ(TempoFactor, 1.0) << "a row without a tempo keeps the song's own";

  resetState();
  KeyShift = 4;
  // A missing row must be reported without touching the state, hence the key shift of 4 set
  // beforehand.
  EXPECT_FALSE(LoadSongSettingsFromDb(99));
  EXPECT_EQ(KeyShift, 4);
  EXPECT_FALSE(SaveSongSettingsToDb(99));
}

TEST_F(SettingsRowTest, AFailedWriteGivesFalse) {
  int refreshed = 0;
  RefreshRowByID = [&](int) { ++refreshed; };
  // The trigger makes SQLite refuse the update, although the row exists. The refresh must not run
  // then, since there is nothing new to show.
  ASSERT_GE(db().exec("CREATE TRIGGER no_update BEFORE UPDATE ON SONGS BEGIN SELECT RAISE(ABORT, 'read only'); END"), 0);
  EXPECT_FALSE(SaveSongSettingsToDb(5));
  EXPECT_EQ(refreshed, 0);
}

}  // namespace
