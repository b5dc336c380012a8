// The start: windows in order with progress, the initialisation in its order, the hosted modes, a song
// named on the command line, and failures that are reported while the start goes on.
#include "../shell_fixture.h"

#include "library/database/data_module.h"
#include "lyrics/karaoke_screen_widget.h"
#include "playback/messages/messages.h"
#include "playback/midi/bank_scramble.h"
#include "playback/midi/instrument_names.h"
#include "playback/midi/soundfont_presets.h"
#include "playback/state/paths.h"
#include "playback/state/player_state.h"
#include "playback/transport/audio_routing.h"
#include "shell/startup/initialize_all.h"
#include "shell/windows/debug_form.h"
#include "smf_writer.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <stdexcept>
#include "shell/startup/data_folders.h"

namespace zv::test {
namespace {

// Gives each test the ordered names of the steps the start ran, collected in `steps` through the
// observer, so a test can compare the whole sequence at once.
class StartupTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Setting an observer hands back the one it replaces, which is kept so TearDown can put it
    // back.
    oldObserver_ = SetStartupStepObserver([this](const QString& step) { steps << step; });
  }
  void TearDown() override {
    // The installed callback captures `this`, so it has to be out of the start code before this
    // fixture is destroyed. The teardown undoes SetUp in reverse order, the base class last.
    SetStartupStepObserver(std::move(oldObserver_));
    ShellTest::TearDown();
  }
  // Nothing empties this list between two starts, so a test that calls start() twice would find
  // the names of both runs in it.
  QStringList steps;

private:
  StartupStepObserver oldObserver_;
};

// The 24 steps of a start that is not hosted. Tests compare the whole list with ==, so a step that
// is added, dropped or moved fails them and must be changed here too.
const QStringList kNormalSteps{
    "Folders", "LOAD_OPTIONS", "ClearCurrentSong", "CreateAudioRouting", "InitBassOutputs", "FillAudioOutputList",
    "LoadSoundBanks", "InitAutoMfxTable", "LoadSoundRemap", "MidiOutOpen", "InitMidiTitleFilters",
    "SetControlsRef", "KaraokeScreen", "SongBookView", "CreateMidiFileObject", "VideoInit", "SetSeekMode",
    "APPLY_VISUAL_OPTION", "RESET_INTERFACE", "LOAD_F10", "init_database", "LOAD_SONGLISTS", "History",
    "CreatePlayedSongSet"};

// Works on its own copy, so kNormalSteps stays whole. A name in `drop` that the list does not hold
// is passed over silently, so a misspelt one leaves its step in the expected list.
QStringList without(QStringList list, const QStringList& drop) {
  for (const QString& d : drop) list.removeAll(d);
  return list;
}

