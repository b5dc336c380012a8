// The database window over a template database with a few hundred songs made by the test, with the
// questions, the message boxes, the file browser and the delayed calls in the test's hands.
#pragma once

#include "library/windows/database_window.h"
#include "../library_db_fixture.h"
#include "platform/db/generator.h"
#include "playback/gui/delayed_call.h"
#include "playback/messages/log.h"
#include "playback/messages/messages.h"
#include "playback/messages/questions.h"
#include "playback/services/shell_services.h"
#include "playback/state/options.h"

#include "platform/db/cursor.h"

#include <QApplication>
#include <QPointer>
#include <QStandardItemModel>
#include <QTableView>
#include <deque>
#include <functional>

namespace zv::test {

// The file browser answers with the test's choice.
class FakeBrowserShell : public ShellServices {
public:
  // The test sets these before the browser is shown; leaving `picked` empty plays a browser closed
  // without a file.
  QString picked, folder;
  int shown = 0;
  BrowserModeType lastMode = BMT_Folder;
  // Runs `closed` before returning, and only after both globals are set, since the callback would
  // otherwise find the choice of an earlier call.
  void ShowFileBrowserModal(BrowserModeType mode, QWidget*, std::function<void()> closed) override {
    ++shown;
    lastMode = mode;
    PickedFilePath = picked;
    SelectedFolderPath = folder;
    closed();
  }
};

// Base of the window tests. SetUp installs the test's own shell, presenter, question hook and
// delayed caller and keeps the previous ones for TearDown. Replies go in through `shell` and
// `answers`; `shown`, `asked` and `pending` collect what the window sends out. Delayed work does
// not start by itself: a test runs it with runOne or runPending.
class DatabaseWindowTest : public LibraryDbTest {
protected:
  void SetUp() override {
    LibraryDbTest::SetUp();
    LoadLanguage("en");
    DataFolder = path("");
    DatabaseFolder = path("Database");
    QCoreApplication::processEvents();  // boxes queued by an earlier test go to its own presenter
    previousShell_ = InstallShellServices(&shell);
    previousPresenter_ = SetInfoMessagePresenter([this](const QString& t) { shown << t; });
    previousHook_ = SetQuestionHook([this](const TQuestion& q) -> std::optional<TQuestionReply> {
      asked << q.text;
      // A question without a prepared reply gets No, so it cannot block the test; its text is in
      // `asked` all the same.
      if (answers.empty()) return TQuestionReply{TAnswer::No, {}, {}};
      TQuestionReply r = answers.front();
      answers.pop_front();
      return r;
    });
    // The delay is ignored: calls run in the order they were queued, when the test asks for them.
    previousCaller_ = SetDelayedCaller([this](QObject* ctx, int, std::function<void()> work) {
      // QPointer turns null when its object is destroyed, so a call left over from a deleted
      // window does nothing.
      QPointer<QObject> guard(ctx);
      pending.push_back([guard, work] {
        if (guard) work();
      });
    });
  }
  void TearDown() override {
    // The window goes while the hooks are still in place. They capture `this`, so they must be
    // taken out before the fixture itself is destroyed.
    delete FormDB;
    FormDB = nullptr;
    QCoreApplication::processEvents();
    SetDelayedCaller(previousCaller_);
    SetQuestionHook(previousHook_);
    SetInfoMessagePresenter(previousPresenter_);
    InstallShellServices(previousShell_);
    LibraryDbTest::TearDown();
  }

  // `n` songs: titles "Song 000".., lists 1..3 in turn, every fifth an MP3 without karaoke.
  void addSongs(int n) {
    ASSERT_TRUE(db().startTransaction());
    for (int i = 1; i <= n; ++i) {
      // For i = 5 this gives list 1 + 5 % 3 = 3, song005.mp3, no karaoke and PROG 50.
      const bool mp3 = i % 5 == 0;
      ASSERT_EQ(db().exec("INSERT INTO SONGS (ID, ID_SONGLIST, FILENAME, TITLE, SINGER, AUTHOR, MIME, KARAOKE, "
                          "CHORDS, PROG, START_POS, END_POS, EDITED, TRANSPOSE, TEMPO_NEW, GENERAL_VOLUME, IS_MIDI, "
                          "IS_AUDIO) VALUES (?, ?, ?, ?, ?, 'Author', ?, ?, 'N', ?, 0, 0, 'N', 0, 100, 80, ?, ?)",
                          {i, 1 + i % 3, path("songs/") + QString("song%1.%2").arg(i, 3, 10, QChar('0')).arg(mp3 ? "mp3" : "kar"),
                           QString("Song %1").arg(i, 3, 10, QChar('0')), QString("Singer %1").arg(i % 7),
                           mp3 ? "MP3" : "KAR", mp3 ? "N" : "Y", i * 10, mp3 ? "N" : "Y", mp3 ? "Y" : "N"}),
                1)
          << db().lastError().toStdString();
    }
    ASSERT_TRUE(db().commit());
    // The IDs were given by hand, so the generator has to follow, or a later generated ID could
    // repeat one of them.
    ASSERT_TRUE(db::SetGenerator(db(), "GEN_SONGS", n));
  }

  // TearDown deletes only the window FormDB points to, so delete an open one before calling this
  // again.
  TFormDB& open() {
    FormDB = new TFormDB(nullptr);
    FormDB->show();
    return *FormDB;
  }
  TFormDB& form() { return *FormDB; }
  // Like form(), valid only after open(), as FormDB is null before.
  TSongView& view() { return FormDB->QSongs(); }
  // Runs the delayed calls until none is left (or `limit` of them ran).
  void runPending(int limit = 100000) {
    while (!pending.empty() && limit-- > 0) {
      // Taken off the queue before it runs, because the work may itself queue further calls.
      auto work = std::move(pending.front());
      pending.pop_front();
      work();
    }
  }
  bool runOne() {
    if (pending.empty()) return false;
    auto work = std::move(pending.front());
    pending.pop_front();
    work();
    return true;
  }
  // Delivers the queued message boxes.
  void flush() { QCoreApplication::processEvents(); }
  // `where` becomes part of the SQL text; `values` fill its question marks in order.
  int count(const QString& where = "1 = 1", const QVariantList& values = {}) {
    return db().scalar("SELECT COUNT(*) FROM SONGS WHERE " + where, values).toInt();
  }
  QString text(int id, const QString& column) {
    return db().scalar("SELECT " + column + " FROM SONGS WHERE ID = ?", {id}).toString();
  }
  static TQuestionReply yes() { return {TAnswer::Yes, {}, {}}; }
  static TQuestionReply no() { return {TAnswer::No, {}, {}}; }
  static TQuestionReply file(const QString& p) { return {TAnswer::Ok, p, {p}}; }
  void selectCell(int row, const QString& member) {
    form().GridDB->setCurrentIndex(view().index(row, form().GetMemberIndex(member)));
  }

  FakeBrowserShell shell;
  QStringList shown, asked;
  std::deque<TQuestionReply> answers;
  std::deque<std::function<void()>> pending;

private:
  ShellServices* previousShell_ = nullptr;
  InfoMessagePresenter previousPresenter_;
  QuestionHook previousHook_;
  DelayedCaller previousCaller_;
};

}  // namespace zv::test
