/*
 * Lays text blocks out as positioned tokens and draws them in colours that depend on where they
 * stand against FCurrentIndex. LoadBlocks stores the blocks and marks the layout stale; Layout
 * then runs at the next Paint, Tokens or move of the current index. Moving the index changes
 * colours and scroll position, not the layout. The wrapping options are read while laying out, so
 * they belong before LoadBlocks. The scroll area can be destroyed with its parent, which is why
 * both widgets are held by QPointer and tested for null.
 */
#include "editor/sync_text_view.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

class TSyncPaintBox : public QWidget {
public:
  TSyncPaintBox(TSyncTextView& view, QWidget* parent) : QWidget(parent), view_(view) {}

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    view_.Paint(painter);
  }

private:
  TSyncTextView& view_;
};

// The paint widget is aligned to the top: it takes the viewport's width, its own height.
class TSyncScrollBox : public QScrollArea {
protected:
  void resizeEvent(QResizeEvent* event) override {
    QScrollArea::resizeEvent(event);
    if (widget()) widget()->resize(viewport()->width(), widget()->height());
  }
};

QColor argb(std::uint32_t c) { return QColor::fromRgba(c); }

}  // namespace

QFont EditorFont(const QString& family, float pointSize, bool bold) {
  QFont f;
  const bool mono = family == QStringLiteral("Consolas");
  f.setFamilies({family, mono ? QStringLiteral("DejaVu Sans Mono") : QStringLiteral("DejaVu Sans")});
  f.setStyleHint(mono ? QFont::Monospace : QFont::SansSerif);
  // The size is taken in pixels, not points, so it does not vary with the screen's DPI. 15.6 gives
  // 16 and 0.3 gives 1, as a pixel size must be above zero.
  f.setPixelSize(std::max(1, int(std::lround(pointSize))));
  f.setBold(bold);
  return f;
}

TSyncTextView::TSyncTextView() {
  FScrollBox = new TSyncScrollBox;
  FScrollBox->setObjectName(QStringLiteral("SyncTextScrollBox"));
  FScrollBox->setFrameShape(QFrame::NoFrame);
  FScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  FScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  FPaintBox = new TSyncPaintBox(*this, nullptr);
  FPaintBox->setObjectName(QStringLiteral("SyncTextPaintBox"));
  FPaintBox->setAttribute(Qt::WA_TransparentForMouseEvents);
  FPaintBox->resize(FScrollBox->viewport()->width(), 100);
  FScrollBox->setWidget(FPaintBox);
  FScrollBox->setWidgetResizable(false);
  FFont = EditorFont(QStringLiteral("Consolas"), FFontSize);
}

// The paint widget refers back to this view, so it has to go first. If the parent panel has
// already destroyed the scroll area, the pointer is null and the delete does nothing.
TSyncTextView::~TSyncTextView() { delete FScrollBox.data(); }

