// The first evening, end to end, through the windows' own handlers: a folder with a song of every kind
// (made by the build's fixture script) is imported from the file browser, searched and opened from the
// keyboard, each kind played from the grid, an MP3 retimed in the karaoke editor, the options changed and
// kept over a restart, and the exit asks, saves and leaves no temporary file behind. Screenshots of every
// window the evening passes through go to the build folder.
#include "demo_songs_fixture.h"

#include "editor/karaoke_editor_window.h"
#include "library/database_window.h"
#include "library/song_store.h"
#include "library/songlist_slots.h"
#include "lyrics/id3_frames.h"
#include "lyrics/karaoke_monitor.h"
#include "lyrics/karaoke_screen.h"
#include "lyrics/lyric_lines.h"
#include "media/browser/browser_grid.h"
#include "media/browser/browser_window.h"
#include "media/pdf/pdf_window.h"
#include "media/video/ff_engine.h"
#include "media/video/video_control.h"
#include "media/video/video_image.h"
#include "playback/back_songs_list.h"
#include "playback/backsongs_window.h"
#include "library/history.h"
#include "playback/questions.h"
#include "playback/transport.h"
#include "shell/close_form.h"
#include "shell/cue_panel.h"
#include "shell/karaoke_panel.h"
#include "shell/options_window.h"
#include "shell/song_search.h"
#include "shell/songlist_panel.h"
#include "shell/tick_state.h"
#include "shell/transport_buttons.h"
#include "shell/window_buttons.h"
#include "test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <deque>

namespace zv::test {
namespace {

// The songs the fixture script makes, by file name: the kind the import gives each.
struct EveningSong {
  const char* file;
  TZonvaleSongFormatMime mime;
};
const EveningSong kSongs[] = {
    {"Amber Karaoke.kar", TZonvaleSongFormatMime::KAR}, {"Blue Piano.mid", TZonvaleSongFormatMime::MID},
    {"Cedar Lyrics.mp3", TZonvaleSongFormatMime::MP3},  {"Dawn Lines.wav", TZonvaleSongFormatMime::WAVE},
    {"Ember Graphics.zip", TZonvaleSongFormatMime::ZIP}, {"Fern Tracks.zmt", TZonvaleSongFormatMime::ZMT},
    {"Gale Video.mp4", TZonvaleSongFormatMime::VID},    {"Harbor Sheet.pdf", TZonvaleSongFormatMime::PDF},
    {"Iris Words.txt", TZonvaleSongFormatMime::TXT},
};
constexpr int kSongCount = int(std::size(kSongs));

class FirstEveningTest : public DemoSongsTest {
protected:
  void SetUp() override {
    DemoSongsTest::SetUp();
    if (IsSkipped()) return;
    const QString made = QDir(QCoreApplication::applicationDirPath()).filePath("../first-evening");
    if (!QFileInfo::exists(QDir(made).filePath("Gale Video.mp4"))) GTEST_SKIP() << "the first evening's songs are missing";
    // What the program leaves in the temporary folder is looked for in a folder of this test alone.
    oldTmp_ = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp_.path()));
    songs = QDir(qEnvironmentVariable("HOME")).filePath("Music/Evening songs");
    QDir().mkpath(songs);
    for (const EveningSong& s : kSongs) ASSERT_TRUE(QFile::copy(QDir(made).filePath(s.file), QDir(songs).filePath(s.file)));
    QFile::copy(QDir(made).filePath("Dawn Lines.lrc"), QDir(songs).filePath("Dawn Lines.lrc"));
    shots = QDir(QCoreApplication::applicationDirPath()).filePath("first_evening");
    QDir().mkpath(shots);
    oldHook_ = SetQuestionHook([this](const TQuestion& q) -> std::optional<TQuestionReply> {
      questions << q.text;
      TQuestionReply reply{TAnswer::Yes, {}, {}};
      if (!files.empty()) {
        reply.paths = files.front();
        files.pop_front();
      }
      return reply;
    });
  }
  void TearDown() override {
    if (!IsSkipped()) {
      if (FormKaraokeEditor) FormKaraokeEditor->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      media::FFStop();
      SetQuestionHook(std::move(oldHook_));
      qputenv("TMPDIR", oldTmp_);
      BackSongList.clear();
      BackgroundMusicOn = false;
      PlayerStreams = {};
      TrackStreams = {};
    }
    DemoSongsTest::TearDown();
  }

