// The options window on the real program: every row of its table round-trips through Show and Apply,
// the values a control cannot hold, the table's transforms, the re-initialisation the change flags ask
// for (over recording fakes), the two hidden gestures, the lists, the dependent controls and the pages.
#include "../shell_fixture.h"

#include "playback/messages/messages.h"
#include "playback/messages/questions.h"
#include "playback/midi/midi_out.h"
#include "playback/midi/sound_banks.h"
#include "playback/services/shell_services.h"
#include "playback/state/options.h"
#include "playback/state/paths.h"
#include "playback/transport/audio_routing.h"
#include "shell/windows/options_table.h"
#include "shell/windows/options_window.h"
#include "shell/windows/options_window_lists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

namespace zv::test {
namespace {

// Checks the options window from its controls through to the option globals and the saved file.
// Showing the window loads the controls from the globals, Apply writes them back, saves the file
// and asks for whatever re-initialisation the change flags call for, and Close leaves the globals
// alone. This recorder stands in for the real re-initialisation and keeps the calls in order, so
// no device is re-opened and the sequence can be compared. The fixture lends it to the program's
// own window, Form2, and must take it back before it is destroyed.
class RecordingReinit : public OptionsReinit {
public:
  void StopPlayback() override { calls << "stop"; }
  void MidiOutAllOff() override { calls << "midi off"; }
  void LoadSoundBanks() override { calls << "banks"; }
  void OpenAudioOutputs() override { calls << "outputs"; }
  void SetVideoLegacyMode(bool legacy) override { calls << (legacy ? "legacy on" : "legacy off"); }
  QStringList calls;
};

class OptionsWindowTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    startWithManualEngine();
    ASSERT_NE(Form2, nullptr) << "the start-up creates the options window";
    Form2->SetReinit(&reinit);
    // answerYes is read when a question is asked, so a test can change the answer between two
    // questions.
    previousHook = SetQuestionHook([this](const TQuestion& q) -> std::optional<TQuestionReply> {
      questions << q.text;
      return TQuestionReply{answerYes ? TAnswer::Yes : TAnswer::No, {}, {}};
    });
    QCoreApplication::processEvents();
    messages.clear();
  }
  void TearDown() override {
    SetQuestionHook(std::move(previousHook));
    // The window holds a pointer to a member of this fixture, so the pointer is cleared before the
    // fixture goes. Form2 can be null here if SetUp stopped at its assertion.
    if (Form2) {
      Form2->SetReinit(nullptr);
      Form2->hide();
    }
    // Tests change these globals, and the next test must not start with their values.
    LOG_ON = false;
    SoundBankCount = 4;
    ShellTest::TearDown();
  }

  TForm2& f() { return *Form2; }
  // The options file as saved, key by key.
  static QJsonObject savedOptions() {
    QFile file(OptionsFilePath);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    // The JSON starts after three leading bytes. currentOptions cuts the same three, so both
    // objects can be compared key by key.
    return QJsonDocument::fromJson(file.readAll().mid(3)).object();
  }
  static QJsonObject currentOptions() { return QJsonDocument::fromJson(OptionsFileText().mid(3)).object(); }
  // With no message at all the index is -1, for which value() returns an empty string. The gesture
  // table uses that as "nothing was reported".
  std::string lastMessage() {
    QCoreApplication::processEvents();
    return messages.value(messages.size() - 1).toStdString();
  }
  // Moves each running slide to its end time, which finishes it at once, so the tests need not
  // wait for the animation.
  static void finishSlides() {
    for (QPropertyAnimation* a : Form2->ScrollAnimation)
      if (a->state() == QAbstractAnimation::Running) a->setCurrentTime(a->duration());
  }

  RecordingReinit reinit;
  QStringList questions;
  bool answerYes = true;
  QuestionHook previousHook;
};

