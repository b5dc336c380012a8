#include "karaoke_screen_widget.h"

#include "lyrics/window_paint.h"
#include "playback/state/player_state.h"

#include <QBackingStore>
#include <QColor>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace zv {

namespace {

constexpr int kFastestFrameMs = 16;
constexpr int kRestingFrameMs = 100;  // nothing moved for a while (paused, a pause in the lyrics): the tick's pace
constexpr int kFramesBeforeRest = 6;
constexpr int kFrameSlackMs = 4;  // a clock step a little early still makes a frame
constexpr std::uint32_t kShadowColor = 0xFF2F4F4F;  // dark slate grey
constexpr std::uint32_t kLineColor = 0xFFFFFEFF;
constexpr std::uint32_t kSungColor = 0xFFF51414;
constexpr float kTextTop = kLabelTextTop;

// What a label's shaped text depends on.
bool SameShape(const TKaraokeLabel& a, const TKaraokeLabel& b) {
  return a.Text == b.Text && a.FontFamily == b.FontFamily && a.FontSize == b.FontSize && a.Bold == b.Bold &&
         a.Width == b.Width && a.Height == b.Height && a.WordWrap == b.WordWrap && a.HorzAlign == b.HorzAlign;
}

}  // namespace

TKaraokeScreenWidget::TKaraokeScreenWidget(QWidget* parent) : QWidget(parent) {
  for (auto& label : layout_.Shadow) label.Color = kShadowColor;
  for (auto& label : layout_.Back) label.Color = kLineColor;
  for (auto& label : layout_.Fore) label.Color = kSungColor;
  animation_.Duration = 0.4;
  animation_.StopValue = -100;
  screen_.OnChanged = [this] { Refresh(); };
  frameClock_.OnStep = [this](int ms) {
    // The clock steps about every 16 ms; a slower display takes every second or third step.
    if (ms - lastFrameMs_ < frameMs_ - kFrameSlackMs) return;
    lastFrameMs_ = ms;
    Frame();
  };
  restTimer_.setInterval(kRestingFrameMs);
  connect(&restTimer_, &QTimer::timeout, this, [this] { Frame(); });
}

void TKaraokeScreenWidget::SetLyricClock(std::function<double()> clock) {
  clock_ = std::move(clock);
  update();
  Refresh();
}

double TKaraokeScreenWidget::SungCharsNow() const {
  const int row = screen_.SungRow();
  if (row < 0) return -1;
  const TKaraokeLabel& back = layout_.Back[std::size_t(row)];
  if (clock_ && !wipe_.Empty() && wipe_.Line() == CurrentLineIndex) {
    const double now = clock_();
    if (now >= 0) return std::clamp(wipe_.SungCharsAt(now), 0.0, double(back.Text.size()));
  }
  return back.OwnerDrawn ? back.Tag : double(layout_.Fore[std::size_t(row)].Text.size());
}

void TKaraokeScreenWidget::SetBackdrop(const QColor& color) {
  if (color == backdrop_) return;
  backdrop_ = color;
  setAttribute(Qt::WA_OpaquePaintEvent, color.isValid() && color.alpha() == 255);
  update();
}

bool TKaraokeScreenWidget::Moving() const {
  return animation_.Running() || (clock_ && screen_.SungRow() >= 0);
}

void TKaraokeScreenWidget::SetFrameInterval(bool moving) {
  if (fastFrames_ == moving) return;
  fastFrames_ = moving;
  if (FramesRunning()) RunFrames();
}

bool TKaraokeScreenWidget::FramesRunning() const {
  return frameClock_.state() == QAbstractAnimation::Running || restTimer_.isActive();
}

void TKaraokeScreenWidget::RunFrames() {
  if (fastFrames_) {
    restTimer_.stop();
    if (frameClock_.state() != QAbstractAnimation::Running) {
      lastFrameMs_ = -frameMs_;
      frameClock_.start();
    }
  } else {
    frameClock_.stop();
    if (!restTimer_.isActive()) restTimer_.start();
  }
}

void TKaraokeScreenWidget::StopFrames() {
  frameClock_.stop();
  restTimer_.stop();
}

QRectF TKaraokeScreenWidget::RowBand(const TKaraokeLabel& back, float positionY) const {
  return QRectF(0, back.Y + positionY - 2, width(), back.Height + kTextTop + 4);
}

