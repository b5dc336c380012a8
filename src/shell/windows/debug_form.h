// The debug table window, shown by the search field's "debugtable" command.
#pragma once

#include <QWidget>
#include <array>

class QLabel;
class QPushButton;

namespace zv {

class TFormDebug : public QWidget {
  Q_OBJECT

public:
  explicit TFormDebug(QWidget* parent = nullptr);

  std::array<QPushButton*, 4> Buttons{};  // Button1..Button4: no action
  std::array<QLabel*, 4> Labels{};        // Label1..Label4
};

inline TFormDebug* FormDebug = nullptr;

}  // namespace zv
