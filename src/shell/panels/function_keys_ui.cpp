// The function-key row's eighteen buttons in three rows of six.
#include "shell/panels/function_keys.h"

#include "playback/gui/named_widget.h"
#include "shell/window/main_window.h"

#include <QGridLayout>
#include <QPushButton>

namespace zv {

void TFunctionKeys::CreateControls() {
  QWidget* panel = w_.PanelGridFn;
  panel->setMinimumSize(640, 105);
  GridLayoutFN = new QGridLayout(panel);
  GridLayoutFN->setObjectName(QStringLiteral("GridLayoutFN"));
  GridLayoutFN->setContentsMargins(2, 2, 2, 2);
  GridLayoutFN->setSpacing(2);
  // Tag and the object name count from 1 while ButtFN counts from 0: i = 7 makes ButtFN8 with Tag
  // 8, stored in ButtFN[7].
  for (int i = 0; i < 18; ++i) {
    auto* b = MakeNamed<QPushButton>(panel, QStringLiteral("ButtFN%1").arg(i + 1), QStringLiteral("-"));
    QFont font = b->font();
    font.setPointSize(11);
    b->setFont(font);
    b->setFocusPolicy(Qt::NoFocus);
    b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);  // the grid decides the size
    b->setProperty("Tag", i + 1);
    ButtFN[std::size_t(i)] = b;
    // The row fills left to right: i = 7 gives row 1, column 1, the second button of the second
    // row.
    GridLayoutFN->addWidget(b, i / 6, i % 6);
  }
  // Equal stretches and the ignored size hints keep all cells alike, however long a caption is.
  for (int c = 0; c < 6; ++c) GridLayoutFN->setColumnStretch(c, 1);
  for (int r = 0; r < 3; ++r) GridLayoutFN->setRowStretch(r, 1);
}

}  // namespace zv
