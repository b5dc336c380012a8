// The program with its own files beside it (the sound banks and the demo songs the build made), a clock
// of the test's own, and the user's moves on the demo list: find a song's row, double-click it, let
// 100 ms pass.
#pragma once

#include "fake_clock.h"
#include "shell_fixture.h"

#include "library/lists/current_list.h"
#include "library/lists/song_selection.h"
#include "playback/state/paths.h"
#include "shell/panels/song_grid.h"

#include <QDir>
#include <QFileInfo>

namespace zv::test {

class DemoSongsTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    AppFolder = QDir(QCoreApplication::applicationDirPath()).filePath("..");
    if (!QFileInfo::exists(GetAppFilePath("H_dataI.gsf2")) || !QFileInfo::exists(GetAppFilePath("SONGS")))
      GTEST_SKIP() << "the build's sound banks or demo songs are missing";
  }

  void step() {
    stepProgram([this](int ms) { clock.advance(ms); });
  }

  int rowOf(const QString& fileName) const {
    for (std::size_t i = 0; i < CurrentListSongs.size(); ++i)
      if (QFileInfo(CurrentListSongs[i].Filename).fileName() == fileName) return int(i);
    return -1;
  }

  // A double click on a row: the row selected, then the grid's double-click handler.
  void playRow(int row) {
    MoveGridSelection(row, true);
    StringGrid1CellDblClick(*wMainW);
  }

  FakeClock clock;
};

}  // namespace zv::test
