// The karaoke panel's own controls: the corner shortcuts, the extended bar's arrow, the full-screen next
// label, the text sheet with its zoom and bottom bar, and BOOK in the song list's bar.
#include "shell/panels/karaoke_panel.h"

#include "lyrics/panel_styles.h"
#include "playback/gui/named_widget.h"
#include "shell/window/main_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv {

namespace {

// A label that stands in for a button: the hand cursor marks it as clickable, and the constructor
// adds the click through onClick. The fixed size keeps the touch area the same whatever the
// caption is.
QLabel* makeShortcut(QWidget* parent, const QString& name, const QString& text, QSize size) {
  auto* l = MakeNamed<QLabel>(parent, name, text);
  l->setFixedSize(size);
  l->setAlignment(Qt::AlignCenter);
  l->setCursor(Qt::PointingHandCursor);
  return l;
}

}  // namespace

// Needs the window's own widgets to exist already, since it uses PanelKaraoke, PanelTEXT,
// SongListStatusBar and several labels as parents or places them in the layout.
void TKaraokePanel::CreateControls() {
  QWidget* panel = w_.PanelKaraoke;
  // Null when the panel's layout is not a grid; the controls are then still made, but not placed.
  auto* stack = qobject_cast<QGridLayout*>(panel->layout());
  ImageExt = makeShortcut(panel, QStringLiteral("ImageExt"), QStringLiteral("\u25B2"), QSize(49, 39));
  ImageExt->setProperty("rotation", 0);
  ImageSongList = makeShortcut(panel, QStringLiteral("ImageSongList"), QStringLiteral("List"), QSize(60, 45));
  ImageSlistChng = makeShortcut(panel, QStringLiteral("ImageSlistChng"), QStringLiteral("Lists"), QSize(60, 45));
  ImageYTB = MakeNamed<QLabel>(panel, QStringLiteral("ImageYTB"));
  ImageYTB->setScaledContents(true);
  LabelNextFullScreen = MakeNamed<QLabel>(panel, QStringLiteral("LabelNextFullScreen"));
  LabelNextFullScreen->setAlignment(Qt::AlignCenter);
  // The side margins of 64 keep a long title clear of the 60 pixel wide shortcuts in the two
  // bottom corners.
  LabelNextFullScreen->setContentsMargins(64, 0, 64, 0);
  {
    QPalette sky = LabelNextFullScreen->palette();
    // The same colour that LabelNextFullScreenMouseLeave puts back after a press; change both
    // together.
    sky.setColor(QPalette::WindowText, QColor(0x00, 0xBF, 0xFF));
    LabelNextFullScreen->setPalette(sky);
  }
  // The full-screen labels show only in the full-screen view.
  for (QWidget* hidden : std::initializer_list<QWidget*>{ImageSongList, ImageSlistChng, ImageYTB, LabelNextFullScreen,
                                                         w_.LabelFullScreenName})
    hidden->hide();
  if (stack) {
    // Everything shares the one cell 0,0 and the alignment picks the corner. ImageYTB has no
    // alignment and so fills the whole cell. ImageExt and ImageReopen share the top left corner,
    // and the next label and ButtonReturnVideo the bottom centre.
    stack->addWidget(ImageYTB, 0, 0);
    stack->addWidget(ImageExt, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    stack->addWidget(w_.ImageReopen, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    stack->addWidget(w_.ImageMelody, 0, 0, Qt::AlignLeft | Qt::AlignBottom);
    stack->addWidget(ImageSlistChng, 0, 0, Qt::AlignRight | Qt::AlignTop);
    stack->addWidget(ImageSongList, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    stack->addWidget(LabelNextFullScreen, 0, 0, Qt::AlignHCenter | Qt::AlignBottom);
    stack->addWidget(w_.ButtonReturnVideo, 0, 0, Qt::AlignHCenter | Qt::AlignBottom);
  }
  w_.ImageReopen->setFixedSize(50, 49);
  w_.ImageMelody->setFixedSize(60, 45);
  w_.ButtonReturnVideo->setText(QStringLiteral("Return Video <--"));

  // The text sheet: the text, its zoom, and a bottom bar with full screen and close.
  QWidget* sheet = w_.PanelTEXT;
  Memo1 = MakeNamed<QPlainTextEdit>(sheet, QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  // Without focus, a click on the text does not take the keyboard away from the rest of the
  // window.
  Memo1->setFocusPolicy(Qt::NoFocus);
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  {
    QPalette white = Memo1->palette();
    white.setColor(QPalette::Base, Qt::black);
    white.setColor(QPalette::Text, Qt::white);
    Memo1->setPalette(white);
  }
  LabelZoomM = makeShortcut(sheet, QStringLiteral("LabelZoomM"), QStringLiteral("-"), QSize(32, 32));
  LabelZoomP = makeShortcut(sheet, QStringLiteral("LabelZoomP"), QStringLiteral("+"), QSize(32, 32));
  // Only a starting caption; ApplyTextZoom writes the real one.
  LabelZoomText = MakeNamed<QLabel>(sheet, QStringLiteral("LabelZoomText"), QStringLiteral("Zoom 100%"));
  Panel1 = MakeNamed<QWidget>(sheet, QStringLiteral("Panel1"));
  // The height is the 40 pixel shortcuts plus the layout's margins of 3 above and below.
  Panel1->setFixedHeight(46);
  ImageFullSCr = makeShortcut(Panel1, QStringLiteral("ImageFullSCr"), QStringLiteral("[ ]"), QSize(40, 40));
  ImageCloseText = makeShortcut(Panel1, QStringLiteral("ImageCloseText"), QStringLiteral("X"), QSize(40, 40));
  auto* bar = new QHBoxLayout(Panel1);
  bar->setContentsMargins(4, 3, 4, 3);
  // The zoom labels were made as children of the sheet; adding them to this layout makes them
  // children of Panel1.
  bar->addWidget(LabelZoomM);
  bar->addWidget(LabelZoomText);
  bar->addWidget(LabelZoomP);
  bar->addStretch(1);
  bar->addWidget(ImageFullSCr);
  bar->addWidget(ImageCloseText);
  auto* column = new QVBoxLayout(sheet);
  column->setContentsMargins(0, 0, 0, 0);
  // The stretch of 1 gives the text all the height that the fixed bar leaves.
  column->addWidget(Memo1, 1);
  column->addWidget(Panel1);

  ApplyStyleLookup(sheet, QStringLiteral("PanelBlackStyle"));  // when the presets bring that style
  ButtonBook = MakeNamed<QPushButton>(w_.SongListStatusBar, QStringLiteral("ButtonBook"), QStringLiteral("BOOK"));
}

}  // namespace zv
