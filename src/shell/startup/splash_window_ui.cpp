// The splash window's widgets.
#include "shell/startup/splash_window.h"

#include <QLabel>
#include <QTimer>

namespace zv {

namespace {

// Makes a centred label with its own colour and font size. The parent owns it, and the object name
// lets style sheets and findChild address it.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry,
                  const QString& colour, int pointSize) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setGeometry(geometry);
  label->setAlignment(Qt::AlignCenter);
  label->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
  QFont font = label->font();
  font.setPointSize(pointSize);
  label->setFont(font);
  return label;
}

}  // namespace

// Builds the fixed 667 by 337 layout with absolute coordinates. The constructor needs this done
// before it sets Timer1's interval and centres the window by rect().
void TFormLoading::CreateControls() {
  setObjectName(QStringLiteral("FormLoading"));
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setFixedSize(667, 337);
  // The #FormLoading selector keeps the colour to this window; without a selector it would pass to
  // the child widgets too.
  setStyleSheet(QStringLiteral("#FormLoading { background-color: #180316; }"));

  // Created first, so that its later siblings, the progress bar and LabelLoadInfo, are stacked
  // above this full-size rectangle.
  Rectangle1 = new QWidget(this);
  Rectangle1->setObjectName(QStringLiteral("Rectangle1"));
  Rectangle1->setGeometry(rect());
  Rectangle1->setStyleSheet(QStringLiteral("#Rectangle1 { background-color: black; }"));

  Image1 = makeLabel(Rectangle1, QStringLiteral("Image1"), QStringLiteral("Zonvale Gold"), QRect(96, 16, 476, 177),
                     QStringLiteral("#F9CC1D"), 40);
  LabelVersion = makeLabel(Rectangle1, QStringLiteral("LabelVersion"), QStringLiteral("Version "),
                           QRect(1, 208, 665, 25), QStringLiteral("gold"), 14);
  // The maker's web address is a setting; pressing the link opens nothing.
  Labellink = makeLabel(Rectangle1, QStringLiteral("Labellink"), QString(), QRect(5, 264, 658, 47),
                        QStringLiteral("#FFFFFF"), 16);
  Labellink->installEventFilter(this);

  RectangleProgBase = new QWidget(this);
  RectangleProgBase->setObjectName(QStringLiteral("RectangleProgBase"));
  RectangleProgBase->setGeometry(106, 300, 457, 8);
  RectangleProgBase->setStyleSheet(QStringLiteral("background-color: slategrey;"));
  // A child of the base, so its position counts from the base's corner and it is clipped there. It
  // stays 10 pixels wide until the first SetProgress.
  RectangleProgress = new QWidget(RectangleProgBase);
  RectangleProgress->setObjectName(QStringLiteral("RectangleProgress"));
  RectangleProgress->setGeometry(0, 0, 10, 8);
  RectangleProgress->setStyleSheet(QStringLiteral("background-color: #F9CC1D;"));

  LabelLoadInfo = makeLabel(this, QStringLiteral("LabelLoadInfo"), QStringLiteral("Start loading .."),
                            QRect(169, 315, 321, 17), QStringLiteral("silver"), 10);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  // One shot, since Timer1Timer creates everything in a single call.
  Timer1->setSingleShot(true);
  connect(Timer1, &QTimer::timeout, this, &TFormLoading::Timer1Timer);
}

}  // namespace zv
