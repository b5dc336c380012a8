// The song-events editor on the real program with a WAV song on the "no sound" engine: adding at the
// play position, the grid's edits and their clamps, deleting one or all, the picked file and the paths
// an event cannot hold, the highlighted row, the next-song caption, Restart and the seek bar.
#include "../shell_fixture.h"

#include "library/files/song_events.h"
#include "library/files/song_settings_file.h"
#include "playback/messages/questions.h"
#include "playback/start/song_start.h"
#include "playback/state/paths.h"
#include "playback/state/player_state.h"
#include "playback/transport/transport.h"
#include "shell/tick/tick_state.h"
#include "shell/windows/events_form.h"
#include "shell/windows/options_window.h"
#include "shell/windows/save_form.h"
#include "test_support.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

namespace zv::test {
namespace {

// Drives the song-events editor through its own widgets while a real four-second WAV plays on the
// manual engine. SetUp starts the program, writes and plays the song, installs a question hook
// that records each text and answers Yes, and then shows a fresh form. The tests add, edit and
// delete through the grid and buttons and check the result in the shared globals, mainly
// SongEvents, PositionMs and CurrentSong. Since those globals outlive a test, TearDown destroys
// the form, restores the hook and clears the events before the program stops.
class EventsFormTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    startWithManualEngine();
    wav = QString::fromStdString(songs.file("Volare.wav"));
    // 4 * 44100 frames at 44100 Hz make exactly 4 seconds. The 4000 ms clamp and the seek to 2.0 s
    // further down rest on this length.
    writeWav16(wav.toStdString(), sine16(330.0, 0.3, 4 * 44100, 44100, 2), 44100, 2);
    PlaySongAt(0, wav);
    ASSERT_EQ(CurrentSong.tipo, mftAudio);
    ASSERT_EQ(SongLengthSec, 4);
    // The hook replaces the question window, so a delete goes on without a user and the test can
    // still read what was asked.
    previousHook = SetQuestionHook([this](const TQuestion& q) -> std::optional<TQuestionReply> {
      questions << q.text;
      return TQuestionReply{TAnswer::Yes, {}, {}};
    });
    form = std::make_unique<TFormEvents>();
    PositionMs = 0;
    form->show();
    // Messages show up in the list once the event loop has run. Running it here and then clearing
    // the list makes messages.value(0) the test's own first message.
    QCoreApplication::processEvents();
    messages.clear();
  }
  void TearDown() override {
    form.reset();
    // The hook captures this fixture, so it has to be gone before the fixture is.
    SetQuestionHook(std::move(previousHook));
    ClearEvents();
    PositionMs = 0;
    ShellTest::TearDown();
  }

  // Adds an event of the given type at exactly `at` milliseconds by way of the form's own
  // controls. `at` must be 1 or more, because it is unsigned and at - 1 would wrap for 0.
  void add(int type, std::uint32_t at, int value = 0) {
    form->ComboEvType->setCurrentIndex(type);
    // A file event needs a picked file. The type is chosen first because a change of type forgets
    // the file picked before.
    if (type == 1) {
      PickedFilePath = "/sheets/a.pdf";
      form->ReturnPicked();
    }
    // The value goes in after the type, because the type sets the box's range. For type 2 the
    // default 0 becomes 1, the lowest value of 1 to 999.
    form->NumberBoxPar->setValue(value);
    // The form stamps an event one millisecond after the position, so 1999 here gives an event at
    // 2000.
    PositionMs = at - 1;
    form->ButtonADD->click();
  }
  // Setting the item's text raises the table's change signal, so the form's clamps run as they do
  // for a typed value. The cell must exist already, since item() returns null for an empty one.
  void edit(int row, int column, const QString& text) { form->StringGrid1->item(row, column)->setText(text); }
  QString cell(int row, int column) const { return form->StringGrid1->item(row, column)->text(); }

  TempDir songs;
  QString wav;
  std::unique_ptr<TFormEvents> form;
  QStringList questions;
  QuestionHook previousHook;
};

