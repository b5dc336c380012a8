// The batch window that copies or moves the marked songs, or every song of the database window's view,
// into another songlist.
#pragma once

#include "library/windows/batch_window.h"

class QComboBox;
class QRadioButton;

namespace zv {

class TFormCopyMoveSongs : public TBatchWindow {
  Q_OBJECT

public:
  explicit TFormCopyMoveSongs(TFormDB& db);

  void ButtonOkClick();
  void DoCopyMoveSongs();
  // Operation 1 copy, 2 move, on view position `row`; false with Error.
  bool CopyMoveOneSong(int Operation, int row, int TargetId, const QString& TargetName, QString& Error);

  QLabel* LabelHeader = nullptr;
  QComboBox* ComboSonglist = nullptr;
  QRadioButton* CheckSelected = nullptr;
  QRadioButton* CheckAll = nullptr;
  QLabel* LabelSelected = nullptr;
  QLabel* LabelAll = nullptr;
  QRadioButton* CheckCopy = nullptr;
  QRadioButton* CheckMove = nullptr;
  QPushButton* ButtonClose = nullptr;
  QPushButton* ButtonOk = nullptr;

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  void CreateControls();  // copy_move_songs_window_ui.cpp
  void FormCreate();
  QStringList copyColumns_;  // the columns a copy takes from its song
};

}  // namespace zv
