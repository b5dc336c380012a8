// The song-settings save window on the real program: which settings file it shows and deletes, the
// values it shows for each kind of song, the kinds it refuses, the quick save through the toast, the
// database row, a store folder that cannot be written, and the end of a song while it is open.
#include "../shell_fixture.h"

#include "library/database/data_module.h"
#include "library/lists/current_list.h"
#include "library/songs/song_store.h"
#include "playback/messages/messages.h"
#include "playback/messages/questions.h"
#include "playback/state/paths.h"
#include "playback/state/player_state.h"
#include "playback/transport/sync_procs.h"
#include "shell/windows/save_form.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace zv::test {
namespace {

// Each test drives the real save window through the program's globals: it sets the current song
// and playback state, shows the window, then checks its labels, the store folder and the recorded
// messages. Those globals outlive a test, so TearDown puts the shared ones back and a test that
// changes others restores them itself.
class SaveFormTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    startWithManualEngine();
    ASSERT_NE(FormSave, nullptr) << "the start-up creates the save window";
    ASSERT_TRUE(QDir().mkpath(StoreFolder));
    // The hook stands in for the user: it records the question and answers at once. It reads
    // answerYes at each question, so a test can switch between Yes and No from one click to the
    // next.
    previousHook = SetQuestionHook([this](const TQuestion& q) -> std::optional<TQuestionReply> {
      questions << q.text;
      return TQuestionReply{answerYes ? TAnswer::Yes : TAnswer::No, {}, {}};
    });
    song("/music/Volare.mid", mftMidi);
    QCoreApplication::processEvents();
    // The event loop has just run, so boxes queued by the start-up have arrived and are dropped
    // here; lastMessage then sees only what the test causes.
    messages.clear();
  }
  // The hook captures this fixture, so it must be replaced before the fixture goes.
  void TearDown() override {
    SetQuestionHook(std::move(previousHook));
    FormSave->hide();
    ClearCurrentSong();
    CompanionActive = false;
    StartPositionMs = 0;
    TempoFactor = 1.0;
    CurrentSonglist = 0;
    ShellTest::TearDown();
  }

  // Starts from an empty record, so no field of the previous song survives. An id of 0 makes a
  // plain file, which the window shows as "SongID: N/A"; another id makes a database song.
  static void song(const QString& file, TMediaFileType kind, int id = 0) {
    CurrentSong = MEDIA_FILE{};
    CurrentSong.filename = file;
    CurrentSong.tipo = kind;
    CurrentSong.id = id;
  }
  static QString store(const QString& name) { return QDir(StoreFolder).filePath(name); }
  static void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  }
  static QString text(const QString& prefix, int row) { return FormSave->RowLabel(prefix, row)->text(); }
  // Information boxes are shown from the event loop.
  std::string lastMessage() {
    QCoreApplication::processEvents();
    // With no message yet the index is -1 and value() gives an empty string, so the comparison
    // fails instead of reading outside the list.
    return messages.value(messages.size() - 1).toStdString();
  }

  QStringList questions;
  bool answerYes = true;
  QuestionHook previousHook;
};

TEST_F(SaveFormTest, TheSlotFileWinsOverTheGeneralOneAndDeletingFallsBackToIt) {
  CurrentSonglist = 3;
  // The slot number in the name is the song list plus one, in two digits: list 3 looks for _04.
  touch(store("Volare.mid_04.zvs"));
  touch(store("Volare.mid.zvs"));
  FormSave->show();
  EXPECT_TRUE(SaveWindowOpen);
  EXPECT_EQ(FormSave->LabelFileZVS->text(), "Volare.mid_04.zvs");
  EXPECT_EQ(FormSave->LabelID->text(), "SongID: N/A");
  FormSave->ButtonDelete->click();
  ASSERT_EQ(questions.size(), 1);
  // The question names the song, not the settings file about to be deleted.
  EXPECT_EQ(questions[0], Messages[37] + "\nVolare.mid");
  EXPECT_FALSE(QFileInfo::exists(store("Volare.mid_04.zvs")));
  EXPECT_TRUE(QFileInfo::exists(store("Volare.mid.zvs")));

  FormSave->ButtonClose->click();
  EXPECT_FALSE(SaveWindowOpen);
  // Showing the window again makes it look for a file afresh; the slot file is gone, so it finds
  // the general one.
  FormSave->show();
  EXPECT_EQ(FormSave->LabelFileZVS->text(), "Volare.mid.zvs");
  answerYes = false;
  FormSave->ButtonDelete->click();
  EXPECT_TRUE(QFileInfo::exists(store("Volare.mid.zvs"))) << "No keeps the file";
  answerYes = true;
  FormSave->ButtonDelete->click();
  EXPECT_FALSE(QFileInfo::exists(store("Volare.mid.zvs")));
  // Neither file is left, so this click ends in a message.
  FormSave->ButtonDelete->click();
  EXPECT_EQ(lastMessage(), Messages[36].toStdString());
  QTest::keyClick(FormSave, Qt::Key_Escape);
  EXPECT_FALSE(FormSave->isVisible());
  EXPECT_FALSE(SaveWindowOpen);
}

