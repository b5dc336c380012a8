// The file browser on its own over a live song database: fakes for the main window's services and the
// media host, recorders for messages and questions, and a temporary folder tree to list.
#pragma once

#include "../library/library_db_fixture.h"
#include "library/lists/current_list.h"
#include "library/lists/f10_lists.h"
#include "library/lists/library_layer.h"
#include "library/songs/songlist_slots.h"
#include "lyrics/lyrics_layer.h"
#include "media/browser/browser_grid.h"
#include "media/browser/browser_window.h"
#include "media/media_host.h"
#include "platform/audio/audio.h"
#include "playback/messages/log.h"
#include "playback/messages/messages.h"
#include "playback/messages/questions.h"
#include "playback/midi/midi_file_utility.h"
#include "playback/services/shell_services.h"
#include "playback/state/options.h"
#include "playback/state/paths.h"
#include "playback/state/player_state.h"
#include "qt_file_fixtures.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <memory>
#include <vector>

namespace zv::test {

// Stands in for the surroundings of the file browser, so that its form can run alone in a test.
// The two fakes count or record the calls the form makes to the media host and the shell. The
// fixture installs them over a live database, resets the global state the browser works with, and
// collects messages and questions in lists instead of showing dialogs. Tests create files under
// `tree`, call show() and then read the form, the lists or the database. TearDown takes it all
// down again, starting with the form.
struct FakeMediaHost : MediaHost {
  void CloseOptionsWindow() override { ++optionsClosed; }
  void ReloadOptionsWindow() override { ++optionsReloaded; }
  void EventsReturnPicked() override { ++eventsReturned; }
  void CycleMixTypes(int mode) override { cycles.push_back(mode); }
  void RectangleNextClick() override { ++nextCleared; }
  void ShowMainWindow() override { ++mainShown; }
  int optionsClosed = 0, optionsReloaded = 0, eventsReturned = 0, nextCleared = 0, mainShown = 0;
  std::vector<int> cycles;
};

// Text and PDF sheets go into the same list, in the order they were opened.
struct FakeBrowserShell : ShellServices {
  void ResetInterface(bool keep) override { resets.push_back(keep); }
  void ShowPicture(const QString& path, float) override { pictures << path; }
  void OpenTextSheet(const QString& path) override { sheets << path; }
  void OpenPdfSheet(const QString& path) override { sheets << path; }
  void NormalStart() override { ++normalStarts; }
  void SetNextCaption(const QString& t) override { nextCaption = t; }
  std::vector<bool> resets;
  QStringList pictures, sheets;
  int normalStarts = 0;
  QString nextCaption;
};

class BrowserTest : public LibraryDbTest {
protected:
  void SetUp() override {
    LibraryDbTest::SetUp();
    // A failed ASSERT in SetUp ends it there, and GoogleTest then skips the test body.
    ASSERT_TRUE(audio::init(0, audio::kSampleRate, audio::kDeviceManual));
    SET_DEFAULT_OPTIONS();
    LoadLanguage("en");
    InstallLyricsLayer().sources() = AvailableLyricsSources();
    InstallLibraryLayer();
    CreateMidiFileObject();
    StoreFolder = path("STORE");
    TempFolder = path("temp");
    LocalPath = path("local");
    F10ListFilePath = path("f10v2.ini");
    // The folders can be made only once the three paths above point into the test's own directory.
    for (const QString& d : {StoreFolder, TempFolder, LocalPath}) QDir().mkpath(d);
    LOAD_SONGLISTS(-1);
    // These globals outlive a test, so each one starts from the same values here whatever the
    // previous test left behind.
    F10List.clear();
    CurrentSonglist = 0;
    LastOpenedSonglist = -1;
    BrowserPath.clear();
    BrowserSelectionMode = false;
    ListingNotFromPlay = true;
    BrowserFileCount = 0;
    SkipDuplicates = false;
    EventsEditorShown = DatabaseWindowOpen = DatabaseWindowReInitPending = false;
    FileBrowserOpen = false;
    PickedFilePath.clear();
    SelectedFolderPath.clear();
    ExtraFilePath.clear();
    ClearCurrentSong();
    // Each install returns what was there before, and TearDown hands it back.
    oldShell_ = InstallShellServices(&shell);
    oldHost_ = InstallMediaHost(&host);
    oldPresenter_ = SetInfoMessagePresenter([this](const QString& text) { messages << text; });
    // Answers at once, so no dialog waits for a user. answerYes is read when the question is
    // asked, so a test can change it at any time before that.
    oldHook_ = SetQuestionHook([this](const TQuestion& q) -> std::optional<TQuestionReply> {
      questions << q.text;
      return TQuestionReply{answerYes ? TAnswer::Yes : TAnswer::No, {}, {}};
    });
    tree = path("tree");
    QDir().mkpath(tree);
    // Made last, when the options, paths, services and database are in place.
    form = std::make_unique<TFormBrowserIos>();
  }
  void TearDown() override {
    // The form goes first, while the services and the database it uses still exist.
    form.reset();
    // A test may have set this to a lambda that refers to its own local variables, which are gone
    // by now.
    DatabaseWindowReInitAll = nullptr;
    SetQuestionHook(std::move(oldHook_));
    SetInfoMessagePresenter(std::move(oldPresenter_));
    InstallMediaHost(oldHost_);
    InstallShellServices(oldShell_);
    InstallLyricsServices(nullptr);
    InstallLibraryServices(nullptr);
    PlayerStreams = {};
    audio::freeAll();
    // Delivers events still in the queue before the database fixture is taken down.
    QCoreApplication::processEvents();
    LibraryDbTest::TearDown();
  }

  QString touch(const QString& rel, const QByteArray& bytes = "x") { return writeFileBytes(tree + "/" + rel, bytes); }
  QString folder(const QString& rel) {
    QDir().mkpath(tree + "/" + rel);
    return tree + "/" + rel;
  }
  // The browser shown not modally in `mode` on `where`.
  void show(BrowserModeType mode, const QString& where) {
    BrowserMode = mode;
    form->SetPath(where);
    form->ShowNonModal();
  }
  QStringList titles() const {
    QStringList t;
    for (const TbrowserElement& e : form->browserItem) t << e.title;
    return t;
  }
  // The first row with this title, or -1 if there is none.
  int rowOf(const QString& title) const {
    for (std::size_t i = 0; i < form->browserItem.size(); ++i)
      if (form->browserItem[i].title == title) return int(i);
    return -1;
  }
  // The messages shown so far (they reach the presenter through the event queue).
  QStringList flushMessages() {
    QCoreApplication::processEvents();
    return messages;
  }
  // Keeps the event loop running while it waits, so timers and queued calls can make the condition
  // true. It gives up after `ms` milliseconds and tests the condition once more for the result.
  template <class Pred>
  static bool processUntil(Pred done, int ms = 3000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      QThread::msleep(5);
    }
    return done();
  }

  FakeBrowserShell shell;
  FakeMediaHost host;
  QStringList messages, questions;
  bool answerYes = true;
  QString tree;
  std::unique_ptr<TFormBrowserIos> form;

private:
  ShellServices* oldShell_ = nullptr;
  MediaHost* oldHost_ = nullptr;
  InfoMessagePresenter oldPresenter_;
  QuestionHook oldHook_;
};

}  // namespace zv::test
