// The batch window that replaces a text in the file name, title, singer or author of the marked songs or
// of every song of the database window's view.
#pragma once

#include "library/windows/batch_window.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace zv {

enum class TZVSearchFields { sfFilename, sfTitle, sfSinger, sfAuthor };
enum class TZVSearchWhere { swSelected, swAll };

class TFormSearchReplaceSongs : public TBatchWindow {
  Q_OBJECT

public:
  explicit TFormSearchReplaceSongs(TFormDB& db);

  void ButtonSearchClick() { DoSearchReplace(); }
  void DoSearchReplace();

  QLabel* LabelHeader = nullptr;
  QLineEdit* EditSearch = nullptr;
  QLineEdit* EditReplace = nullptr;
  QComboBox* ComboColumn = nullptr;
  QComboBox* ComboWhere = nullptr;
  QCheckBox* CheckBoxCase = nullptr;
  QPushButton* ButtonClose = nullptr;
  QPushButton* ButtonSearch = nullptr;

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  void CreateControls();  // search_replace_songs_window_ui.cpp
  void FormCreate();
};

}  // namespace zv
