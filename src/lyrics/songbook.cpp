/*
 * Shows a song's lyrics as a scrolling page with chords above the words, colours the syllables
 * already reached and reports clicks on them. LoadData cuts the marks into lines and then hangs
 * the chords on them; text widths are worked out later, in the next paint, which also sets the
 * page height. SetCurrentPos follows playback: it starts a timed scroll when the line changes and
 * repaints when another syllable is reached. Until a paint has set FMeasured no scroll starts and
 * no click finds a syllable; a change of text, chords or fonts must clear it.
 */
#include "lyrics/songbook.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace zv {

// The drawing surface: hands its paint, mouse-down and double-click events to the page.
class TSongBookPaintBox : public QWidget {
public:
  TSongBookPaintBox(TSongBook& page, QWidget* parent) : QWidget(parent), page_(page) {}

protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    page_.Paint(painter, event->rect());
  }
  void mousePressEvent(QMouseEvent* event) override { page_.MouseDown(event->position()); }
  void mouseDoubleClickEvent(QMouseEvent*) override { page_.DblClick(); }

private:
  TSongBook& page_;
};

// The scroll box tells the page when it is resized; the paint box follows its width.
class TSongBookScrollBox : public QScrollArea {
public:
  explicit TSongBookScrollBox(TSongBook& page) : page_(page) {}

protected:
  void resizeEvent(QResizeEvent* event) override {
    QScrollArea::resizeEvent(event);
    // The scroll area does not resize its widget itself (widgetResizable is off), so the width is
    // passed on here. The height stays, because Paint sets it from the number of lines. There is
    // no widget yet while the page is being constructed.
    if (widget()) widget()->resize(viewport()->width(), widget()->height());
    page_.DoScrollBoxResize();
  }

private:
  TSongBook& page_;
};

namespace {

bool isBreak(QChar c) { return c == u'\r' || c == u'\n'; }

// Removes one line break (CR LF counts as one) at `at`.
void removeBreak(QString& s, qsizetype at) {
  const qsizetype n = (s.at(at) == u'\r' && at + 1 < s.size() && s.at(at + 1) == u'\n') ? 2 : 1;
  s.remove(at, n);
}

QFont pageFont(float size, bool bold) {
  QFont f;
  // Consolas is not on Linux: the monospace fallback keeps the page's look.
  f.setFamilies({QStringLiteral("Consolas"), QStringLiteral("DejaVu Sans Mono")});
  f.setStyleHint(QFont::Monospace);
  // Pixel sizes are whole numbers and must be above 0, so 17.5 becomes 18 and 0.2 becomes 1.
  f.setPixelSize(std::max(1, int(std::lround(size))));
  f.setBold(bold);
  return f;
}

// The top byte is the alpha and is kept: 0x80FFFFFF is half-transparent white.
QColor argb(std::uint32_t c) { return QColor::fromRgba(c); }

}  // namespace

TSongBook::TSongBook() {
  FScrollBox = new TSongBookScrollBox(*this);
  FScrollBox->setObjectName(QStringLiteral("SongBookScrollBox"));
  FScrollBox->setFrameShape(QFrame::NoFrame);
  FScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Mouse events pass through the page until SetClickable(true) clears this on both widgets.
  FScrollBox->setAttribute(Qt::WA_TransparentForMouseEvents);
  FScrollBox->setStyleSheet(QStringLiteral("background: transparent;"));
  FScrollBox->viewport()->setAutoFillBackground(false);
  FPaintBox = new TSongBookPaintBox(*this, nullptr);
  FPaintBox->setObjectName(QStringLiteral("SongBookPaintBox"));
  FPaintBox->setAttribute(Qt::WA_TransparentForMouseEvents);
  FPaintBox->resize(FScrollBox->viewport()->width(), 100);
  FScrollBox->setWidget(FPaintBox);
  FScrollBox->setWidgetResizable(false);
  FScrollTimer = new QTimer(FScrollBox);
  FScrollTimer->setInterval(40);
  // With the scroll box as context the connection ends with it, so no tick can arrive after the
  // box is gone.
  QObject::connect(FScrollTimer, &QTimer::timeout, FScrollBox, [this] { ScrollStep(FScrollWatch.elapsed()); });
  ApplyFonts();
}

