// The background-music window offscreen: its rows from the file, the edits through its buttons and
// menu, the questions answered by the hook, the sizes, and the save when it hides.
#include "playback/players/backsongs_window.h"

#include "playback/gui/widget_scale.h"
#include "playback/messages/log.h"
#include "playback/messages/questions.h"
#include "playback/players/back_songs_list.h"
#include "playback/players/back_songs_player.h"
#include "playback/state/options.h"
#include "playback/state/paths.h"
#include "playback/state/player_state.h"
#include "test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace zv::test {
namespace {

// Runs the real window on a list file in a temporary folder. Messages and questions are caught by
// the fixture, so no dialog waits for a user.
class BackWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    SET_DEFAULT_OPTIONS();
    BackSongsFilePath = QString::fromStdString(dir.file("backsong.ini"));
    // The file has to be there before the window is opened, because the window fills its rows from
    // it.
    ASSERT_TRUE(WriteBackSongList(BackSongsFilePath, {BackSongEntry("/m/a.mp3"), BackSongEntry("/m/b.wav"), BackSongEntry("/m/c.mp3")}));
    oldPresenter = SetInfoMessagePresenter([this](const QString& t) { messages << t; });
    // Answers each question at once with whatever the test last put in reply, and keeps the
    // question so that its text, kind and filter can be checked.
    oldHook = SetQuestionHook([this](const TQuestion& q) -> std::optional<TQuestionReply> {
      asked.push_back(q);
      return reply;
    });
  }
  void TearDown() override {
    // The window goes first, while the hook, the presenter and the file path it uses are still in
    // place.
    window.reset();
    // Both callbacks hold a pointer to this fixture, so the old ones must be back before it is
    // destroyed.
    SetQuestionHook(oldHook);
    SetInfoMessagePresenter(oldPresenter);
    BackSongList.clear();
    BackSongsFilePath.clear();
  }
  QStringList rows() const {
    QStringList r;
    for (int i = 0; i < window->StringGridSongs->rowCount(); ++i) r << window->StringGridSongs->item(i, 0)->text();
    return r;
  }
  // Separate from SetUp, so that a test can first set the options or damage the file that the
  // window takes up when it opens.
  void open() {
    window = std::make_unique<TFormBackSongs>();
    window->show();
  }

  TempDir dir;
  std::unique_ptr<TFormBackSongs> window;
  QStringList messages;
  InfoMessagePresenter oldPresenter;
  QuestionHook oldHook;
  std::vector<TQuestion> asked;
  TQuestionReply reply;
};

