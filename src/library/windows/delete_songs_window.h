// The batch window that deletes the current song, the marked songs or every song of the database
// window's view; unshown, it also empties the song table.
#pragma once

#include "library/windows/batch_window.h"

class QRadioButton;

namespace zv {

class TFormDeleteSongs : public TBatchWindow {
  Q_OBJECT

public:
  explicit TFormDeleteSongs(TFormDB& db);

  void ButtonDeleteClick();
  // Mode 1 the current song, 2 the marked songs, 4 every song of the view; `done` runs at the end.
  void DoDeleteSongs(int Mode, bool Silent, std::function<void()> done = {});
  void DeleteAllSongs(std::function<void()> done = {}) { DoDeleteSongs(4, true, std::move(done)); }

  QLabel* LabelHeader = nullptr;
  QRadioButton* CheckCurrent = nullptr;
  QRadioButton* CheckSelected = nullptr;
  QRadioButton* CheckAll = nullptr;
  QPushButton* ButtonClose = nullptr;
  QPushButton* ButtonDelete = nullptr;

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  void CreateControls();  // delete_songs_window_ui.cpp
  void FormCreate();
};

}  // namespace zv