TEST_F(EventsFormTest, ShowingPutsTheListInItsStopStateWithTheTypeTable) {
  EXPECT_TRUE(EventsEditorShown);
  EXPECT_TRUE(NextSongIsStop);
  EXPECT_EQ(wMainW->LabelNext->text(), "STOP");
  EXPECT_EQ(form->ComboEvType->count(), 5);
  EXPECT_EQ(form->LabelEvFilename->text(), "NO .zgev file");
  EXPECT_EQ(form->EventsFilePath, wav + ".zgev");
  struct Case {
    int type;
    bool valueEnabled, fileEnabled;
    int lowest, highest, value;
    const char* hint;
  };
  // Types 1 and 3 take no number, so their box is disabled and stays at -12 to 12. Type 4 starts
  // at 100 although the 0 left by type 3 lies within its range, so choosing a type sets the value
  // and does not merely clamp it.
  for (const Case& c : {Case{0, true, false, -12, 12, 0, "-12/+12"}, Case{1, false, true, -12, 12, 0, "Choose[..]"},
                        Case{2, true, false, 1, 999, 1, "1-999"}, Case{3, false, false, -12, 12, 0, ""},
                        Case{4, true, false, 0, 100, 100, "0-100"}}) {
    form->ComboEvType->setCurrentIndex(c.type);
    EXPECT_EQ(form->NumberBoxPar->isEnabled(), c.valueEnabled) << c.type;
    EXPECT_EQ(form->ButtonExtraSel->isEnabled(), c.fileEnabled) << c.type;
    EXPECT_EQ(form->NumberBoxPar->minimum(), c.lowest) << c.type;
    EXPECT_EQ(form->NumberBoxPar->maximum(), c.highest) << c.type;
    EXPECT_EQ(form->NumberBoxPar->value(), c.value) << c.type;
    EXPECT_EQ(form->LabelInfo2->text(), c.hint) << c.type;
  }
  form->hide();
  EXPECT_FALSE(EventsEditorShown);
  EXPECT_FALSE(form->TimerEvents->isActive());
}

TEST_F(EventsFormTest, AddingAndEditingFollowTheClamps) {
  PositionMs = 0;
  form->ButtonADD->click();
  ASSERT_EQ(SongEvents.size(), 1u);
  EXPECT_EQ(SongEvents[0].time, 1u) << "an event at time 0 would never fire";

  // Type 1 without a picked file is refused, and the list keeps its single event.
  form->ComboEvType->setCurrentIndex(1);
  form->ButtonADD->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(messages.value(0), "Choose a valid file before!");
  EXPECT_EQ(SongEvents.size(), 1u);

  add(1, 2000);
  ASSERT_EQ(SongEvents.size(), 2u);
  EXPECT_EQ(cell(1, 3), "/sheets/a.pdf");
  EXPECT_EQ(cell(1, 1), "Image/Txt/Pdf");

  // 20 is clamped to 12, the top of the range for type 0.
  edit(0, 2, "20");
  EXPECT_EQ(SongEvents[0].par1, 12);
  edit(1, 2, "7");
  EXPECT_EQ(SongEvents[1].par1, 0) << "a file event carries no number";
  edit(0, 2, "abc");
  EXPECT_EQ(SongEvents[0].par1, 12) << "no number changes nothing";
  EXPECT_EQ(cell(0, 2), "12");
  // 99999 is clamped to 4000, which puts the edited event behind the one at 2000. The two rows
  // swap, so the next edit of row 0 changes the file event and takes it from 2000 to 1.
  edit(0, 0, "99999");
  EXPECT_EQ(SongEvents[1].time, 4000u) << "past the end: the song's length, sorted after the other";
  EXPECT_EQ(SongEvents[1].mType, 0);
  edit(0, 0, "-5");
  EXPECT_EQ(SongEvents[0].time, 1u);

  PickedFilePath = "/sheets/b.txt";
  form->ComboEvType->setCurrentIndex(1);
  form->ReturnPicked();
  EXPECT_EQ(form->EventLinkedFile, "/sheets/b.txt");
  form->ComboEvType->setCurrentIndex(2);
  form->ComboEvType->setCurrentIndex(1);
  EXPECT_TRUE(form->EventLinkedFile.isEmpty()) << "another type forgets the file";
  EXPECT_TRUE(form->LabelParString->text().isEmpty());
}