QRegion TKaraokeScreenWidget::RowsRegion(float positionY) const {
  QRegion rows;
  for (std::size_t i = 0; i < 6; ++i) {
    const bool shows = (layout_.Back[i].Visible && !layout_.Back[i].Text.isEmpty()) ||
                       (layout_.Fore[i].Visible && !layout_.Fore[i].Text.isEmpty()) ||
                       (layout_.Shadow[i].Visible && !layout_.Shadow[i].Text.isEmpty());
    if (shows) rows += RowBand(layout_.Back[i], positionY).toAlignedRect();
  }
  return rows;
}

void TKaraokeScreenWidget::Refresh() {
  if (clock_) wipe_.Build(SyncLyrics, CurrentLineIndex);
  // Only what the change touched is painted again: the rows whose labels differ from what was painted,
  // or everything when the panel moved or changed size.
  TRowsSeen now = RowsNow();
  bool changed = false;
  // A slide the frames drive keeps seen_ where it painted the rows; any other move repaints everything.
  if ((animation_.Running() && !FramesRunning()) || now.positionY != seen_.positionY || now.width != seen_.width ||
      now.height != seen_.height) {
    update();
    changed = true;
  } else {
    for (std::size_t i = 0; i < 6; ++i) {
      const bool sungMoved = now.sungRow != seen_.sungRow && (int(i) == now.sungRow || int(i) == seen_.sungRow);
      if (sungMoved || now.fore[i] != seen_.fore[i] || now.back[i] != seen_.back[i] || now.shadow[i] != seen_.shadow[i]) {
        update(RowBand(seen_.back[i], seen_.positionY).toAlignedRect());
        update(RowBand(now.back[i], now.positionY).toAlignedRect());
        changed = true;
      }
    }
  }
  seen_ = std::move(now);
  if (changed) {
    restingFrames_ = 0;
    SetFrameInterval(true);
  }
  if (Moving() && isVisible() && !FramesRunning()) RunFrames();
}

void TKaraokeScreenWidget::ProcessSlide() {
  animation_.ProcessNow();
  layout_.PositionY = std::round(layout_.PositionY);
}

TKaraokeScreenWidget::TRowsSeen TKaraokeScreenWidget::RowsNow() const {
  return {layout_.Fore, layout_.Back, layout_.Shadow, layout_.PositionY, layout_.Width, layout_.Height,
          screen_.SungRow()};
}

QRectF TKaraokeScreenWidget::SungEdge(double sungChars) const {
  const int row = screen_.SungRow();
  if (row < 0 || sungChars < 0) return {};
  const TKaraokeLabel& back = layout_.Back[std::size_t(row)];
  const TKaraokeLabel& fore = layout_.Fore[std::size_t(row)];
  if (back.Visible && back.OwnerDrawn)
    return screen_.MultiLineEdge(back, QRectF(back.X, back.Y + layout_.PositionY, back.Width, back.Height), sungChars);
  if (!clock_ || back.WordWrap || !fore.Visible || !back.Visible || back.Text.isEmpty()) return {};
  return QRectF(back.X + back.ScaleX * LitEdge(back, sungChars), back.Y + layout_.PositionY, 0, back.Height);
}

void TKaraokeScreenWidget::Frame() {
  // A frame is painted at once, inside the clock's step: a posted update would wake the event loop a
  // second time for every frame.
  QRegion moved;
  const bool sliding = animation_.Running();
  if (sliding) {
    // The slide moves the rows only: their bands where they were and where they are now are painted.
    const float before = layout_.PositionY;
    ProcessSlide();
    moved = RowsRegion(before).united(RowsRegion(layout_.PositionY));
    seen_.positionY = layout_.PositionY;
    restingFrames_ = 0;
  }
  const double chars = SungCharsNow();
  if (!sliding && std::abs(chars - paintedChars_) > 0.005) {
    // Only the highlight moved: repaint the strip its edge crossed, or its row when it went to another.
    const QRectF edge = SungEdge(chars);
    if (edge.height() > 0 && paintedEdge_.height() > 0 && std::abs(edge.top() - paintedEdge_.top()) < 0.5) {
      moved = edge.united(paintedEdge_).adjusted(-3, -2, 3, 2).toAlignedRect();
    } else {
      const int row = std::max(screen_.SungRow(), 0);
      moved = RowBand(layout_.Back[std::size_t(row)], layout_.PositionY).toAlignedRect();
    }
    restingFrames_ = 0;
  } else if (!sliding) {
    ++restingFrames_;
  }
  if (!moved.isEmpty()) PaintFrame(moved, chars);
  SetFrameInterval(restingFrames_ < kFramesBeforeRest);
  if (!Moving()) StopFrames();
}

