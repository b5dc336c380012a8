// The songbook page: the whole lyrics of a song line under line, each chord printed above the syllable it
// falls on, the sung syllables in a highlight colour, and a smooth scroll that keeps the sung line near
// the top. The main window shows one in place of the karaoke rows; the editor uses one as its preview.
#pragma once

#include "lyrics/lyric_mark.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QPointF>
#include <QPointer>
#include <QScrollArea>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QPainter;
class QRect;
class QTimer;
class QWidget;

namespace zv {

using PLyricMark = const TLyricMark*;

struct TSyllableInfo {
  QString Text;
  std::uint32_t Pos = 0;  // ms
  float X = 0;            // left edge and width in pixels
  float W = 0;
};

struct TLineInfo {
  std::vector<TSyllableInfo> Syllables;
  float TotalWidth = 0;
  std::uint32_t StartPos = 0;  // times of the first and last syllable
  std::uint32_t EndPos = 0;
};

struct TChordPlace {
  QString Text;  // trimmed chord name
  std::uint32_t Pos = 0;
  float X = 0;
  int LineIdx = 0;  // the line it is printed above
};

using TOnSyllableClick = std::function<void(std::uint32_t APos)>;
using TOnSyllableDblClick = std::function<void(std::uint32_t APos)>;

class TSongBookPaintBox;

class TSongBook {
public:
  TSongBook();  // Create
  ~TSongBook();
  TSongBook(const TSongBook&) = delete;
  TSongBook& operator=(const TSongBook&) = delete;

  void AssignToParent(QWidget* AParent);
  void LoadData(PLyricMark AKarData, int AKarCount, PLyricMark AChordData, int AChordCount);
  void SetCurrentPos(std::uint32_t APos);
  // Places the chords again, after their names changed (a transposition).
  void ChordsRefresh(PLyricMark AChordData, int AChordCount);
  void Clear();
  void DoScrollBoxResize();

  // Properties.
  float FontSize() const { return FFontSize; }
  void SetFontSize(float value);
  float FontSizeChords() const { return FFontSizeChords; }
  void SetFontSizeChords(float value);
  std::uint32_t FontColor() const { return FFontColor; }
  void SetFontColor(std::uint32_t value);
  std::uint32_t FontColorOver() const { return FFontColorOver; }
  void SetFontColorOver(std::uint32_t value);
  std::uint32_t FontColorChords() const { return FFontColorChords; }
  void SetFontColorChords(std::uint32_t value);
  std::uint32_t BackgroundColor() const { return FBackgroundColor; }
  void SetBackgroundColor(std::uint32_t value);
  bool Clickable() const { return FClickable; }
  void SetClickable(bool value);
  bool OptimizeChords() const { return FOptimizeChords; }
  void SetOptimizeChords(bool value) { FOptimizeChords = value; }
  int ScrollAfterLine() const { return FScrollAfterLine; }
  void SetScrollAfterLine(int value) { FScrollAfterLine = value; }
  int ScrollDuration() const { return FScrollDuration; }
  void SetScrollDuration(int value) { FScrollDuration = value; }
  int ScrollingMode() const { return FScrollingMode; }
  void SetScrollingMode(int value) { FScrollingMode = value; }
  const TOnSyllableClick& OnSyllableClick() const { return FOnSyllableClick; }
  void SetOnSyllableClick(TOnSyllableClick handler) { FOnSyllableClick = std::move(handler); }
  const TOnSyllableDblClick& OnSyllableDblClick() const { return FOnSyllableDblClick; }
  void SetOnSyllableDblClick(TOnSyllableDblClick handler) { FOnSyllableDblClick = std::move(handler); }

  // Every text width goes through this (font, text); tests give fixed widths.
  using TMeasureText = std::function<float(const QFont&, const QString&)>;
  void SetMeasureText(TMeasureText measure);