TEST_F(SaveFormTest, StartPointRowCompanionVolumeAndChannelRows) {
  StartPositionMs = 2500;
  FormSave->show();
  EXPECT_EQ(FormSave->LabelStartPointVal->text(), "-") << "a plain file keeps no start point";
  FormSave->hide();

  song("/music/Volare.mid", mftMidi, 7);
  // For a database song the start point row depends on the value: 0 hides it, 1200 below shows it.
  StartPositionMs = 0;
  FormSave->show();
  EXPECT_EQ(FormSave->LabelID->text(), "SongID: 7");
  EXPECT_TRUE(FormSave->LabelStartPoint->isHidden());
  EXPECT_TRUE(FormSave->LabelStartPointVal->isHidden());
  EXPECT_TRUE(FormSave->LabelFileZVS->isHidden()) << "no settings file for this database song";
  FormSave->hide();

  StartPositionMs = 1200;
  song("/music/Volare.mp3", mftAudio, 7);
  CompanionActive = true;
  CompanionVolume = 70;
  // The pan is shown for a locked channel only: channel 2 reads 40, while the unlocked channel 1
  // reads "-".
  ChannelPanLock[2] = 1;
  ChannelPan[2] = 40;
  ChannelOutput[3] = 2;
  FormSave->show();
  EXPECT_EQ(FormSave->LabelStartPointVal->text(), "1200");
  EXPECT_FALSE(FormSave->LabelStartPointVal->isHidden());
  EXPECT_FALSE(FormSave->Label2ndVol->isHidden());
  EXPECT_EQ(FormSave->Label2ndVol->text(), "70");
  EXPECT_EQ(text("LabelVol", 0), "70 %") << "the companion's volume is the first channel's";
  EXPECT_EQ(text("labelpan", 2), "40") << "found by name whatever the case";
  EXPECT_EQ(text("LabelPan", 1), "-");
  EXPECT_EQ(text("LabelOut", 3), "2");
  EXPECT_TRUE(FormSave->RowLabel("LabelRev", 0)->isHidden()) << "effects only for MIDI songs";
  EXPECT_EQ(FormSave->LabelExtrafile->text(), "(none)");
  // TearDown does not reset the channel arrays, so the lock and the output are put back here.
  ChannelPanLock[2] = 0;
  ChannelOutput[3] = 0;
}

TEST_F(SaveFormTest, TheTempoReadsByKind) {
  struct Case {
    TMediaFileType kind;
    int bpm;
    double factor;
    const char* shown;
  };
  // A MIDI song shows the file's tempo, the change in percent and the result: 120 at factor 1.05
  // gives 5% and 126, 100 at 0.9 gives -10% and 90. An audio file shows the factor alone, 1.25 as
  // 125%, whatever its BPM.
  for (const Case& c : {Case{mftMidi, 120, 1.05, "120 (5%) :126"}, Case{mftMidi, 100, 0.9, "100 (-10%) :90"},
                        Case{mftAudio, 120, 1.25, "125%"}}) {
    song("/music/a.mid", c.kind);
    FileBpm = c.bpm;
    TempoFactor = c.factor;
    FormSave->show();
    EXPECT_EQ(FormSave->LabelTempo->text(), c.shown);
    FormSave->hide();
  }
}