void TKaraokeScreenWidget::PaintFrame(const QRegion& region, double sungChars) {
  if (region != QRegion(rect()) && FacesShow(sungChars) &&
      PaintIntoWindow(this, region, [&](QPainter& painter) { PaintFromFaces(painter, region, sungChars); })) {
    paintedChars_ = sungChars;
    paintedEdge_ = SungEdge(sungChars);
    ++framesShown_;
    return;
  }
  repaint(region);
}

TKaraokeScreenWidget::TShapedLabel& TKaraokeScreenWidget::Shaped(const TKaraokeLabel& label) const {
  std::size_t slot = 0;
  for (std::size_t i = 0; i < 6; ++i) {
    if (&label == &layout_.Fore[i]) slot = i;
    if (&label == &layout_.Back[i]) slot = 6 + i;
    if (&label == &layout_.Shadow[i]) slot = 12 + i;
  }
  TShapedLabel& s = shaped_[slot];
  if (s.ready && SameShape(s.shapedFrom, label)) return s;
  s.shapedFrom = label;
  s.font = LabelFont(label);
  s.advances.clear();
  QTextOption option(label.HorzAlign == TTextAlign::Center ? Qt::AlignHCenter : Qt::AlignLeft);
  option.setWrapMode(label.WordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
  s.text.setText(label.Text);
  s.text.setTextFormat(Qt::PlainText);
  s.text.setTextOption(option);
  s.text.setTextWidth(label.WordWrap || label.HorzAlign == TTextAlign::Center ? label.Width : -1);
  s.text.prepare(QTransform::fromScale(label.ScaleX, 1.0), s.font);
  const QSizeF size = s.text.size();
  s.clipped = size.width() > label.Width || size.height() > label.Height;
  s.ready = true;
  return s;
}

void TKaraokeScreenWidget::PaintLabel(QPainter& painter, const TKaraokeLabel& label, std::uint32_t color, int fromX,
                                      int toX) const {
  if (!label.Visible || label.Text.isEmpty() || qAlpha(color) == 0 || fromX >= toX) return;
  const TShapedLabel& shaped = Shaped(label);
  painter.save();
  // Whole pixels of the panel: the sung and the unsung part of a row meet on one pixel edge, neither
  // painted over the other (an antialiased glyph edge of one would show through the other).
  if (fromX > kFarLeft || toX < kFarRight)
    painter.setClipRect(QRect(QPoint(fromX, kFarLeft), QPoint(toX - 1, kFarRight)), Qt::IntersectClip);
  painter.translate(label.X, label.Y + layout_.PositionY);
  painter.scale(label.ScaleX, 1.0);
  painter.setFont(shaped.font);
  painter.setPen(QColor::fromRgba(color));
  if (shaped.clipped) painter.setClipRect(QRectF(0, kTextTop, label.Width, label.Height), Qt::IntersectClip);
  painter.drawStaticText(QPointF(0, kTextTop), shaped.text);
  painter.restore();
}

int TKaraokeScreenWidget::LitEdgeX(const TKaraokeLabel& label, double litChars) const {
  if (litChars <= 0) return kFarLeft;
  if (litChars >= double(label.Text.size())) return kFarRight;
  return int(std::lround(label.X + label.ScaleX * LitEdge(label, litChars)));
}

double TKaraokeScreenWidget::LitChars(int row, double sungChars) const {
  const TKaraokeLabel& back = layout_.Back[std::size_t(row)];
  const TKaraokeLabel& fore = layout_.Fore[std::size_t(row)];
  if (!back.Visible || back.OwnerDrawn || back.WordWrap || !fore.Visible) return -1;
  if (row == screen_.SungRow() && clock_ && sungChars >= 0) return sungChars;
  // A lit label that shows the first characters of its row's line in the row's place lights them on the
  // line itself, so that both parts come from one shaped text.
  const bool prefix = !fore.Text.isEmpty() && !fore.WordWrap && back.Text.startsWith(fore.Text) && fore.X == back.X &&
                      fore.Y == back.Y && fore.ScaleX == back.ScaleX && fore.FontSize == back.FontSize &&
                      fore.Bold == back.Bold && fore.FontFamily == back.FontFamily;
  return prefix ? double(fore.Text.size()) : -1;
}

double TKaraokeScreenWidget::LitEdge(const TKaraokeLabel& label, double litChars) const {
  TShapedLabel& shaped = Shaped(label);
  const QString& text = label.Text;
  std::vector<double>& advances = shaped.advances;
  if (advances.size() != std::size_t(text.size()) + 1) {
    const QFontMetricsF metrics(shaped.font);
    advances.assign(std::size_t(text.size()) + 1, 0.0);
    for (qsizetype k = 1; k <= text.size(); ++k) advances[std::size_t(k)] = metrics.horizontalAdvance(text.left(k));
  }
  const int whole = std::clamp(int(std::floor(litChars)), 0, int(text.size()));
  double edge = advances[std::size_t(whole)];
  if (whole < text.size()) edge += (litChars - whole) * (advances[std::size_t(whole) + 1] - advances[std::size_t(whole)]);
  return edge;
}

void TKaraokeScreenWidget::PaintRows(QPainter& painter, const QRect& bounds, double sungChars) const {
  const int sung = screen_.SungRow();
  for (int i = 0; i < 6; ++i) {
    const TKaraokeLabel& shadow = layout_.Shadow[std::size_t(i)];
    const TKaraokeLabel& back = layout_.Back[std::size_t(i)];
    const TKaraokeLabel& fore = layout_.Fore[std::size_t(i)];
    // Rows outside what is being repainted (the highlight's band, between ticks) are left alone.
    if (!bounds.intersects(RowBand(back, layout_.PositionY).toAlignedRect())) continue;
    PaintLabel(painter, shadow, shadow.Color);
    if (back.Visible && back.OwnerDrawn) {
      const QRectF rect(back.X, back.Y + layout_.PositionY, back.Width, back.Height);
      // It paints its lit part itself: the lit label keeps whatever another line mode left in it.
      screen_.PaintMultiLine(painter, back, rect, i == sung ? sungChars : back.Tag);
    } else if (const double lit = LitChars(i, sungChars); lit >= 0) {
      // The line once, in the sung colour up to the edge and in its own after it.
      const int edge = LitEdgeX(back, lit);
      PaintLabel(painter, back, back.Color, edge, kFarRight);
      PaintLabel(painter, back, fore.Color, kFarLeft, edge);
    } else {
      PaintLabel(painter, back, back.Color);
      PaintLabel(painter, fore, fore.Color);
    }
  }
}

bool TKaraokeScreenWidget::FacesShow(double sungChars) const {
  const int sung = screen_.SungRow();
  if (sung < 0 || sungChars < 0 || !clock_ || !backdrop_.isValid() || backdrop_.alpha() != 255) return false;
  const TKaraokeLabel& back = layout_.Back[std::size_t(sung)];
  const TKaraokeLabel& fore = layout_.Fore[std::size_t(sung)];
  const bool ownerDrawn = back.Visible && back.OwnerDrawn;
  if (!ownerDrawn && (back.OwnerDrawn || back.WordWrap || !fore.Visible || !back.Visible || back.Text.isEmpty()))
    return false;
  // The rows move by whole pixels (the slide's frames round them), so a face shifted as they moved
  // shows what painting them there would.
  return layout_.PositionY == std::round(layout_.PositionY);
}

bool TKaraokeScreenWidget::PaintFromFaces(QPainter& painter, const QRegion& region, double sungChars) {
  if (!FacesShow(sungChars)) return false;
  const int sung = screen_.SungRow();
  const TKaraokeLabel& back = layout_.Back[std::size_t(sung)];
  const TKaraokeLabel& fore = layout_.Fore[std::size_t(sung)];
  const bool ownerDrawn = back.Visible && back.OwnerDrawn;
  const float positionY = layout_.PositionY;
  // The faces take the format of what the window paints into, so that the text is drawn the same way.
  const QPaintDevice* device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
  const QImage::Format format = device && device->devType() == QInternal::Image
                                    ? static_cast<const QImage*>(device)->format()
                                    : QImage::Format_RGB32;
  const qreal ratio = devicePixelRatioF();
  TRowsSeen rows = RowsNow();
  rows.positionY = 0;
  // The faces show the sung row unlit and lit whole, so what it takes on as it is sung (its count of sung
  // characters; the syllables of its lit label, which a gliding row never shows) makes them not again.
  rows.back[std::size_t(sung)].Tag = 0;
  if (!ownerDrawn) rows.fore[std::size_t(sung)] = {.Visible = true, .Color = fore.Color};
  // Layout heights the slide may show: from its highest stop to its lowest below the panel.
  const float highest = std::max({positionY, animation_.StartValue, animation_.StopValue});
  const float lowest = std::min({positionY, animation_.StartValue, animation_.StopValue});
  const int top = int(std::floor(-highest)), bottom = int(std::ceil(float(height()) - lowest));
  // The sung row's band: the only place where the lit face differs from the unlit one.
  const QRect sungBand = RowBand(back, positionY).toAlignedRect();
  if (faces_.unlit.isNull() || !(faces_.rows == rows) || faces_.backdrop != backdrop_ || faces_.format != format ||
      faces_.ratio != ratio || faces_.top != top || faces_.bottom != bottom) {
    faces_.rows = std::move(rows);
    faces_.backdrop = backdrop_;
    faces_.format = format;
    faces_.ratio = ratio;
    faces_.top = top;
    faces_.bottom = bottom;
    const double whole = ownerDrawn ? double(back.Text.size()) + 1 : double(back.Text.size());
    // The lit face is painted over that band only, and copied there only: the other rows are not painted
    // into it (a new line makes both faces again, on the window thread).
    const QRect allRows(0, int(positionY) + top, width(), bottom - top);
    for (auto [face, chars, bounds] :
         {std::tuple{&faces_.unlit, 0.0, allRows}, std::tuple{&faces_.lit, whole, sungBand}}) {
      *face = QImage(QSize(int(std::ceil(width() * ratio)), int(std::ceil((bottom - top) * ratio))), format);
      face->setDevicePixelRatio(ratio);
      face->fill(backdrop_);
      QPainter facePainter(face);
      facePainter.setRenderHint(QPainter::TextAntialiasing);
      facePainter.translate(0, -positionY - float(top));  // a whole number of pixels
      PaintRows(facePainter, bounds, chars);
    }
  }
  // Panel row y shows face row y - positionY - top.
  const double shift = -double(positionY) - top;
  // `within` cuts the copy itself rather than a clip: a clip of the painter's own makes every copy take
  // the raster engine's clipped path instead of a plain block copy.
  const auto copy = [&](const QImage& face, const QRect& within) {
    for (const QRect& whole : region) {
      const QRect r = whole & within;
      if (r.isEmpty()) continue;
      painter.drawImage(QRectF(r), face, QRectF(r.x() * ratio, (r.y() + shift) * ratio, r.width() * ratio,
                                                r.height() * ratio));
    }
  };
  copy(faces_.unlit, QRect(QPoint(kFarLeft, kFarLeft), QPoint(kFarRight, kFarRight)));
  // The lit face only where the highlight has reached, clipped as a direct paint of the row clips it.
  if (ownerDrawn) {
    const QRectF rect(back.X, back.Y + positionY, back.Width, back.Height);
    for (const QRectF& lit : screen_.MultiLineLit(back, rect, sungChars)) {
      painter.save();
      painter.setClipRect(lit, Qt::IntersectClip);
      copy(faces_.lit, sungBand);
      painter.restore();
    }
  } else if (const int edge = LitEdgeX(back, sungChars); edge > kFarLeft) {
    copy(faces_.lit, sungBand & QRect(QPoint(kFarLeft, kFarLeft), QPoint(edge - 1, kFarRight)));
  }
  return true;
}

void TKaraokeScreenWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // While the frames run they move the slide, and paint where they moved it to.
  if (animation_.Running() && !FramesRunning()) ProcessSlide();
  const double sungChars = SungCharsNow();
  // A paint into the window (not a grab of the panel) is what the frames go on from.
  QBackingStore* store = window()->backingStore();
  const bool onScreen = store && painter.paintEngine() && painter.paintEngine()->paintDevice() == store->paintDevice();
  // A frame (less than the whole panel) comes from the faces; a whole paint is direct.
  if (!onScreen || event->region() == QRegion(rect()) || !PaintFromFaces(painter, event->region(), sungChars)) {
    if (backdrop_.isValid())
      for (const QRect& r : event->region()) painter.fillRect(r, backdrop_);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PaintRows(painter, event->rect(), sungChars);
  }
  if (!onScreen) return;
  paintedChars_ = sungChars;
  paintedEdge_ = SungEdge(sungChars);
  ++framesShown_;
}

void TKaraokeScreenWidget::resizeEvent(QResizeEvent* event) {
  layout_.Width = float(event->size().width());
  layout_.Height = float(event->size().height());
  screen_.Resize();
  QWidget::resizeEvent(event);
}

void TKaraokeScreenWidget::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The highlight moves at most once per frame of the display it is on.
  if (const QScreen* s = screen(); s && s->refreshRate() > 1)
    frameMs_ = std::max(kFastestFrameMs, int(std::ceil(1000.0 / s->refreshRate())));
  SetFrameInterval(true);
  update();
  Refresh();
}

void TKaraokeScreenWidget::hideEvent(QHideEvent* event) {
  StopFrames();
  QWidget::hideEvent(event);
}

}  // namespace zv
