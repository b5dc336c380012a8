// The first evening, end to end, through the windows' own handlers: a folder with a song of every kind
// (made by the build's fixture script) is imported from the file browser, searched and opened from the
// keyboard, each kind played from the grid, an MP3 retimed in the karaoke editor, the options changed and
// kept over a restart, and the exit asks, saves and leaves no temporary file behind. Screenshots of every
// window the evening passes through go to the build folder.
#include "demo_songs_fixture.h"

#include "editor/karaoke_editor_window.h"
#include "library/lists/history.h"
#include "library/songs/song_store.h"
#include "library/songs/songlist_slots.h"
#include "library/windows/database_window.h"
#include "lyrics/cdg_view.h"
#include "lyrics/id3_frames.h"
#include "lyrics/karaoke_monitor.h"
#include "lyrics/karaoke_screen.h"
#include "lyrics/karaoke_screen_widget.h"
#include "lyrics/lyric_lines.h"
#include "lyrics/panel_styles.h"
#include "media/browser/browser_grid.h"
#include "media/browser/browser_window.h"
#include "media/pdf/pdf_window.h"
#include "media/video/ff_engine.h"
#include "media/video/video_control.h"
#include "media/video/video_image.h"
#include "playback/messages/questions.h"
#include "playback/players/back_songs_list.h"
#include "playback/players/back_songs_player.h"
#include "playback/players/backsongs_window.h"
#include "playback/transport/transport.h"
#include "shell/panels/cue_panel.h"
#include "shell/panels/karaoke_panel.h"
#include "shell/panels/song_search.h"
#include "shell/panels/songlist_panel.h"
#include "shell/panels/transport_buttons.h"
#include "shell/startup/close_form.h"
#include "shell/tick/tick_state.h"
#include "shell/window/window_buttons.h"
#include "shell/windows/options_window.h"
#include "qt_file_fixtures.h"
#include "test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>

#include <cmath>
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
    {"Ember Graphics.zip", TZonvaleSongFormatMime::ZIP}, {"Zephyr Tracks.zmt", TZonvaleSongFormatMime::ZMT},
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
    hadTmp_ = qEnvironmentVariableIsSet("TMPDIR");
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
      if (hadTmp_) qputenv("TMPDIR", oldTmp_);
      else qunsetenv("TMPDIR");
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
  // Steps the program (its delayed calls run on the test's clock) until `done`, at most `steps` times.
  template <class Pred>
  bool stepUntil(Pred done, int steps = 30) {
    for (int i = 0; i < steps && !done(); ++i) step();
    return done();
  }
  // 100 ms of the program; the time a song plays is summed for the evening's benchmark.
  void step() {
    if (audio::channelIsActive(CurrentStream()) == audio::kPlaying) playedMs += 100;
    DemoSongsTest::step();
  }
  void run(int steps) {
    for (int i = 0; i < steps; ++i) step();
  }
  // Steps the program in real time, 100 ms of sound a step, for what runs on the real clock (the video's
  // pictures), until `done` or `ms` passed.
  template <class Pred>
  bool runUntil(Pred done, int ms = 8000) {
    return stepInRealTime([this] { step(); }, done, ms);
  }
  void play(const char* file) {
    const int row = rowOf(file);
    ASSERT_GE(row, 0) << file;
    playRow(row);
    ASSERT_EQ(playing(), file);
    step();
  }
  static float volumeOf(audio::Handle h) {
    float v = -1;
    audio::channelGetAttribute(h, audio::Attrib::Volume, v);
    return v;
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

  // The evening's songs imported into the first slot from its button, and the slot opened with F1.
  void importAndOpen(const QString& listName) {
    ButtonSongListClick(*wMainW);
    SlistSpButtonClick(*wMainW, 0);
    ASSERT_TRUE(FormBrowserIos->isVisible());
    importFolder(listName);
    FormBrowserIos->close();
    press(Qt::Key_F1);
    ASSERT_EQ(int(CurrentListSongs.size()), kSongCount);
  }
  // The next-song box's mode, chosen with its button as a user does.
  static void chooseNextMode(TPlayNextMode mode) {
    for (int i = 0; i < 5 && PLAYNEXT_MODE != mode; ++i) QTest::mouseClick(wMainW->ButtonModeNext, Qt::LeftButton);
    ASSERT_EQ(PLAYNEXT_MODE, mode);
  }

  QString songs, shots;
  QStringList questions;
  std::deque<QStringList> files;  // the paths the next file dialogs answer
  int playedMs = 0;

private:
  QTemporaryDir tmp_;
  bool hadTmp_ = false;
  QByteArray oldTmp_;
  QuestionHook oldHook_;
};