TEST_F(SaveFormTest, PdfAndTextAreRefusedAndYoutubeIsSaved) {
  for (TMediaFileType kind : {mftPdf, mftTxt}) {
    song("/music/sheet.pdf", kind);
    messages.clear();
    FormSave->show();
    EXPECT_EQ(lastMessage(), Messages[34].toStdString());
    messages.clear();
    EXPECT_FALSE(FormSave->isVisible()) << "refused at show";
    // The handler is called directly, since the refused window is not on the screen to be clicked.
    FormSave->ButtonSaveClick();
    EXPECT_EQ(lastMessage(), Messages[82].toStdString()) << "and at save";
  }
  // The settings file takes its name from the last part of the address, here abc.
  song("https://youtu.be/abc", mftYTB);
  FormSave->show();
  FormSave->ButtonSave->click();
  EXPECT_EQ(lastMessage(), Messages[35].toStdString());
  EXPECT_TRUE(QFileInfo::exists(store("abc.zvs")));
  EXPECT_FALSE(FormSave->isVisible());
}

TEST_F(SaveFormTest, QuickSaveReportsThroughTheToastAndOpensNoWindow) {
  messages.clear();
  FormSave->QuickSave();
  // Gives a wrongly queued box the chance to appear, so that the empty list below proves
  // something.
  QCoreApplication::processEvents();
  EXPECT_TRUE(messages.isEmpty());
  EXPECT_EQ(wMainW->LabelWarning->text().toStdString(), Messages[35].toStdString());
  EXPECT_FALSE(FormSave->isVisible());
  EXPECT_FALSE(FormSave->FQuicksave);
  // Pins the length of the saved file, so a change to its layout shows up here.
  EXPECT_EQ(QFileInfo(store("Volare.mid.zvs")).size(), 6360);
}

TEST_F(SaveFormTest, AStoreFolderThatCannotBeWrittenReportsIt) {
  // A file where the folder should be: no user, however privileged, writes into it.
  const QString folder = StoreFolder;
  StoreFolder = QDir(folder).filePath("blocked");
  touch(StoreFolder);
  FormSave->show();
  FormSave->ButtonSave->click();
  // store() builds its path from StoreFolder, so the expected text names the blocked folder; the
  // real one may be put back only after this line.
  EXPECT_EQ(lastMessage(), (Messages[34] + "\n" + store("Volare.mid.zvs")).toStdString());
  EXPECT_FALSE(FormSave->isVisible());
  StoreFolder = folder;
}

TEST_F(SaveFormTest, ADatabaseSongIsSavedToItsRow) {
  ASSERT_NE(DMMain, nullptr);
  ASSERT_EQ(DMMain->DB.exec("INSERT INTO SONGS (ID, ID_SONGLIST, FILENAME, TITLE, SINGER, AUTHOR, MIME, KARAOKE, "
                            "CHORDS, PROG, START_POS, END_POS, EDITED) VALUES (41, 0, '/music/Volare.mid', 'Volare', "
                            "'', '', 'MIDI', 'N', 'N', 1, 0, 0, 'N')"),
            1);
  song("/music/Volare.mid", mftMidi, 41);
  // The row keeps the tempo in whole percent: 0.85 is read back as 85.
  TempoFactor = 0.85;
  FormSave->show();
  FormSave->ButtonSave->click();
  EXPECT_EQ(lastMessage(), Messages[119].toStdString());
  EXPECT_EQ(SongStore->LoadSong(41).TempoNew, 85);
  EXPECT_FALSE(QFileInfo::exists(store("Volare.mid.zvs"))) << "a database song keeps no file";

  // No row has ID 42, so the save to the database must fail and say so.
  song("/music/Other.mid", mftMidi, 42);
  FormSave->ButtonSaveClick();
  EXPECT_EQ(lastMessage(), "Error while saving in database!");
}

TEST_F(SaveFormTest, WhileTheWindowIsOpenASongsEndRequestsNoNextSong) {
  // With the stop flag off, a song's end would normally request the next one, so the open window
  // is what holds it back.
  NextSongIsStop = false;
  PlayNextRequested = false;
  FormSave->show();
  EXPECT_FALSE(EndOfSong("test end"));
  EXPECT_FALSE(PlayNextRequested);
  FormSave->hide();
  EXPECT_TRUE(EndOfSong("test end")) << "closed, the list goes on";
  PlayNextRequested = false;
  NextSongIsStop = true;
}

}  // namespace
}  // namespace zv::test
