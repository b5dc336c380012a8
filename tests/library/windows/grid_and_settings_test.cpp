// The database grid's range checks and flag texts, and its settings file with the column layouts.
#include "library/database/settings_config.h"
#include "library/songs/song_grid_checks.h"
#include "library/windows/column_prop.h"
#include "test_support.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace zv;

// Checks the range rules for a song row before it is stored, the Y/N texts of the karaoke column,
// and the settings file with its column layouts. QSongsBeforePost changes the row it is given: it
// returns the message of the first range broken and puts that one field back to its earlier value.
// The settings tests share the global SettingsConfigPath, which their fixture points into a
// temporary folder, so a test begins with no file. Saved column layouts share that file with the
// plain keys.
TEST(QSongsBeforePost, RangeChecksInOrder) {
  struct Case {
    QVariant transpose, tempo, volume;
    const char* message;  // empty: may be stored
    const char* restored;
  };
  const std::vector<Case> cases = {
      {0, 100, 80, "", ""},
      {-12, 50, 0, "", ""},
      {12, 200, 100, "", ""},
      {13, 100, 80, "Transpose: must be between -12 and 12.", "TRANSPOSE"},
      {-13, 49, 101, "Transpose: must be between -12 and 12.", "TRANSPOSE"},  // only the first is reported
      {0, 49, 80, "Tempo: must be between 50 and 200.", "TEMPO_NEW"},
      {0, 201, 80, "Tempo: must be between 50 and 200.", "TEMPO_NEW"},
      {0, QVariant(), 80, "Tempo: must be between 50 and 200.", "TEMPO_NEW"},  // empty counts as 0
      {0, "", 80, "Tempo: must be between 50 and 200.", "TEMPO_NEW"},
      {0, 100, -1, "Volume: must be between 0 and 100.", "GENERAL_VOLUME"},
      {0, 100, 101, "Volume: must be between 0 and 100.", "GENERAL_VOLUME"},
      {QVariant(), 100, QVariant(), "", ""},
  };
  // These earlier values differ from those in the cases, so a restored field can be told from an
  // untouched one.
  const QVariantMap before = {{"TRANSPOSE", 3}, {"TEMPO_NEW", 120}, {"GENERAL_VOLUME", 70}};
  for (const Case& c : cases) {
    QVariantMap row = {{"TRANSPOSE", c.transpose}, {"TEMPO_NEW", c.tempo}, {"GENERAL_VOLUME", c.volume}};
    const QVariantMap edited = row;
    EXPECT_EQ(QSongsBeforePost(row, before), QString(c.message));
    for (const QString& field : row.keys()) {
      // For -13, 49, 101 only TRANSPOSE goes back, to 3; 49 and 101 stay in the row although they
      // are out of range too.
      const QVariant expected = field == c.restored ? before[field] : edited[field];
      EXPECT_EQ(row[field], expected) << field.toStdString() << " " << c.message;
    }
  }
  QVariantMap newRow = {{"TRANSPOSE", 40}};
  EXPECT_FALSE(QSongsBeforePost(newRow, {}).isEmpty());
  EXPECT_EQ(newRow["TRANSPOSE"].toInt(), 0);  // a new row falls back to 0
}

// Only an exact "Y" reads as yes, and only the exact yes text is stored as "Y"; other input gives
// no. With translated texts the same yes text must be passed both ways.
TEST(QSongsKaraokeText, ExactY) {
  EXPECT_EQ(QSongsKARAOKEGetText("Y"), "Yes");
  EXPECT_EQ(QSongsKARAOKEGetText("y"), "No");
  EXPECT_EQ(QSongsKARAOKEGetText(""), "No");
  EXPECT_EQ(QSongsKARAOKEGetText("Y", "Sì", "No"), "Sì");
  EXPECT_EQ(QSongsKARAOKESetText("Yes"), "Y");
  EXPECT_EQ(QSongsKARAOKESetText("yes"), "N");
  EXPECT_EQ(QSongsKARAOKESetText("Sì", "Sì"), "Y");
}

class SettingsTest : public ::testing::Test {
protected:
  void SetUp() override { SettingsConfigPath = QString::fromStdString(dir.file("settings.config")); }
  // The path is global and the folder goes away with the fixture, so it must not stay set for
  // later tests.
  void TearDown() override { SettingsConfigPath.clear(); }
  zv::test::TempDir dir;
};

