/*
 * Draws the toolbar pictures as vector strokes on a grid of 24 by 24 units. EditorPicture calls
 * paint once per pixel size; paint prepares a transparent pixmap, the scale and the default pen,
 * then draw selects the strokes for the requested picture. Small helpers hold the shapes that
 * several pictures share. All of them work on one painter, so code that changes its pen, brush or
 * transform does so between save and restore, and whatever is drawn next starts from the defaults.
 */
#include "editor/editor_icons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace zv {

namespace {

const QColor kInk(0xE8, 0xE8, 0xE8);
const QColor kAccent(0x6C, 0xC0, 0xFF);

// A magnifying glass, with a bar (and a second bar for "in") inside its lens.
void magnifier(QPainter& p, bool in) {
  p.drawEllipse(QRectF(3, 3, 12, 12));
  // The lens has its centre at (9, 9) and a radius of 6, so the handle starts just outside its
  // lower right edge and meets the outline through the pen's width.
  p.drawLine(QPointF(13.5, 13.5), QPointF(20.5, 20.5));
  p.drawLine(QPointF(6, 9), QPointF(12, 9));
  if (in) p.drawLine(QPointF(9, 6), QPointF(9, 12));
}

// A small "+" in the accent colour at the lower right: the picture adds something.
void plusBadge(QPainter& p) {
  p.save();
  p.setPen(QPen(kAccent, 2.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(17, 14), QPointF(17, 22));
  p.drawLine(QPointF(13, 18), QPointF(21, 18));
  p.restore();
}

// The size is in grid units, not screen pixels: the painter's scale turns 12 into 24 pixels on the
// 48-pixel picture. The font stays set on the painter afterwards.
void letters(QPainter& p, const QString& text, const QRectF& box, qreal size) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(int(size));
  f.setBold(true);
  p.setFont(f);
  p.drawText(box, Qt::AlignCenter, text);
}

// A curved arrow turning left (undo) or, mirrored, right (redo).
void turnArrow(QPainter& p, bool right) {
  p.save();
  // The transform maps x to 24 - x, so the arrow tip at x = 6 lands at x = 18. The translation
  // must come before the scale, or the picture would end up off the pixmap.
  if (right) {
    p.translate(24, 0);
    p.scale(-1, 1);
  }
  QPainterPath arc;
  arc.moveTo(6, 10);
  arc.cubicTo(10, 4, 21, 5, 20, 13);
  arc.cubicTo(19.5, 17, 16, 19, 12, 19);
  p.drawPath(arc);
  // Both strokes of the arrowhead start at the first point of the curve.
  p.drawLine(QPointF(6, 10), QPointF(6, 4));
  p.drawLine(QPointF(6, 10), QPointF(12, 10));
  p.restore();
}

void padlock(QPainter& p, bool closed) {
  p.drawRoundedRect(QRectF(5, 11, 14, 10), 1.5, 1.5);
  QPainterPath shackle;
  shackle.moveTo(8, 11);
  shackle.lineTo(8, 8);
  // Starts at the left of the circle and sweeps clockwise over the top to (16, 7). The closed
  // shackle then runs down to the body at y = 11, while the open one turns back up and leaves a
  // gap.
  shackle.arcTo(QRectF(8, 3, 8, 8), 180, -180);
  if (closed) shackle.lineTo(16, 11);
  else shackle.lineTo(16, 6);
  p.drawPath(shackle);
  p.drawPoint(QPointF(12, 16));
}

// There is no default case, so a picture added to the enum without a case here comes out fully
// transparent.
void draw(QPainter& p, TEditorPicture picture) {
  switch (picture) {
    case TEditorPicture::ZoomOut: magnifier(p, false); break;
    case TEditorPicture::ZoomIn: magnifier(p, true); break;
    case TEditorPicture::InsertSyllable:  // a timeline block
      p.drawRect(QRectF(2, 5, 12, 9));
      p.drawLine(QPointF(5, 9.5), QPointF(11, 9.5));
      plusBadge(p);
      break;
    case TEditorPicture::InsertChord: {  // a note
      p.drawLine(QPointF(11, 4), QPointF(11, 15));
      p.drawLine(QPointF(11, 4), QPointF(16, 7));
      p.save();
      // The fill is needed for the note's head alone; the badge drawn afterwards sets its own pen.
      p.setBrush(kInk);
      p.drawEllipse(QRectF(4, 12, 7, 5));
      p.restore();
      plusBadge(p);
      break;
    }
    case TEditorPicture::InsertLineBreak: {  // the return arrow
      QPainterPath path;
      path.moveTo(19, 4);
      path.lineTo(19, 14);
      path.lineTo(6, 14);
      p.drawPath(path);
      p.drawLine(QPointF(6, 14), QPointF(10, 10));
      p.drawLine(QPointF(6, 14), QPointF(10, 18));
      break;
    }
    case TEditorPicture::Edit: {  // a pencil
      QPainterPath pencil;
      pencil.moveTo(5, 19);
      pencil.lineTo(6, 15);
      pencil.lineTo(16, 5);
      pencil.lineTo(19, 8);
      pencil.lineTo(9, 18);
      pencil.closeSubpath();
      p.drawPath(pencil);
      p.drawLine(QPointF(14, 7), QPointF(17, 10));
      break;
    }
    case TEditorPicture::Delete:  // a cross
      p.save();
      p.setPen(QPen(QColor(0xFF, 0x80, 0x80), 2.6, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(6, 6), QPointF(18, 18));
      p.drawLine(QPointF(18, 6), QPointF(6, 18));
      p.restore();
      break;
    case TEditorPicture::Optimize:  // a wand with sparks
      p.drawLine(QPointF(4, 20), QPointF(15, 9));
      p.save();
      p.setPen(QPen(kAccent, 1.8, Qt::SolidLine, Qt::RoundCap));
      // Each pair of lines crosses at its middle to form one spark: at (18, 5.5), (9, 4.5) and
      // (20, 13.5).
      for (const QLineF& l : {QLineF(18, 3, 18, 8), QLineF(15.5, 5.5, 20.5, 5.5), QLineF(9, 3, 9, 6),
                              QLineF(7.5, 4.5, 10.5, 4.5), QLineF(20, 12, 20, 15), QLineF(18.5, 13.5, 21.5, 13.5)})
        p.drawLine(l);
      p.restore();
      break;
    case TEditorPicture::Uppercase: letters(p, QStringLiteral("AB"), QRectF(0, 0, 24, 24), 12); break;
    case TEditorPicture::Lowercase: letters(p, QStringLiteral("ab"), QRectF(0, 0, 24, 24), 13); break;
    case TEditorPicture::Undo: turnArrow(p, false); break;
    case TEditorPicture::Redo: turnArrow(p, true); break;
    case TEditorPicture::Locked: padlock(p, true); break;
    case TEditorPicture::Unlocked: padlock(p, false); break;
    case TEditorPicture::FontBigger:
    case TEditorPicture::FontSmaller: {
      const bool bigger = picture == TEditorPicture::FontBigger;
      // The letter's box ends at x = 15, which keeps the right side free for the triangle.
      letters(p, QStringLiteral("A"), QRectF(0, 2, 15, 22), bigger ? 16 : 12);
      QPainterPath arrow;  // a triangle pointing up (bigger) or down
      if (bigger) {
        arrow.moveTo(15, 11);
        arrow.lineTo(22, 11);
        arrow.lineTo(18.5, 5);
      } else {
        arrow.moveTo(15, 13);
        arrow.lineTo(22, 13);
        arrow.lineTo(18.5, 19);
      }
      arrow.closeSubpath();
      p.save();
      p.setBrush(kAccent);
      // Without an outline the triangle keeps its exact size; the default pen would widen it by
      // 0.9 units on each side.
      p.setPen(Qt::NoPen);
      p.drawPath(arrow);
      p.restore();
      break;
    }
    case TEditorPicture::Save:  // a floppy disk
      p.drawRoundedRect(QRectF(4, 4, 16, 16), 1.5, 1.5);
      p.drawRect(QRectF(8, 4, 8, 5));
      p.drawRect(QRectF(7, 13, 10, 7));
      break;
  }
}

QPixmap paint(TEditorPicture picture, int size) {
  QPixmap pixmap(size, size);
  // A new pixmap has undefined contents, so it is cleared before the painter starts.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // From here on coordinates are grid units. At size 48 the factor is 2, and the 1.8 pen becomes
  // 3.6 pixels wide.
  p.scale(size / 24.0, size / 24.0);
  p.setPen(QPen(kInk, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  draw(p, picture);
  return pixmap;
}

}  // namespace

QIcon EditorPicture(TEditorPicture picture) {
  QIcon icon;
  // Each size is painted afresh instead of being enlarged, which keeps the strokes sharp.
  for (int size : {24, 48}) icon.addPixmap(paint(picture, size));
  return icon;
}

}  // namespace zv
