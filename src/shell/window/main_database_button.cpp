/*
 * Places a database button next to the close button and, on a click, puts the database window
 * where the main window was. ConnectDatabaseButton builds the button and routes its click to
 * DBClick, which shows the wait panel and leaves the rest to a queued call. Both return at once in
 * HostedMode, so no button is made there and a direct call to DBClick does nothing.
 */
#include "shell/window/main_database_button.h"

#include "library/windows/database_window.h"
#include "playback/gui/delayed_call.h"
#include "playback/messages/log.h"
#include "playback/state/options.h"
#include "playback/state/run_mode.h"
#include "shell/window/main_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace zv {

namespace {

QIcon databaseIcon() {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0xd4, 0xaf, 0x37), 2));
  p.setBrush(QColor(0x2f, 0x5f, 0x8f));
  // Drawn from the bottom up, so each higher ellipse overlaps the one below it; the lowest spans
  // 20 to 28 of the 32 pixels.
  for (int y : {20, 13, 6}) p.drawEllipse(QRectF(5, y, 22, 8));
  return QIcon(pm);
}

}  // namespace

TZVScaleFactor ControlsScaleFactor() {
  // A larger setting is cut to the top scale: 7 gives 4, while 2 stays 2.
  return static_cast<TZVScaleFactor>(std::min<std::uint32_t>(CONTROLS_SIZE, 4));
}

void ConnectDatabaseButton(TwMainW& w) {
  if (HostedMode) return;
  w.DB = new QPushButton(w.ButtonCloseApp->parentWidget());
  w.DB->setObjectName(QStringLiteral("DB"));
  w.DB->setIcon(databaseIcon());
  w.DB->setToolTip(QStringLiteral("Database [Ctrl + Alt + D]"));
  // Inserting at the close button's present index puts DB just before it.
  if (auto* row = w.ButtonCloseApp->parentWidget()->findChild<QHBoxLayout*>(QStringLiteral("LayoutSongRow")))
    row->insertWidget(row->indexOf(w.ButtonCloseApp), w.DB);
  QObject::connect(w.DB, &QPushButton::clicked, &w, [&w] { w.DBClick(); });
}

void TwMainW::DBClick() {
  if (HostedMode) return;
  LabelWait->setText(QStringLiteral("Wait :Opening Database"));
  PanelWait->show();
  // The window is made on the next turn, once the wait text has been drawn.
  CallLater(this, 0, [this] {
    if (!FormDB) FormDB = new TFormDB(this, ControlsScaleFactor());
    LabelWait->clear();
    PanelWait->hide();
    LogMsg(QStringLiteral("TFormDB"));
    // The geometry is copied while the main window is still shown, so the new window opens at the
    // same place and size.
    FormDB->setGeometry(geometry());
    hide();
    FormDB->show();
  });
}

}  // namespace zv