TSongBook::~TSongBook() {
  // The scroll box owns the paint box and the timer; it may sit in a parent that outlives the page, or
  // have gone already with the parent.
  delete FScrollBox.data();
}

QWidget* TSongBook::PaintBox() const { return FPaintBox; }

bool TSongBook::Scrolling() const { return FScrollTimer->isActive(); }

void TSongBook::AssignToParent(QWidget* AParent) {
  if (!AParent) return;
  FScrollBox->setParent(AParent);
  auto* layout = qobject_cast<QVBoxLayout*>(AParent->layout());
  if (!layout) {
    layout = new QVBoxLayout(AParent);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  layout->addWidget(FScrollBox);
  FScrollBox->show();
}

// An empty function brings back the font's own metrics. Only widths go through it; Measure takes
// the heights from the fonts.
void TSongBook::SetMeasureText(TMeasureText measure) {
  FMeasureText = std::move(measure);
  FMeasured = false;
  Repaint();
}

float TSongBook::TextWidth(const QFont& font, const QString& text) const {
  if (FMeasureText) return FMeasureText(font, text);
  return float(QFontMetricsF(font).horizontalAdvance(text));
}

// Lets a chord stand over the first letter of a syllable such as " love" instead of over the blank
// before it.
float TSongBook::LeadingBlanksWidth(const QString& text) const {
  qsizetype n = 0;
  while (n < text.size() && text.at(n) == u' ') ++n;
  return n == 0 ? 0.0f : TextWidth(FLyricsFont, text.left(n));
}

// The callers clear FMeasured afterwards, since widths and heights measured with the old fonts no
// longer fit.
void TSongBook::ApplyFonts() {
  FLyricsFont = pageFont(FFontSize, false);
  FChordsFont = pageFont(FFontSizeChords, true);
}

void TSongBook::Repaint() {
  ++FRepaints;
  FPaintBox->update();
}

int TSongBook::ViewportY() const { return FScrollBox->verticalScrollBar()->value(); }

void TSongBook::SetViewportY(float y) { FScrollBox->verticalScrollBar()->setValue(int(std::lround(y))); }

// ---- data --------------------------------------------------------------------------------------

void TSongBook::LoadData(PLyricMark AKarData, int AKarCount, PLyricMark AChordData, int AChordCount) {
  FScrollTimer->stop();
  FMeasured = false;
  FCurrentPos = 0;
  FCurrentLine = -1;
  FLastHighlightIdx = -1;
  BuildLines(AKarData, AKarCount);
  PlaceChords(AChordData, AChordCount);
  Repaint();
}

// Entry i of FNewLinePositions and FNewLineIsSingle describes the break that ended line i, so the
// three lists grow together. A break counts as single when its time is neither that of the
// syllable before it nor that of the syllable after it; CurrentLineAt uses such breaks to move on
// early.
void TSongBook::BuildLines(PLyricMark marks, int count) {
  FLines.clear();
  FNewLinePositions.clear();
  FNewLineIsSingle.clear();
  TLineInfo builder;
  auto addSyllable = [&](const QString& text, std::uint32_t t) {
    // The break and the first syllable of the new line share a time, as in "\rLa", so the break
    // has no time of its own.
    if (builder.Syllables.empty() && !FNewLinePositions.empty() && FNewLinePositions.back() == t)
      FNewLineIsSingle.back() = false;
    builder.Syllables.push_back({text, t, 0, 0});
  };
  auto closeLine = [&](std::uint32_t t) {
    // Breaks in a row, or before the first syllable, make no empty lines.
    if (builder.Syllables.empty()) return;
    builder.StartPos = builder.Syllables.front().Pos;
    builder.EndPos = builder.Syllables.back().Pos;
    FNewLinePositions.push_back(t);
    FNewLineIsSingle.push_back(t == 0 || t != builder.EndPos);
    FLines.push_back(std::move(builder));
    // The moved-from builder is replaced so that the next line starts from known values.
    builder = TLineInfo{};
  };
  bool timed = false;
  for (int i = 0; marks && i < count; ++i) {
    const std::uint32_t t = marks[i].pos;
    // A 0 ms mark after timed ones is a line a reader could not read (or the filler after the last
    // entry): it is skipped and the marks after it still count.
    if (t == 0 && timed) continue;
    if (t != 0) timed = true;
    QString s = marks[i].text;
    while (!s.isEmpty() && isBreak(s.at(0))) {
      closeLine(t);
      removeBreak(s, 0);
    }
    // A mark may hold several lines: "La\r\nLo" at 500 adds "La", closes the line and adds "Lo",
    // both with the time 500. A pass takes out at least one character, so the loop ends.
    while (!s.isEmpty()) {
      qsizetype at = 0;
      while (at < s.size() && !isBreak(s.at(at))) ++at;
      if (at > 0) addSyllable(s.left(at), t);
      if (at < s.size()) {
        closeLine(t);
        removeBreak(s, at);
      }
      s.remove(0, at);
    }
  }
  // The last line has no break after it; the time 0 stands for that.
  closeLine(0);
}

void TSongBook::PlaceChords(PLyricMark marks, int count) {
  FChords.clear();
  for (int i = 0; marks && i < count; ++i) {
    const QString name = marks[i].text.trimmed();
    if (name.isEmpty()) continue;
    TChordPlace c{name, marks[i].pos, 0, 0};
    // Searching backwards finds the last line that starts at or before the chord. A chord earlier
    // than all lines keeps index 0 and so shows on the first line.
    for (int li = int(FLines.size()) - 1; li >= 0; --li) {
      if (FLines[std::size_t(li)].StartPos <= c.Pos) {
        c.LineIdx = li;
        break;
      }
    }
    FChords.push_back(c);
  }
  if (!FOptimizeChords) return;
  // A chord struck just before a line begins belongs to that line.
  for (int i = int(FChords.size()) - 1; i >= 0; --i) {
    TChordPlace& c = FChords[std::size_t(i)];
    const int li = c.LineIdx;
    if (li < 0 || li + 1 >= int(FLines.size())) continue;
    if (i + 1 < int(FChords.size()) && FChords[std::size_t(i + 1)].LineIdx == li) continue;
    const TLineInfo& line = FLines[std::size_t(li)];
    const std::int64_t d = std::int64_t(FLines[std::size_t(li + 1)].StartPos) - c.Pos;
    const std::int64_t limit = line.Syllables.size() < 2 ? 150 : 1000;
    // The chord moves only if it is nearer to the next line's start than to this line's last
    // syllable. With that syllable at 10000 and the next line at 12000, a chord at 11500 moves
    // (500 against 1500), while one at 10800 stays, as 1200 is over the limit. The 64-bit signed
    // differences may go below zero without wrapping.
    if (d >= 0 && d <= limit && d < std::int64_t(c.Pos) - line.EndPos) c.LineIdx = li + 1;
  }
}

void TSongBook::ChordsRefresh(PLyricMark AChordData, int AChordCount) {
  PlaceChords(AChordData, AChordCount);
  FMeasured = false;
  Repaint();
}

void TSongBook::Clear() {
  FScrollTimer->stop();
  FLines.clear();
  FChords.clear();
  FNewLinePositions.clear();
  FNewLineIsSingle.clear();
  FMeasured = false;
  FCurrentPos = 0;
  FCurrentLine = -1;
  FLastHighlightIdx = -1;
  SetViewportY(0);
  Repaint();
}

// Text positions do not depend on the box's width, so FMeasured stays set; the paint adapts the
// page height to the new viewport.
void TSongBook::DoScrollBoxResize() { Repaint(); }

// ---- layout ------------------------------------------------------------------------------------

void TSongBook::Measure() {
  if (FMeasured) return;
  FLineHeight = float(QFontMetricsF(FLyricsFont).height()) + 4;
  FChordHeight = float(QFontMetricsF(FChordsFont).height()) + 4;
  for (TLineInfo& line : FLines) {
    float x = FMarginLeft;
    for (TSyllableInfo& s : line.Syllables) {
      s.X = x;
      s.W = TextWidth(FLyricsFont, s.Text);
      x += s.W;
    }
    line.TotalWidth = x - FMarginLeft;
  }
  for (std::size_t ci = 0; ci < FChords.size(); ++ci) {
    TChordPlace& c = FChords[ci];
    if (c.LineIdx < 0 || c.LineIdx >= int(FLines.size()) || FLines[std::size_t(c.LineIdx)].Syllables.empty()) {
      c.X = FMarginLeft;
      continue;
    }
    const auto& L = FLines[std::size_t(c.LineIdx)].Syllables;
    const TSyllableInfo* p = nullptr;
    const TSyllableInfo* n = nullptr;
    // p becomes the last syllable at or before the chord, n the first one after it. The line has
    // at least one syllable here, so one of the two is set.
    for (const TSyllableInfo& s : L) {
      if (s.Pos <= c.Pos) p = &s;
      if (s.Pos > c.Pos && !n) n = &s;
    }
    const auto dist = [](std::uint32_t a, std::uint32_t b) { return a > b ? a - b : b - a; };
    // Within 50 ms the chord counts as struck with the syllable; the earlier syllable is tried
    // first.
    if (p && dist(c.Pos, p->Pos) <= 50) {
      c.X = p->X + LeadingBlanksWidth(p->Text);
    } else if (n && dist(n->Pos, c.Pos) <= 50) {
      c.X = n->X + LeadingBlanksWidth(n->Text);
    } else if (p && n) {
      // Between two syllables the chord is placed in proportion to time, less 50 ms at either end.
      // With syllables at 1000 and 2000 drawn at x 100 and 200, a chord at 1500 gives (1500 -
      // 1050) / 900 = 0.5 and x 150.
      const double a = double(p->Pos) + 50, b = double(n->Pos) - 50;
      const double f = std::clamp(a < b ? (double(c.Pos) - a) / (b - a) : 0.5, 0.0, 1.0);
      c.X = float(p->X + (n->X - p->X) * f);
    } else if (n) {
      c.X = std::max(FMarginLeft, n->X - 10) + LeadingBlanksWidth(n->Text);
    } else if (L.size() == 1) {
      const double t0 = p->Pos;
      // A lone syllable is taken to last until the next line starts, or 3000 ms on the last line,
      // and the chord moves across its width. From 1000 to 3000, a chord at 2000 stands over the
      // middle.
      const double t1 = c.LineIdx + 1 < int(FLines.size()) ? double(FLines[std::size_t(c.LineIdx + 1)].StartPos) : t0 + 3000;
      const double f = std::clamp(t0 < t1 ? (double(c.Pos) - t0) / (t1 - t0) : 0.0, 0.0, 1.0);
      c.X = float(p->X + f * p->W);
    } else {
      c.X = p->X + p->W + 4;
    }
  }
  for (std::size_t i = 1; i < FChords.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (FChords[j].LineIdx != FChords[i].LineIdx) continue;
      // Chords on one line are pushed right until they clear the earlier ones by 6 pixels: after a
      // chord at 100 that is 20 wide, one at 110 moves to 126. The outer loop goes upwards, so the
      // X of chord j is already final.
      FChords[i].X = std::max(FChords[i].X, FChords[j].X + TextWidth(FChordsFont, FChords[j].Text) + 6);
    }
  }
  FMeasured = true;
}

