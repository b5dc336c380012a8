// The file browser in the real program: created at start-up, opened by an empty slot's question, a held
// slot button and the Open button, closed by the exit; and a folder of every kind of song imported into a
// slot through the browser's own road, the slot opened on the main window and a song played from it; a
// folder of 200 songs imported with one listing of it.
#include "../demo_songs_fixture.h"

#include "../../lyrics/lyrics_fixtures.h"
#include "library/songs/song_store.h"
#include "library/songs/songlist_slots.h"
#include "media/browser/browser_window.h"
#include "platform/zip/zip_archive.h"
#include "playback/files/folder_names.h"
#include "playback/messages/questions.h"
#include "playback/players/zmt_header.h"
#include "playback/players/zmt_package.h"
#include "playback/text/code_page.h"
#include "qt_file_fixtures.h"
#include "shell/panels/panel_services.h"
#include "shell/panels/songlist_panel.h"
#include "shell/startup/startup_steps.h"
#include "smf_writer.h"
#include "test_support.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QCheckBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <filesystem>
#include <unistd.h>

namespace zv::test {
namespace {

// Starts the real program with each question answered Yes and its text kept in `questions`, so a
// test can check what was asked while no question waits for a user.
class FileBrowserShellTest : public DemoSongsTest {
protected:
  void SetUp() override {
    DemoSongsTest::SetUp();
    // A skip in the base SetUp only returns from that function, so it has to be asked for here;
    // going on would start the program in a test already given up.
    if (IsSkipped()) return;
    // The hook goes in before the start, so a question asked during start-up would be recorded and
    // answered as well. The one it replaces is kept for TearDown.
    oldHook_ = SetQuestionHook([this](const TQuestion& q) -> std::optional<TQuestionReply> {
      questions << q.text;
      return TQuestionReply{TAnswer::Yes, {}, {}};
    });
    startWithManualEngine();
    ASSERT_NE(FormBrowserIos, nullptr);
  }
  void TearDown() override {
    // The hook captures this fixture and must be gone before the fixture is. After a skip
    // `oldHook_` was never filled, and putting it back would wipe the hook really in place.
    if (!IsSkipped()) SetQuestionHook(std::move(oldHook_));
    DemoSongsTest::TearDown();
  }
  QStringList questions;

private:
  QuestionHook oldHook_;
};

TEST_F(FileBrowserShellTest, AnEmptySlotsQuestionOpensTheBrowserOnThatSlot) {
  // Slots count from 0 here, and the browser's combo box must come up on the same index, 5.
  SlistSpButtonClick(*wMainW, 5);
  ASSERT_EQ(questions.size(), 1);
  EXPECT_TRUE(questions[0].contains("Do you want import files?"));
  ASSERT_TRUE(FormBrowserIos->isVisible());
  EXPECT_EQ(BrowserMode, BMT_Folder);
  EXPECT_EQ(FormBrowserIos->windowModality(), Qt::WindowModal);
  EXPECT_EQ(FormBrowserIos->ComboSongList->currentIndex(), 5);
  EXPECT_TRUE(FileBrowserOpen);
  // The exit closes it.
  startup::CloseFileBrowser();
  EXPECT_FALSE(FormBrowserIos->isVisible());
  EXPECT_FALSE(FileBrowserOpen);
}

TEST_F(FileBrowserShellTest, AHeldSlotButtonOpensTheBrowserAndTheOpenButtonPlaysFromIt) {
  // With no path remembered, the browser has to pick its own starting folder, which is checked
  // below.
  BrowserPath.clear();
  ButtonSongListClick(*wMainW);
  QPushButton* slot = wMainW->SlistSpButton[3];
  ASSERT_TRUE(slot->isVisible());
  // A press without its release: the button stays down while processUntil runs the event loop, and
  // the browser has to appear during that hold.
  QTest::mousePress(slot, Qt::LeftButton);
  ASSERT_TRUE(processUntil([] { return FormBrowserIos->isVisible(); }));
  QTest::mouseRelease(slot, Qt::LeftButton);
  EXPECT_EQ(CurrentSonglist, 3);
  EXPECT_EQ(BrowserMode, BMT_Folder);
  EXPECT_EQ(BrowserPath, QFileInfo(DataFolder).absolutePath());  // the user's Documents folder
  EXPECT_EQ(FormBrowserIos->windowModality(), Qt::NonModal);
  EXPECT_TRUE(questions.isEmpty());  // the release was no click: the slot's list did not open
  FormBrowserIos->close();

  // The same window now comes up in play mode instead of folder mode, and the song grid gives way
  // to it.
  QTest::mouseClick(wMainW->ButtonOpen, Qt::LeftButton);
  ASSERT_TRUE(FormBrowserIos->isVisible());
  EXPECT_EQ(BrowserMode, BMT_Play);
  EXPECT_FALSE(wMainW->StringGrid1->isVisible());
  FormBrowserIos->close();
}

// Songs of every kind the import knows, made by our own writers and Debian's tools.
QStringList makeSongFolder(const QString& dir) {
  QDir().mkpath(dir);
  // Two tracks share one beat: 480 ticks are a quarter note of 0.5 s, so 16 notes last about 8 s.
  // Each note has a lyric event at its own tick, and every fourth one ends its line with a
  // carriage return.
  SmfTrack music, words;
  music.tempo(0, 500000).program(0, 0, 0);
  for (int i = 0; i < 16; ++i) music.note(std::uint32_t(i * 480), 400, 0, 60 + i % 12);
  for (int i = 0; i < 16; ++i) words.meta(std::uint32_t(i * 480), 5, i % 4 == 3 ? "la\r" : "la ");
  writeSmf((dir + "/Karaoke song.kar").toStdString(), 1, 480, {music, words});
  SmfTrack sysex;
  sysex.tempo(0, 500000);
  // Twelve pairs of messages, 240 ticks (0.25 s) apart: the first of a pair carries one letter, a
  // to l, and the second follows 100 ticks later without one. The music track has no lyric events,
  // so these messages alone must make the song karaoke.
  for (int k = 0; k < 12; ++k) {
    sysex.sysex(std::uint32_t(k) * 240, {0x00, 0x20, 0x24, 0x00, 0x04, std::uint8_t('a' + k), 0xF7});
    sysex.sysex(std::uint32_t(k) * 240 + 100, {0x00, 0x20, 0x24, 0x00, 0x08, 0xF7});
  }
  writeSmf((dir + "/Sysex song.mid").toStdString(), 1, 480, {sysex, music});
  writeWav16((dir + "/Wave song.wav").toStdString(), sine16(440, 0.3, 44100 * 2, 44100, 2), 44100, 2);
  // Shares its base name with the wave file and turns that song into karaoke. It is a side file,
  // so it stays out of `made`.
  writeFileBytes(dir + "/Wave song.lrc", "[00:00.50]First line\n[00:01.20]Second line\n");
  writeFileBytes(dir + "/Sheet.pdf", "%PDF-1.4\n%%EOF\n");
  // The length is given because the bytes are raw data, not text. Only a JPEG's opening bytes are
  // real; the rest is zeros, so there is no picture to decode.
  writeFileBytes(dir + "/Picture.jpg", QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(200, '\0'));
  // Holds the names the import must count. Songs that depend on a tool or an archive join only
  // once they are made, so the expected total fits the machine the test runs on.
  QStringList made{"Karaoke song.kar", "Sysex song.mid", "Wave song.wav", "Sheet.pdf", "Picture.jpg"};
  if (haveTool("lame") &&
      runTool(("lame --quiet -b 64 '" + dir + "/Wave song.wav' '" + dir + "/Plain.mp3'").toStdString())) {
    const QByteArray mp3 = readFileBytes(dir + "/Plain.mp3");
    // The same sound as Plain.mp3 with tagged text behind it, times in turn with syllables: 500
    // "Hel", 900 "lo". Only this tail separates the karaoke song from the plain one.
    writeFileBytes(dir + "/Synced.mp3",
                   mp3 + ToCodePageBytes("<ZV5SYNCT>500|Hel|900|lo|1300|\n|1500|\nwor|1800|ld|0||/<ZV5SYNCT>"));
    writeFileBytes(dir + "/work/Cdg song.mp3", mp3);
    // CD+G packets are 24 bytes and 300 of them make a second, so this is one second of empty
    // packets.
    writeFileBytes(dir + "/work/Cdg song.cdg", QByteArray(24 * 300, '\0'));
    QString error;
    if (zip::writeArchive(dir + "/Cdg song.zip", {}, {dir + "/work/Cdg song.mp3", dir + "/work/Cdg song.cdg"}, false,
                          error))
      made << "Cdg song.zip";
    made << "Plain.mp3" << "Synced.mp3";
    // The loose pair must not stay beside the zip, as neither file is named in `made`.
    QDir(dir + "/work").removeRecursively();
  }
  Tzmt h;
  h.setTitle("Package song");
  h.setArtist("Artist");
  // Has to match the name under which the wave file is packed below.
  h.setMaintrack("t.wav");
  h.setHaveTags(0, -1);
  writeFileBytes(dir + "/pkg/" + kZmtHeaderName, QByteArray(reinterpret_cast<const char*>(h.bytes.data()), Tzmt::kSize));
  QFile::copy(dir + "/Wave song.wav", dir + "/pkg/t.wav");
  QString error;
  if (zip::writeArchive(dir + "/Package.zmt", ZmtPackagePassword, {dir + "/pkg/" + kZmtHeaderName, dir + "/pkg/t.wav"},
                        false, error))
    made << "Package.zmt";
  QDir(dir + "/pkg").removeRecursively();
  if (haveTool("ffmpeg") &&
      runTool(("ffmpeg -loglevel quiet -f lavfi -i testsrc=duration=1:size=64x48:rate=5 -f lavfi -i "
               "sine=duration=1 -shortest '" + dir + "/Video.mp4'").toStdString()))
    made << "Video.mp4";
  return made;
}

TEST_F(FileBrowserShellTest, AFolderOfEveryKindGoesIntoASlotAndPlaysFromTheGrid) {
  QTemporaryDir songs;
  const QStringList made = makeSongFolder(songs.path());
  BrowserMode = BMT_Folder;
  // Index 6 counts from 0, as do the combo box and `SonglistNames`; the stored list's ID is one
  // higher, hence `Songs(7)` below.
  CurrentSonglist = 6;
  FormBrowserIos->SetPath(songs.path());
  Panels().BrowseSlotFolder();
  ASSERT_TRUE(FormBrowserIos->isVisible());
  // Equal counts also show that the .lrc file is not taken for a song.
  EXPECT_EQ(BrowserFileCount, made.size());
  QTest::mouseClick(FormBrowserIos->ButtonSelect, Qt::LeftButton);
  EXPECT_EQ(FormBrowserIos->ComboSongList->currentIndex(), 6);
  QTest::mouseClick(FormBrowserIos->ButtonSave, Qt::LeftButton);
  FormBrowserIos->EditSlistName->setText("Every kind");
  QTest::mouseClick(FormBrowserIos->ButtonImport, Qt::LeftButton);
  // `value(0)` gives an empty string when nothing was asked, so a missing question fails the check
  // instead of reading past the list.
  EXPECT_EQ(questions.value(0), QString("Import all in Database\r\n(%1) files").arg(made.size()));
  EXPECT_TRUE(processUntil([this, &made] { return messages.contains(QString("%1 files imported").arg(made.size())); }))
      << messages.join("|").toStdString();
  // What the database holds, by kind.
  const TListSongs& stored = SongStore->Songs(7);
  ASSERT_EQ(int(stored.size()), made.size());
  // Keyed by bare file name, since the temporary folder's path differs from run to run.
  QMap<QString, TZonvaleSong> byName;
  for (const TZonvaleSong& s : stored) byName[QFileInfo(s.Filename).fileName()] = s;
  const struct {
    const char* file;
    TZonvaleSongFormatMime mime;
    bool karaoke;
  } kinds[] = {{"Karaoke song.kar", TZonvaleSongFormatMime::KAR, true},
               {"Sysex song.mid", TZonvaleSongFormatMime::MID, true},
               {"Wave song.wav", TZonvaleSongFormatMime::WAVE, true},
               {"Sheet.pdf", TZonvaleSongFormatMime::PDF, false},
               {"Picture.jpg", TZonvaleSongFormatMime::IMG, false},
               {"Plain.mp3", TZonvaleSongFormatMime::MP3, false},
               {"Synced.mp3", TZonvaleSongFormatMime::MP3, true},
               {"Cdg song.zip", TZonvaleSongFormatMime::ZIP, true},
               {"Package.zmt", TZonvaleSongFormatMime::ZMT, true},
               {"Video.mp4", TZonvaleSongFormatMime::VID, false}};
  for (const auto& k : kinds) {
    // Kinds whose tool was missing were never made and are passed over.
    if (!made.contains(k.file)) continue;
    SCOPED_TRACE(k.file);
    // Must come before the look-ups: `operator[]` on a missing key would insert a blank song and
    // compare that.
    ASSERT_TRUE(byName.contains(k.file));
    EXPECT_EQ(byName[k.file].Mime, k.mime);
    EXPECT_EQ(byName[k.file].Karaoke, k.karaoke);
    EXPECT_FALSE(byName[k.file].Title.isEmpty());
  }
  EXPECT_EQ(SonglistNames[6], "Every kind");
  // The slot opens on the main window and a song plays from its grid.
  FormBrowserIos->close();
  SlistSpButtonClick(*wMainW, 6);
  ASSERT_EQ(int(CurrentListSongs.size()), made.size());
  // The row is looked up by name, so the test does not depend on the grid's order.
  const int row = rowOf("Karaoke song.kar");
  ASSERT_GE(row, 0);
  playRow(row);
  step();
  EXPECT_EQ(QFileInfo(CurrentSong.filename).fileName(), "Karaoke song.kar");
}

// 200 songs of one folder, one with its timed lines in another case: the side-file look-ups of every
// song's import read the folder once.
TEST_F(FileBrowserShellTest, AFolderOf200SongsIsListedOnceByItsImport) {
  QTemporaryDir songs;
  const QString first = songs.filePath("Song 000.wav");
  writeWav16(first.toStdString(), sine16(300.0, 0.2, 4410, 44100, 2), 44100, 2);
  // Hard links give the one wave file 199 more names, "Song 001.wav" to "Song 199.wav", without
  // writing the sound again.
  for (int i = 1; i < 200; ++i)
    ASSERT_EQ(::link(first.toLocal8Bit().constData(), songs.filePath(QString("Song %1.wav").arg(i, 3, 10, QLatin1Char('0'))).toLocal8Bit().constData()), 0);
  // On a file system that tells case apart, "Song 123.lrc" would not open this file; the folder's
  // names have to be compared without regard to case.
  writeFileBytes(songs.filePath("Song 123.Lrc"), "[00:00.10]First line\n[00:00.50]Second line\n[00:00.80]Third\n");
  namespace fs = std::filesystem;  // a folder filled long ago, as a library's is
  // Comes after the last file is written, because adding an entry would set the folder's time to
  // now again.
  fs::last_write_time(fs::path(songs.path().toStdString()), fs::file_time_type::clock::now() - std::chrono::hours(1));
  BrowserMode = BMT_Folder;
  CurrentSonglist = 8;
  FormBrowserIos->SetPath(songs.path());
  Panels().BrowseSlotFolder();
  ASSERT_EQ(BrowserFileCount, 200) << "the songs, not their side file";
  // Read after the browser has shown the folder, so only listings made by the import count. None
  // at all is fine too, hence the upper limit of 1.
  const int listings = FolderListingCount();
  QTest::mouseClick(FormBrowserIos->ButtonSelect, Qt::LeftButton);
  QTest::mouseClick(FormBrowserIos->ButtonSave, Qt::LeftButton);
  FormBrowserIos->EditSlistName->setText("Two hundred");
  QTest::mouseClick(FormBrowserIos->ButtonImport, Qt::LeftButton);
  ASSERT_TRUE(processUntil([this] { return messages.contains("200 files imported"); })) << messages.join("|").toStdString();
  EXPECT_LE(FolderListingCount() - listings, 1);
  int karaoke = 0;
  // Slot index 8 is the list with ID 9.
  for (const TZonvaleSong& s : SongStore->Songs(9)) karaoke += s.Karaoke ? 1 : 0;
  EXPECT_EQ(karaoke, 1) << "the song with its timed lines";
  FormBrowserIos->close();
}

// A second import of a folder with "Don't import if it already exists": the skipped songs' box comes
// first, modal, and the imported count only once it is answered.
TEST_F(FileBrowserShellTest, TheResultsOfAnImportComeOneBoxAfterAnother) {
  QTemporaryDir songs;
  for (const char* name : {"One.wav", "Two.wav"})
    writeWav16(songs.filePath(name).toStdString(), sine16(300.0, 0.2, 22050, 44100, 2), 44100, 2);
  // Runs the whole road from browsing to the Import click, but does not wait for the result,
  // because the two imports report theirs differently.
  const auto importFolder = [&] {
    BrowserMode = BMT_Folder;
    CurrentSonglist = 6;
    FormBrowserIos->SetPath(songs.path());
    Panels().BrowseSlotFolder();
    QTest::mouseClick(FormBrowserIos->ButtonSelect, Qt::LeftButton);
    QTest::mouseClick(FormBrowserIos->ButtonSave, Qt::LeftButton);
    FormBrowserIos->EditSlistName->setText("Twice");
    // Clicked only when off, as a second click would clear a tick kept from the first import. The
    // click lands 4 pixels from the left edge, on the box itself; the middle of a wide widget may
    // lie beyond its label, where a click does nothing.
    if (!FormBrowserIos->CheckBoxSkipDuplicates->isChecked())
      QTest::mouseClick(FormBrowserIos->CheckBoxSkipDuplicates, Qt::LeftButton,  {},
                        QPoint(4, FormBrowserIos->CheckBoxSkipDuplicates->height() / 2));
    ASSERT_TRUE(FormBrowserIos->CheckBoxSkipDuplicates->isChecked());
    QTest::mouseClick(FormBrowserIos->ButtonImport, Qt::LeftButton);
  };
  importFolder();
  ASSERT_TRUE(processUntil([this] { return messages.contains("2 files imported"); })) << messages.join("|").toStdString();
  FormBrowserIos->close();

  // The only new file for the second import: One and Two are skipped, Three is imported, giving
  // the counts 2 and 1 expected below.
  writeWav16(songs.filePath("Three.wav").toStdString(), sine16(330.0, 0.2, 22050, 44100, 2), 44100, 2);
  // An empty presenter takes the recorder's place, so `messages` gets nothing from here until the
  // recorder is put back at the end.
  const InfoMessagePresenter recorder = SetInfoMessagePresenter({});  // the boxes themselves
  // Collects the boxes afresh at each call and leaves out hidden ones, since a closed box may
  // still exist as a top-level widget.
  const auto shownBoxes = [] {
    QList<QMessageBox*> boxes;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) boxes << box;
    return boxes;
  };
  importFolder();
  ASSERT_TRUE(processUntil([&] { return !shownBoxes().isEmpty(); }));
  // Gives a second box the chance to appear, so that finding just one means something.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  QList<QMessageBox*> boxes = shownBoxes();
  ASSERT_EQ(boxes.size(), 1) << "one box at a time";
  EXPECT_TRUE(boxes[0]->text().startsWith("2 song already in database, skipped")) << boxes[0]->text().toStdString();
  EXPECT_EQ(QApplication::activeModalWidget(), boxes[0]);
  QTest::mouseClick(boxes[0]->button(QMessageBox::Ok), Qt::LeftButton);
  // The size is tested first, so `[0]` is never read from an empty list while one box has gone and
  // the next has not come.
  ASSERT_TRUE(processUntil([&] { return shownBoxes().size() == 1 && shownBoxes()[0]->text() == "1 files imported"; }));
  // Fetched again because the old list still points to the box already answered.
  boxes = shownBoxes();
  QTest::mouseClick(boxes[0]->button(QMessageBox::Ok), Qt::LeftButton);
  EXPECT_TRUE(processUntil([&] { return shownBoxes().isEmpty(); }));
  SetInfoMessagePresenter(recorder);
  FormBrowserIos->close();
}

}  // namespace
}  // namespace zv::test
