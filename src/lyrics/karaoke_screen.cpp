/*
 * Turns the current lyric line, its sung part and the display options into the text, colour, place
 * and stretch of six rows, each made of a fore, a back and a shadow label in a shared layout.
 * StartScreen takes over the mode's rows, Resize fits font and geometry to the panel, DrawKaraoke
 * fills in the texts and ScrollLines starts the slide of mode 3. Visibility joins two states, the
 * rows the mode wants and the rows that fit. In mode 3 the back labels are owner-drawn: painting,
 * edge and lit areas share one cached word wrap, so they agree on where each character lies.
 */
#include "karaoke_screen.h"

#include "playback/state/options.h"
#include "playback/state/player_state.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPainter>
#include <QStaticText>
#include <QRectF>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zv {

namespace {

// Wide enough that the label itself does not limit a long line; it is also how far the unsung
// part's clip reaches.
constexpr float kLabelWidth = 2048;
constexpr std::uint32_t kOwnerShadowColor = 0xFFA9A9A9;

// An index outside the lyrics gives an empty text, so callers may ask for lines before the first
// or after the last.
QString Line(int k) { return k >= 0 && k < kLyricLineCount ? LyricLines[std::size_t(k)] : QString(); }

bool Showable(int c) { return c >= 0 && c < kDisplayLyricLines; }

int Trunc(double v) { return int(std::trunc(v)); }

// The page flip by the position p of the sung line in its group of four: rows 0-1 are block A, rows 2-3
// block B; the block not being sung already shows the lines after it. Offsets from the sung line.
constexpr int kSungPart = 100, kNoText = 101;
constexpr std::array<std::array<int, 4>, 4> kPageBacks{{{0, 1, 2, 3}, {-1, 0, 1, 2}, {2, 3, 0, 1}, {1, 2, -1, 0}}};
constexpr std::array<std::array<int, 4>, 4> kPageFores{{
    {kSungPart, kNoText, kNoText, kNoText},
    {-1, kSungPart, kNoText, kNoText},  // the line before was sung whole
    {kNoText, kNoText, kSungPart, kNoText},
    {kNoText, kNoText, -1, kSungPart},
}};

}  // namespace

TKaraokeScreen::TKaraokeScreen(TKaraokeLayout& layout, TFloatAnimation* animation)
    : layout_(layout), animation_(animation) {
  // The rows point into the caller's layout, which must stay in place as long as this screen is
  // used.
  for (std::size_t i = 0; i < lines_.size(); ++i)
    lines_[i] = {&layout.Fore[i], &layout.Back[i], &layout.Shadow[i]};
  inited_ = true;
}

void TKaraokeScreen::Changed() {
  if (OnChanged) OnChanged();
}

void TKaraokeScreen::StartScreen() {
  const bool known = ModeLines >= 0 && ModeLines < int(KarSchemes.size());
  // A mode without a scheme of its own falls back to scheme 0.
  schemeRows_ = KarSchemes[known ? std::size_t(ModeLines) : 0];
  // Kept as a copy, so a changed shadow option shows or hides the shadow labels only at the next
  // StartScreen.
  shadowRows_ = KaraokeShadow;
  multiLine_ = ModeLines == 3;
  for (const TKaraokeLine& line : lines_) line.LabelBack->OwnerDrawn = multiLine_;
  ApplyVisibility();
  Changed();
}

void TKaraokeScreen::ApplyVisibility() {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const bool shown = schemeRows_[i] && rowFits_[i];
    lines_[i].LabelFore->Visible = shown;
    lines_[i].LabelBack->Visible = shown;
    lines_[i].LabelShadow->Visible = shown && shadowRows_;
  }
}

// Where a row's text can reach, from the top of its labels, at a font size: one line below the text
// top; or, owner-drawn, `lines` wrapped lines centred in the back label (twice the size + 8 high); and
// the shadow's offset below.
std::pair<double, double> TKaraokeScreen::RowExtent(float fontSize, int lines) const {
  // Measured on a copy of a back label, so trying out sizes leaves the real labels alone.
  TKaraokeLabel probe = *lines_[0].LabelBack;
  probe.FontSize = fontSize;
  const double text = QFontMetricsF(LabelFont(probe)).height();
  const double shadow = KaraokeShadow ? 2 : 0;
  if (!multiLine_) return {kLabelTextTop, kLabelTextTop + text + shadow};
  // The middle of a back label that is 2 * size + 8 high. At size 28 it is 32; two lines of 34
  // pixels would reach from -2 to 66, so the top can be negative.
  const double middle = std::trunc(fontSize) + 4;
  return {middle - lines * text / 2, middle + lines * text / 2 + shadow};
}

