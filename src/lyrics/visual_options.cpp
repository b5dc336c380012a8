#include "visual_options.h"

#include "karaoke_screen.h"
#include "songbook.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"

namespace zv {

namespace {

void CopyOptions(TKaraokeScreen& screen, int size, int modeLines) {
  screen.KaraokeSize = size;
  screen.KaraokeBold = KAR_BOLD;
  screen.KaraokeShadow = KAR_SHADOWS;
  screen.BackColor = BACKCOLORACTIVE;
  screen.InactiveColor = BACKCOLORUNACTIVE;
  screen.ForeColor = FORESYNCCOLOR;
  screen.ModeLines = modeLines;
}

// A stopped song keeps the rows as they are; a playing or paused one shows the new line mode at once.
void Restart(TKaraokeScreen& screen, int mode) {
  const int state = ChannelIsActive(CurrentStream());
  if (mode == 0 || state == 1 || state == 3) screen.StartScreen();
  screen.Resize();
}

}  // namespace

void ApplyMainKaraokeOptions(TKaraokeScreen& screen) {
  CopyOptions(screen, int(KARAOKE_SIZE_MAIN), int(KAR_MODE_LINES));
}

void ApplyMonitorKaraokeOptions(TKaraokeScreen& screen) {
  CopyOptions(screen, int(KARAOKE_SIZE_EXT), int(KARMONITOR_MODE_LINES));
}

void ApplyKaraokeVisualOptions(int mode) {
  if (KaraokeScreen) {
    // All six rows: a line left in the lower rows would stand under emptied ones until the next tick.
    for (const TKaraokeLine& line : KaraokeScreen->Rows())
      for (TKaraokeLabel* label : {line.LabelFore, line.LabelBack, line.LabelShadow}) label->Text.clear();
    ApplyMainKaraokeOptions(*KaraokeScreen);
    Restart(*KaraokeScreen, mode);
  }
  if (KaraokeMonitorOn && KaraokeMonitorScreen) {
    ApplyMonitorKaraokeOptions(*KaraokeMonitorScreen);
    Restart(*KaraokeMonitorScreen, mode);
  }
}

void ApplySongBookVisualOptions() {
  if (!SongBookView) return;
  SongBookView->SetFontSize(float(SONGBOOK_LYRSIZE));
  SongBookView->SetFontSizeChords(float(SONGBOOK_CHORDSIZE));
  SongBookView->SetFontColor(BACKCOLORACTIVE);
  SongBookView->SetFontColorOver(FORESYNCCOLOR);
  SongBookView->SetFontColorChords(CHORD_BAR_FORECOLOR);
}

}  // namespace zv