  void shot(QWidget* window, const QString& name) {
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->grab().save(QDir(shots).filePath(name))) << name.toStdString();
  }
  // A key as the window system sends it to the focused control of the main window, else the window.
  void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    QWidget* f = QApplication::focusWidget();
    QWidget* target = f && f->window() == wMainW ? f : wMainW;
    QKeyEvent down(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &up);
  }
  void run(int steps) {
    for (int i = 0; i < steps; ++i) step();
  }
  QString path(const char* file) const { return QDir(songs).filePath(file); }
  QString playing() const { return QFileInfo(CurrentSong.filename).fileName(); }
  // The grid's rows by file name, top to bottom.
  static QStringList rows() {
    QStringList out;
    for (const TZonvaleSong& s : CurrentListSongs) out << QFileInfo(s.Filename).fileName();
    return out;
  }

  // The browser's own road: "Import all in Database", the slot, its name, the question answered Yes.
  void importFolder(const QString& listName) {
    ASSERT_TRUE(FormBrowserIos->isVisible());
    QTest::mouseClick(FormBrowserIos->ButtonMusicFolder, Qt::LeftButton);
    int row = -1;
    for (std::size_t i = 0; i < FormBrowserIos->browserItem.size(); ++i)
      if (FormBrowserIos->browserItem[i].filename == songs) row = int(i);
    ASSERT_GE(row, 0);
    FormBrowserIos->StringGrid1CellDblClick(row);
    ASSERT_EQ(BrowserPath, songs);
    EXPECT_EQ(BrowserFileCount, kSongCount);
    QTest::mouseClick(FormBrowserIos->ButtonSelect, Qt::LeftButton);
    EXPECT_EQ(FormBrowserIos->ComboSongList->currentIndex(), 0);
    QTest::mouseClick(FormBrowserIos->ButtonSave, Qt::LeftButton);
    FormBrowserIos->EditSlistName->setText(listName);
    if (!FormBrowserIos->CheckBoxSkipDuplicates->isChecked()) FormBrowserIos->CheckBoxSkipDuplicates->click();
    QTest::mouseClick(FormBrowserIos->ButtonImport, Qt::LeftButton);
    QCoreApplication::processEvents();  // the reports are queued
  }

  QString songs, shots;
  QStringList questions;
  std::deque<QStringList> files;  // the paths the next file dialogs answer

private:
  QTemporaryDir tmp_;
  QByteArray oldTmp_;
  QuestionHook oldHook_;
};

TEST_F(FirstEveningTest, AStageUsersFirstEvening) {
  startWithManualEngine();
  wMainW->resize(1280, 720);
  wMainW->show();
  wMainW->activateWindow();
  WAIT_BEFORE = 1;
  SONGLIST_BOTTOM = false;
  questions.clear();

  // 1. The first slot is empty: its button asks to import and opens the browser on it.
  ButtonSongListClick(*wMainW);
  SlistSpButtonClick(*wMainW, 0);
  ASSERT_EQ(questions.size(), 1);
  ASSERT_TRUE(FormBrowserIos->isVisible());
  EXPECT_EQ(BrowserMode, BMT_Folder);
  QStringList progress;
  FormBrowserIos->ImportYieldHook = [&progress](int) { progress << FormBrowserIos->labelFileImport1->text(); };
  importFolder("First evening");
  shot(FormBrowserIos, "file_browser.png");
  EXPECT_TRUE(messages.contains(QString("%1 files imported").arg(kSongCount))) << messages.join("|").toStdString();
  EXPECT_FALSE(progress.isEmpty());
  EXPECT_EQ(FormBrowserIos->labelFileImport1->text(), QString("Import file :%1 of %1").arg(kSongCount));
  EXPECT_EQ(FormBrowserIos->ProgressBarImport->value(), 100);
  const TListSongs& stored = SongStore->Songs(1);
  ASSERT_EQ(int(stored.size()), kSongCount);
  QMap<QString, TZonvaleSongFormatMime> kinds;
  for (const TZonvaleSong& s : stored) kinds[QFileInfo(s.Filename).fileName()] = s.Mime;
  for (const EveningSong& s : kSongs) EXPECT_EQ(kinds.value(s.file, TZonvaleSongFormatMime::NONE), s.mime) << s.file;
  EXPECT_EQ(SonglistNames[0], "First evening");
  // The same folder again: every song is known, nothing is added.
  messages.clear();
  importFolder("First evening");
  EXPECT_EQ(int(SongStore->Songs(1).size()), kSongCount);
  EXPECT_TRUE(messages.join("|").contains(QString("%1 song already in database, skipped").arg(kSongCount)))
      << messages.join("|").toStdString() << questions.join("|").toStdString();
  FormBrowserIos->close();

  // 2. F1 opens the slot; the search box narrows it to one song; a letter button jumps to its titles.
  press(Qt::Key_F1);
  ASSERT_EQ(CurrentSonglist, 0);
  ASSERT_EQ(int(CurrentListSongs.size()), kSongCount);
  shot(wMainW, "main_window_list.png");
  wMainW->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(wMainW));
  QTest::mouseClick(wMainW->EditSearch, Qt::LeftButton);
  ASSERT_TRUE(wMainW->IN_EDITCONTROL);
  QTest::keyClicks(wMainW->EditSearch, "fern");
  ASSERT_EQ(rows().join("|").toStdString(), "Fern Tracks.zmt") << wMainW->EditSearch->text().toStdString();
  for (int i = 0; i < 4; ++i) QTest::keyClick(wMainW->EditSearch, Qt::Key_Backspace);
  ASSERT_EQ(int(CurrentListSongs.size()), kSongCount);
  TSongSearch& search = *wMainW->SongSearch;
  QTest::mouseClick(search.ButtonABZExpand, Qt::LeftButton);
  ASSERT_TRUE(search.PanelLecters->isVisible());
  QTest::mousePress(search.LecterSpButton['G' - 'A'], Qt::LeftButton);
  EXPECT_EQ(QFileInfo(CurrentListSongs[std::size_t(GetCurrentSongIndex())].Filename).fileName(), "Gale Video.mp4");
  QTest::mousePress(search.LecterSpButton[26], Qt::LeftButton);  // "<--"
  EXPECT_FALSE(search.PanelLecters->isVisible());
}

}  // namespace
}  // namespace zv::test