TEST_F(SettingsTest, WriteAndReadKeys) {
  EXPECT_EQ(ReadSetting("global", "database_name", "MyDatabase.zgdbs"), "MyDatabase.zgdbs");
  // The read above returned its default and must not have created the file.
  EXPECT_FALSE(SettingsConfigExists());
  ASSERT_TRUE(WriteSetting("global", "database_name", "Wedding = 2026.zgdbs"));
  ASSERT_TRUE(WriteSetting("grid", "sort_field", "TITLE"));
  ASSERT_TRUE(WriteSetting("global", "grid_font", "14"));
  ASSERT_TRUE(WriteSetting("grid", "sort_field", "SINGER"));
  EXPECT_EQ(ReadSetting("global", "database_name", ""), "Wedding = 2026.zgdbs");
  EXPECT_EQ(ReadSetting("grid", "sort_field", ""), "SINGER");
  EXPECT_EQ(ReadSetting("global", "grid_font", ""), "14");
  EXPECT_EQ(ReadSetting("grid", "sort_order", "ASC"), "ASC");
  // A new account may have no Documents folder yet.
  SettingsConfigPath = QString::fromStdString(dir.file("Documents/settings.config"));
  EXPECT_TRUE(WriteSetting("grid", "grid_font", "12"));
  EXPECT_EQ(ReadSetting("grid", "grid_font", ""), "12");
  SettingsConfigPath = QString::fromStdString(dir.file("settings.config"));
  // A value with a line break stays one entry.
  ASSERT_TRUE(WriteSetting("global", "database_name", "a\nsort_field=evil"));
  EXPECT_EQ(ReadSetting("grid", "sort_field", ""), "SINGER");
}

TEST_F(SettingsTest, ColumnPropTexts) {
  TColumnProp p;
  ASSERT_TRUE(p.LoadProp("2|5|120|Title|TITLE|0|-1|-1"));
  EXPECT_EQ(p.Index, 2);
  EXPECT_EQ(p.Position, 5);
  EXPECT_EQ(p.Size, 120);
  EXPECT_EQ(p.Header, "Title");
  EXPECT_EQ(p.MemberName, "TITLE");
  EXPECT_EQ(p.BackColor, 0u);
  EXPECT_EQ(p.ForeColor, 0xFFFFFFFFu);
  EXPECT_TRUE(p.Visible);

  p.BackColor = 0xFF000000u;
  p.Visible = false;
  // Colours are written as signed 32-bit decimals: 0xFF000000 is 4278190080, and less 4294967296
  // that gives -16777216. The last part is -1 for visible and 0 for hidden.
  EXPECT_EQ(p.SaveProp(), "2|5|120|Title|TITLE|-16777216|-1|0");
  TColumnProp back;
  ASSERT_TRUE(back.LoadProp(p.SaveProp()));
  EXPECT_EQ(back.BackColor, 0xFF000000u);
  EXPECT_FALSE(back.Visible);

  ASSERT_TRUE(back.LoadProp("x|5|wide|H|M|0|0|1"));  // numbers that are not numbers read as 0
  EXPECT_EQ(back.Index, 0);
  EXPECT_EQ(back.Size, 0);
  // A wrong number of parts or an unreadable flag rejects the text, unlike a bad number, which
  // only reads as 0.
  for (const char* bad : {"", "1|2|3", "1|2|3|H|M|0|0", "1|2|3|H|M|0|0|maybe"}) EXPECT_FALSE(back.LoadProp(bad)) << bad;
}

TEST_F(SettingsTest, GridLayoutLoadsOrAsksForAReset) {
  QList<TColumnProp> cols;
  EXPECT_FALSE(LoadGridColumns(2, cols));  // no file yet: the grid saves its present layout
  QList<TColumnProp> present(3);
  for (int i = 0; i < 3; ++i) {
    present[i].Index = i;
    present[i].Position = i;
    present[i].Size = 100 + i;
    present[i].Header = QString("H%1").arg(i);
  }
  // This key is written first to show that saving the columns keeps the rest of the file.
  WriteSetting("global", "database_name", "Keep.zgdbs");
  SaveGridColumns(present);
  ASSERT_TRUE(LoadGridColumns(3, cols));
  ASSERT_EQ(cols.size(), 3);
  EXPECT_EQ(cols[2].Size, 102);
  EXPECT_EQ(ReadSetting("global", "database_name", ""), "Keep.zgdbs");
  EXPECT_FALSE(LoadGridColumns(4, cols));  // one column more than stored: unreadable
  // The list still held three columns from the load before; a failed load must empty it so that no
  // old layout is taken for the stored one.
  EXPECT_TRUE(cols.isEmpty());

  ResetGridColumns(present);
  EXPECT_EQ(ReadSetting("global", "database_name", "gone"), "gone");  // a reset removes the global keys
  EXPECT_TRUE(LoadGridColumns(3, cols));
}