TEST_F(StartupTest, AFirstStartMakesTheDataFoldersAndEveryWindowInOrder) {
  start();
  // Stops the test here if the sequence did not finish, since the checks below read what the
  // finished start leaves behind.
  ASSERT_TRUE(splash->SequenceDone());
  EXPECT_EQ(splash->CreatedWindows(), (QStringList{"TDMMain", "Form1", "Form2", "FormBrowser", "FormMetronome", "FormSave", "FormDebug", "TFormYoutube", "TFormZmt", "TFormBackSongs"}));
  // The values are compared exactly and in order; the last one reported is 98, not 100.
  EXPECT_EQ(splash->ProgressSteps(), (std::vector<int>{10, 20, 30, 40, 60, 70, 84, 90, 94, 96, 98}));
  EXPECT_EQ(steps, kNormalSteps);

  const QString data = QDir::home().filePath("Documents/Zonvale Gold");
  EXPECT_EQ(DataFolder, data);
  for (const char* sub : {"Exported Songs", "STORE", "Database", "temp", "Imported Songs", "History"})
    EXPECT_TRUE(QFileInfo(QDir(data).filePath(sub)).isDir()) << sub;
  EXPECT_TRUE(QFileInfo(LocalPath).isDir());
  EXPECT_TRUE(LocalPath.endsWith("ZonvaleGold_LOCAL/"));
  EXPECT_TRUE(QFileInfo::exists(OptionsFilePath)) << "defaults are written on the first start";
  EXPECT_TRUE(QFileInfo::exists(DatabaseFilePath)) << "the database is made from its template";
  EXPECT_EQ(F10ListFilePath, QDir(data).filePath("f10v2.ini"));
  EXPECT_EQ(F10_CURRENTNAME, "F10-List1");

  // An ASSERT rather than an EXPECT, because the lines below dereference the pointer.
  ASSERT_NE(wMainW, nullptr);
  EXPECT_TRUE(wMainW->isVisible());
  EXPECT_TRUE(wMainW->PanelBackGround->isEnabled());
  EXPECT_FALSE(splash->isVisible());
  EXPECT_EQ(wMainW->windowTitle(), "Zonvale Gold Desk");
  EXPECT_TRUE(wMainW->TimerEvent->isActive());
  EXPECT_EQ(wMainW->TimerEvent->interval(), 100);
  EXPECT_TRUE(InitDone);
  EXPECT_TRUE(ConfirmExit);
  EXPECT_TRUE(DMMain && DMMain->Connected());
  EXPECT_NE(AudioRouting, nullptr);
  EXPECT_FALSE(PlayedSongIds.empty());
  EXPECT_EQ(KaraokeScreen, &wMainW->KaraokeView->Screen());
  EXPECT_TRUE(KaraokeScreen->Inited()) << "the visual presets started the karaoke screen";
  EXPECT_EQ(Messages[5], "Do you want confirm exit app ?") << "English is loaded before the system language";
  ASSERT_NE(FormDebug, nullptr);
  EXPECT_EQ(FormDebug->windowTitle(), "Form2");
  EXPECT_EQ(splash->LabelVersion->text(), "Version 1.2.10");
}

TEST_F(StartupTest, TheProgressBarFollowsTheTrackWidth) {
  start();
  splash->SetProgress(50);
  // Half the 457 pixel track is 228.5, and the integer division expects 228: the fraction is cut,
  // not rounded.
  EXPECT_EQ(splash->RectangleProgress->width(), 457 / 2);
  splash->SetProgress(98);
  // 0.98 of 457 is 447.86, expected as 447 by the same cutting. The factor is a float here, so the
  // product is computed in single precision before the cast.
  EXPECT_EQ(splash->RectangleProgress->width(), int(0.98f * 457));
}

TEST_F(StartupTest, TheHostedModeSkipsTheDatabaseTheMidiPortAndTheSecondaryWindows) {
  // The second argument is the port, which the window must hold as the number 5000 further down.
  start({"-refzvspinra", "5000"});
  EXPECT_TRUE(HostedMode);
  EXPECT_EQ(splash->CreatedWindows(), (QStringList{"Form1", "Form2", "FormBrowser"}));  // the browser in both modes
  EXPECT_EQ(splash->ProgressSteps(), (std::vector<int>{20, 30}));
  // Five of the 24 steps go, leaving 19 in their usual order; the sound banks are still loaded in
  // this mode.
  EXPECT_EQ(steps, without(kNormalSteps, {"LoadSoundRemap", "MidiOutOpen", "LOAD_F10", "init_database",
                                          "LOAD_SONGLISTS"}));
  EXPECT_EQ(wMainW->ZvSpinraPort, 5000);
  EXPECT_EQ(DMMain, nullptr);
  EXPECT_EQ(FormDebug, nullptr);
  EXPECT_TRUE(DataFolder.endsWith("/ZonvaleSpinra"));
  EXPECT_TRUE(QFileInfo(DataFolder).isDir());
  EXPECT_FALSE(QFileInfo::exists(DatabaseFolder)) << "only the data folder is made when hosted";
  EXPECT_FALSE(QFileInfo::exists(HistoryFolder));

  // No link to the host: the window closes itself on its first show, saving the options, and the
  // program ends a little later.
  EXPECT_TRUE(CloseOnShow);
  // Runs the event loop until the program has ended once; the equality after it also rejects a
  // count that went past one by then.
  EXPECT_TRUE(processUntil([&] { return ends > 0; }));
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(wMainW->isVisible());
  EXPECT_TRUE(QFileInfo::exists(OptionsFilePath));
  EXPECT_FALSE(ConfirmExit);
}