// State k of a control: every item of a list (the ends of the long ones first), both ends and the
// middle of a range, both states of a box, and for the colour lists a colour that is no named one.
void setState(QWidget* control, int k) {
  if (auto* box = qobject_cast<QCheckBox*>(control)) {
    box->setChecked(k % 2 == 1);
  } else if (auto* slider = qobject_cast<QSlider*>(control)) {
    // A range of 1 to 999 gives 1, 999 and 500 for k = 0, 1 and 2, and then starts over.
    slider->setValue(std::array{slider->minimum(), slider->maximum(), (slider->minimum() + slider->maximum()) / 2}[k % 3]);
  } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
    spin->setValue(std::array{spin->minimum(), spin->maximum(), (spin->minimum() + spin->maximum()) / 2}[k % 3]);
  } else if (auto* list = qobject_cast<QComboBox*>(control)) {
    // Even states use a colour outside the named ones, a different one for each k. Odd states fall
    // through to the branch below and choose a named item.
    if (control->objectName().startsWith("ColorComboBox") && k % 2 == 0) {
      ShowColour(list, 0x80123456u + unsigned(k));
    } else if (list->count() > 0) {
      const int n = list->count();
      // A list of up to 19 items has each one chosen within the 19 rounds. A longer one gets its
      // first and last item and then item k, so the 201 fine-tune entries are tried at 0, 200, 2,
      // 3 and on to 18.
      list->setCurrentIndex(n > 19 && k < 2 ? (k == 0 ? 0 : n - 1) : k % n);
    }
  }
}

TEST_F(OptionsWindowTest, EveryRowRoundTripsThroughShowAndApplyAndTheOtherKeysStayUntouched) {
  for (int k = 0; k < 19; ++k) {
    f().show();
    for (const TOptionRow& row : OptionTable()) {
      // Rows without an apply function write no option from a control, so there is nothing to set
      // for them.
      if (!row.apply) continue;
      QWidget* control = f().findChild<QWidget*>(row.control);
      ASSERT_NE(control, nullptr) << row.control.toStdString();
      setState(control, k);
      // Writes the option straight from the control, without going through the Apply button.
      row.apply(control);
    }
    if (AudioRouting) AudioRouting->SetAudioRouting(AUDIO_OUTPUTS);  // as the start-up leaves the table
    // Closes without applying, so the options stay as the rows have just written them and can
    // serve as the expected values.
    f().ButtonCloseClick();
    const QJsonObject expected = currentOptions();

    // This second pass is the real test. The controls are loaded from the options and written
    // back, so a row whose loading and applying do not mirror each other changes its key.
    f().show();
    f().ButtonApply->click();
    EXPECT_FALSE(f().isVisible());
    const QJsonObject saved = savedOptions();
    // The key sets must match first, or the loop over the expected keys would miss an extra one in
    // the file.
    ASSERT_EQ(saved.keys(), expected.keys());
    for (const QString& key : expected.keys())
      EXPECT_EQ(saved[key], expected[key]) << "state " << k << ", " << key.toStdString();
  }
  EXPECT_TRUE(reinit.calls.isEmpty()) << "Apply without a touch re-opens nothing";
}