// ---- painting ----------------------------------------------------------------------------------

void TSongBook::Paint(QPainter& painter, const QRect& area) {
  painter.fillRect(area, argb(FBackgroundColor));
  const int viewH = FScrollBox->viewport()->height();
  if (FLines.empty()) {
    if (FPaintBox->height() < viewH) FPaintBox->resize(FPaintBox->width(), viewH);
    return;
  }
  // Measuring waits for a paint, so several changes in a row cost one pass. It must come before
  // the page height and any syllable position are used.
  Measure();
  const float pitch = Pitch();
  const float pageH = std::max(2 * FMarginTop + float(FLines.size()) * pitch, float(viewH));
  // Rounding up can leave the box almost a pixel taller than pageH; without the tolerance every
  // paint could ask for another resize.
  if (std::abs(pageH - float(FPaintBox->height())) > 1) FPaintBox->resize(FPaintBox->width(), int(std::ceil(pageH)));
  const float top = float(ViewportY());
  const float bottom = top + float(viewH);
  const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
  float y = FMarginTop;
  for (int li = 0; li < int(FLines.size()); ++li, y += pitch) {
    // Rows above the viewport are skipped and the first one below it ends the loop, so a long song
    // costs little to draw.
    if (y + pitch < top) continue;
    if (y > bottom) break;
    painter.setFont(FChordsFont);
    painter.setPen(argb(FFontColorChords));
    for (const TChordPlace& c : FChords) {
      if (c.LineIdx != li) continue;
      painter.drawText(QRectF(c.X, y, TextWidth(FChordsFont, c.Text) + 4, FChordHeight), flags, c.Text);
    }
    painter.setFont(FLyricsFont);
    for (const TSyllableInfo& s : FLines[std::size_t(li)].Syllables) {
      painter.setPen(argb(FCurrentPos < s.Pos ? FFontColor : FFontColorOver));
      painter.drawText(QRectF(s.X, y + FChordHeight, s.W + 2, FLineHeight), flags, s.Text);
    }
  }
}

