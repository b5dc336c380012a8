// The karaoke panel of a window: holds the eighteen row labels and the scroll animation of one karaoke
// screen and paints them; between the ticks it moves the highlight with the song position and runs the
// scroll slide, repainting only what moved: the rows that changed, the strip the highlight crossed. The
// strip is copied from two pictures of the rows painted once per line (the sung row unlit and lit whole),
// and so are the rows as they slide.
#pragma once

#include "karaoke_rows.h"
#include "karaoke_screen.h"
#include "lyric_wipe.h"

#include <QAbstractAnimation>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QRegion>
#include <QStaticText>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

namespace zv {

// Steps with the program's animation clock, which moves every running animation at once: the
// highlight's frames and the count-down bars' steps come with one wake-up of the event loop, not two.
class TFrameClock : public QAbstractAnimation {
public:
  std::function<void(int)> OnStep;  // the ms since the clock was started
  int duration() const override { return -1; }

protected:
  void updateCurrentTime(int ms) override {
    if (OnStep) OnStep(ms);
  }
};

class TKaraokeScreenWidget : public QWidget {
public:
  explicit TKaraokeScreenWidget(QWidget* parent = nullptr);

  TKaraokeScreen& Screen() { return screen_; }
  TKaraokeLayout& Layout() { return layout_; }
  TFloatAnimation& Animation() { return animation_; }

  // The lyric time now, in ms (the song position less the tempo-drift offset), negative while unknown.
  // Without a clock the highlight moves only at the ticks.
  void SetLyricClock(std::function<double()> clock);
  // The characters the sung row shows lit now; -1 when no row is being sung.
  double SungCharsNow() const;
  // What shows under the rows: a plain colour the panel paints itself (then nothing under it is painted
  // again with each frame), or, with an invalid colour, whatever lies below (a picture).
  void SetBackdrop(const QColor& color);
  // The paints of the rows that reached the window so far, a paint pass's or a frame's own.
  long FramesShown() const { return framesShown_; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  // One label as it was last shaped: its font and its text laid out, made again when either changes.
  struct TShapedLabel {
    TKaraokeLabel shapedFrom;
    QFont font;
    QStaticText text;
    bool clipped = false;  // the text overflows the label: it is cut at the label's edges
    std::vector<double> advances;  // widths of the first 0..n characters, made when first asked
    bool ready = false;
  };
  // The rows as last painted, to find what a change of the screen touched.
  struct TRowsSeen {
    std::array<TKaraokeLabel, 6> fore, back, shadow;
    float positionY = 0, width = 0, height = 0;
    int sungRow = -1;
    bool operator==(const TRowsSeen&) const = default;
  };
  // The rows painted whole twice, at no slide, over every height the slide shows: the sung row unlit, and
  // lit to its end. A frame copies what it repaints from them, shifted as far as the rows slid, the lit one
  // clipped where the highlight ends now.
  struct TFaces {
    TRowsSeen rows;
    int top = 0, bottom = 0;  // the layout heights the faces hold
    QColor backdrop;
    QImage::Format format = QImage::Format_Invalid;
    qreal ratio = 1;
    QImage unlit, lit;
  };

  void Refresh();
  void Frame();
  bool Moving() const;
  // Frames come with the animation clock while something moves, every 100 ms when it rests.
  void SetFrameInterval(bool moving);
  bool FramesRunning() const;
  void RunFrames();
  void StopFrames();
  QRectF RowBand(const TKaraokeLabel& back, float positionY) const;
  QRegion RowsRegion(float positionY) const;  // the bands of the rows that show something
  // Where the lit part of the sung row ends now, as a rectangle of no width; empty when nothing is lit.
  QRectF SungEdge(double sungChars) const;
  TShapedLabel& Shaped(const TKaraokeLabel& label) const;
  // Panel columns far beyond any row on either side.
  static constexpr int kFarLeft = -(1 << 20), kFarRight = 1 << 20;
  // A label's text in `color` where it crosses the panel columns fromX to toX (toX not included).
  void PaintLabel(QPainter& painter, const TKaraokeLabel& label, std::uint32_t color, int fromX = kFarLeft,
                  int toX = kFarRight) const;
  // The panel column where a one-line label's first litChars characters end, rounded to a pixel edge;
  // far left or far right when none or all of them are lit.
  int LitEdgeX(const TKaraokeLabel& label, double litChars) const;
  // The characters of a one-line row painted in its lit colour: the sung row's while the highlight
  // glides, else as many as its lit label shows of the line; -1 when its lit label is painted apart.
  double LitChars(int row, double sungChars) const;
  // The six rows as they stand, the sung one lit up to sungChars, where they cross `bounds`.
  void PaintRows(QPainter& painter, const QRect& bounds, double sungChars) const;
  // A frame from the two faces (made again when the rows changed); false when the rows are not in a
  // state the faces show (a see-through panel, no highlight gliding, a wrapped sung row).
  bool PaintFromFaces(QPainter& painter, const QRegion& region, double sungChars);
  bool FacesShow(double sungChars) const;  // the rows are in a state the faces show
  // Paints a frame's region: from the faces straight into the window where nothing lies over it, else by
  // the window's paint pass.
  void PaintFrame(const QRegion& region, double sungChars);
  // Moves the slide to now, by whole pixels.
  void ProcessSlide();
  TRowsSeen RowsNow() const;
  double LitEdge(const TKaraokeLabel& label, double litChars) const;

  TKaraokeLayout layout_;
  TFloatAnimation animation_{&layout_.PositionY};
  TKaraokeScreen screen_{layout_, &animation_};
  TLyricWipe wipe_;
  std::function<double()> clock_;
  TFrameClock frameClock_;
  QTimer restTimer_;
  bool fastFrames_ = true;
  int lastFrameMs_ = 0;
  int frameMs_ = 16;
  int restingFrames_ = 0;
  double paintedChars_ = -1;
  long framesShown_ = 0;
  QRectF paintedEdge_;
  QColor backdrop_;
  TRowsSeen seen_;
  TFaces faces_;
  mutable std::array<TShapedLabel, 18> shaped_;  // fore, back, shadow rows
};

}  // namespace zv
