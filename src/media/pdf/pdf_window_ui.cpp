/*
 * Builds the PDF sheet's widgets, a view panel above a bar of buttons and labels, and connects the
 * buttons and the timer to the window's handlers. The constructor calls buildUi once, before the
 * widget pointers are used. PanelView stays empty here; FormShow puts the document view into it.
 */
#include "media/pdf/pdf_window.h"

#include "playback/gui/named_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {
namespace {

QPushButton* button(QWidget* parent, const char* name, const char* text, int width) {
  auto* b = MakeNamed<QPushButton>(parent, QString::fromLatin1(name));
  b->setText(QString::fromLatin1(text));
  b->setFixedWidth(width);
  // Without focus on the buttons, Escape and the page keys still reach the window's keyPressEvent.
  b->setFocusPolicy(Qt::NoFocus);
  QFont f = b->font();
  f.setPointSize(10);
  b->setFont(f);
  return b;
}

}  // namespace

void TFormPdf::buildUi() {
  setObjectName(QStringLiteral("FormPdf"));
  setWindowTitle(QStringLiteral("Zonvale PDF"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  resize(601, 752);

  PanelView = MakeNamed<QWidget>(this, QStringLiteral("PanelView"));
  // Lets eventFilter see the panel's resizes and fit the PDF view to it.
  PanelView->installEventFilter(this);
  PanelBottom = MakeNamed<QWidget>(this, QStringLiteral("PanelBottom"));
  PanelBottom->setFixedHeight(45);

  ButtonScrollUp = button(PanelBottom, "ButtonScrollUp", "< Page Prev", 76);
  ButtonScrollDown = button(PanelBottom, "ButtonScrollDown", "Page Next >", 70);
  ButtonPdfMode = button(PanelBottom, "ButtonPdfMode", "MODE : Single Page", 69);
  LabelPage = MakeNamed<QLabel>(PanelBottom, QStringLiteral("LabelPage"));
  // A fixed width keeps the neighbours still when the text grows from 9/10 to 10/10.
  LabelPage->setFixedWidth(47);
  LabelPage->setAlignment(Qt::AlignCenter);
  LabelTime = MakeNamed<QLabel>(PanelBottom, QStringLiteral("LabelTime"));
  LabelTime->setText(QStringLiteral("00:00"));
  LabelTime->setAlignment(Qt::AlignCenter);
  ButtonClose = button(PanelBottom, "ButtonClose", "[X] Close", 64);

  auto* row = new QHBoxLayout(PanelBottom);
  row->setContentsMargins(2, 2, 2, 2);
  row->setSpacing(2);
  row->addWidget(ButtonScrollUp);
  row->addWidget(ButtonScrollDown);
  row->addWidget(ButtonPdfMode);
  row->addWidget(LabelPage);
  row->addWidget(LabelTime, 1);
  row->addWidget(ButtonClose);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // The panel takes the spare height; the bar stays at its fixed one.
  column->addWidget(PanelView, 1);
  column->addWidget(PanelBottom);

  Timer1 = new QTimer(this);
  // Four ticks a second, once FormShow starts it. The focus check on every sixth tick thus comes
  // after 6 x 250 ms, or 1.5 seconds.
  Timer1->setInterval(250);

  // The page buttons act on the press, not the release.
  connect(ButtonScrollUp, &QPushButton::pressed, this, [this] { ButtonScrollUpMouseDown(); });
  connect(ButtonScrollDown, &QPushButton::pressed, this, [this] { ButtonScrollDownMouseDown(); });
  connect(ButtonPdfMode, &QPushButton::clicked, this, [this] { ButtonPdfModeClick(); });
  connect(ButtonClose, &QPushButton::clicked, this, [this] { ButtonCloseClick(); });
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

}  // namespace zv