TEST_F(StartupTest, TheNoMidiHostedModeLoadsNoSoundBanks) {
  start({"-refzvspinranomidi"});
  EXPECT_TRUE(NoMidiMode);
  // Drops the same five steps as the other hosted mode plus the sound banks and the MFX table, so
  // 17 of the 24 remain.
  EXPECT_EQ(steps, without(kNormalSteps, {"LoadSoundBanks", "InitAutoMfxTable", "LoadSoundRemap", "MidiOutOpen",
                                          "LOAD_F10", "init_database", "LOAD_SONGLISTS"}));
  // No port follows the switch here, so the value stays 0.
  EXPECT_EQ(wMainW->ZvSpinraPort, 0);
}

TEST_F(StartupTest, FailedStepsAreReportedAndTheStartGoesOn) {
  // A damaged database, and no sound banks beside the program (the fixture's empty program folder).
  SetDataPaths();
  // The folder must exist before the damaged file can be written into it, and both must be in
  // place before start(). That is why the paths are set by hand above.
  ASSERT_TRUE(QDir().mkpath(DatabaseFolder));
  writeBytes(DatabaseFilePath.toStdString(), std::vector<std::uint8_t>(4096, 0x5a));
  start();
  // The missing banks are told once their worker is done, which may be after the database's message.
  processUntil([&] {
    const QString all = messages.join('\n');
    return all.contains("Error loading internal sounds") && all.contains(DatabaseFilePath);
  });
  EXPECT_TRUE(messages.join('\n').contains("Error loading internal sounds. Reinstall the app")) << messages.join('\n').toStdString();
  EXPECT_TRUE(messages.join('\n').contains(DatabaseFilePath)) << "the notice names the file: " << messages.join('\n').toStdString();
  EXPECT_EQ(steps, kNormalSteps) << "every later step still ran";
  EXPECT_TRUE(InitDone) << "the tick must run for what can still play";
  EXPECT_TRUE(wMainW->isVisible());
  EXPECT_TRUE(wMainW->TimerEvent->isActive());
  // Compares all 4096 bytes, so a start that repaired, replaced or cut the file would fail here.
  EXPECT_EQ(readBytes(DatabaseFilePath.toStdString()), std::vector<std::uint8_t>(4096, 0x5a))
      << "the damaged file is left for the user";
}

TEST_F(StartupTest, AStepThatRaisesIsReportedAndTheNextStepsRun) {
  // Replaces the observer from SetUp, so it has to record the steps itself. The name is added
  // before the throw, which is why the full list is still expected although VideoInit raises.
  SetStartupStepObserver([this](const QString& step) {
    steps << step;
    if (step == "VideoInit") throw std::runtime_error("no video engine");
  });
  start();
  // The wait's result is not checked; the expectation below tests for the full text and prints the
  // messages if it is absent.
  processUntil([&] { return messages.join('\n').contains("VideoInit"); });
  EXPECT_TRUE(messages.join('\n').contains("VideoInit failed (no video engine)")) << messages.join('\n').toStdString();
  EXPECT_EQ(steps, kNormalSteps);
  EXPECT_TRUE(InitDone);
}

