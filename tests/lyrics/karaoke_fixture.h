// A karaoke screen over a fixture song of twelve lines, with known colours and a panel of 800 x 500.
#pragma once

#include "lyrics/karaoke_screen.h"
#include "lyrics_fixtures.h"
#include "playback/state/options.h"

#include <gtest/gtest.h>

namespace zv::test {

inline constexpr std::uint32_t kFore = 0xFFFF0000, kBack = 0xFFFFFFFF, kInactive = 0xFF808080;

inline QString FixtureLine(int k) { return QStringLiteral("line %1 of the song").arg(k); }

// Colours, size and the song's lines set; every test starts from a cleared screen.
inline void SetUpScreen(TKaraokeScreen& screen) {
  resetLyricModel();
  for (int k = 0; k < 12; ++k) LyricLines[std::size_t(k)] = FixtureLine(k);
  screen.ForeColor = kFore;
  screen.BackColor = kBack;
  screen.InactiveColor = kInactive;
  screen.KaraokeSize = 3;
  screen.KaraokeBold = true;
  screen.ClearScreen();
}

// What the owner does for a song at line c: StartScreen and Resize once, then the tick's calls.
inline void ShowAt(TKaraokeScreen& screen, int mode, int c, const QString& sung) {
  screen.ModeLines = mode;
  screen.StartScreen();
  CurrentLineIndex = c;
  SungText = sung;
  screen.Resize();
  screen.DrawKaraoke();
}

class KaraokeScreenTest : public ::testing::Test {
protected:
  void SetUp() override {
    layout.Width = 800;
    layout.Height = 500;
    SetUpScreen(screen);
  }
  void TearDown() override {
    CENTERED_KARAOKE = true;
    resetLyricModel();
  }
  const TKaraokeLabel& fore(int row) const { return *screen.Rows()[std::size_t(row)].LabelFore; }
  const TKaraokeLabel& back(int row) const { return *screen.Rows()[std::size_t(row)].LabelBack; }
  const TKaraokeLabel& shadow(int row) const { return *screen.Rows()[std::size_t(row)].LabelShadow; }

  TKaraokeLayout layout;
  TFloatAnimation animation{&layout.PositionY};
  TKaraokeScreen screen{layout, &animation};
};

}  // namespace zv::test