// Truncation makes the distances between rows differ by a pixel, so the smallest counts: a height
// of 602 gives tops 60, 180, 301, 421, 542 and 662, and a pitch of 120.
int TKaraokeScreen::RowPitch(int panelHeight) {
  int pitch = panelHeight;
  for (int i = 0; i + 1 < 6; ++i) pitch = std::min(pitch, RowTop(panelHeight, i + 1) - RowTop(panelHeight, i));
  return pitch;
}

// A height of 600 gives tops 60, 180, 300, 420, 540 and 660. The sixth row starts below the panel
// and comes into view only by the slide.
int TKaraokeScreen::RowTop(int panelHeight, int row) {
  return Trunc(double(panelHeight) * double(row + 1) / 5.0) - Trunc(panelHeight / 10.0);
}

// The option's size, or the largest below it whose one-line rows keep clear of each other at the rows'
// pitch.
float TKaraokeScreen::FittedFontSize() const {
  // Option value 2, for example, asks for 28 pixels.
  const float wanted = float(KaraokeSize * 8 + 12);
  const int h = Trunc(layout_.Height);
  if (h <= 0) return wanted;  // not laid out yet
  const int pitch = RowPitch(h);
  const auto fits = [&](int size) {
    const auto [top, bottom] = RowExtent(float(size), 1);
    return bottom - top <= pitch;
  };
  if (fits(int(wanted))) return wanted;
  // Halving the range relies on the text height growing with the font size.
  int lo = 1, hi = int(wanted);  // fits(hi) is false; lo is the last resort
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    (fits(mid) ? lo : hi) = mid;
  }
  // The largest size found to fit, or 1 when none did.
  return float(lo);
}

// Judges the rows with the panel at restY, its place at rest, and not at points along a slide. It
// reads wrapRows_, so ApplyGeometry must settle that first.
void TKaraokeScreen::FitRows(float restY) {
  const int h = Trunc(layout_.Height);
  const auto [top, bottom] = RowExtent(lines_[0].LabelBack->FontSize, wrapRows_ ? 2 : 1);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    // Where the panel rests, a row's text lies inside it or wholly beyond an edge, never cut by one.
    const double y = double(lines_[i].LabelBack->Y) + double(restY);
    // A row wholly outside still counts as fitting, since it must be visible to slide into view.
    const bool inside = y + top >= 0 && y + bottom <= h, beyond = y + bottom <= 0 || y + top >= h;
    // Without a height there is nothing to judge, so no row is hidden.
    rowFits_[i] = h <= 0 || inside || beyond;
  }
  ApplyVisibility();
}

// The three labels of a row share one font, so that the sung text covers the same letters of the
// full line. ApplyGeometry and the width measuring read this size, so it has to be set before
// them.
void TKaraokeScreen::ApplyFont() {
  const float size = FittedFontSize();
  for (auto& line : lines_)
    for (TKaraokeLabel* label : {line.LabelFore, line.LabelBack, line.LabelShadow}) {
      label->FontSize = size;
      label->Bold = KaraokeBold;
    }
}

