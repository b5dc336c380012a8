// The karaoke steps of the visual presets: options into both screens, restart only while a song plays.
#include "karaoke_fixture.h"
#include "lyrics/visual_options.h"

namespace zv::test {
namespace {

class KaraokeVisualOptions : public KaraokeScreenTest {
protected:
  void SetUp() override {
    KaraokeScreenTest::SetUp();
    monitorLayout.Width = 1024;
    monitorLayout.Height = 600;
    KaraokeScreen = &screen;
    KaraokeMonitorScreen = &monitor;
    KAR_MODE_LINES = 2;
    KARMONITOR_MODE_LINES = 1;
    KARAOKE_SIZE_MAIN = 5;
    KARAOKE_SIZE_EXT = 7;
    KAR_SHADOWS = true;
    FORESYNCCOLOR = 0xFF00FF00;
    BACKCOLORACTIVE = 0xFF0000FF;
    BACKCOLORUNACTIVE = 0xFF101010;
  }
  void TearDown() override {
    KaraokeScreen = KaraokeMonitorScreen = nullptr;
    KaraokeMonitorOn = false;
    KAR_MODE_LINES = KARMONITOR_MODE_LINES = 3;
    KARAOKE_SIZE_MAIN = 3;
    KARAOKE_SIZE_EXT = 4;
    KAR_SHADOWS = false;
    FORESYNCCOLOR = 0xFFFF0000;
    BACKCOLORACTIVE = 0xFFFFFAFA;
    BACKCOLORUNACTIVE = 0xFF808080;
    KaraokeScreenTest::TearDown();
  }
  TKaraokeLayout monitorLayout;
  TKaraokeScreen monitor{monitorLayout};
};

TEST_F(KaraokeVisualOptions, StartUpAppliesEverythingAndEmptiesAllRows) {
  ShowAt(screen, 3, 4, QStringLiteral("line"));
  ApplyKaraokeVisualOptions(0);
  EXPECT_EQ(screen.ModeLines, 2);
  EXPECT_EQ(screen.ForeColor, 0xFF00FF00u);
  EXPECT_EQ(screen.BackColor, 0xFF0000FFu);
  EXPECT_EQ(screen.InactiveColor, 0xFF101010u);
  EXPECT_TRUE(screen.KaraokeShadow);
  EXPECT_FALSE(screen.MultiLine());
  EXPECT_EQ(back(0).FontSize, 5 * 8 + 12);
  for (int row = 0; row < 6; ++row) {
    EXPECT_EQ(back(row).Visible, row < 4) << "row " << row;
    EXPECT_EQ(shadow(row).Visible, row < 4) << "row " << row;
    EXPECT_TRUE(back(row).Text.isEmpty()) << "row " << row;
  }
}

TEST_F(KaraokeVisualOptions, AStoppedSongIsOnlyResized) {
  ShowAt(screen, 3, 4, QStringLiteral("line"));
  ApplyKaraokeVisualOptions(1);
  EXPECT_TRUE(screen.MultiLine());  // the rows of the last StartScreen stay
  EXPECT_TRUE(back(5).Visible);
  EXPECT_EQ(back(0).FontSize, 5 * 8 + 12);
  EXPECT_EQ(back(1).Y, 150);
}

TEST_F(KaraokeVisualOptions, TheMonitorTakesItsOwnSizeAndModeOnlyWhileShown) {
  ApplyKaraokeVisualOptions(0);
  EXPECT_EQ(monitor.ModeLines, 0);
  KaraokeMonitorOn = true;
  ApplyKaraokeVisualOptions(0);
  EXPECT_EQ(monitor.ModeLines, 1);
  EXPECT_EQ(monitor.KaraokeSize, 7);
  EXPECT_EQ(monitor.ForeColor, 0xFF00FF00u);
  EXPECT_TRUE(monitorLayout.Back[1].Visible);
  EXPECT_EQ(monitorLayout.Back[1].FontSize, 7 * 8 + 12);
}

}  // namespace
}  // namespace zv::test
