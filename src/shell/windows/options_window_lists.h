// The options window's lists that count a user's touch: a choice, or the list opened and closed
// without one, marks the group of settings it belongs to as changed.
#pragma once

#include <QComboBox>

namespace zv {

class TOptionsCombo : public QComboBox {
  Q_OBJECT

public:
  explicit TOptionsCombo(QWidget* parent = nullptr);
  void showPopup() override;

signals:
  void touched();  // the user opened the list or chose an item; never a value set by the program
};

}  // namespace zv
