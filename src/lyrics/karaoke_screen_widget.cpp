#include "karaoke_screen_widget.h"

#include "playback/player_state.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

constexpr int kFrameMs = 16;
constexpr std::uint32_t kShadowColor = 0xFF2F4F4F;  // dark slate grey
constexpr std::uint32_t kLineColor = 0xFFFFFEFF;
constexpr std::uint32_t kSungColor = 0xFFF51414;
constexpr float kTextTop = 4;  // the text sits in the middle of a one-line label (font size + 8)

}  // namespace

TKaraokeScreenWidget::TKaraokeScreenWidget(QWidget* parent) : QWidget(parent) {
  for (auto& label : layout_.Shadow) label.Color = kShadowColor;
  for (auto& label : layout_.Back) label.Color = kLineColor;
  for (auto& label : layout_.Fore) label.Color = kSungColor;
  animation_.Duration = 0.4;
  animation_.StopValue = -100;
  screen_.OnChanged = [this] { Refresh(); };
  frames_.setInterval(kFrameMs);
  frames_.setTimerType(Qt::PreciseTimer);
  connect(&frames_, &QTimer::timeout, this, [this] { Frame(); });
}

void TKaraokeScreenWidget::SetLyricClock(std::function<double()> clock) {
  clock_ = std::move(clock);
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

bool TKaraokeScreenWidget::Moving() const {
  return animation_.Running() || (clock_ && screen_.SungRow() >= 0);
}

void TKaraokeScreenWidget::Refresh() {
  if (clock_) wipe_.Build(SyncLyrics, CurrentLineIndex);
  update();
  if (Moving() && isVisible() && !frames_.isActive()) frames_.start();
}

void TKaraokeScreenWidget::Frame() {
  const bool sliding = animation_.Running();
  if (sliding) animation_.ProcessNow();
  if (sliding) {
    update();
  } else if (std::abs(SungCharsNow() - paintedChars_) > 0.005) {
    // Only the highlight moved: repaint its row alone, not the panel and picture under the others.
    const int row = screen_.SungRow();
    const TKaraokeLabel& back = layout_.Back[std::size_t(std::max(row, 0))];
    const QRectF band(0, back.Y + layout_.PositionY, width(), back.Height + kTextTop);
    update(band.toAlignedRect().adjusted(0, -2, 0, 2));
  }
  if (!Moving()) frames_.stop();
}

void TKaraokeScreenWidget::PaintLabel(QPainter& painter, const TKaraokeLabel& label, std::uint32_t color,
                                      double litChars) const {
  if (!label.Visible || label.Text.isEmpty() || qAlpha(color) == 0) return;
  painter.save();
  painter.translate(label.X, label.Y + layout_.PositionY);
  painter.scale(label.ScaleX, 1.0);
  painter.setFont(LabelFont(label));
  painter.setPen(QColor::fromRgba(color));
  if (litChars >= 0) {
    // Only the first litChars characters, the last one in part.
    painter.setClipRect(QRectF(0, 0, LitEdge(painter.font(), label.Text, litChars), label.Height), Qt::IntersectClip);
  }
  const int align = label.HorzAlign == TTextAlign::Center ? Qt::AlignHCenter : Qt::AlignLeft;
  painter.drawText(QRectF(0, kTextTop, label.Width, label.Height), align | Qt::AlignTop |
                                                                       (label.WordWrap ? Qt::TextWordWrap : Qt::TextSingleLine),
                   label.Text);
  painter.restore();
}

double TKaraokeScreenWidget::LitEdge(const QFont& font, const QString& text, double litChars) const {
  const QString fontKey = font.key();
  if (text != advancesText_ || fontKey != advancesFont_) {
    const QFontMetricsF metrics(font);
    advances_.assign(std::size_t(text.size()) + 1, 0.0);
    for (qsizetype k = 1; k <= text.size(); ++k) advances_[std::size_t(k)] = metrics.horizontalAdvance(text.left(k));
    advancesText_ = text;
    advancesFont_ = fontKey;
  }
  const int whole = std::clamp(int(std::floor(litChars)), 0, int(text.size()));
  double edge = advances_[std::size_t(whole)];
  if (whole < text.size()) edge += (litChars - whole) * (advances_[std::size_t(whole) + 1] - advances_[std::size_t(whole)]);
  return edge;
}

void TKaraokeScreenWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  if (animation_.Running()) animation_.ProcessNow();
  const int sung = screen_.SungRow();
  const double sungChars = SungCharsNow();
  const bool gliding = clock_ && sungChars >= 0;
  for (int i = 0; i < 6; ++i) {
    const TKaraokeLabel& shadow = layout_.Shadow[std::size_t(i)];
    const TKaraokeLabel& back = layout_.Back[std::size_t(i)];
    const TKaraokeLabel& fore = layout_.Fore[std::size_t(i)];
    // Rows outside what is being repainted (the highlight's band, between ticks) are left alone.
    if (!event->rect().intersects(QRectF(0, back.Y + layout_.PositionY - 2, width(), back.Height + kTextTop + 4).toAlignedRect()))
      continue;
    PaintLabel(painter, shadow, shadow.Color, -1);
    if (back.Visible && back.OwnerDrawn) {
      const QRectF rect(back.X, back.Y + layout_.PositionY, back.Width, back.Height);
      screen_.PaintMultiLine(painter, back, rect, i == sung ? sungChars : back.Tag);
    } else {
      PaintLabel(painter, back, back.Color, -1);
    }
    if (i == sung && gliding && !back.OwnerDrawn && !back.WordWrap && fore.Visible)
      PaintLabel(painter, back, fore.Color, sungChars);  // the whole line, lit up to the song position
    else
      PaintLabel(painter, fore, fore.Color, -1);
  }
  paintedChars_ = sungChars;
}

void TKaraokeScreenWidget::resizeEvent(QResizeEvent* event) {
  layout_.Width = float(event->size().width());
  layout_.Height = float(event->size().height());
  screen_.Resize();
  QWidget::resizeEvent(event);
}

void TKaraokeScreenWidget::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Refresh();
}

void TKaraokeScreenWidget::hideEvent(QHideEvent* event) {
  frames_.stop();
  QWidget::hideEvent(event);
}

}  // namespace zv
