// The songlist editor: the name, the four playing flags and up to three sort keys of every songlist row,
// the default order (row 0) included.
#pragma once

#include "library/windows/interface_utils.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zv {

class TFormDB;

// One sort-field choice: caption and SONGS column (empty: none).
struct TSortChoice {
  QString Caption;
  QString Value;
};
const std::vector<TSortChoice>& SortFieldChoices();
const std::vector<TSortChoice>& SortOrderChoices();

// The three keys as stored: an order without a field is dropped, a field without an order is ascending,
// and the keys close up so that no empty key stands before a set one.
void NormaliseSortKeys(std::array<QString, 3>& fields, std::array<QString, 3>& orders);

class TFormSonglistEditor : public QDialog {
  Q_OBJECT

public:
  explicit TFormSonglistEditor(QWidget* owner);
  // CurrentSongList: a slot 0..39 chooses the list with ID slot + 1, -2 the default order.
  static TFormSonglistEditor* CreateEx(QWidget* owner, TZVScaleFactor ScaleFactor, int CurrentSongList,
                                       bool CloseRefresh, bool FromDBForm);

  void ListBoxSonglistChange();
  void ComboSortField1Change();
  void SaveSonglistEdits();
  void ButtonCloseClick();

  QListWidget* ListBoxSonglist = nullptr;
  QLineEdit* EditName = nullptr;
  std::array<QComboBox*, 3> ComboSortField{};
  std::array<QComboBox*, 3> ComboSortType{};
  QComboBox*& ComboSortField1 = ComboSortField[0];
  QCheckBox* CheckStopAfter = nullptr;
  QCheckBox* CheckMelody = nullptr;
  QCheckBox* CheckRandom = nullptr;
  QCheckBox* CheckLoop = nullptr;
  QPushButton* ButtonClose = nullptr;

  int FLastIndex = 0;
  bool FSListNameChanged = false;
  bool FRefreshSonglist = false;
  bool FRefreshDBGrid = false;

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  void CreateControls();  // songlist_editor_window_ui.cpp
  void fillList();
  bool loading_ = false;
};

}  // namespace zv
