// The karaoke steps of the visual presets: options into both screens, restart only while a song plays.
#include "karaoke_fixture.h"
#include "lyrics/visual_options.h"

#include <functional>
#include <vector>

namespace zv::test {
namespace {

// Checks how ApplyKaraokeVisualOptions carries the global karaoke options into the main screen and
// the monitor screen. SetUp points the two global screen pointers at the fixture's screens and
// gives the options known values, and each test then applies them and reads the layouts. TearDown
// clears the pointers before the screens are destroyed and puts the old option values back.
class KaraokeVisualOptions : public KaraokeScreenTest {
protected:
  void SetUp() override {
    KaraokeScreenTest::SetUp();
    monitorLayout.Width = 1024;
    monitorLayout.Height = 600;
    KaraokeScreen = &screen;
    KaraokeMonitorScreen = &monitor;
    Set(KAR_MODE_LINES, 2u);
    Set(KARMONITOR_MODE_LINES, 1u);
    Set(KARAOKE_SIZE_MAIN, 5u);
    Set(KARAOKE_SIZE_EXT, 7u);
    Set(KAR_SHADOWS, true);
    Set(FORESYNCCOLOR, 0xFF00FF00u);
    Set(BACKCOLORACTIVE, 0xFF0000FFu);
    Set(BACKCOLORUNACTIVE, 0xFF101010u);
  }
  void TearDown() override {
    KaraokeScreen = KaraokeMonitorScreen = nullptr;
    KaraokeMonitorOn = false;
    // Undone in reverse order, so an option set twice in one test ends with the value it had
    // before the first change.
    for (auto restore = restores.rbegin(); restore != restores.rend(); ++restore) (*restore)();
    KaraokeScreenTest::TearDown();
  }
  // Sets an option for this test only.
  template <class T>
  void Set(T& option, T value) {
    // The value is copied but the option is held by reference, so it has to outlive the fixture,
    // as a global does. T is deduced from both arguments and must agree, hence literals such as
    // 2u.
    restores.push_back([&option, old = option] { option = old; });
    option = value;
  }

  std::vector<std::function<void()>> restores;
  TKaraokeLayout monitorLayout;
  TKaraokeScreen monitor{monitorLayout};
};

// Line mode 2 uses four of the six rows, so rows 0 to 3 are visible and 4 and 5 are not. Size 5
// gives a font of 5 * 8 + 12 = 52.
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

// The new font size arrives, but row 5 stays visible although mode 2 would hide it.
TEST_F(KaraokeVisualOptions, AStoppedSongIsOnlyResized) {
  ShowAt(screen, 3, 4, QStringLiteral("line"));
  ApplyKaraokeVisualOptions(1);
  EXPECT_TRUE(screen.MultiLine());  // the rows of the last StartScreen stay
  EXPECT_TRUE(back(5).Visible);
  EXPECT_EQ(back(0).FontSize, 5 * 8 + 12);
  EXPECT_EQ(back(1).Y, 150);
}

// Size and mode differ between the two screens (7 and 1 against 5 and 2), so a mix-up would show,
// while the text colour is shared.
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
