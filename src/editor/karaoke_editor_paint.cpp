// The timeline's painting: background, ruler, the audio envelope or the melody notes, the grid, the
// blocks with their selection marks, the rubber band, the chord snap mark and the cursor, each drawn
// only over the visible stretch.
#include "editor/karaoke_editor_window.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

QColor argb(std::uint32_t c) { return QColor::fromRgba(c); }

// Qt's default square cap would lengthen a line by half its width at both ends; the flat cap makes
// it stop exactly at its end points.
QPen pen(std::uint32_t color, double width) {
  QPen p(argb(color));
  p.setWidthF(width);
  p.setCapStyle(Qt::FlatCap);
  return p;
}

}  // namespace

// A block's rounded rectangle, filled and outlined, drawn once per size and colour: a whole song in view
// is thousands of blocks, and an antialiased rounded rectangle costs far more than copying its image.
const QImage& TFormKaraokeEditor::blockImage(QSizeF size, std::uint32_t fill) {
  // The key is built from the fill in the upper 32 bits, the height in whole pixels from bit 16
  // and the width in half pixels below that. A width of 40.3 becomes 81 and is drawn as 40.5, so
  // blocks of nearly equal width share one image.
  const quint64 w2 = quint64(std::clamp<long>(std::lround(size.width() * 2), 0, 0xFFFF));
  const quint64 h = quint64(std::clamp<long>(std::lround(size.height()), 0, 0xFF));
  const quint64 key = (quint64(fill) << 32) | (h << 16) | w2;
  auto it = FRectCache.constFind(key);
  if (it != FRectCache.constEnd()) return *it;
  // The cache is emptied before the new image goes in, so the reference returned below stays good.
  // It holds until a later call changes the cache, so it should be used at once and not kept.
  if (FRectCache.size() > 4000) FRectCache.clear();
  // The spare pixel on the right and at the bottom leaves room for the antialiased edge.
  QImage image(int(std::ceil(size.width())) + 1, int(std::ceil(size.height())) + 1, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(pen(0x44FFFFFF, 0.5));
  p.setBrush(argb(fill));
  p.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(double(w2) / 2, double(h))), 3, 3);
  p.end();
  return *FRectCache.insert(key, image);
}

// The step grows as the timeline shrinks, so lines and labels do not run together. At zoom 0.5 a
// step of 100 ms is 50 pixels wide, at 0.2 one of 500 ms is 100 pixels. The ruler and the grid
// both ask here, which keeps their lines aligned.
std::uint32_t TFormKaraokeEditor::GridStepMs() const {
  const float z = FModel.FZoom;
  if (z >= 0.5f) return 100;
  if (z >= 0.2f) return 500;
  if (z >= 0.05f) return 1000;
  return 5000;
}

void TFormKaraokeEditor::TimelinePaint(QPainter& Canvas) {
  const float left = ViewportX();
  const float right = left + ScrollBoxWidth();
  // The surface is as wide as the song: only its visible stretch is filled (the rest is clipped anyway).
  Canvas.fillRect(QRectF(left, 0, right - left, FPaintBox->height()), argb(FBackgroundColor));
  // Widths are measured on the first paint that needs them, with the fonts the blocks use. This
  // must come before PaintBlocks, which places and clips by those widths.
  if (!FModel.FMeasured) {
    const QFontMetricsF block(FBlockFont), chord(FChordFont);
    FModel.MeasureBlocks([&](const QString& text, bool chordFont) {
      return float((chordFont ? chord : block).horizontalAdvance(text));
    });
  }
  // The order is the stacking: the envelope and notes lie under the grid, the blocks over it, and
  // the cursor on top of everything.
  PaintRuler(Canvas, left, right);
  PaintWaveform(Canvas, left, right);
  PaintMelodyNotes(Canvas, left, right);
  if (FModel.FBlockCount > 0) {
    PaintGrid(Canvas, left, right);
    PaintBlocks(Canvas, left, right);
  }
  PaintCursor(Canvas, left, right);
}

void TFormKaraokeEditor::PaintRuler(QPainter& Canvas, float Left, float Right) {
  const float h = FModel.FRulerHeight;
  Canvas.fillRect(QRectF(Left, 0, Right - Left, h), argb(FRulerBgColor));
  Canvas.setFont(FRulerFont);
  Canvas.setPen(pen(FRulerTextColor, 0.5));
  const std::uint32_t step = GridStepMs();
  // Starts at the step at or before the left edge: a view from 1234 ms with a step of 500 begins
  // at 1000, so the ruler's label half out of view is still drawn. The counter has 64 bits because
  // a 32-bit one would wrap near the end of the range and the loop might not stop.
  for (std::uint64_t t = std::uint64_t(FModel.XToTime(Left) / step) * step;
       FModel.TimeToX(std::uint32_t(t)) <= Right && t <= 0xFFFFFFFFull; t += step) {
    const float x = FModel.TimeToX(std::uint32_t(t));
    Canvas.drawLine(QPointF(x, h - 8), QPointF(x, h));
    Canvas.drawText(QRectF(x - 30, 2, 60, h - 10), Qt::AlignCenter, FormatTimeMs(std::uint32_t(t)));
  }
  Canvas.setPen(pen(FGridColor, 1));
  Canvas.drawLine(QPointF(Left, h), QPointF(Right, h));
}

