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

constexpr int kNextBoxWidth = 345;

// A box in the place `title` had in its row: the title has the top line to itself (two songs with the
// same first words can be told apart), the singer and then `buttons` share the line below.
void boxAround(QWidget* parent, QWidget* box, QWidget* title, QWidget* singer, std::initializer_list<QWidget*> buttons) {
  auto* row = parent->findChild<QBoxLayout*>(QStringLiteral("LayoutSongRow"));
  const int at = row ? row->indexOf(title) : -1;
  const int stretch = at >= 0 ? row->stretch(at) : 0;
  if (row) {
    const int singerStretch = row->stretch(row->indexOf(singer));
    row->removeWidget(title);
    row->removeWidget(singer);
    row->insertWidget(std::max(0, at), box, stretch + singerStretch);
  }
  auto* lines = new QVBoxLayout(box);
  lines->setContentsMargins(6, 0, 4, 0);
  lines->setSpacing(0);
  lines->addWidget(title);
  auto* below = new QHBoxLayout;
  below->addWidget(singer, 1);
  for (QWidget* b : buttons) below->addWidget(b);
  lines->addLayout(below);
}

QPushButton* smallButton(QWidget* parent, const QString& name, const QString& text) {
  auto* b = MakeNamed<QPushButton>(parent, name, text);
  b->setFocusPolicy(Qt::NoFocus);
  b->setMaximumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("T +")) + 18);
  b->setMaximumHeight(b->fontMetrics().height() + 2);  // the box's two lines in little more than a row's height
  return b;
}

}  // namespace

void TNextSongBox::CreateControls() {
  QWidget* top = w_.PanelTop;
  RectanglePlayer = MakeNamed<QWidget>(top, QStringLiteral("RectanglePlayer"));
  boxAround(top, RectanglePlayer, w_.LabelCurrent, w_.labelcursinger, {});
  RectangleNext = MakeNamed<QWidget>(top, QStringLiteral("RectangleNext"));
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
  boxAround(top, RectangleNext, w_.LabelNext, w_.LabelNextSinger,
            {ButtonNextToneMeno, ButtonNextTonePiu, ButtonNextTempoMeno, ButtonNextTempoPiu});
  RectangleNext->setMinimumWidth(kNextBoxWidth);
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