TEST_F(FirstEveningTest, AStageUsersFirstEvening) {
  startWithManualEngine();
  // The window as the start-up opens it on the screen: the screenshots show what a user sees there.
  ASSERT_TRUE(wMainW->isVisible());
  ASSERT_TRUE(wMainW->screen()->availableGeometry().contains(wMainW->frameGeometry()));
  wMainW->show();
  wMainW->activateWindow();
  WAIT_BEFORE = 1;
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
  const bool columns = SONGLIST_BOTTOM;
  shot(wMainW, columns ? "main_window_columns.png" : "main_window_one_column.png");
  wMainW->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(wMainW));
  QTest::mouseClick(wMainW->EditSearch, Qt::LeftButton);
  ASSERT_TRUE(wMainW->IN_EDITCONTROL);
  QTest::keyClicks(wMainW->EditSearch, "harbor");
  ASSERT_EQ(rows().join("|").toStdString(), "Harbor Sheet.pdf");
  for (int i = 0; i < 6; ++i) QTest::keyClick(wMainW->EditSearch, Qt::Key_Backspace);
  ASSERT_EQ(int(CurrentListSongs.size()), kSongCount);
  TSongSearch& search = *wMainW->SongSearch;
  QTest::mouseClick(search.ButtonABZExpand, Qt::LeftButton);
  ASSERT_TRUE(search.PanelLecters->isVisible());
  QTest::mousePress(search.LecterSpButton['Z' - 'A'], Qt::LeftButton);
  EXPECT_EQ(QFileInfo(CurrentListSongs[std::size_t(GetCurrentSongIndex())].Filename).fileName(), "Zephyr Tracks.zmt");
  QTest::mousePress(search.LecterSpButton[26], Qt::LeftButton);  // "<--"
  EXPECT_FALSE(search.PanelLecters->isVisible());

  // 3. Every kind from the grid. The karaoke MIDI, on the main window and the monitor: highlighted
  // lyrics and chords, key and tempo from the keyboard map.
  QTest::mouseClick(wMainW->ButtonKarMon, Qt::LeftButton);
  ASSERT_NE(FormKaraokeMonitor, nullptr);
  ASSERT_TRUE(FormKaraokeMonitor->isVisible());
  play("Amber Karaoke.kar");
  ASSERT_EQ(CurrentSong.tipo, mftMidi);
  EXPECT_EQ(CurrentSong.KarType, ktLyrics);
  EXPECT_TRUE(CurrentSong.HaveChords);
  if (wMainW->StringGrid1->isVisible()) press(Qt::Key_Escape);
  ASSERT_FALSE(wMainW->StringGrid1->isVisible());
  QStringList sung;
  QSet<int> chords;
  int comparedRows = 0;
  for (int i = 0; i < 40; ++i) {
    step();
    if (!SungText.isEmpty() && (sung.isEmpty() || sung.back() != SungText)) sung << SungText;
    if (CurrentChordIndex >= 0) chords.insert(CurrentChordIndex);
    const auto& main = KaraokeScreen->Rows();
    const auto& mon = KaraokeMonitorScreen->Rows();
    for (std::size_t r = 0; r < main.size() && r < mon.size(); ++r, ++comparedRows)
      EXPECT_EQ(main[r].LabelFore->Text, mon[r].LabelFore->Text) << "tick " << i << " row " << r;
    if (i == 20) {
      shot(wMainW, "main_window_karaoke.png");
      shot(FormKaraokeMonitor, "monitor.png");
    }
  }
  EXPECT_GE(sung.size(), 3) << sung.join(" | ").toStdString();
  EXPECT_GE(chords.size(), 2);
  EXPECT_GT(comparedRows, 0);
  press(Qt::Key_Plus, Qt::NoModifier, "+");
  EXPECT_EQ(KeyShift, 1);
  step();
  EXPECT_EQ(wMainW->LabelTone->text().toStdString(), "Key 1");
  {
    QKeyEvent down(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
    QApplication::sendEvent(wMainW, &down);
    run(3);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_PageUp, Qt::NoModifier);
    QApplication::sendEvent(wMainW, &up);
  }
  EXPECT_NEAR(TempoFactor, 1.03, 1e-6);
  QTest::mouseClick(wMainW->ButtonMixer, Qt::LeftButton);
  ASSERT_TRUE(wMainW->PanelMixer->isVisible());
  run(3);
  shot(wMainW, "mixer.png");
  EXPECT_FALSE(wMainW->LabelInst[0]->text().isEmpty());
  QTest::mouseClick(wMainW->ButtonMixer, Qt::LeftButton);

  // The plain MIDI plays without lyrics.
  press(Qt::Key_Down);  // the list comes back
  play("Blue Piano.mid");
  EXPECT_EQ(CurrentSong.KarType, ktNoKar);
  run(3);
  EXPECT_EQ(audio::channelIsActive(CurrentStream()), audio::kPlaying);

  // The MP3 with its SYLT words; at its end the WAV after it starts after the wait.
  play("Cedar Lyrics.mp3");
  EXPECT_EQ(CurrentSong.KarType, ktID3v2);
  QStringList words;
  bool waited = false;
  for (int i = 0; i < 200 && (playing() == "Cedar Lyrics.mp3" || PlaybackEnded); ++i) {
    step();
    if (!SungText.isEmpty() && !words.contains(SungText)) words << SungText;
    waited = waited || wMainW->PanelWait->isVisible();
  }
  EXPECT_GE(words.size(), 2) << words.join(" | ").toStdString();
  EXPECT_TRUE(waited);
  ASSERT_EQ(playing(), "Dawn Lines.wav");
  EXPECT_EQ(CurrentSong.KarType, ktLRC);
  EXPECT_EQ(audio::channelIsActive(CurrentStream()), audio::kPlaying);

  // The next-song box's mode: the first mix. The play button fades the WAV out and the CD+G zip in.
  for (int i = 0; i < 5 && PLAYNEXT_MODE != pnMix1; ++i) QTest::mouseClick(wMainW->ButtonModeNext, Qt::LeftButton);
  ASSERT_EQ(PLAYNEXT_MODE, pnMix1);
  run(3);
  const audio::Handle wav = CurrentStream();
  QTest::mouseClick(wMainW->ButtonStartPlay, Qt::LeftButton);
  ASSERT_EQ(playing(), "Ember Graphics.zip");
  EXPECT_EQ(CurrentSong.KarType, ktCDG);
  const float fadedIn = volumeOf(CurrentStream());
  run(10);
  EXPECT_LT(fadedIn, 0.2f);
  EXPECT_GT(volumeOf(CurrentStream()), fadedIn + 0.1f) << "the new song fades in";
  EXPECT_TRUE(audio::channelIsActive(wav) == audio::kStopped || volumeOf(wav) < 0.9f) << "the old one fades out";
  ASSERT_TRUE(wMainW->ImageCDG->isVisible());
  const QImage cdg = wMainW->ImageCDG->Picture();
  ASSERT_FALSE(cdg.isNull());
  EXPECT_NE(cdg.pixelColor(cdg.width() / 2, 8), QColor(Qt::black)) << "the first row of tiles is drawn";
  shot(wMainW, "main_window_cdg.png");

  // The video shows its picture.
  press(Qt::Key_Down);
  play("Gale Video.mp4");
  ASSERT_EQ(CurrentSong.tipo, mftVideo);
  ASSERT_TRUE(runUntil([] { return media::VideoImageMain && !media::VideoImageMain->Bitmap().isNull(); }));
  media::OnDrawTimer();
  // Started from the open list, the video (and later the package) leaves the window inside the screen.
  const auto insideTheScreen = [] {
    return wMainW->screen()->availableGeometry().contains(wMainW->frameGeometry());
  };
  EXPECT_TRUE(insideTheScreen()) << wMainW->frameGeometry().height() << " px high";
  shot(wMainW, "main_window_video.png");

  // The PDF and the text sheet are shown.
  press(Qt::Key_Down);
  play("Harbor Sheet.pdf");
  ASSERT_NE(FormPdf, nullptr);
  EXPECT_TRUE(FormPdf->isVisible());
  EXPECT_EQ(FormPdf->LabelPage->text(), "1/1");
  press(Qt::Key_Down);
  play("Iris Words.txt");
  EXPECT_TRUE(wMainW->PanelTEXT->isVisible());
  EXPECT_TRUE(wMainW->KaraokePanel->Memo1->toPlainText().contains("First verse line"));

  // The next mode back to a plain start: the songs started since ended the mix.
  for (int i = 0; i < 5 && PLAYNEXT_MODE != pnStart; ++i) QTest::mouseClick(wMainW->ButtonModeNext, Qt::LeftButton);
  ASSERT_EQ(PLAYNEXT_MODE, pnStart);

  // Background music, armed from its button's window, plays once the list's last song, the package, ends.
  QTest::mouseClick(wMainW->ButtonBackGround, Qt::RightButton);
  ASSERT_TRUE(FormBackSongs->isVisible());
  files.push_back({path("Dawn Lines.wav")});
  FormBackSongs->AddSong->click();
  ASSERT_EQ(BackSongList.size(), 1u);
  FormBackSongs->ButtonClose->click();
  EXPECT_TRUE(BackgroundMusicOn);
  // The package: its tracks on the mixer's strips.
  press(Qt::Key_Down);
  play("Zephyr Tracks.zmt");
  ASSERT_EQ(CurrentSong.tipo, mftZMT);
  QTest::mouseClick(wMainW->ButtonMixer, Qt::LeftButton);
  run(3);
  EXPECT_EQ(wMainW->LabelInst[0]->text(), "main.wav");
  EXPECT_EQ(wMainW->LabelInst[1]->text(), "bass.wav");
  EXPECT_EQ(wMainW->LabelInst[2]->text(), "keys.wav");
  shot(wMainW, "mixer_package.png");
  EXPECT_TRUE(insideTheScreen()) << wMainW->frameGeometry().height() << " px high";
  EXPECT_TRUE(runUntil([] { return BackSongPlaying.load(); }, 10000));
  QTest::mouseClick(wMainW->ButtonMixer, Qt::LeftButton);
  QTest::mouseClick(wMainW->ButtonBackGround, Qt::LeftButton);  // off again
  EXPECT_FALSE(BackSongPlaying);

  // 4. The timing editor on the MP3: both words tapped again from the keyboard, saved into the file.
  press(Qt::Key_Down);
  play("Cedar Lyrics.mp3");
  QTest::mouseClick(wMainW->ButtonKarEditor, Qt::LeftButton);
  QCoreApplication::processEvents();
  TFormKaraokeEditor* editor = FormKaraokeEditor;
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(editor->isVisible());
  shot(editor, "karaoke_editor.png");
  editor->BtnNewSyncroLyrics->click();
  editor->RadioModeWord->click();
  EXPECT_TRUE(editor->MemoLyricsInput->toPlainText().contains("Good")) << "the song's own words";
  QTest::mousePress(editor->BtnRec, Qt::LeftButton);
  QTest::mouseRelease(editor->BtnRec, Qt::LeftButton);
  ASSERT_TRUE(editor->FSync.FSyncArmed);
  std::vector<std::uint32_t> taps;
  for (int i = 0; i < 6 && editor->FSync.FSyncArmed; ++i) {
    run(i == 0 ? 12 : 10);
    taps.push_back(std::uint32_t(std::nearbyint(CurrentPositionSec() * 1000)));
    QWidget* target = editor->focusWidget() ? editor->focusWidget() : editor;
    QTest::keyClick(target, Qt::Key_Return);
  }
  ASSERT_FALSE(editor->FSync.FSyncArmed) << "every word tapped";
  ASSERT_GE(taps.size(), 2u);
  QTest::mouseClick(editor->BtnSave, Qt::LeftButton);
  QCoreApplication::processEvents();
  QStringList told;  // the editor tells over itself
  for (QMessageBox* box : editor->findChildren<QMessageBox*>()) told << box->text();
  ASSERT_TRUE(told.contains("Saved")) << told.join("|").toStdString();
  editor->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // The file keeps its other frames and holds the new times; the song plays with them.
  const TId3Tag tag = WalkId3Tag(readFileBytes(path("Cedar Lyrics.mp3")));
  QStringList ids;
  for (const TId3Frame& f : tag.frames) ids << QString::fromLatin1(f.id);
  for (const char* id : {"TIT2", "TPE1", "TALB", "SYLT"}) EXPECT_TRUE(ids.contains(id)) << id << " " << ids.join(",").toStdString();
  QList<std::uint32_t> saved;
  for (const AUDIO_MARK& m : ParseSyltFrame(Read_Sylt_Frame(path("Cedar Lyrics.mp3"))))
    if (m.text.trimmed() == "Good" || m.text.trimmed() == "night") saved << m.pos;
  ASSERT_EQ(saved.size(), 2) << "the two words, once each";
  EXPECT_NEAR(double(saved[0]), double(taps[0]), 60.0);
  EXPECT_NEAR(double(saved[1]), double(taps[1]), 60.0);
  EXPECT_GT(std::abs(double(saved[0]) - 600.0), 200.0) << "a time of its own, not the old one";
  press(Qt::Key_Down);
  play("Cedar Lyrics.mp3");
  ASSERT_GE(SyllableTimes.size(), 3u);
  EXPECT_EQ(SyllableTimes[1], saved[0]);
  EXPECT_EQ(SyllableTimes[2], saved[1]);

  // The windows the evening has not shown yet: the database window, the metronome, the cue panel.
  QTest::mouseClick(wMainW->DB, Qt::LeftButton);
  ASSERT_TRUE(stepUntil([] { return FormDB && FormDB->isVisible(); }));
  shot(FormDB, "database_window.png");
  FormDB->close();
  ASSERT_TRUE(stepUntil([] { return wMainW->isVisible(); }));
  QApplication::setActiveWindow(wMainW);  // back from the database window, which took its place
  press(Qt::Key_Down);
  QTest::mouseClick(wMainW->EditSearch, Qt::LeftButton);
  QTest::keyClicks(wMainW->EditSearch, "metronome");
  ASSERT_EQ(wMainW->EditSearch->text().toStdString(), "metronome") << wMainW->EditSearch->isVisible() << wMainW->IN_EDITCONTROL << wMainW->StringGrid1->isVisible() << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none") << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none");
  QTest::mousePress(search.ButtonSearch, Qt::LeftButton);
  QWidget* metronome = nullptr;
  for (QWidget* t : QApplication::topLevelWidgets())
    if (t->objectName() == "FormMetronome" && t->isVisible()) metronome = t;
  ASSERT_NE(metronome, nullptr);
  shot(metronome, "metronome.png");
  metronome->close();
  QApplication::setActiveWindow(wMainW);
  QTest::mouseClick(wMainW->EditSearch, Qt::LeftButton);
  QTest::keyClick(wMainW->EditSearch, Qt::Key_End);
  for (int i = 0; i < 9; ++i) QTest::keyClick(wMainW->EditSearch, Qt::Key_Backspace);
  ASSERT_EQ(int(CurrentListSongs.size()), kSongCount) << wMainW->EditSearch->text().toStdString();
  press(Qt::Key_Escape);  // the grid takes the focus back
  press(Qt::Key_Escape);  // and goes
  ASSERT_FALSE(wMainW->StringGrid1->isVisible());
  QTest::mouseClick(wMainW->ButtonPre, Qt::LeftButton);
  ASSERT_TRUE(wMainW->PanelPreascolto->isVisible());
  shot(wMainW, "cue_panel.png");
  QTest::mouseClick(wMainW->ButtonPre, Qt::LeftButton);
  EXPECT_FALSE(wMainW->PanelPreascolto->isVisible());

  // 5. A song moved in the list (the custom order asked for and kept), then the options window: a
  // visual preset and the grid's other layout.
  press(Qt::Key_Down);
  MoveGridSelection(0, true);
  press(Qt::Key_Down, Qt::ControlModifier);
  const QStringList order = rows();
  ASSERT_EQ(order.value(1), "Amber Karaoke.kar") << order.join("|").toStdString();
  QTest::mouseClick(wMainW->ButtonOptions, Qt::LeftButton);
  ASSERT_TRUE(Form2->isVisible());
  shot(Form2, "options.png");
  auto* backStyle = Form2->findChild<QComboBox*>("ComboBackStyle");
  auto* listPosition = Form2->findChild<QComboBox*>("ComboSongListPosition");
  ASSERT_NE(backStyle, nullptr);
  ASSERT_NE(listPosition, nullptr);
  const int style = (backStyle->currentIndex() + 2) % backStyle->count();
  backStyle->setCurrentIndex(style);
  listPosition->setCurrentIndex(columns ? 0 : 1);
  QTest::mouseClick(Form2->ButtonApply, Qt::LeftButton);
  Form2->close();
  EXPECT_EQ(int(BACK_STYLE), style);
  ASSERT_EQ(SONGLIST_BOTTOM, !columns);
  const QString styleName = StyleLookup(wMainW->PanelKaraoke);
  // The open list is laid out anew, its song still selected.
  ASSERT_TRUE(wMainW->StringGrid1->isVisible());
  if (SONGLIST_BOTTOM) {
    EXPECT_EQ(wMainW->StringGrid1->columnCount(), int(SONGLIST_COLS));
    EXPECT_EQ(wMainW->StringGrid1->rowCount(), int(SONGLIST_ROWS));
  } else {
    EXPECT_EQ(wMainW->StringGrid1->columnCount(), 1);
    EXPECT_EQ(wMainW->StringGrid1->rowCount(), kSongCount + 1);
  }
  EXPECT_EQ(GetCurrentSongIndex(), 1);
  shot(wMainW, columns ? "main_window_one_column.png" : "main_window_columns.png");
  EXPECT_EQ(rows(), order);

  // The exit asks and saves; the program starts again in the same home folder and finds it all.
  const QString historyTxt = HistoryTxtPath;
  QTest::mouseClick(wMainW->ButtonCloseApp, Qt::LeftButton);
  ASSERT_NE(wMainW->CloseFormWindow(), nullptr);
  ASSERT_TRUE(wMainW->CloseFormWindow()->isVisible());
  wMainW->CloseFormWindow()->ButtonExitNow->click();
  ASSERT_EQ(ends, 1);
  stopProcess();
  ASSERT_EQ(SONGLIST_BOTTOM, columns) << "a new process starts from the defaults";
  startWithManualEngine();
  wMainW->show();
  EXPECT_EQ(int(BACK_STYLE), style);
  EXPECT_EQ(SONGLIST_BOTTOM, !columns);
  EXPECT_EQ(StyleLookup(wMainW->PanelKaraoke), styleName);
  EXPECT_EQ(SonglistNames[0], "First evening");
  wMainW->activateWindow();
  press(Qt::Key_F1);
  EXPECT_EQ(rows(), order);
  const QString performed = QString::fromUtf8(readFileBytes(historyTxt));
  for (const char* title : {"Cedar Lyrics", "Dawn Lines", "Zephyr Tracks"})
    EXPECT_TRUE(performed.contains(title)) << title << "\n" << performed.toStdString();

  // 6. The last exit: asked, saved, and nothing left in the temporary folders.
  QFile::remove(OptionsFilePath);
  const QString temp = TempFolder;
  QTest::mouseClick(wMainW->ButtonCloseApp, Qt::LeftButton);
  ASSERT_TRUE(wMainW->CloseFormWindow()->isVisible());
  shot(wMainW->CloseFormWindow(), "exit.png");
  wMainW->CloseFormWindow()->ButtonExitNow->click();
  EXPECT_EQ(ends, 2);
  EXPECT_TRUE(QFileInfo::exists(OptionsFilePath));
  EXPECT_FALSE(QFileInfo::exists(temp));
  QStringList left =
      QDir(qEnvironmentVariable("TMPDIR")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  // The sound server's client library keeps its runtime folder here when the session has none: not ours.
  left.removeIf([](const QString& name) { return name.startsWith("pulse-"); });
  EXPECT_EQ(left, QStringList());
  writeFileBytes(QDir(shots).filePath("played_seconds.txt"), QByteArray::number(playedMs / 1000.0));
}