  // Lays the page out when it is not measured (painting does it too).
  void Measure();
  // One step of the scroll, `elapsedMs` after it started (the timer passes its stopwatch).
  void ScrollStep(qint64 elapsedMs);

  // What the page holds, for the windows and the tests.
  const std::vector<TLineInfo>& Lines() const { return FLines; }
  const std::vector<TChordPlace>& Chords() const { return FChords; }
  const std::vector<std::uint32_t>& NewLinePositions() const { return FNewLinePositions; }
  const std::vector<bool>& NewLineIsSingle() const { return FNewLineIsSingle; }
  bool Measured() const { return FMeasured; }
  int CurrentLine() const { return FCurrentLine; }
  std::uint32_t CurrentPos() const { return FCurrentPos; }
  float Pitch() const { return FChordHeight + FLineHeight + FBlockSpacing; }
  float MarginTop() const { return FMarginTop; }
  float MarginLeft() const { return FMarginLeft; }
  float LineHeight() const { return FLineHeight; }
  float ChordHeight() const { return FChordHeight; }
  QScrollArea* ScrollBox() const { return FScrollBox; }
  QWidget* PaintBox() const;
  bool Scrolling() const;
  int RepaintCount() const { return FRepaints; }
  // The line the position makes current (by the scrolling mode).
  int CurrentLineAt(std::uint32_t pos) const;
  // The running index over all syllables of the last one sung at `pos`, -1 when none.
  int HighlightIndex(std::uint32_t pos) const;

private:
  friend class TSongBookPaintBox;
  void BuildLines(PLyricMark marks, int count);
  void PlaceChords(PLyricMark marks, int count);
  void Paint(QPainter& painter, const QRect& area);
  void ScrollToCurrent();
  void MouseDown(QPointF point);
  void DblClick();
  const TSyllableInfo* SyllableAt(QPointF point) const;
  float TextWidth(const QFont& font, const QString& text) const;
  float LeadingBlanksWidth(const QString& text) const;
  void ApplyFonts();
  void Repaint();
  int ViewportY() const;
  void SetViewportY(float y);

  QPointer<QScrollArea> FScrollBox;  // may go first with the parent it was put into
  TSongBookPaintBox* FPaintBox = nullptr;
  std::vector<TLineInfo> FLines;
  std::vector<TChordPlace> FChords;
  bool FMeasured = false;
  bool FOptimizeChords = true;
  QFont FLyricsFont;
  QFont FChordsFont;
  float FLineHeight = 0;
  float FChordHeight = 0;
  float FBlockSpacing = 10;
  float FMarginLeft = 16;
  float FMarginTop = 12;
  std::uint32_t FCurrentPos = 0;
  int FScrollAfterLine = 3;
  int FCurrentLine = -1;
  float FScrollStartY = 0;
  float FScrollEndY = 0;
  QElapsedTimer FScrollWatch;
  int FScrollDuration = 250;
  QTimer* FScrollTimer = nullptr;
  int FLastHighlightIdx = -1;
  float FFontSize = 18;
  float FFontSizeChords = 14;
  std::uint32_t FFontColor = 0xFFFFFFFF;
  std::uint32_t FFontColorOver = 0xFFFFFF00;
  std::uint32_t FFontColorChords = 0xFFFF7F50;
  std::uint32_t FBackgroundColor = 0x00010101;
  TOnSyllableClick FOnSyllableClick;
  bool FClickable = false;
  TOnSyllableDblClick FOnSyllableDblClick;
  float FLastClickX = 0;
  float FLastClickY = 0;
  std::vector<std::uint32_t> FNewLinePositions;
  std::vector<bool> FNewLineIsSingle;
  int FScrollingMode = 0;
  TMeasureText FMeasureText;
  int FRepaints = 0;
};

// The main window's page (main-screen songbook mode): made at start-up, owned by the main window.
inline TSongBook* SongBookView = nullptr;

}  // namespace zv