TEST_F(OptionsWindowTest, ValuesAControlCannotHoldComeBackAsTheControlHoldsThemOrStay) {
  f().show();
  // Index 2 is an unplugged port only if there are at most two destinations, 0 and 1. With more of
  // them it would be a real choice, and the last check is skipped.
  const bool fewDestinations = MidiOutDestinations.size() <= 2;
  const int devices = f().ComboAudioOut->count();
  f().hide();
  // None of these five values can be shown exactly by its control. The first four come back as 60,
  // 1024, 18 and 500, while the scroll time stays as it is.
  VIDEO_MAX_FPS = 25;
  VIDEO_MAX_RESOLUTION = 800;
  SONGBOOK_LYRSIZE = 17;
  MAIN_BUFFER = 600;
  KAR_SCROLL_TIME = 200;
  // Both device numbers lie past the end of the list, as if the device had been removed since it
  // was chosen.
  ID_AUDIODEVICE = std::int16_t(devices + 3);
  AUDIO_OUTPUTS[1].AudioOutID = devices + 5;
  if (AudioRouting) AudioRouting->SetAudioRouting(AUDIO_OUTPUTS);
  MIDIOUTINDEX = 2;
  f().show();
  EXPECT_EQ(f().ComboVideoFps->currentText(), "60 fps");
  f().ButtonApply->click();
  EXPECT_EQ(VIDEO_MAX_FPS, 60);
  EXPECT_EQ(VIDEO_MAX_RESOLUTION, 1024);
  EXPECT_EQ(SONGBOOK_LYRSIZE, 18u);
  EXPECT_EQ(MAIN_BUFFER, 500);
  EXPECT_EQ(KAR_SCROLL_TIME, 200u) << "a scroll time outside the table is kept";
  EXPECT_EQ(ID_AUDIODEVICE, devices + 3) << "a device that is gone stays chosen";
  EXPECT_EQ(AUDIO_OUTPUTS[1].AudioOutID, devices + 5);
  if (fewDestinations) {
    EXPECT_EQ(MIDIOUTINDEX, 2) << "the unplugged port stays chosen";
  }
}

TEST_F(OptionsWindowTest, TheTablesTransforms) {
  // The label's frequency follows from the shift in cents: 440 * 2^(-32/1200) is about 431.9,
  // shown as 432Hz.
  FINE_PITCH = -32;
  CHORD_BAR_CHORDNUM = 3;
  // This option is not the list index: -1 shows as item 2 and must be written back as -1.
  CHANGE_CHORD_NOTATION = -1;
  KAR_SCROLL_TIME = 300;
  f().show();
  EXPECT_EQ(f().ComboBoxFineTune->currentText(), "-32 (432Hz)");
  EXPECT_EQ(f().ComboChordCells->currentText(), "3 Chords");
  EXPECT_EQ(f().ComboChordNotation->currentIndex(), 2);
  EXPECT_EQ(f().ComboScrollSpeed->currentText(), "Medium");
  f().ComboBoxFineTune->setCurrentIndex(f().ComboBoxFineTune->findText("0 (440Hz)"));
  f().ComboChordCells->setCurrentIndex(f().ComboChordCells->findText("8 Chords"));
  f().ButtonApply->click();
  EXPECT_EQ(FINE_PITCH, 0);
  EXPECT_EQ(CHORD_BAR_CHORDNUM, 8u);
  EXPECT_EQ(CHANGE_CHORD_NOTATION, -1);
  CHANGE_CHORD_NOTATION = 5;
  f().show();
  EXPECT_EQ(f().ComboChordNotation->currentText(), Messages[110]);
}

TEST_F(OptionsWindowTest, TheChangeFlagsAskForTheirReinitialisationOnly) {
  f().show();
  f().CheckStop->click();
  f().ButtonApply->click();
  EXPECT_TRUE(reinit.calls.isEmpty()) << "a box of page 1 re-opens nothing";
  EXPECT_TRUE(STOP_PLAYLIST);

  f().show();
  // A key press on the focused list is a change made by the user, which is what raises the flag.
  // One step down moves from item 0 to item 1.
  f().ComboDrumFxMode->setFocus();
  QTest::keyClick(f().ComboDrumFxMode, Qt::Key_Down);
  f().ButtonApply->click();
  EXPECT_EQ(reinit.calls, (QStringList{"outputs", "banks"}));
  EXPECT_EQ(ZSE_DRUMFX_MODE, 1);

  // The recorder keeps adding to its list, so it is emptied before each further Apply.
  reinit.calls.clear();
  f().show();
  // Opening the list already counts as a touch, so the outputs and banks are loaded again even
  // though the item stays the same.
  f().ComboAudioMode->showPopup();
  f().ComboAudioMode->hidePopup();
  f().ButtonApply->click();
  EXPECT_EQ(reinit.calls, (QStringList{"outputs", "banks"})) << "opened and closed without a change";

  reinit.calls.clear();
  f().show();
  f().CheckMidiFX->click();
  f().CheckVideoLegacyMode->click();
  f().ButtonApply->click();
  // A MIDI change silences playback before the banks are loaded again and leaves the outputs
  // alone. The video mode comes last.
  EXPECT_EQ(reinit.calls, (QStringList{"stop", "midi off", "banks", "legacy on"}));
}