void TKaraokeScreen::ApplyGeometry() {
  const int h = Trunc(layout_.Height);
  const int lh = Trunc(lines_[0].LabelBack->FontSize);
  const int off = Trunc(h / 10.0);
  // An owner-drawn line wraps only where its two rows keep clear of the next line.
  const auto [top, bottom] = RowExtent(lines_[0].LabelBack->FontSize, 2);
  // Both wrapped rows must fit into one pitch; otherwise every owner-drawn line stays on a single
  // row.
  wrapRows_ = multiLine_ && (h <= 0 || bottom - top <= RowPitch(h));
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const TKaraokeLine& line = lines_[i];
    line.LabelFore->Height = float(lh + 8);
    line.LabelBack->Height = float(2 * lh + 8);  // room for one wrap
    line.LabelShadow->Height = float(lh + 8);
    for (TKaraokeLabel* label : {line.LabelFore, line.LabelBack, line.LabelShadow}) label->WordWrap = multiLine_;
    const int y = RowTop(h, int(i));
    line.LabelFore->Y = float(y);
    line.LabelBack->Y = float(y);
    // The shadow is 2 pixels lower here; StretchLabels puts it 2 pixels to the right.
    line.LabelShadow->Y = float(y + 2);
  }
  // One row pitch up: the slide ends with the new current line where the previous one stood. A panel
  // resting one pitch up rests one new pitch up.
  if (animation_) {
    // When the height goes from 600 to 500, a panel resting at -120 moves to -100. A running slide
    // is left alone and heads for the new stop value set below.
    if (!animation_->Running() && layout_.PositionY != 0 && layout_.PositionY == animation_->StopValue)
      layout_.PositionY = float(-2 * off);
    animation_->StopValue = float(-2 * off);
  }
  // During a slide the rows are judged where it will end.
  FitRows(animation_ && animation_->Running() ? animation_->StopValue : layout_.PositionY);
}

// The order matters: row heights and wrapping depend on the font size, and the stretch on text
// widths in that font. StretchLabels reports the change for all three steps.
void TKaraokeScreen::Resize() {
  ApplyFont();
  ApplyGeometry();
  StretchLabels(ModeLines);
}

void TKaraokeScreen::FitRow(int row, int lineIndex, bool measured) {
  const float w = layout_.Width;
  const TKaraokeLine& line = lines_[std::size_t(row)];
  // A row that is not measured counts as wide as the panel, which gives a scale of 1.
  float tw = w;
  // The 10 extra pixels keep a stretched line off the panel's edge.
  if (measured && lineIndex >= 0) tw = GetTextWidth(*line.LabelBack, Line(lineIndex)) + 10;
  // An empty panel (not laid out yet) measures nothing: the row keeps its natural size.
  const float scale = tw > 0 ? std::clamp(w / tw, 0.5f, 2.0f) : 1.0f;
  // In a panel 1000 wide, a measured width of 500 is doubled and starts at 0, while 100 is doubled
  // to 200 and starts at 400. A width of 2400 stops at half size and starts at -100, cut evenly on
  // both sides.
  const float x = CENTERED_KARAOKE ? float(Trunc((w - tw * scale) / 2)) : 0.0f;
  for (TKaraokeLabel* label : {line.LabelFore, line.LabelBack}) {
    label->Width = kLabelWidth;
    label->X = x;
    label->ScaleX = scale;
  }
  // The position already centres the text, so centring inside the 2048 pixel label would shift it
  // again.
  line.LabelBack->HorzAlign = TTextAlign::Leading;
}

// DrawKaraoke changes texts but not widths, so this has to run again when the current line
// changes. The row-to-line mapping must match the one used there.
void TKaraokeScreen::StretchLabels(int mode) {
  const int c = CurrentLineIndex;
  const bool measured = Showable(c);
  if (mode == 1) {
    FitRow(1, c, measured);
    FitRow(2, c + 1, measured);
  } else if (mode == 2) {
    // The index may be negative here, and C++ then gives a negative remainder: -1 becomes 3.
    const int p = ((c % 4) + 4) % 4;  // the rows as the page flip draws them
    for (int row = 0; row < 4; ++row) FitRow(row, c + kPageBacks[std::size_t(p)][std::size_t(row)], measured);
  } else if (mode == 3 && !multiLine_) {
    for (int i = 0; i < 6; ++i) FitRow(i, c - 2 + i, measured);
  } else if (mode == 3) {
    // The painter wraps and aligns these lines itself, so the label spans the panel and is not
    // stretched.
    for (const TKaraokeLine& line : lines_) {
      for (TKaraokeLabel* label : {line.LabelFore, line.LabelBack, line.LabelShadow}) {
        label->X = 0;
        label->Width = layout_.Width;
        label->ScaleX = 1.0f;
      }
      line.LabelBack->HorzAlign = CENTERED_KARAOKE ? TTextAlign::Center : TTextAlign::Leading;
    }
  }
  // Shadows copy the back label, so they are set after it in every mode.
  if (KaraokeShadow)
    for (const TKaraokeLine& line : lines_) {
      line.LabelShadow->ScaleX = line.LabelBack->ScaleX;
      line.LabelShadow->Width = line.LabelBack->Width;
      line.LabelShadow->X = line.LabelBack->X + 2;
    }
  Changed();
}

