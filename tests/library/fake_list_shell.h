// A main window stand-in for the current list and next-song tests: it keeps the grid cell, the next-song
// captions and the list view it was given, and answers the questions as told.
#pragma once

#include "library/lists/current_list.h"
#include "library/songs/songlist_slots.h"
#include "playback/messages/questions.h"
#include "playback/services/shell_services.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace zv::test {

class FakeListShell : public ShellServices {
public:
  // The questions are answered through the one question hook, at once, as answerYes says.
  FakeListShell() {
    previousHook_ = SetQuestionHook([this](const TQuestion& q) -> std::optional<TQuestionReply> {
      questions << q.text;
      return TQuestionReply{answerYes ? TAnswer::Yes : TAnswer::No, {}, {}};
    });
  }
  ~FakeListShell() override { SetQuestionHook(std::move(previousHook_)); }

  QString nextCaption, fullScreenNext, flags;
  TSongGridCell cell;
  TSongListView view;
  int listShown = 0, listHidden = 0, browserOpened = 0, searchCleared = 0;
  bool answerYes = false, browserOpen = false;
  QStringList questions, warnings;

  void SetNextCaption(const QString& t) override { nextCaption = t; }
  QString NextCaption() const override { return nextCaption; }
  void SetNextFullScreenCaption(const QString& t) override { fullScreenNext = t; }
  TSongGridCell SongGridSelection() const override { return cell; }
  void SetSongGridSelection(const TSongGridCell& c) override { cell = c; }
  void ShowSongList(const TSongListView& v) override {
    view = v;
    ++listShown;
  }
  void HideSongListPanels(bool) override { ++listHidden; }
  void SetSonglistFlags(const QString& t) override { flags = t; }
  void ClearSearchBox() override { ++searchCleared; }
  bool FileBrowserOpen() const override { return browserOpen; }
  void OpenFolderBrowser() override { ++browserOpened; }
  void Warning(const QString& t) override { warnings << t; }

private:
  QuestionHook previousHook_;
};

// Installs the fake shell and puts back the list state and the options the tests change.
class ListStateTest : public ::testing::Test {
protected:
  void SetUp() override { previous = InstallShellServices(&shell); }
  void TearDown() override {
    InstallShellServices(previous);
    CurrentListSongs.clear();
    FolderFiles.clear();
    CurrentSonglist = 0;
    LastOpenedSonglist = -1;
    GridSelColumn = GridSelRow = GridSelVisibleColumn = GridFirstColumn = 0;
    for (int slot = -2; slot <= 42; ++slot) {
      SonglistStopAfter[slot] = SonglistRandom[slot] = SonglistLoop[slot] = SonglistMelodyOff[slot] = false;
      SonglistFolders[slot].clear();
      SonglistNames[slot].clear();
    }
    STOP_PLAYLIST = false;
    SONGLIST_BOTTOM = true;
    SONGLIST_ROWS = 5;
    SONGLIST_COLS = 4;
    DONT_HIDE_SONGLIST = false;
    CHECK_ALLDB = false;
    CurrentSlotRandom = false;
    CurrentSlotLoop = false;
    NextSongIsStop = false;
    NextSong = MEDIA_FILE{};
  }

  // A list of files (no database rows) titled T0, T1, ...
  static void setList(int count, const QString& ext = "mp3") {
    CurrentListSongs.clear();
    for (int i = 0; i < count; ++i) {
      TZonvaleSong s;
      s.ID = 0;
      s.Title = QString("T%1").arg(i);
      s.Filename = QString("/songs/t%1.%2").arg(i).arg(ext);
      CurrentListSongs.push_back(s);
    }
  }

  FakeListShell shell;
  ShellServices* previous = nullptr;
};

}  // namespace zv::test