TEST_F(OptionsWindowTest, CloseLeavesTheOptionsAndTheNextShowDiscardsTheChanges) {
  STOP_PLAYLIST = false;
  f().show();
  EXPECT_FALSE(wMainW->isVisible()) << "the main window hides while the options show";
  f().CheckStop->click();
  f().CheckMidiFX->click();
  f().ButtonClose->click();
  EXPECT_TRUE(wMainW->isVisible());
  EXPECT_FALSE(STOP_PLAYLIST);
  // Close does not clear the flag. The next show does, so the Apply below has nothing to
  // re-initialise.
  EXPECT_TRUE(f().MidiSettingsChanged);
  f().show();
  EXPECT_FALSE(f().CheckStop->isChecked());
  EXPECT_FALSE(f().MidiSettingsChanged);
  f().ButtonApply->click();
  EXPECT_TRUE(reinit.calls.isEmpty());
}

TEST_F(OptionsWindowTest, AFailedSaveIsReportedAndTheWindowClosesAllTheSame) {
  const QString path = OptionsFilePath;
  // The options file itself is used as a folder here, so nothing can be written under this path.
  OptionsFilePath = path + "/missing-folder/zvopt.ini";
  f().show();
  f().ButtonApply->click();
  // The real path is put back before the checks, because it is a global that the rest of the
  // program uses.
  OptionsFilePath = path;
  EXPECT_EQ(lastMessage(), "ERROR :Cannot save Options");
  EXPECT_FALSE(f().isVisible());
  EXPECT_TRUE(wMainW->isVisible());
}

TEST_F(OptionsWindowTest, TheHiddenGestures) {
  struct Case {
    bool logBefore;
    QString clicks;  // C: one of the fourteen labels, V: the version label
    bool logAfter;
    bool reset;
    const char* lastMessage;
  };
  // Labels and version label share one count, as 6 + 5 = 11 clicks trigger the reset. A label
  // click that reaches 11 turns the log on, and a version click that reaches 11 resets the
  // options. With the log already on, a single label click turns it off, so the twelfth undoes the
  // eleventh. A version click as the twelfth does nothing.
  const std::vector<Case> cases{
      {false, QString(11, 'C'), true, false, "Dev log active"},
      {false, QString(12, 'C'), false, false, "Dev log disabled"},
      {true, "C", false, false, "Dev log disabled"},
      {false, QString(6, 'C') + QString(5, 'V'), false, true, "OPTION RESET"},
      {false, QString(11, 'C') + "V", true, false, "Dev log active"},
      {false, QString(10, 'V'), false, false, ""},
      {false, QString(11, 'V'), false, true, "OPTION RESET"},
  };
  const std::array<QLabel*, 14> labels{f().LabelCTZ, f().LabelKarFore, f().LabelKarBack, f().LabelKarInactive,
                                       f().LabelColorChords, f().LabelColorForeChords, f().LabelSongBookSizes,
                                       f().Label15, f().Label16, f().LabelRows, f().LabelCols, f().LabelSlistPos,
                                       f().Label19, f().Label18};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clicks.toStdString());
    LOG_ON = c.logBefore;
    STOP_PLAYLIST = true;  // the reset makes it false again
    messages.clear();
    f().show();
    // The label clicks go round the labels, which shows that the count belongs to all of them
    // together and not to one label.
    int i = 0;
    for (QChar click : c.clicks)
      QTest::mouseClick(click == 'C' ? labels[std::size_t(i++ % 14)] : f().LabelVersion, Qt::LeftButton);
    EXPECT_EQ(bool(LOG_ON), c.logAfter);
    EXPECT_EQ(STOP_PLAYLIST, !c.reset);
    EXPECT_EQ(f().isVisible(), !c.reset) << "the reset closes the window";
    EXPECT_EQ(lastMessage(), c.lastMessage);
    if (c.reset) {
      EXPECT_EQ(savedOptions()["STOP_PLAYLIST"].toBool(), false) << "and writes the defaults";
    }
    // Cases without a reset leave the window open. Hiding it makes the next case begin with a real
    // show and a count from zero.
    f().hide();
  }

  // No comes first and must leave the option true. Yes then resets it to false.
  for (bool yes : {false, true}) {
    answerYes = yes;
    STOP_PLAYLIST = true;
    f().show();
    f().ButtonReset->click();
    EXPECT_EQ(questions.last(), "Reset options to default values?");
    EXPECT_EQ(STOP_PLAYLIST, !yes);
  }
}

