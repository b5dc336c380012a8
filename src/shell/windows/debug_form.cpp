/*
 * Builds a window of its own with a title over four rows of a button and a label, which it owns as
 * Qt children and offers through two arrays.
 */
#include "shell/windows/debug_form.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace zv {

TFormDebug::TFormDebug(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("FormDebug"));
  setWindowTitle(QStringLiteral("Form2"));
  resize(314, 480);
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("DEBUG TABLE"), this), 0, 0, 1, 2);
  for (int i = 0; i < 4; ++i) {
    Buttons[std::size_t(i)] = new QPushButton(QStringLiteral("Button%1").arg(i + 1), this);
    // Names count from 1 while the arrays count from 0: index 0 is Button1, in grid row 1 under
    // the title.
    Buttons[std::size_t(i)]->setObjectName(QStringLiteral("Button%1").arg(i + 1));
    Labels[std::size_t(i)] = new QLabel(QStringLiteral("-"), this);
    Labels[std::size_t(i)]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    layout->addWidget(Buttons[std::size_t(i)], i + 1, 0);
    layout->addWidget(Labels[std::size_t(i)], i + 1, 1);
  }
}

}  // namespace zv