TEST_F(EventsFormTest, APathTheRecordCannotHoldIsRefused) {
  form->ComboEvType->setCurrentIndex(1);
  // The first path has 8 + 250 + 4 = 262 characters, which is too long. The second is short but
  // holds a character outside the code page.
  for (const QString& path : {QString("/sheets/" + QString(250, 'a') + ".pdf"), QString("/sheets/\u4E2D.pdf")}) {
    PickedFilePath = path;
    form->ReturnPicked();
    EXPECT_TRUE(form->EventLinkedFile.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.value(messages.size() - 1), "File Error!");
  }
  PickedFilePath = "/sheets/caf\u00E9.pdf";  // in the code page
  form->ReturnPicked();
  EXPECT_EQ(form->EventLinkedFile, PickedFilePath);

  form->ButtonExtraSel->click();
  EXPECT_EQ(BrowserMode, BMT_ExtraFile);
}

TEST_F(EventsFormTest, DeleteAllRemovesTheFileAtOnceASingleDeleteWaitsForSave) {
  add(0, 1000, 2);
  add(4, 2000, 50);
  form->ButtonSave->click();
  const QString file = wav + ".zgev";
  ASSERT_TRUE(QFileInfo::exists(file));
  EXPECT_EQ(form->LabelEvFilename->text(), file);

  // The current cell decides which event is deleted. The time in the question confirms that it was
  // the one in row 0.
  form->StringGrid1->setCurrentCell(0, 0);
  form->ButtonDevEv->click();
  EXPECT_EQ(questions.value(0), "Delete event at 1000");
  EXPECT_EQ(SongEvents.size(), 1u);
  // Loading replaces the list in memory with the file's content, which shows that the single
  // delete had not touched the file.
  ASSERT_TRUE(LoadEvents(file));
  EXPECT_EQ(SongEvents.size(), 2u) << "the file still holds both";

  // The events were reloaded behind the form's back, so the grid is filled again before everything
  // is removed.
  form->FillEventsGrid();
  form->ButtonRemove->click();
  EXPECT_TRUE(SongEvents.empty());
  EXPECT_FALSE(QFileInfo::exists(file));
  EXPECT_EQ(form->StringGrid1->rowCount(), 0);
}

TEST_F(EventsFormTest, AFailedSaveKeepsTheTimeline) {
  add(0, 1000, 2);
  // The folder "none" is never created, so the file cannot be written there.
  form->EventsFilePath = QDir(QString::fromStdString(songs.file("none"))).filePath("x/y.zgev");
  form->ButtonSave->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(messages.value(messages.size() - 1), "Error while saving events");
  EXPECT_EQ(SongEvents.size(), 1u);
}

TEST_F(EventsFormTest, TheHighlightedRowFollowsThePosition) {
  add(0, 1000);
  add(0, 2000);
  struct Case {
    std::uint32_t position;
    int row;
  };
  // An event counts as passed only once the position is beyond its time: 1000 still gives -1 and
  // 1001 gives row 0. The last case jumps back to 100 and must drop the highlight again.
  for (const Case& c : {Case{500, -1}, Case{1000, -1}, Case{1001, 0}, Case{2500, 1}, Case{100, -1}}) {
    PositionMs = c.position;
    form->TimerEventsTimer();
    EXPECT_EQ(form->PassedEventRow, c.row) << c.position;
    EXPECT_EQ(form->ShownEventRow, c.row) << c.position;
    EXPECT_EQ(form->LabelTime->text(), QString::number(c.position + 1));
  }
}