// ---- position and scrolling --------------------------------------------------------------------

int TSongBook::CurrentLineAt(std::uint32_t pos) const {
  for (int li = int(FLines.size()) - 1; li >= 1; --li) {
    for (const TSyllableInfo& s : FLines[std::size_t(li)].Syllables)
      if (s.Pos <= pos) return li;
    // A break with a time of its own starts the next line when it is reached.
    if (FScrollingMode == 1 && std::size_t(li - 1) < FNewLineIsSingle.size() &&
        FNewLineIsSingle[std::size_t(li - 1)] && FNewLinePositions[std::size_t(li - 1)] != 0 &&
        FNewLinePositions[std::size_t(li - 1)] <= pos)
      return li;
  }
  return 0;
}

// Counts the syllables through all lines and returns the number of the last one reached, or -1
// before the first.
int TSongBook::HighlightIndex(std::uint32_t pos) const {
  int index = 0, last = -1;
  for (const TLineInfo& line : FLines) {
    for (const TSyllableInfo& s : line.Syllables) {
      if (s.Pos <= pos) last = index;
      ++index;
    }
  }
  return last;
}

void TSongBook::SetCurrentPos(std::uint32_t APos) {
  FCurrentPos = APos;
  if (FMeasured && !FLines.empty()) ScrollToCurrent();
  const int idx = HighlightIndex(APos);
  // Positions arrive more often than syllables change, so a repaint is asked for only when the
  // colouring differs. A jump backwards changes the index as well.
  if (idx != FLastHighlightIdx) {
    FLastHighlightIdx = idx;
    Repaint();
  }
}