// The fade-out mode of the next-song box with songs shorter than its fade. A song left to end starts
// the next one after the wait, at once at full volume (this mode fades nothing in). A song faded out
// with the start button that ends before its fade does hands over when the fade ends, after the wait.
TEST_F(FirstEveningTest, TheFadeOutModeHandsOverAfterTheWaitWhenTheSongEndsFirst) {
  startWithManualEngine();
  wMainW->resize(1280, 720);
  wMainW->show();
  wMainW->activateWindow();
  WAIT_BEFORE = 1;
  importAndOpen("Fade evening");
  chooseNextMode(pnFadeOut);
  const float full = MAIN_VOLUME / 100.0f;
  // Steps until the current stream is another than `old`; the steps at which `old` stopped, the fade
  // ended and the new song started, and whether the wait was shown.
  struct HandOver {
    int stopped = -1, fadeEnded = -1, started = -1;
    bool waited = false;
  };
  const auto handOver = [this](audio::Handle old) {
    HandOver h;
    for (int i = 1; i <= 120 && h.started < 0; ++i) {
      step();
      if (h.stopped < 0 && audio::channelIsActive(old) == audio::kStopped) h.stopped = i;
      if (h.fadeEnded < 0 && !FadeRunning) h.fadeEnded = i;
      h.waited = h.waited || wMainW->PanelWait->isVisible();
      if (CurrentStream() != old) h.started = i;
    }
    return h;
  };
  // The song `file` plays at full volume, started one second's wait after the step `from`.
  const auto startedAfterTheWait = [&](const HandOver& h, int from, const char* file) {
    EXPECT_TRUE(h.waited);
    EXPECT_GE(h.started - from, 10) << "the wait of one second";
    EXPECT_LE(h.started - from, 13);
    EXPECT_EQ(playing(), file);
    EXPECT_EQ(audio::channelIsActive(CurrentStream()), audio::kPlaying);
    EXPECT_NEAR(volumeOf(CurrentStream()), full, 1e-4);
    EXPECT_FALSE(audio::channelIsSliding(CurrentStream(), audio::Attrib::Volume));
  };

  play("Cedar Lyrics.mp3");  // 4 s
  const HandOver ended = handOver(CurrentStream());
  ASSERT_GT(ended.started, 0) << "the next song starts after the song ended by itself";
  startedAfterTheWait(ended, ended.stopped, "Dawn Lines.wav");

  // One second into the three of the WAV, the start button fades it out over three seconds.
  const audio::Handle dawn = CurrentStream();
  run(10);
  QTest::mouseClick(wMainW->ButtonStartPlay, Qt::LeftButton);
  ASSERT_TRUE(FadeRunning);
  ASSERT_EQ(CurrentStream(), dawn) << "nothing starts before the fade ends";
  run(5);
  const float fading = volumeOf(dawn);
  EXPECT_GT(fading, 0.2f * full);
  EXPECT_LT(fading, 0.9f * full) << "the song fades out";
  const HandOver faded = handOver(dawn);
  ASSERT_GT(faded.started, 0) << "the next song starts after the fade of a song that ended first";
  ASSERT_GT(faded.stopped, 0);
  EXPECT_LT(faded.stopped, faded.fadeEnded) << "the song ended before its fade";
  startedAfterTheWait(faded, faded.fadeEnded, "Ember Graphics.zip");
}

