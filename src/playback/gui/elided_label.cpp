/*
 * Paints a label's text cut to the current width while text() keeps the whole of it. The cut is
 * worked out at each paint, so a resize needs no extra bookkeeping.
 */
#include "playback/gui/elided_label.h"

#include <QPainter>
#include <QStyle>

namespace zv {

TElidedLabel::TElidedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setTextFormat(Qt::PlainText);
  setWordWrap(false);
}

QString TElidedLabel::ShownText() const {
  return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

QSize TElidedLabel::minimumSizeHint() const {
  const QSize full = QLabel::minimumSizeHint();
  // Caps the minimum width so that a long title cannot hold a layout open; a shorter text keeps
  // its own smaller width.
  const int few = fontMetrics().horizontalAdvance(QStringLiteral("Wwww…"));
  return {std::min(full.width(), few), full.height()};
}

void TElidedLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawFrame(&painter);
  style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(), ShownText(),
                        foregroundRole());
}

}  // namespace zv