TEST_F(BackWindowTest, RowsEditsAndTheSaveOnHide) {
  BACK_VOLUME = 45;
  BACKTRACK_RESUME = true;
  open();
  EXPECT_EQ(window->windowTitle(), "Back Songs");
  EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(rows(), (QStringList{"a.mp3", "b.wav", "c.mp3"}));
  EXPECT_EQ(window->LabelNumSongs->text(), "3");
  EXPECT_EQ(window->LabelCurrent->text(), "No song");
  EXPECT_EQ(window->LabelElapsed->text(), "00:00");
  EXPECT_EQ(window->TrackBackVolume->value(), 45);
  EXPECT_TRUE(window->CheckResume->isChecked());
  EXPECT_EQ(window->AddSong->text(), "+");
  EXPECT_EQ(window->DelSong->text(), "-");
  EXPECT_EQ(window->MenuItem1_play->text(), "Play song");
  EXPECT_EQ(window->MenuItem2_randomize->text(), "Randomize");
  EXPECT_TRUE(window->TimerBackGround->isSingleShot());
  EXPECT_EQ(window->TimerBackGround->interval(), 200);
  EXPECT_EQ(window->TimerGraphics->interval(), 500);

  // Row 0 is the edge for moving up, so that click leaves the order alone and the next one, down,
  // swaps the first two rows.
  window->StringGridSongs->setCurrentCell(0, 0);
  window->ButtonMoveUp->click();
  EXPECT_EQ(rows(), (QStringList{"a.mp3", "b.wav", "c.mp3"}));
  window->ButtonMoveDown->click();
  EXPECT_EQ(rows(), (QStringList{"b.wav", "a.mp3", "c.mp3"}));
  EXPECT_EQ(window->StringGridSongs->currentRow(), 1) << "the selection follows the entry";
  // Deletes a.mp3 only because the selection moved with it to row 1; had it stayed on row 0, b.wav
  // would be gone.
  window->DelSong->click();
  EXPECT_EQ(rows(), (QStringList{"b.wav", "c.mp3"}));
  EXPECT_EQ(window->LabelNumSongs->text(), "2");

  // The third member carries the files chosen in the answer; they are added at the end under their
  // names without the folder.
  reply = {TAnswer::Ok, {}, {"/x/d.mp3", "/x/e.wav"}};
  window->AddSong->click();
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back().kind, TQuestionKind::OpenFiles);
  EXPECT_EQ(asked.back().filter, "Audio files|*.mp3;*.wav");
  EXPECT_EQ(rows(), (QStringList{"b.wav", "c.mp3", "d.mp3", "e.wav"}));

  reply = {TAnswer::No, {}, {}};
  window->ButtonRemove->click();
  EXPECT_EQ(asked.back().text, "Delete all song from this list ? ");
  EXPECT_EQ(rows().size(), 4) << "No keeps the list";

  window->MenuItem2_randomize->trigger();
  // A shuffle may give any order, even the old one, so the rows are sorted and only their content
  // is compared.
  QStringList shuffled = rows();
  shuffled.sort();
  EXPECT_EQ(shuffled, (QStringList{"b.wav", "c.mp3", "d.mp3", "e.wav"}));

  window->TrackBackVolume->setValue(70);
  EXPECT_EQ(BACK_VOLUME, 70u);
  window->CheckResume->setChecked(false);
  EXPECT_FALSE(BACKTRACK_RESUME);

  window->ButtonClose->click();  // the music would go on; the list is saved
  EXPECT_FALSE(window->isVisible());
  // Reads the file itself, because the window and the global list would look the same even if
  // nothing had been saved.
  std::vector<TBackSongs> saved;
  ASSERT_EQ(ReadBackSongList(BackSongsFilePath, saved), TBackListRead::Read);
  EXPECT_EQ(saved, BackSongList);

  // Closing only hid the window, so the same object can be shown again and still has its rows.
  window->show();
  reply = {TAnswer::Yes, {}, {}};
  window->ButtonRemove->click();
  EXPECT_TRUE(rows().isEmpty());
  EXPECT_EQ(window->LabelNumSongs->text(), "0");
  // Set by hand because nothing was played in this test; otherwise Stop would have no flag to
  // clear.
  BackgroundMusicOn = true;
  window->ButtonStop->click();
  EXPECT_FALSE(BackgroundMusicOn);
  EXPECT_FALSE(window->isVisible());
  // Stop also hides the window, and that saves the list, so the emptied list must reach the file.
  ASSERT_EQ(ReadBackSongList(BackSongsFilePath, saved), TBackListRead::Read);
  EXPECT_TRUE(saved.empty());
}

TEST_F(BackWindowTest, ControlsSizeScalesTheWindowAndTheGridFont) {
  const struct {
    std::uint32_t size;
    double scale;
    int font;
  } cases[] = {{0, 0.8, 10}, {1, 1.0, 12}, {2, 1.125, 14}, {3, 1.25, 16}, {4, 1.5, 18}};
  open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    // The size is changed while the window is hidden because it is applied on showing. Going
    // through all five sizes on one window also shows that a scale replaces the previous one and
    // does not multiply it.
    window->hide();
    CONTROLS_SIZE = c.size;
    window->show();
    EXPECT_DOUBLE_EQ(ScaleFactorsOf(window.get()).horizontal, c.scale);
    EXPECT_DOUBLE_EQ(ScaleFactorsOf(window.get()).vertical, c.scale);
    EXPECT_EQ(window->StringGridSongs->font().pointSize(), c.font);
    // The 32 pixels kept free beside the column stay the same at every scale.
    EXPECT_EQ(window->StringGridSongs->columnWidth(0), window->StringGridSongs->viewport()->width() - 32);
  }
}

TEST_F(BackWindowTest, ADamagedFileIsKeptAndAFailedSaveIsReported) {
  {
    // The inner block closes the file, so its bytes are on disk before the window reads it.
    QFile f(BackSongsFilePath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A count of 5 followed by five letters, where five records would need 20520 bytes. The length
    // 9 is given because the count contains zero bytes.
    f.write(QByteArray("\x05\x00\x00\x00short", 9));
  }
  open();
  EXPECT_TRUE(rows().isEmpty());
  EXPECT_TRUE(QFile::exists(BackSongsFilePath + ".bad"));
  // Changed only after the window has read its list, so it is the save on hiding that meets the
  // missing folder.
  BackSongsFilePath = QString::fromStdString(dir.file("missing/backsong.ini"));
  window->hide();
  // Lets a message that was queued for the event loop arrive before the list is compared.
  QCoreApplication::processEvents();
  // Exactly one message: the damaged file was set aside without one, and only the failed save is
  // reported.
  EXPECT_EQ(messages, QStringList{"Error while saving list"});
}

}  // namespace
}  // namespace zv::test