// The CD+G song after a song with lyrics lines: its picture takes the whole stage of the karaoke panel,
// where the lines stood, stretched over it, not a share of it beside the (cleared) lines.
TEST_F(FirstEveningTest, TheCdgPictureFillsTheStageAfterALyricsSong) {
  startWithManualEngine();
  wMainW->resize(1280, 720);
  wMainW->show();
  wMainW->activateWindow();
  WAIT_BEFORE = 0;
  importAndOpen("Picture evening");
  chooseNextMode(pnStart);
  play("Dawn Lines.wav");
  ASSERT_EQ(CurrentSong.KarType, ktLRC);
  if (wMainW->StringGrid1->isVisible()) press(Qt::Key_Escape);
  run(2);
  QCoreApplication::processEvents();
  const QRect rows = wMainW->KaraokeView->geometry();
  ASSERT_TRUE(stepUntil([] { return CurrentSong.KarType == ktCDG && !PlaybackEnded; }, 60));
  run(5);
  ASSERT_EQ(playing(), "Ember Graphics.zip");
  QWidget* panel = wMainW->PanelKaraoke;
  TCdgView* cdg = wMainW->ImageCDG;
  ASSERT_TRUE(cdg->isVisible());
  QCoreApplication::processEvents();
  const QRect picture(cdg->mapTo(panel, QPoint(0, 0)), cdg->size());
  EXPECT_TRUE(panel->rect().contains(picture)) << picture.x() << "," << picture.y() << " " << picture.width() << "x" << picture.height();
  EXPECT_EQ(picture, QRect(wMainW->KaraokeView->mapTo(panel, QPoint(0, 0)), wMainW->KaraokeView->size()))
      << "the picture stands where the lines stand";
  EXPECT_EQ(wMainW->KaraokeView->geometry(), rows) << "the stage keeps the lyrics song's place";
  EXPECT_GE(picture.height(), panel->height() * 3 / 4);
  EXPECT_GE(picture.width(), panel->width() * 9 / 10);
  // The picture is drawn over the whole stage: its blue border at the very top and bottom.
  const QImage shown = panel->grab().toImage();
  const QColor border(0, 0, 255);
  EXPECT_EQ(shown.pixelColor(picture.center().x(), picture.bottom() - 1), border);
  EXPECT_EQ(shown.pixelColor(picture.left() + 1, picture.center().y()), border);
  shot(wMainW, "main_window_cdg_after_lyrics.png");
}

}  // namespace
}  // namespace zv::test