void TFormKaraokeEditor::PaintWaveform(QPainter& Canvas, float Left, float Right) {
  if (FWaveformPeaks.empty() || FWaveformBucketMs <= 0) return;
  const int height = FPaintBox->height();
  TWaveCache& c = FWaveCache;
  // The envelope is drawn into an image once and then copied, so a paint for a moved cursor or a
  // dragged block costs one copy. A change of zoom, view, height or peaks redraws it; the peaks
  // are recognized by their address and count, not by their content.
  if (c.image.isNull() || c.zoom != FModel.FZoom || c.left != Left || c.right != Right || c.height != height ||
      c.peaks != FWaveformPeaks.data() || c.count != FWaveformPeaks.size()) {
    c = {QImage(int(std::ceil(Right - Left)) + 1, height, QImage::Format_ARGB32_Premultiplied), FModel.FZoom, Left,
         Right, height, FWaveformPeaks.data(), FWaveformPeaks.size()};
    c.image.fill(Qt::transparent);
    QPainter p(&c.image);
    // The strokes are placed in timeline coordinates, while the image begins at the visible left
    // edge. The final drawImage at Left shifts them back.
    p.translate(-Left, 0);
    const float y = float(height) / 2 + 50;
    const std::uint32_t b = std::uint32_t(FWaveformBucketMs);
    const long long count = (long long)FWaveformPeaks.size();
    const long long first = std::max(0LL, (long long)(FModel.XToTime(Left) / b));
    // One bucket more than the right edge needs is taken, so a stroke cut by the edge is not lost,
    // and the range ends at the last peak. A view past the end of the peaks gives last below
    // first, and then nothing is drawn.
    const long long last = std::min(count - 1, (long long)(FModel.XToTime(Right) / b) + 1);
    // Each bucket is a vertical stroke of the pen's width, drawn as a rectangle: stroking thousands of
    // wide lines costs many times more.
    const float width = float(std::max(1.0, double(b) * FModel.FZoom * 0.7));
    std::vector<QRectF> strokes;
    strokes.reserve(std::size_t(std::max(0LL, last - first + 1)));
    for (long long i = first; i <= last; ++i) {
      const float x = FModel.TimeToX(std::uint32_t(b * std::uint64_t(i)));
      // This is half the stroke's height, so a peak of 1.0 reaches 76.5 pixels above and below the
      // middle line, and silence has no height.
      const float a = FWaveformPeaks[std::size_t(i)] * 76.5f;
      strokes.emplace_back(x - width / 2, y - a, width, 2 * a);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(argb(0x22FFFFFF));
    p.drawRects(strokes.data(), int(strokes.size()));
  }
  Canvas.drawImage(QPointF(Left, 0), c.image);
}

void TFormKaraokeEditor::PaintMelodyNotes(QPainter& Canvas, float Left, float Right) {
  if (FMidiNoteMarks.empty()) return;
  const float y0 = float(FPaintBox->height()) / 2 + 210;
  Canvas.setRenderHint(QPainter::Antialiasing, false);
  for (const TMidiNoteMark& n : FMidiNoteMarks) {
    const float x1 = FModel.TimeToX(n.StartMs);
    // The end is added in 64 bits and capped; in 32 bits a late note could wrap and end before it
    // starts.
    float x2 = FModel.TimeToX(std::uint32_t(std::min<std::uint64_t>(std::uint64_t(n.StartMs) + n.DurationMs, 0xFFFFFFFFu)));
    if (x2 < Left || x1 > Right) continue;
    const int pitch = std::clamp(int(n.Pitch), 24, 96);
    // A very short note keeps a width of at least 2 pixels, so it stays visible at low zoom.
    x2 = std::max(x2, x1 + 2);
    // Each semitone is a row of 2.5 pixels counted up from y0. Pitch 24 fills the lowest row, and
    // pitch 60 has its bottom at y0 - 90 and its top at y0 - 92.5. Notes outside 24 to 96 were
    // clamped and lie in the outermost rows.
    const QRectF r(QPointF(x1, y0 - float(pitch - 23) * 2.5f), QPointF(x2, y0 - float(pitch - 24) * 2.5f));
    Canvas.setPen(pen(0x772FE6C0, 1));
    Canvas.setBrush(argb(0x442FE6C0));
    Canvas.drawRoundedRect(r, 1, 1);
  }
  // The note fill must not stay on the painter, or later outlines would be filled with it.
  Canvas.setBrush(Qt::NoBrush);
}

void TFormKaraokeEditor::PaintGrid(QPainter& Canvas, float Left, float Right) {
  Canvas.setPen(pen(FGridColor, 0.5));
  const std::uint32_t step = GridStepMs();
  // The grid begins below the ruler and the chord lane and covers just the syllable lanes.
  const float top = FModel.FRulerHeight + FModel.FChordLaneH;
  const float bottom = top + float(FModel.FLaneCount) * FModel.FLaneHeight;
  for (std::uint64_t t = std::uint64_t(FModel.XToTime(Left) / step) * step;
       FModel.TimeToX(std::uint32_t(t)) <= Right && t <= 0xFFFFFFFFull; t += step) {
    const float x = FModel.TimeToX(std::uint32_t(t));
    Canvas.drawLine(QPointF(x, top), QPointF(x, bottom));
  }
}

void TFormKaraokeEditor::PaintBlocks(QPainter& Canvas, float Left, float Right) {
  const TEditorModel& m = FModel;
  const auto rectOf = [&m](const TSylBlock& b) { return QRectF(b.X, m.BlockTop(b), b.W, b.H); };
  // [chord][bold]: the selected block's text is bold, every other block's not.
  QFont fonts[2][2] = {{FBlockFont, FBlockFont}, {FChordFont, FChordFont}};
  for (auto& kind : fonts) {
    kind[0].setBold(false);
    kind[1].setBold(true);
  }
  for (int i = 0; i < m.FBlockCount; ++i) {
    const TSylBlock& b = m.FBlocks[std::size_t(i)];
    // Blocks wholly out of view are skipped before any text or image work; one that crosses an
    // edge is still drawn.
    if (b.X + b.W < Left || b.X > Right) continue;
    const bool selected = i == m.FSelectedIdx;
    const QFont& font = fonts[b.Kind == bkChord][selected];
    // Six colours go round: line group 6 has the colour of group 0 again.
    std::uint32_t fill = FLineColors[std::size_t(b.LineGroup % 6)];
    std::uint32_t text = 0xFFFFFFFF;
    if (b.Kind == bkChord) {
      fill = FChordColor;
      text = 0xFFFFFF00;
    } else if (b.Kind == bkNewLine) {
      fill = FNewLineColor;
      text = 0xFFFF0000;
    }
    if (selected) {
      fill = FSelectedColor;
      // A line break's text is red, and turns white on the selection colour. A selected chord
      // keeps its yellow text.
      if (b.Kind == bkNewLine) text = 0xFFFFFFFF;
    }
    const QRectF r = rectOf(b);
    // Rounding to whole pixels lets the cached image be copied as it is, without smoothing between
    // pixels.
    Canvas.drawImage(QPointF(std::round(r.x()), std::round(r.y())), blockImage(r.size(), fill));
    Canvas.setPen(argb(text));
    const QString key = QString::number(int(b.Kind) * 2 + int(selected)) + b.Text;
    auto it = FTextCache.find(key);
    if (it == FTextCache.end()) {
      QStaticText prepared(b.Text);
      // Plain text keeps Qt from reading a lyric with angle brackets as markup.
      prepared.setTextFormat(Qt::PlainText);
      prepared.prepare(QTransform(), font);
      it = FTextCache.insert(key, prepared);
    }
    const QSizeF size = it->size();
    Canvas.drawStaticText(QPointF(r.center().x() - size.width() / 2, r.center().y() - size.height() / 2), *it);
  }
  Canvas.setRenderHint(QPainter::Antialiasing, true);
  Canvas.setBrush(Qt::NoBrush);
  Canvas.setPen(pen(0xFF00FFFF, 2));
  // The outlines come after the loop over the blocks, so a neighbouring block cannot cover them.
  // They stand one pixel outside the block and mark the multiple selection, while the current
  // block is shown by its fill.
  for (int i : m.FSelection) {
    if (!m.ValidIndex(i)) continue;
    Canvas.drawRoundedRect(rectOf(m.FBlocks[std::size_t(i)]).adjusted(-1, -1, 1, 1), 3, 3);
  }
  Canvas.setRenderHint(QPainter::Antialiasing, false);
  if (FMarqueeActive) {
    const QRectF band = QRectF(FMarqueeStart, FMarqueeEnd).normalized();
    Canvas.fillRect(band, argb(0x332288FF));
    Canvas.setPen(pen(0xFF00BFFF, 1));
    Canvas.drawRect(band);
  }
  // DragTo sets the target while a chord is held to a syllable and -1 otherwise, which fails this
  // test. The mark is a bar at the syllable's start, within its own lane.
  if (m.ValidIndex(FSnapTargetIdx)) {
    const TSylBlock& target = m.FBlocks[std::size_t(FSnapTargetIdx)];
    const float y = m.FRulerHeight + m.FChordLaneH + float(target.Lane) * m.FLaneHeight;
    Canvas.setPen(pen(0xFF00FF00, 3));
    Canvas.drawLine(QPointF(target.X, y), QPointF(target.X, y + m.FLaneHeight - 3));
  }
}

void TFormKaraokeEditor::PaintCursor(QPainter& Canvas, float Left, float Right) {
  const float x = FModel.TimeToX(FModel.FCurrentPos);
  // A cursor out of view is not drawn. In view it runs the full height, over the ruler too.
  if (x < Left || x > Right) return;
  Canvas.setPen(pen(FCursorColor, 2));
  Canvas.drawLine(QPointF(x, 0), QPointF(x, FPaintBox->height()));
}

}  // namespace zv