// Does nothing without an animation or outside mode 3.
void TKaraokeScreen::ScrollLines(float duration) {
  if (!animation_ || ModeLines != 3) return;
  animation_->Duration = duration;
  // Judging the rows at the end of the slide before it starts makes a row that will come to rest
  // inside visible all the way.
  FitRows(animation_->StopValue);
  animation_->Start();
  Changed();
}

void TKaraokeScreen::SetLineColors(int phase) {
  auto back = [this](int row, std::uint32_t color) { lines_[std::size_t(row)].LabelBack->Color = color; };
  switch (phase) {
  case 0:
    back(1, BackColor);
    back(2, InactiveColor);
    break;
  case 1:
  case 2: {
    // The block with the sung line gets BackColor, the waiting block InactiveColor.
    const std::uint32_t first = phase == 1 ? BackColor : InactiveColor;
    const std::uint32_t second = phase == 1 ? InactiveColor : BackColor;
    back(0, first), back(1, first), back(2, second), back(3, second);
    break;
  }
  default:
    for (int row = 0; row < 6; ++row) back(row, 0);  // transparent: the owner-drawn painter draws the text
  }
  for (const TKaraokeLine& line : lines_) line.LabelFore->Color = ForeColor;
}

void TKaraokeScreen::DrawKaraoke() {
  const int c = CurrentLineIndex;
  // Outside the showable lines, or in an unknown mode, the last picture stays as it is.
  if (!Showable(c) || ModeLines < 1 || ModeLines > 3) return;
  auto fore = [this](int row) -> QString& { return lines_[std::size_t(row)].LabelFore->Text; };
  auto back = [this](int row) -> QString& { return lines_[std::size_t(row)].LabelBack->Text; };
  auto copyShadows = [this](int first, int last) {
    for (int row = first; row <= last; ++row)
      lines_[std::size_t(row)].LabelShadow->Text = lines_[std::size_t(row)].LabelBack->Text;
  };

  if (ModeLines == 1) {
    SetLineColors(0);
    // The sung part lies over the whole line in the next label; both start at the same left edge
    // with the same scale, so the letters coincide.
    fore(1) = SungText;
    back(1) = Line(c);
    back(2) = Line(c + 1);
    sungRow_ = 1;
    if (KaraokeShadow && lines_[1].LabelFore->Visible) copyShadows(1, 2);
  } else if (ModeLines == 2) {
    // The index was checked above to be 0 or more, so a plain remainder is enough.
    const int p = c % 4;
    SetLineColors(p < 2 ? 1 : 2);
    for (std::size_t row = 0; row < 4; ++row) {
      back(int(row)) = Line(c + kPageBacks[std::size_t(p)][row]);
      const int f = kPageFores[std::size_t(p)][row];
      fore(int(row)) = f == kSungPart ? SungText : f == kNoText ? QString() : Line(c + f);
    }
    // Both page tables put the sung line in row p.
    sungRow_ = p;
    if (KaraokeShadow && lines_[0].LabelBack->Visible) copyShadows(0, 3);
  } else {
    SetLineColors(3);
    // Near the start of a song rows 0 and 1 keep what they showed.
    if (c > 1) back(0) = Line(c - 2);
    if (c > 0) back(1) = Line(c - 1);
    // Rows 2 to 5 take the current line and the three after it.
    for (int row = 2; row < 6; ++row) back(row) = Line(c + row - 2);
    sungRow_ = 2;
    if (multiLine_) {
      auto tag = [this](int row) -> int& { return lines_[std::size_t(row)].LabelBack->Tag; };
      // Lines already sung are lit over their full length, the current one up to the sung text,
      // and the later ones not at all.
      tag(0) = c >= 2 ? int(Line(c - 2).size()) : 0;
      tag(1) = c >= 1 ? int(Line(c - 1).size()) : 0;
      tag(2) = int(SungText.size());
      for (int row = 3; row < 6; ++row) tag(row) = 0;
    } else {
      // Without the owner-drawn painter, a line already sung is lit by repeating its whole text in
      // the fore label.
      fore(0) = back(0);
      fore(1) = back(1);
      fore(2) = SungText;
      if (KaraokeShadow && lines_[0].LabelBack->Visible) copyShadows(0, 5);
    }
  }
  Changed();
}