TEST_F(OptionsWindowTest, ListsAndDependentControls) {
  EXPECT_EQ(f().ComboBoxFineTune->count(), 201);
  // The list runs from -100 to 100, so the index is the value plus 100: -32 is at 68 and 0 is at
  // 100.
  EXPECT_EQ(f().ComboBoxFineTune->itemText(68), "-32 (432Hz)");
  EXPECT_EQ(f().ComboBoxFineTune->itemText(100), "0 (440Hz)");
  EXPECT_EQ(f().ComboBoxFineTune->itemText(101), "1");
  f().show();
  EXPECT_EQ(f().ComboWaitSeconds->count(), 11);
  EXPECT_EQ(f().ComboKarSize->itemText(9), KaraokeSizeNames[9]);

  f().ComboKarDisplay->setCurrentIndex(3);
  EXPECT_FALSE(f().ComboScrollSpeed->isHidden());
  f().ComboKarDisplay->setCurrentIndex(1);
  EXPECT_TRUE(f().ComboScrollSpeed->isHidden());
  f().ComboSongListPosition->setCurrentIndex(1);
  EXPECT_TRUE(f().NumberBoxRow->isEnabled() && f().NumberBoxCol->isEnabled() && f().LabelRows->isEnabled());
  f().ComboSongListPosition->setCurrentIndex(0);
  EXPECT_FALSE(f().NumberBoxRow->isEnabled() || f().LabelCols->isEnabled());
  f().ComboBackStyle->setCurrentIndex(7);
  EXPECT_TRUE(f().ButtonImageSel->isEnabled() && f().ComboPicMode->isEnabled());
  f().ComboBackStyle->setCurrentIndex(2);
  EXPECT_FALSE(f().ButtonImageSel->isEnabled() || f().ComboPicMode->isEnabled());
  // click() does nothing on a disabled button, so no browser opens and the picture stays empty.
  f().ButtonImageSel->click();
  EXPECT_EQ(f().Labelpict->text(), "[no picture/s]");
  EXPECT_TRUE(IMAGE_PERC.isEmpty());

  SoundBankCount = 2;
  f().CheckBoxUseZse->setChecked(true);
  // The two boxes exclude each other. Ticking this one clears the other, and clearing it again
  // ticks the other back, so one output is chosen after each click.
  f().CheckBoxUseCoreMidi->click();
  EXPECT_FALSE(f().CheckBoxUseZse->isChecked());
  EXPECT_TRUE(f().ComboMidiOut->isEnabled());
  EXPECT_FALSE(f().CheckBoxAurelRemap->isEnabled());
  f().CheckBoxUseCoreMidi->click();
  EXPECT_TRUE(f().CheckBoxUseZse->isChecked());
  EXPECT_FALSE(f().ComboMidiOut->isEnabled());
  EXPECT_FALSE(f().CheckBoxAurelRemap->isEnabled()) << "two banks: no remap";
  SoundBankCount = 3;
  // Two clicks turn the box off and on again. The state ends as it was, but the dependent controls
  // are worked out again with three banks, which is enough for the remap.
  f().CheckBoxUseZse->click();
  f().CheckBoxUseZse->click();
  EXPECT_TRUE(f().CheckBoxAurelRemap->isEnabled());
  EXPECT_NE(f().CheckBoxUseZse->isChecked(), f().CheckBoxUseCoreMidi->isChecked());

  f().CheckVideoLegacyMode->setChecked(true);
  EXPECT_FALSE(f().LayoutVideoOnFF->isEnabled());
  f().CheckVideoLegacyMode->setChecked(false);
  EXPECT_TRUE(f().LayoutVideoOnFF->isEnabled());

  f().TrackBarBuffer->setValue(100);
  EXPECT_EQ(f().LabelBuffer->text(), "Audio Buffer 100ms");
  f().TrackBarOpacity->setValue(40);
  EXPECT_EQ(f().LabelOpacity->text(), "Picture Opacity 40%");
  QTest::mouseDClick(f().TrackBarAvSync, Qt::LeftButton);
  EXPECT_EQ(f().LabelAudioVideoDelay->text(), "Audio/Video Sync\n(150 ms)");
  // The slider is moved away from 100 first, so that the return to 100 can only come from the
  // double click.
  f().TrackBarBuffer->setValue(300);
  QTest::mouseDClick(f().TrackBarBuffer, Qt::LeftButton);
  EXPECT_EQ(f().TrackBarBuffer->value(), 100);
}