void TSyncTextView::AssignToParent(QWidget* AParent) {
  if (!FScrollBox) return;
  if (!AParent) {
    FScrollBox->hide();
    FScrollBox->setParent(nullptr);
    return;
  }
  FScrollBox->setParent(AParent);
  auto* layout = qobject_cast<QBoxLayout*>(AParent->layout());
  if (!layout) {
    layout = new QVBoxLayout(AParent);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  layout->addWidget(FScrollBox, 1);
  FScrollBox->show();
}

void TSyncTextView::LoadBlocks(const std::vector<TSyncBlock>& ABlocks) {
  FBlocks = ABlocks;
  FCurrentIndex = -1;
  FMeasured = false;
  Repaint();
}

void TSyncTextView::Advance() {
  // The index may run one past the last block, where every token has the done colour: with 3
  // blocks it goes from -1 up to 3 and stays there. Line breaks count as blocks.
  if (FCurrentIndex >= int(FBlocks.size())) return;
  ++FCurrentIndex;
  KeepCurrentInView();
  Repaint();
}

// Index counts blocks, not tokens, and is not range-checked: a value that matches no token changes
// the colours and leaves the scroll position alone.
void TSyncTextView::SetCurrent(int Index) {
  FCurrentIndex = Index;
  KeepCurrentInView();
  Repaint();
}

void TSyncTextView::Reset() {
  FCurrentIndex = -1;
  Repaint();
}

void TSyncTextView::Clear() {
  FBlocks.clear();
  FTokens.clear();
  FCurrentIndex = 0;
  FMeasured = false;
  Repaint();
}

void TSyncTextView::ScrollToTop() {
  if (!FScrollBox) return;
  FScrollBox->horizontalScrollBar()->setValue(0);
  FScrollBox->verticalScrollBar()->setValue(0);
}

int TSyncTextView::ScrollY() const { return FScrollBox ? FScrollBox->verticalScrollBar()->value() : 0; }

void TSyncTextView::SetBackgroundColor(std::uint32_t value) {
  if (value == FBackgroundColor) return;
  FBackgroundColor = value;
  Repaint();
}

float TSyncTextView::TextWidth(const QString& text) const {
  if (FMeasure) return FMeasure(FFont, text);
  return float(QFontMetricsF(FFont).horizontalAdvance(text));
}

const std::vector<TVisualToken>& TSyncTextView::Tokens() {
  if (!FMeasured) Layout();
  return FTokens;
}

// Walks the blocks with a pen position and a count of characters in the line. Lines wrap by
// character count, not by width: with FMaxLineChars 10, texts of 6, 3 and 4 characters put the
// third on a new line, as 9 + 4 exceeds 10.
void TSyncTextView::Layout() {
  FTokens.clear();
  FLineHeight = float(QFontMetricsF(FFont).boundingRect(QStringLiteral("Ay")).height()) + 6;
  float x = FMarginLeft, y = FMarginTop;
  int chars = 0;
  const auto lineBreak = [&] {
    x = FMarginLeft;
    y += FLineHeight;
    chars = 0;
  };
  for (std::size_t i = 0; i < FBlocks.size(); ++i) {
    const TSyncBlock& b = FBlocks[i];
    if (b.IsNewLine) {
      lineBreak();
      continue;
    }
    if (FOnePerLine) {
      if (i > 0) lineBreak();
    } else if (chars > 0 && chars + b.Text.size() > FMaxLineChars) {
      lineBreak();
    }
    TVisualToken t;
    t.Text = b.Text;
    // Breaks make no token, so the two indexes drift apart: text, break, text gives tokens 0 and 1
    // with BlockIdx 0 and 2.
    t.BlockIdx = int(i);
    t.X = x;
    t.Y = y;
    t.W = TextWidth(b.Text);
    t.H = FLineHeight;
    x += t.W;
    chars += int(b.Text.size());
    FTokens.push_back(std::move(t));
  }
  // The height follows the lowest token, so trailing breaks add none. With a line height of 20,
  // three lines end at Y 50 and the widget becomes 50 + 20 + 10 = 80 high.
  float bottom = FMarginTop;
  for (const TVisualToken& t : FTokens) bottom = std::max(bottom, t.Y);
  if (FPaintBox) FPaintBox->resize(FPaintBox->width(), int(std::ceil(bottom + FLineHeight + FMarginTop)));
  FMeasured = true;
}

std::uint32_t TSyncTextView::TokenColor(std::size_t i) const {
  const int block = FTokens[i].BlockIdx;
  if (block < FCurrentIndex) return FColorDone;
  if (block == FCurrentIndex) return FColorCurrent;
  return FColorPending;
}

std::uint32_t TSyncTextView::InitialColor(std::size_t i) const {
  const std::uint32_t color = TokenColor(i);
  if (color == FColorPending && FTokens[i].Text.size() > 1) return FColorAccent;
  return color;
}

void TSyncTextView::Paint(QPainter& painter) {
  // The alpha is forced to full, so the default 0x00010101 fills as opaque 0xFF010101.
  painter.fillRect(painter.window(), argb(FBackgroundColor | 0xFF000000u));
  if (FBlocks.empty()) return;
  if (!FMeasured) Layout();
  painter.setFont(FFont);
  const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
  for (std::size_t i = 0; i < FTokens.size(); ++i) {
    const TVisualToken& t = FTokens[i];
    const std::uint32_t color = TokenColor(i);
    if (color == FColorPending && t.Text.size() > 1) {
      const QString first = t.Text.left(1);
      const float w1 = TextWidth(first);
      painter.setPen(argb(FColorAccent));
      painter.drawText(QRectF(t.X, t.Y, w1 + 1, t.H), flags, first);
      painter.setPen(argb(FColorPending));
      // The rest starts where the first character's own width ends: X 12, W 30 and w1 8 put it at
      // 20, in a box 24 wide.
      painter.drawText(QRectF(t.X + w1, t.Y, t.W - w1 + 2, t.H), flags, t.Text.mid(1));
    } else {
      painter.setPen(argb(color));
      painter.drawText(QRectF(t.X, t.Y, t.W + 2, t.H), flags, t.Text);
    }
  }
}

// Counts the lines of text above the current one and, from FScrollAfterLine on, scrolls so that
// this many line heights stay above it. With a line height of 20, the limit 3 and the current
// token at Y 110, the bar goes to 110 - 60 = 50. Nearer the top the bar is left where it is.
void TSyncTextView::KeepCurrentInView() {
  if (FCurrentIndex < 0) return;
  if (!FMeasured) Layout();
  if (FTokens.empty()) return;
  const auto current = std::find_if(FTokens.begin(), FTokens.end(),
                                    [this](const TVisualToken& t) { return t.BlockIdx == FCurrentIndex; });
  // A line break or an index past the end has no token to scroll to.
  if (current == FTokens.end()) return;
  const float y = current->Y;
  int above = 0;
  bool first = true;
  float previous = 0;
  for (const TVisualToken& t : FTokens) {
    if (first || t.Y != previous) {
      if (!(t.Y < y)) break;
      ++above;
    }
    first = false;
    previous = t.Y;
  }
  if (above < FScrollAfterLine) return;
  if (FScrollBox) {
    FScrollBox->horizontalScrollBar()->setValue(0);
    FScrollBox->verticalScrollBar()->setValue(
        int(std::lround(std::max(0.0f, y - float(FScrollAfterLine) * FLineHeight))));
  }
}

void TSyncTextView::Repaint() {
  if (FPaintBox) FPaintBox->update();
}

}  // namespace zv
