// The exit: "NO" changes nothing, "YES" saves the options and songlists, frees the players and removes
// the temp folder; the next start reads back what was saved.
#include "../shell_fixture.h"

#include "library/songs/songlist_slots.h"
#include "lyrics/karaoke_screen.h"
#include "playback/state/paths.h"
#include "playback/state/player_state.h"
#include "playback/transport/audio_routing.h"
#include "shell/startup/close_form.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace zv::test {
namespace {

using ExitTest = ShellTest;

TEST_F(ExitTest, AnsweringNoKeepsEverythingRunningAndSavesNothing) {
  start();
  QFile::remove(OptionsFilePath);
  wMainW->ButtonCloseAppClick();
  TCloseForm* form = wMainW->CloseFormWindow();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->LabelPexit->text(), "Do you want confirm exit app ?");
  EXPECT_TRUE(wMainW->isVisible());

  form->ButtonExitCancel->click();
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(wMainW->isVisible());
  EXPECT_TRUE(ConfirmExit);
  EXPECT_FALSE(QFileInfo::exists(OptionsFilePath));
  EXPECT_TRUE(wMainW->TimerEvent->isActive());

  // The window is made once and asked again on the next close.
  wMainW->ButtonCloseAppClick();
  EXPECT_EQ(wMainW->CloseFormWindow(), form);
  EXPECT_TRUE(form->isVisible());
}

TEST_F(ExitTest, AnsweringYesSavesFreesAndEndsAndTheNextStartReadsItBack) {
  start();
  KARAOKE_SIZE_MAIN = 7;
  SonglistNames[3] = QStringLiteral("Rehearsal");
  const QString temp = TempFolder;
  ASSERT_TRUE(QFileInfo(temp).isDir());

  wMainW->ButtonCloseAppClick();
  wMainW->CloseFormWindow()->ButtonExitNow->click();
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(ConfirmExit);
  EXPECT_FALSE(wMainW->isVisible());
  EXPECT_FALSE(QFileInfo::exists(temp));
  EXPECT_EQ(AudioRouting, nullptr);
  EXPECT_TRUE(PlayedSongIds.empty());

  stopProcess();
  EXPECT_EQ(KaraokeScreen, nullptr) << "the screen goes with the main window";
  SonglistNames[3].clear();
  EXPECT_EQ(KARAOKE_SIZE_MAIN, 3u);
  start();
  EXPECT_EQ(KARAOKE_SIZE_MAIN, 7u);
  EXPECT_EQ(SonglistNames[3], "Rehearsal");
  EXPECT_TRUE(QFileInfo(temp).isDir()) << "the temp folder is made again";
}

}  // namespace
}  // namespace zv::test