TEST_F(StartupTest, ADataFolderThatCannotBeMadeIsReported) {
  // The data folder lies under Documents, so a plain file of that name makes creating any folder
  // below it fail.
  writeBytes(QDir::home().filePath("Documents").toStdString(), {'x'});  // a file where the folder belongs
  start();
  processUntil([&] { return messages.join('\n').contains("cannot create"); });
  EXPECT_TRUE(messages.join('\n').contains("cannot create")) << messages.join('\n').toStdString();
  EXPECT_TRUE(InitDone);
  EXPECT_TRUE(wMainW->isVisible());
}

TEST_F(StartupTest, ASongNamedOnTheCommandLineStartsAtTheFirstShowOnly) {
  QTemporaryDir songs;
  const QString song = songs.filePath("tone.wav");
  writeWav16(song.toStdString(), sine16(440, 0.3, 44100, 44100, 2), 44100, 2);
  start({song});
  EXPECT_TRUE(wMainW->FStartupFileDone);
  EXPECT_EQ(CurrentSong.filename, song);
  EXPECT_EQ(CurrentSong.tipo, mftAudio);

  // Emptied so that a restart would show: if the second show loaded the song again, the name would
  // be filled in.
  CurrentSong.filename.clear();
  wMainW->hide();
  wMainW->show();
  EXPECT_TRUE(CurrentSong.filename.isEmpty()) << "showing the window again does not restart the song";
}

// The banks load on a worker while the windows are made: the window shows first, then the song named on
// the command line starts, and it plays with every bank and its names in place.
TEST_F(StartupTest, AMidiSongNamedOnTheCommandLineStartsAfterTheShowWithItsBanks) {
  auto bank = readBytes(testSoundFont());
  // Puts the preset at bank 0, program 0, where the song's program change and the name lookup
  // below expect it. This comes before the scrambling because it works on the plain SoundFont
  // bytes.
  ASSERT_TRUE(RenumberSoundFontPresets(bank, 0, 0));
  ScrambleBankBytes(bank.data(), bank.size());
  // The same bank goes under every expected file name, since the test later requires each entry of
  // SoundFonts to be loaded.
  for (const char* name : kSoundBankFiles) writeBytes(QDir(AppFolder).filePath(name).toStdString(), bank);
  QTemporaryDir songs;
  const QString song = songs.filePath("song.mid");
  SmfTrack t;
  // Meta event 5 is a lyric. With 480 ticks to a quarter note, 1920 ticks are four quarters, or
  // two seconds at the default 120 beats a minute.
  t.program(0, 0, 0).meta(0, 5, "la ").note(0, 1920, 0, 60, 100);
  writeSmf(song.toStdString(), 0, 480, {t});

  // Built by hand instead of through start(), so that the handler can be connected before the
  // sequence runs.
  splash = std::make_unique<TFormLoading>(QStringList{song});
  // Begins as true, so the check fails as well if SequenceFinished is never emitted.
  bool startedBeforeShown = true;
  QObject::connect(splash.get(), &TFormLoading::SequenceFinished, [&] {
    startedBeforeShown = !CurrentSong.filename.isEmpty();
    EXPECT_TRUE(wMainW->isVisible());
  });
  splash->show();
  // Called directly rather than waiting for the timer; the flag is read right after it returns, so
  // the signal must have come by then.
  splash->Timer1Timer();
  EXPECT_FALSE(startedBeforeShown) << "the song's load is not part of showing the window";
  ASSERT_TRUE(processUntil([&] { return CurrentSong.filename == song; }));
  EXPECT_EQ(CurrentSong.tipo, mftMidi);
  for (const auto& font : SoundFonts) EXPECT_NE(font.font, 0u);
  std::string piano;
  ASSERT_TRUE(audio::midiFontGetPreset(SoundFonts[0].font, 0, 0, piano));
  EXPECT_EQ(PatchNames[0], QString::fromStdString(piano).trimmed()) << "the banks' names are read before the song plays";
  EXPECT_EQ(audio::channelIsActive(CurrentStream()), audio::kPlaying);
  EXPECT_FALSE(messages.join('\n').contains("Error loading internal sounds")) << messages.join('\n').toStdString();
}

