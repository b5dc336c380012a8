// PDF fixtures written by the tests: one page per colour, each page filled with its colour, and a copy
// locked with a user password by Debian's qpdf. Tell pages apart by the colour of a view's picture.
#pragma once

#include "test_support.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

namespace zv::test {

inline QList<QColor> pageColours(int count) {
  static const QList<QColor> base{Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta, Qt::cyan};
  QList<QColor> out;
  for (int i = 0; i < count; ++i) out << (i < base.size() ? base[i] : QColor::fromHsv((i * 37) % 360, 255, 200));
  return out;
}

inline void writeColourPdf(const QString& path, const QList<QColor>& colours) {
  QPdfWriter writer(path);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setResolution(72);
  QPainter painter(&writer);
  for (int i = 0; i < colours.size(); ++i) {
    if (i > 0) writer.newPage();
    painter.fillRect(QRect(QPoint(0, 0), painter.viewport().size()), colours[i]);
  }
}

// False when qpdf is missing or fails.
inline bool lockPdf(const QString& from, const QString& to, const QString& password) {
  return runTool("qpdf --encrypt " + password.toStdString() + " owner 256 -- '" + from.toStdString() + "' '" +
                 to.toStdString() + "'");
}

// The colour most pixels of the picture have, ignoring `background`.
inline QColor dominantColour(const QImage& image, QColor background = Qt::darkGray) {
  QHash<QRgb, int> counts;
  const QImage img = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < img.height(); y += 3)
    for (int x = 0; x < img.width(); x += 3) {
      const QRgb c = img.pixel(x, y);
      if (c != background.rgb()) ++counts[c];
    }
  QRgb best = 0;
  int bestCount = -1;
  for (auto it = counts.begin(); it != counts.end(); ++it)
    if (it.value() > bestCount) best = it.key(), bestCount = it.value();
  return QColor(best);
}

}  // namespace zv::test