void TKaraokeScreen::ClearScreen() {
  // Forgetting the scheme keeps a later Resize from showing the rows again; only StartScreen
  // brings them back.
  schemeRows_ = {};
  for (const TKaraokeLine& line : lines_)
    for (TKaraokeLabel* label : {line.LabelFore, line.LabelBack, line.LabelShadow}) {
      label->Visible = false;
      label->Text.clear();
      label->Tag = 0;
    }
  sungRow_ = -1;
  Changed();
}

// Makes two rows at most: once the first is closed, all further words join the second, however
// wide. At one unit a character and width 10, "one two three four" becomes "one two" and "three
// four". A text without words gives no rows.
QStringList WrapWords(const QString& text, double width, const std::function<double(const QString&)>& measure) {
  QStringList rows;
  QString row;
  for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QString grown = row.isEmpty() ? word : row + QLatin1Char(' ') + word;
    if (rows.isEmpty() && measure(grown) > width) {
      // A first word wider than the limit leaves no empty row before it.
      if (!row.isEmpty()) rows << row;
      row = word;
    } else {
      row = grown;
    }
  }
  if (!row.isEmpty()) rows << row;
  return rows;
}

const TKaraokeScreen::TWrappedLabel& TKaraokeScreen::WrappedLayout(const TKaraokeLabel& label, double width) const {
  // Each back label has its own slot, found by its address; any other label takes the last one.
  std::size_t slot = wrapped_.size() - 1;
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].LabelBack == &label) slot = i;
  TWrappedLabel& w = wrapped_[slot];
  // Everything that affects the wrapping or the shaping is compared, so a new property of that
  // kind must be added here. The sung count is not part of it: progress within a line reuses the
  // layout.
  if (w.text == label.Text && w.fontFamily == label.FontFamily && w.fontSize == label.FontSize && w.bold == label.Bold &&
      w.width == width && w.align == label.HorzAlign && w.wraps == wrapRows_)
    return w;
  const QFont font = LabelFont(label);
  w.text = label.Text;
  w.fontFamily = label.FontFamily;
  w.fontSize = label.FontSize;
  w.bold = label.Bold;
  w.width = width;
  w.align = label.HorzAlign;
  w.wraps = wrapRows_;
  w.font = font;
  const QFontMetricsF metrics(font);
  w.rowHeight = metrics.height();
  w.rows.clear();
  int start = 0;
  // Where two rows would reach into the next line, the line keeps to one (past the panel's edge if long).
  const QStringList texts = wrapRows_ ? WrapWords(label.Text, width, [&](const QString& s) {
    return metrics.horizontalAdvance(s);
  }) : WrapWords(label.Text, std::numeric_limits<double>::infinity(), [](const QString&) { return 0.0; });
  for (const QString& text : texts) {
    TWrappedRow row;
    row.text = text;
    row.shaped.setText(text);
    row.shaped.setTextFormat(Qt::PlainText);
    // Shaping is done once here, so that repaints of the same text can reuse it.
    row.shaped.prepare(QTransform(), font);
    // A row wider than the label gets a negative offset when centred and runs over both edges
    // evenly.
    row.x = label.HorzAlign == TTextAlign::Center ? (width - metrics.horizontalAdvance(text)) / 2 : 0;
    row.start = start;
    // One entry more than there are characters: entry 0 is the left edge, the last one the full
    // width.
    row.advances.assign(std::size_t(text.size()) + 1, 0.0);
    // Measuring each prefix as a whole, instead of adding up single characters, takes kerning into
    // account.
    for (qsizetype k = 1; k <= text.size(); ++k) row.advances[std::size_t(k)] = metrics.horizontalAdvance(text.left(k));
    // The extra 1 stands for the space lost at the break: "one two" starts at 0 and "three four"
    // at 8.
    start += int(text.size()) + 1;
    w.rows.push_back(std::move(row));
  }
  return w;
}