TEST_F(StartupTest, TheSavedOptionsSetTheOutputBufferAndTheExternalOutputsInstrumentNames) {
  start();
  // Changed in memory, saved, then followed by a stop and a second start, which has to bring the
  // values back.
  MAIN_BUFFER = 250;
  USE_ZSE = false;
  ASSERT_TRUE(SAVE_OPTIONS());
  stopProcess();
  // Emptied so that the name found later can only come from the second start.
  PatchNames[0].clear();
  start();
  // Asks the audio engine for its setting, which shows the option was applied and not merely
  // loaded.
  EXPECT_EQ(audio::getConfig(audio::Config::BufferMs), 250);
  EXPECT_EQ(PatchNames[0], "Grand Piano") << "the General MIDI names come without the built-in synth";
  // The start clears the song record and says so on the window.
  EXPECT_EQ(wMainW->LabelCurrent->text(), "No song");
  EXPECT_FALSE(wMainW->LabelHave2nd->isVisible());
  EXPECT_EQ(wMainW->LabelCurrentMime->text(), "None");
  // And so does every later clearing (a new audio setup).
  CurrentSong.tipo = mftMidi;
  // Stale values are put on the labels first, so the clearing has something to undo.
  wMainW->LabelCurrent->setText("Old song");
  wMainW->LabelCurrentMime->setText("Midi");
  wMainW->LabelHave2nd->show();
  ClearCurrentSong();
  EXPECT_EQ(wMainW->LabelCurrent->text(), "No song");
  EXPECT_TRUE(wMainW->LabelHave2nd->isHidden());
  EXPECT_EQ(wMainW->LabelCurrentMime->text(), "None");
}

TEST_F(StartupTest, AFirstParameterThatIsNoFileIsIgnored) {
  // Differs from the hosted switch only in its capitals: the switch is matched by case, and no
  // file has this name either.
  start({"-REFZVSPINRA"});
  EXPECT_FALSE(HostedMode);
  EXPECT_FALSE(wMainW->FStartupFileDone);
  EXPECT_TRUE(wMainW->isVisible());
}

}  // namespace
}  // namespace zv::test

namespace zv::test {
namespace {

// The demo songs the build puts beside the program carry their lyrics and chords.
TEST_F(StartupTest, TheDemoSongsStartWithTheirLyricsAndChords) {
  const QDir songs(QCoreApplication::applicationDirPath() + "/../SONGS");
  // Skips only when the whole folder is absent; a folder that lacks one of the songs fails the
  // test below.
  if (!songs.exists()) GTEST_SKIP() << "the demo songs are made by the program's build";
  struct Case {
    const char* file;
    TMediaFileType kind;
    TKarType lyrics;
    bool chords;
  };
  const Case cases[] = {
      {"Demo Sync Text.mp3", mftAudio, ktZV5Tag, true},
      {"Demo LRC.wav", mftAudio, ktLRC, false},
  };
  for (const Case& c : cases) {
    const QString path = songs.filePath(c.file);
    ASSERT_TRUE(QFileInfo::exists(path)) << c.file;
    start({path});
    EXPECT_EQ(CurrentSong.tipo, c.kind) << c.file;
    EXPECT_EQ(CurrentSong.KarType, c.lyrics) << c.file;
    EXPECT_EQ(CurrentSong.HaveChords, c.chords) << c.file;
    EXPECT_GE(SyncLyrics.size(), 2u) << c.file;
    // Ends this run so that the next song gets a start of its own.
    stopProcess();
  }
  // This song is only checked to be there; it is not started here.
  EXPECT_TRUE(QFileInfo::exists(songs.filePath("Demo Karaoke.kar")));
}

}  // namespace
}  // namespace zv::test
