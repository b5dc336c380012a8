// The tap-sync text view: the tokens to be timed, wrapped into lines, the timed ones white, the next one
// red and those to come grey with a gold initial; it keeps the current line in view. A plain object that
// owns its scroll area and paint widget; the editor hangs the scroll area into one of its panels.
#pragma once

#include <QFont>
#include <QPointer>
#include <QScrollArea>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QPainter;
class QWidget;

namespace zv {

struct TSyncBlock {
  QString Text;
  bool IsNewLine = false;  // a line break, no text of its own
};

struct TVisualToken {
  QString Text;
  int BlockIdx = 0;
  float X = 0, Y = 0, W = 0, H = 0;
  bool IsNewLine = false;  // always false for drawn tokens
};

class TSyncTextView {
public:
  TSyncTextView();  // Create
  ~TSyncTextView();
  TSyncTextView(const TSyncTextView&) = delete;
  TSyncTextView& operator=(const TSyncTextView&) = delete;

  void AssignToParent(QWidget* AParent);
  void LoadBlocks(const std::vector<TSyncBlock>& ABlocks);
  void Advance();
  void SetCurrent(int Index);
  void Reset();
  void Clear();
  void ScrollToTop();

  int CurrentIndex() const { return FCurrentIndex; }
  float FontSize() const { return FFontSize; }
  void SetFontSize(float value) { FFontSize = value; }
  int ScrollAfterLine() const { return FScrollAfterLine; }
  void SetScrollAfterLine(int value) { FScrollAfterLine = value; }
  int MaxLineChars() const { return FMaxLineChars; }
  void SetMaxLineChars(int value) { FMaxLineChars = value; }
  bool OnePerLine() const { return FOnePerLine; }
  void SetOnePerLine(bool value) { FOnePerLine = value; }
  std::uint32_t BackgroundColor() const { return FBackgroundColor; }
  void SetBackgroundColor(std::uint32_t value);

  // The layout as the next paint draws it (computed now when stale), for the editor and the tests.
  const std::vector<TVisualToken>& Tokens();
  float LineHeight() const { return FLineHeight; }
  // The colour token `i` of Tokens() is drawn in, and that of its first character.
  std::uint32_t TokenColor(std::size_t i) const;
  std::uint32_t InitialColor(std::size_t i) const;
  QScrollArea* ScrollBox() const { return FScrollBox; }
  QWidget* PaintBox() const { return FPaintBox; }
  // The scroll position's y.
  int ScrollY() const;
  // Every text width goes through this; tests give fixed widths.
  using TMeasureText = std::function<float(const QFont&, const QString&)>;
  void SetMeasureText(TMeasureText measure) { FMeasure = std::move(measure); FMeasured = false; }

  void Paint(QPainter& painter);

private:
  void Layout();
  void KeepCurrentInView();
  void Repaint();
  float TextWidth(const QString& text) const;

  QPointer<QScrollArea> FScrollBox;  // may go first with the panel it was put into
  QPointer<QWidget> FPaintBox;
  std::vector<TSyncBlock> FBlocks;
  std::vector<TVisualToken> FTokens;
  int FCurrentIndex = -1;
  QFont FFont;
  float FFontSize = 16;
  float FLineHeight = 0;
  float FMarginLeft = 12;
  float FMarginTop = 10;
  int FMaxLineChars = 999;
  bool FOnePerLine = false;
  std::uint32_t FColorDone = 0xFFFFFFFF;
  std::uint32_t FColorCurrent = 0xFFFF0000;
  std::uint32_t FColorPending = 0xFFDDDDDD;
  std::uint32_t FColorAccent = 0xFFFFD700;
  std::uint32_t FBackgroundColor = 0x00010101;
  bool FMeasured = false;
  int FScrollAfterLine = 3;
  TMeasureText FMeasure;
};

// "Consolas" and "Segoe UI" fall back to the DejaVu faces, so that widths are the same on every machine.
QFont EditorFont(const QString& family, float pointSize, bool bold = false);

}  // namespace zv