// The sung part ends inside character `whole` of the row, `part` of its width lit.
double TKaraokeScreen::EdgeIn(const TWrappedRow& row, double sungChars) {
  // With a row starting at 8 and 10.5 sung characters, k is 2.5 and the edge lies halfway through
  // the third character. Rows before and after the sung place are clamped to their full width and
  // to 0.
  const double k = std::clamp(sungChars - row.start, 0.0, double(row.text.size()));
  const int whole = int(std::floor(k));
  const double part = k - whole;
  double edge = row.advances[std::size_t(whole)];
  // At the end of the row there is no next character to take a part of.
  if (part > 0 && whole < row.text.size())
    edge += part * (row.advances[std::size_t(whole) + 1] - row.advances[std::size_t(whole)]);
  return edge;
}

// Draws each row as shadow, lit part and unlit part. The same shaped text is drawn twice at the
// same place with clips that meet at the edge, so a letter can change colour in its middle.
void TKaraokeScreen::PaintMultiLine(QPainter& painter, const TKaraokeLabel& label, const QRectF& rect,
                                    double sungChars) const {
  if (label.Text.isEmpty()) return;
  const TWrappedLabel& w = WrappedLayout(label, rect.width());
  painter.setFont(w.font);
  const double h = w.rowHeight;
  ForEachWrappedRow(w, rect, [&](const TWrappedRow& row, double left, double y) {
    const double k = std::clamp(sungChars - row.start, 0.0, double(row.text.size()));
    if (KaraokeShadow) {
      painter.setPen(QColor::fromRgba(kOwnerShadowColor));
      painter.drawStaticText(QPointF(left + 2, y + 1), row.shaped);  // centred in a box 2 px lower and shorter
    }
    const double edge = left + EdgeIn(row, sungChars);
    if (k > 0) {
      // Saving and restoring keeps the clip and the pen of one part from reaching the next.
      painter.save();
      // Intersecting respects a clip the caller has already set.
      painter.setClipRect(QRectF(left, y, edge - left, h), Qt::IntersectClip);
      painter.setPen(QColor::fromRgba(ForeColor));
      painter.drawStaticText(QPointF(left, y), row.shaped);
      painter.restore();
    }
    // A row sung to its end has no unlit part left to draw.
    if (k < row.text.size()) {
      painter.save();
      painter.setClipRect(QRectF(edge, y, left + kLabelWidth - edge, h), Qt::IntersectClip);
      painter.setPen(QColor::fromRgba(BackColor));
      painter.drawStaticText(QPointF(left, y), row.shaped);
      painter.restore();
    }
  });
}

QRectF TKaraokeScreen::MultiLineEdge(const TKaraokeLabel& label, const QRectF& rect, double sungChars) const {
  if (label.Text.isEmpty()) return {};
  const TWrappedLabel& w = WrappedLayout(label, rect.width());
  // Stays null until a row is chosen; the row height then makes it non-null, so later rows do not
  // replace it. With rows of 7 and 10 characters and 7 sung, the first is lit whole and the edge
  // stands at the start of the second.
  QRectF edge;
  std::size_t r = 0;
  ForEachWrappedRow(w, rect, [&](const TWrappedRow& row, double left, double y) {
    // The edge is on the first row not lit whole, or at the end of the last one.
    if (edge.isNull() && (sungChars - row.start < double(row.text.size()) || r + 1 == w.rows.size()))
      edge = QRectF(left + EdgeIn(row, sungChars), y, 0, w.rowHeight);
    ++r;
  });
  return edge;
}

// Gives one rectangle for each row the singing has reached, as wide as its lit part; with 10
// characters sung of rows starting at 0 and 8, the first is covered whole and the second for two
// characters.
std::vector<QRectF> TKaraokeScreen::MultiLineLit(const TKaraokeLabel& label, const QRectF& rect,
                                                 double sungChars) const {
  std::vector<QRectF> lit;
  if (label.Text.isEmpty()) return lit;
  const TWrappedLabel& w = WrappedLayout(label, rect.width());
  ForEachWrappedRow(w, rect, [&](const TWrappedRow& row, double left, double y) {
    if (sungChars - row.start > 0) lit.emplace_back(left, y, EdgeIn(row, sungChars), w.rowHeight);
  });
  return lit;
}

}  // namespace zv
