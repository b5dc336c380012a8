// The metronome window's widgets: the title, the tempo, start and stop, minus and plus.
#include "metronome_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace zv {

// Gives every widget this window as its parent, so Qt deletes them with it.
void TFormMetronome::buildUi() {
  setWindowTitle(QStringLiteral("Metronome"));
  auto* grid = new QGridLayout(this);
  LabelTitle = new QLabel(QStringLiteral("ZONVALE MOBILE METRONOME"), this);
  LabelTitle->setAlignment(Qt::AlignCenter);
  // Stands only until FormCreate calls showTempo, which rewrites it from MetronomeBpm.
  LabelTempo = new QLabel(QStringLiteral("TEMPO : 120"), this);
  LabelTempo->setAlignment(Qt::AlignCenter);
  ButtonStart = new QPushButton(QStringLiteral("START"), this);
  ButtonStop = new QPushButton(QStringLiteral("STOP"), this);
  Button1 = new QPushButton(QStringLiteral("-"), this);
  Button2 = new QPushButton(QStringLiteral("+"), this);
  // Row 0, one row high and two columns wide, so the title spans the minus and plus buttons below
  // it.
  grid->addWidget(LabelTitle, 0, 0, 1, 2);
  grid->addWidget(Button1, 1, 0);
  grid->addWidget(Button2, 1, 1);
  grid->addWidget(LabelTempo, 2, 0, 1, 2);
  grid->addWidget(ButtonStart, 3, 0);
  grid->addWidget(ButtonStop, 3, 1);
}

}  // namespace zv