void TSongBook::ScrollToCurrent() {
  const int line = CurrentLineAt(FCurrentPos);
  if (line == FCurrentLine) return;
  FCurrentLine = line;
  FScrollEndY = line < FScrollAfterLine ? 0.0f : float(line - FScrollAfterLine) * Pitch() + FMarginTop;
  // Starting from the present position lets a new target take over from a scroll still running
  // without a jump.
  FScrollStartY = float(ViewportY());
  if (std::abs(FScrollEndY - FScrollStartY) >= 1) {
    // The page must be tall enough for the target before the viewport can get there.
    const float pageH = 2 * FMarginTop + float(FLines.size()) * Pitch();
    if (float(FPaintBox->height()) < pageH) FPaintBox->resize(FPaintBox->width(), int(std::ceil(pageH)));
    FScrollWatch.restart();
    FScrollTimer->start();
  }
}

void TSongBook::ScrollStep(qint64 elapsedMs) {
  if (elapsedMs < FScrollDuration && FScrollDuration > 0) {
    // The position follows the elapsed time, not the number of ticks, so late ticks do not
    // lengthen the scroll. From 0 to 200 in 400 ms, 100 ms gives 50. A duration of 0 skips this
    // and jumps to the end.
    SetViewportY(FScrollStartY + (FScrollEndY - FScrollStartY) * float(elapsedMs) / float(FScrollDuration));
    return;
  }
  SetViewportY(FScrollEndY);
  FScrollTimer->stop();
}

