// The next-song box's controls: the box around the next song's title and singer with its key and tempo
// buttons, the box around the current song, their popup menus, and START in the player bar.
#include "shell/panels/next_song_box.h"

#include "playback/gui/named_widget.h"
#include "shell/window/main_window.h"

#include <QAction>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>

namespace zv {

namespace {

// A box in the place `first` had in its row, holding `first` and `second`.
QWidget* boxAround(QWidget* parent, const QString& name, QWidget* first, QWidget* second) {
  auto* row = parent->findChild<QBoxLayout*>(QStringLiteral("LayoutSongRow"));
  auto* box = MakeNamed<QWidget>(parent, name);
  const int at = row ? row->indexOf(first) : -1;
  const int stretch = at >= 0 ? row->stretch(at) : 0;
  if (row) {
    row->removeWidget(first);
    row->removeWidget(second);
    row->insertWidget(std::max(0, at), box, stretch + row->stretch(row->indexOf(second)));
  }
  auto* inner = new QHBoxLayout(box);
  inner->setContentsMargins(4, 0, 4, 0);
  inner->addWidget(first, 3);
  inner->addWidget(second, 1);
  return box;
}

QPushButton* smallButton(QWidget* parent, const QString& name, const QString& text) {
  auto* b = MakeNamed<QPushButton>(parent, name, text);
  b->setFocusPolicy(Qt::NoFocus);
  b->setMaximumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("T +")) + 18);
  return b;
}

}  // namespace

void TNextSongBox::CreateControls() {
  QWidget* top = w_.PanelTop;
  RectanglePlayer = boxAround(top, QStringLiteral("RectanglePlayer"), w_.LabelCurrent, w_.labelcursinger);
  RectangleNext = boxAround(top, QStringLiteral("RectangleNext"), w_.LabelNext, w_.LabelNextSinger);
  RectangleNext->setAcceptDrops(true);
  RectangleNext->setAutoFillBackground(true);
  {
    QPalette fill = RectangleNext->palette();
    fill.setColor(QPalette::Window, QColor(0x0E, 0x27, 0x32));
    RectangleNext->setPalette(fill);
  }
  ButtonNextToneMeno = smallButton(RectangleNext, QStringLiteral("ButtonNextToneMeno"), QStringLiteral("-"));
  ButtonNextTonePiu = smallButton(RectangleNext, QStringLiteral("ButtonNextTonePiu"), QStringLiteral("+"));
  ButtonNextTempoMeno = smallButton(RectangleNext, QStringLiteral("ButtonNextTempoMeno"), QStringLiteral("T -"));
  ButtonNextTempoPiu = smallButton(RectangleNext, QStringLiteral("ButtonNextTempoPiu"), QStringLiteral("T +"));
  auto* inner = static_cast<QHBoxLayout*>(RectangleNext->layout());
  for (QPushButton* b : {ButtonNextToneMeno, ButtonNextTonePiu, ButtonNextTempoMeno, ButtonNextTempoPiu})
    inner->addWidget(b);
  w_.ButtonModeNext->setText(QStringLiteral("NextMode : START"));

  PopupMenuNext = new QMenu(RectangleNext);
  PopupMenuNext->setObjectName(QStringLiteral("PopupMenuNext"));
  MenuNextLocate = PopupMenuNext->addAction(QStringLiteral("Locate file on disk"));
  MenuNextLocate->setObjectName(QStringLiteral("MenuNextLocate"));
  MenuNextStop = PopupMenuNext->addAction(QStringLiteral("STOP"));
  MenuNextStop->setObjectName(QStringLiteral("MenuNextStop"));
  PopupMenuPlayer = new QMenu(RectanglePlayer);
  PopupMenuPlayer->setObjectName(QStringLiteral("PopupMenuPlayer"));
  MenuPlayerLocate = PopupMenuPlayer->addAction(QStringLiteral("Locate file on disk"));
  MenuPlayerLocate->setObjectName(QStringLiteral("MenuPlayerLocate"));
  RectangleNext->setContextMenuPolicy(Qt::CustomContextMenu);
  RectanglePlayer->setContextMenuPolicy(Qt::CustomContextMenu);

  ButtonStatusStart = MakeNamed<QPushButton>(w_.StatusBar1, QStringLiteral("ButtonStatusStart"), QStringLiteral("START"));
  w_.StatusBar1->addWidget(ButtonStatusStart);
}

}  // namespace zv
