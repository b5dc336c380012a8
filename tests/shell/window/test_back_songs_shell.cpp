// Through the real program: the background-music window made at start-up and reached by the tick's
// duties, and the hidden recorder buttons of the main window.
#include "../shell_fixture.h"

#include "library/songs/songlist_slots.h"
#include "playback/players/back_songs_list.h"
#include "playback/players/back_songs_player.h"
#include "playback/players/backsongs_window.h"
#include "playback/players/test_recorder.h"
#include "shell/tick/tick_services.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTimer>

namespace zv::test {
namespace {

// Starts the program with the manual engine for each test and puts back the globals the tests
// change.
class BackSongsShellTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    startWithManualEngine();
    // Events still queued from the start are delivered before the list is cleared, because a later
    // test compares the messages exactly.
    QCoreApplication::processEvents();
    messages.clear();  // the start-up's own notices (no sound banks in the test's program folder)
  }
  void TearDown() override {
    RecordingDeviceFlags = 0;
    BackSongList.clear();
    ShellTest::TearDown();
  }
  TempDir dir;
};

TEST_F(BackSongsShellTest, TheTickStartsTheBackgroundMusicOfTheWindowMadeAtStartUp) {
  ASSERT_NE(FormBackSongs, nullptr);
  EXPECT_FALSE(FormBackSongs->isVisible());
  const std::string song = dir.file("bg.wav");
  // 3 * 22050 samples at 22050 Hz make three seconds of mono sound, enough to be still playing
  // when the checks run.
  writeWav16(song, sine16(330.0, 0.2, 3 * 22050, 22050, 1), 22050, 1);
  BackSongList = {BackSongEntry(QString::fromStdString(song))};
  FormBackSongs->Player().SelectedRow = 0;

  // The request is just a flag: the tick turns it into a running TimerBackGround, and the song
  // starts from there while processUntil lets events run.
  BackgroundPlayRequested = true;
  wMainW->TimerEventTimer();
  EXPECT_TRUE(FormBackSongs->TimerBackGround->isActive()) << "the tick enabled the reconciliation";
  ASSERT_TRUE(processUntil([] { return BackSongPlaying.load(); })) << "the idle logo shows and nothing plays";
  EXPECT_TRUE(TickDuties().BackSongsPlaying());
  EXPECT_EQ(FormBackSongs->LabelCurrent->text(), "bg.wav");
  TickDuties().StopBackgroundSongs();
  EXPECT_FALSE(BackSongPlaying);
  // The stream itself must have stopped too, not just the flag.
  EXPECT_EQ(audio::channelIsActive(BackSongStream), audio::kStopped);
}

TEST_F(BackSongsShellTest, TheHiddenButtonsRecordAndSaveIntoTheFolderOfSlotZero) {
  for (QPushButton* b : {wMainW->Button1, wMainW->Button2}) {
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->isVisible());
    // isVisible is also false under a hidden parent; isHidden shows that the button itself is
    // hidden. click() still works on it.
    EXPECT_TRUE(b->isHidden());
  }
  // With the manual device the samples come from recordFeed below instead of a real input.
  RecordingDeviceFlags = audio::kDeviceManual;
  const QString folder = QString::fromStdString(dir.path().string());
  SonglistFolders[0] = folder;
  wMainW->Button1->click();
  ASSERT_NE(RecordingHandle, 0u);
  std::vector<float> second(22050, 0.25f);
  ASSERT_TRUE(audio::recordFeed(second.data(), int(second.size())));
  wMainW->Button2->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(messages, (QStringList{"saved", "flushed"}));
  QFile wav(QDir(folder).filePath("test.wav"));
  ASSERT_TRUE(wav.open(QIODevice::ReadOnly));
  // A 44-byte WAV header, then 22050 samples of two bytes each: 44100 bytes.
  EXPECT_EQ(wav.size(), 44 + 44100);
  // The slot is a global and would otherwise keep naming the temporary folder after the test.
  SonglistFolders[0].clear();
}

}  // namespace
}  // namespace zv::test