TEST_F(EventsFormTest, RestartAppliesTheSavedSettingsAgainAndTheEventsFireAgain) {
  // 70 and 3 go into the song's settings file and the live values are then changed, so Restart can
  // only get them back from the file.
  SongVolume = 70;
  KeyShift = 3;
  CaptureSongSettings();
  SaveSongSettingsFile(PlainSongSettingsPath(wav));
  SongVolume = 30;
  KeyShift = -5;
  TempoFactor = 1.2;
  // Marks as if events had already fired. Restart has to put both back to -1, or the event added
  // below might not fire.
  FirstFiredEvent = LastFiredEvent = 2;
  SeekToMs(3000, false);
  form->ButtonRestart->click();
  EXPECT_EQ(SongVolume, 70);
  EXPECT_EQ(KeyShift, 3);
  EXPECT_EQ(FirstFiredEvent, -1);
  EXPECT_EQ(LastFiredEvent, -1);
  EXPECT_LT(CurrentPositionSec(), 0.1);
  EXPECT_EQ(wMainW->SongVolume->value(), 70);

  AddEvent(4, 300, 50, 0, 0, 0, QString());
  // Steps until the event at 300 ms has set the volume, but at most six times, so a missing event
  // fails the test instead of hanging it.
  for (int i = 0; i < 6 && SongVolume != 50; ++i) stepProgram([](int) {});
  EXPECT_EQ(SongVolume, 50) << "the volume event fires again as the song plays from its start";
  TempoFactor = 1.0;
}

TEST_F(EventsFormTest, TheSeekBarPreviewsOnMoveAndSeeksOnRelease) {
  form->resize(800, 500);
  QProgressBar* bar = form->ProgressSeek;
  // The middle of the bar stands for 50 percent, which is 2.0 s of the 4-second song.
  const QPointF half(bar->width() / 2.0, bar->height() / 2.0);
  QEnterEvent enter(half, half, bar->mapToGlobal(half));
  QCoreApplication::sendEvent(bar, &enter);
  EXPECT_TRUE(form->FocusOnEVProgress);
  QMouseEvent move(QEvent::MouseMove, half, bar->mapToGlobal(half), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(bar, &move);
  EXPECT_EQ(bar->value(), 50);
  EXPECT_LT(CurrentPositionSec(), 0.1) << "moving only previews";
  // The song is still near its start, so a timer that wrote the play position would pull the bar
  // from 50 back to about 0.
  form->TimerEventsTimer();
  EXPECT_EQ(bar->value(), 50) << "the timer leaves the bar alone under the pointer";
  QMouseEvent up(QEvent::MouseButtonRelease, half, bar->mapToGlobal(half), Qt::LeftButton, Qt::NoButton,
                 Qt::NoModifier);
  QCoreApplication::sendEvent(bar, &up);
  EXPECT_NEAR(CurrentPositionSec(), 2.0, 0.1);
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(bar, &leave);
  EXPECT_FALSE(form->FocusOnEVProgress);
}

}  // namespace
}  // namespace zv::test

namespace zv::test {
namespace {

// The main window's buttons reach the three settings windows.
TEST_F(EventsFormTest, TheMainWindowsButtonsOpenTheSettingsWindows) {
  // The fixture's form goes first, so that only the window made by the main window's button drives
  // EventsEditorShown.
  form.reset();
  wMainW->ButtonEvents->click();
  ASSERT_NE(FormEvents, nullptr) << "made on first use";
  EXPECT_TRUE(FormEvents->isVisible());
  EXPECT_TRUE(EventsEditorShown);
  TFormEvents* first = FormEvents;
  FormEvents->ButtonClose->click();
  EXPECT_FALSE(EventsEditorShown);
  wMainW->ButtonEvents->click();
  EXPECT_EQ(FormEvents, first) << "and kept";
  FormEvents->hide();

  wMainW->ButtonSave->click();
  ASSERT_NE(FormSave, nullptr);
  EXPECT_TRUE(FormSave->isVisible());
  EXPECT_TRUE(SaveWindowOpen);
  FormSave->hide();

  wMainW->ButtonOptions->click();
  ASSERT_NE(Form2, nullptr);
  EXPECT_TRUE(Form2->isVisible());
  EXPECT_FALSE(wMainW->isVisible());
  Form2->ButtonClose->click();
  EXPECT_TRUE(wMainW->isVisible());
}

}  // namespace
}  // namespace zv::test
