// The karaoke screen: shows the lyric lines of the playing song (LyricLines, CurrentLineIndex,
// SungText) on the six rows of a karaoke panel in one of four line modes, with the sung part in its own
// colour. It only writes the row model (karaoke_rows.h); a widget paints it.
#pragma once

#include "karaoke_rows.h"

#include <QFont>
#include <QStaticText>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class QPainter;
class QRectF;

namespace zv {

// One display row: the sung prefix drawn over the whole line, and a shadow copy behind.
struct TKaraokeLine {
  TKaraokeLabel* LabelFore = nullptr;
  TKaraokeLabel* LabelBack = nullptr;
  TKaraokeLabel* LabelShadow = nullptr;
};
using TKaraokeLines = std::array<TKaraokeLine, 6>;  // row 0 is the top row
using TKarScheme = std::array<bool, 6>;             // the rows shown in one line mode

// Line modes: 0 nothing, 1 current and next line, 2 two blocks of two that flip page by page,
// 3 six rows that scroll, owner-drawn and word-wrapped.
inline constexpr std::array<TKarScheme, 4> KarSchemes{{
    {false, false, false, false, false, false},
    {false, true, true, false, false, false},
    {true, true, true, true, false, false},
    {true, true, true, true, true, true},
}};

class TKaraokeScreen {
public:
  // Takes the rows from the labels of `layout` (row i gets element i of each array) and the panel's
  // scroll animation (may be null). The layout and the animation stay the owner's.
  explicit TKaraokeScreen(TKaraokeLayout& layout, TFloatAnimation* animation = nullptr);

  // Taken into account by the next StartScreen, Resize or DrawKaraoke.
  std::uint32_t ForeColor = 0;      // the sung part
  std::uint32_t BackColor = 0;      // the block being sung; the unsung part of owner-drawn rows
  std::uint32_t InactiveColor = 0;  // the waiting block
  int KaraokeSize = 0;              // size step: font size = KaraokeSize x 8 + 12
  bool KaraokeBold = false;
  bool KaraokeShadow = false;
  int ModeLines = 0;

  bool Inited() const { return inited_; }
  bool MultiLine() const { return multiLine_; }
  const TKaraokeLines& Rows() const { return lines_; }
  const TKaraokeLayout& Layout() const { return layout_; }
  // The row whose highlight follows SungText after the last DrawKaraoke, -1 when none.
  int SungRow() const { return sungRow_; }

  // Called after every change of the rows (the painter repaints).
  std::function<void()> OnChanged;

  void StartScreen();
  void Resize();
  void StretchLabels(int mode);
  void ScrollLines(float duration);
  void DrawKaraoke();
  void ClearScreen();

  // The painter of an owner-drawn back label inside `rect`, with `sungChars` characters sung (a
  // fraction lights part of the next character).
  void PaintMultiLine(QPainter& painter, const TKaraokeLabel& label, const QRectF& rect, double sungChars) const;
  // Where the lit part of such a label ends: a rectangle of no width at the edge, on the wrapped row the
  // edge is in (what a moving highlight repaints between two frames).
  QRectF MultiLineEdge(const TKaraokeLabel& label, const QRectF& rect, double sungChars) const;
  // The lit parts of such a label, one rectangle per wrapped row with something lit, as its painter clips
  // them (the rest of each row is painted unlit).
  std::vector<QRectF> MultiLineLit(const TKaraokeLabel& label, const QRectF& rect, double sungChars) const;

private:
  void ApplyFont();
  void ApplyGeometry();
  // Each row shown as its line mode and the panel's height allow.
  void ApplyVisibility();
  // Hides the rows an edge of the panel would cut with the panel at `restY`.
  void FitRows(float restY);
  float FittedFontSize() const;
  std::pair<double, double> RowExtent(float fontSize, int lines) const;
  static int RowTop(int panelHeight, int row);
  static int RowPitch(int panelHeight);
  void SetLineColors(int phase);
  void FitRow(int row, int lineIndex, bool measured);
  // An owner-drawn label laid out once per text, font and width: its wrapped rows with their shaped
  // text and the widths of their first 0..n characters.
  struct TWrappedRow {
    QString text;
    QStaticText shaped;
    double x = 0;
    int start = 0;                 // in characters of the label's text
    std::vector<double> advances;  // advances[k]: the width of the first k characters
  };
  struct TWrappedLabel {
    QString text, fontFamily;
    float fontSize = 0;
    bool bold = false;
    double width = -1;
    TTextAlign align = TTextAlign::Leading;
    bool wraps = true;
    QFont font;
    double rowHeight = 0;
    std::vector<TWrappedRow> rows;
  };
  const TWrappedLabel& WrappedLayout(const TKaraokeLabel& label, double width) const;
  // Each wrapped row of an owner-drawn label in `rect`: the row, its left edge and its top.
  template <class Fn>
  void ForEachWrappedRow(const TWrappedLabel& w, const QRectF& rect, Fn&& fn) const {
    double y = rect.top() + (rect.height() - double(w.rows.size()) * w.rowHeight) / 2;
    for (const TWrappedRow& row : w.rows) {
      fn(row, w.align == TTextAlign::Center ? rect.left() + row.x : 0.0, y);
      y += w.rowHeight;
    }
  }
  static double EdgeIn(const TWrappedRow& row, double sungChars);
  void Changed();

  TKaraokeLayout& layout_;
  TKaraokeLines lines_;
  TFloatAnimation* animation_;
  bool inited_ = false;
  bool multiLine_ = false;
  TKarScheme schemeRows_{};  // the rows the line mode shows, from StartScreen
  bool shadowRows_ = false;
  TKarScheme rowFits_{true, true, true, true, true, true};  // the rows an edge of the panel does not cut
  bool wrapRows_ = true;  // owner-drawn lines may take two rows
  int sungRow_ = -1;
  mutable std::array<TWrappedLabel, 7> wrapped_;  // one per row's back label, the last for any other
};

// Splits an owner-drawn line into at most two rows that fit `width` (measure gives a row's width); a line
// that needs more keeps the rest in its second row.
QStringList WrapWords(const QString& text, double width, const std::function<double(const QString&)>& measure);

// The two screens, made by their windows at start-up.
inline TKaraokeScreen* KaraokeScreen = nullptr;
inline TKaraokeScreen* KaraokeMonitorScreen = nullptr;
inline bool KaraokeMonitorOn = false;  // the monitor window is shown

}  // namespace zv