TEST_F(OptionsWindowTest, OnlyTheChosenPageShowsOnceItsSlideEnds) {
  f().show();
  EXPECT_FALSE(f().VertScrollBox[0]->isHidden());
  // The page buttons count from 0, so this is the third page.
  f().ButtonOptionsPanel[2]->click();
  EXPECT_FALSE(f().VertScrollBox[0]->isHidden()) << "page 1 slides out first";
  finishSlides();
  for (int k = 0; k < 6; ++k) EXPECT_EQ(f().VertScrollBox[std::size_t(k)]->isHidden(), k != 2) << k;
  EXPECT_EQ(f().VertScrollBox[2]->x(), 0);
  EXPECT_EQ(f().ButtonOptionsPanel[2]->palette().color(QPalette::ButtonText), QColor::fromRgba(0xFFFFD700));
  EXPECT_EQ(f().ButtonOptionsPanel[0]->palette().color(QPalette::ButtonText), QColor::fromRgba(0xFFDCDCDC));
  f().ButtonOptionsPanel[2]->click();
  finishSlides();
  EXPECT_FALSE(f().VertScrollBox[2]->isHidden()) << "the page shown slides in again";
}

// The file browser as the picture choice meets it: it keeps a picture and the custom style.
class PictureBrowser : public ShellServices {
public:
  // Stands in for the whole visit to the browser in one call. The picture and style are set before
  // closed() runs, because the window loads its controls again from them in that callback.
  void ShowFileBrowserModal(BrowserModeType mode, QWidget*, std::function<void()> closed) override {
    modes.push_back(mode);
    IMAGE_PERC = "/pictures/stage.jpg";
    BACK_STYLE = 6;
    closed();
  }
  std::vector<BrowserModeType> modes;
};

TEST_F(OptionsWindowTest, APictureChosenInTheBrowserReloadsTheWindowAndDropsAnUnappliedChange) {
  PictureBrowser browser;
  ShellServices* previous = InstallShellServices(&browser);
  STOP_PLAYLIST = false;
  f().show();
  f().CheckStop->click();
  // Style 6 is chosen before the click, and the browser is then expected to open in its
  // custom-picture mode.
  f().ComboBackStyle->setCurrentIndex(6);
  f().ButtonImageSel->click();
  InstallShellServices(previous);
  ASSERT_EQ(browser.modes, std::vector<BrowserModeType>{BMT_PicCustom});
  EXPECT_TRUE(f().isVisible());
  EXPECT_EQ(f().Labelpict->text(), "/pictures/stage.jpg");
  EXPECT_EQ(f().ComboBackStyle->currentIndex(), 6);
  EXPECT_FALSE(f().CheckStop->isChecked()) << "the window was shown again from the options";
}

}  // namespace
}  // namespace zv::test