// ---- clicks ------------------------------------------------------------------------------------

const TSyllableInfo* TSongBook::SyllableAt(QPointF point) const {
  if (!FMeasured) return nullptr;
  const float pitch = Pitch();
  const float rel = float(point.y()) - FMarginTop;
  // A point in the top margin must be refused here, since the cast below rounds towards zero and
  // would make it row 0.
  if (rel < 0 || pitch <= 0) return nullptr;
  const int li = int(rel / pitch);
  if (li >= int(FLines.size())) return nullptr;
  const float textTop = FMarginTop + float(li) * pitch + FChordHeight;
  // The chord strip above the words does not count as a hit.
  if (point.y() < textTop || point.y() > textTop + FLineHeight) return nullptr;
  for (const TSyllableInfo& s : FLines[std::size_t(li)].Syllables)
    if (point.x() >= s.X && point.x() <= s.X + s.W + 2) return &s;
  return nullptr;
}

void TSongBook::MouseDown(QPointF point) {
  // The point is kept even when clicks are off, because DblClick gets no position and looks up the
  // syllable at the last press.
  FLastClickX = float(point.x());
  FLastClickY = float(point.y());
  if (!FClickable || !FOnSyllableClick) return;
  if (const TSyllableInfo* s = SyllableAt(point)) FOnSyllableClick(s->Pos);
}

void TSongBook::DblClick() {
  if (!FClickable || !FOnSyllableDblClick) return;
  if (const TSyllableInfo* s = SyllableAt(QPointF(FLastClickX, FLastClickY))) FOnSyllableDblClick(s->Pos);
}

// ---- properties --------------------------------------------------------------------------------

void TSongBook::SetFontSize(float value) {
  if (value == FFontSize) return;
  FFontSize = value;
  ApplyFonts();
  // The widths, the row height and the chord positions all depend on the font, so the next paint
  // must measure again. The colour setters need only a repaint.
  FMeasured = false;
  Repaint();
}

void TSongBook::SetFontSizeChords(float value) {
  if (value == FFontSizeChords) return;
  FFontSizeChords = value;
  ApplyFonts();
  FMeasured = false;
  Repaint();
}

void TSongBook::SetFontColor(std::uint32_t value) {
  FFontColor = value;
  Repaint();
}

void TSongBook::SetFontColorOver(std::uint32_t value) {
  FFontColorOver = value;
  Repaint();
}

void TSongBook::SetFontColorChords(std::uint32_t value) {
  FFontColorChords = value;
  Repaint();
}

void TSongBook::SetBackgroundColor(std::uint32_t value) {
  if (value == FBackgroundColor) return;
  FBackgroundColor = value;
  Repaint();
}

void TSongBook::SetClickable(bool value) {
  FClickable = value;
  FScrollBox->setAttribute(Qt::WA_TransparentForMouseEvents, !value);
  FPaintBox->setAttribute(Qt::WA_TransparentForMouseEvents, !value);
}

}  // namespace zv
