// The karaoke panel of a window: holds the eighteen row labels and the scroll animation of one karaoke
// screen and paints them; between the ticks it moves the highlight with the song position and runs the
// scroll slide, repainting only while something moves.
#pragma once

#include "karaoke_rows.h"
#include "karaoke_screen.h"
#include "lyric_wipe.h"

#include <QTimer>
#include <QWidget>

#include <vector>

#include <functional>

namespace zv {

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

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  void Refresh();
  void Frame();
  bool Moving() const;
  void PaintLabel(QPainter& painter, const TKaraokeLabel& label, std::uint32_t color, double litChars) const;

  TKaraokeLayout layout_;
  TFloatAnimation animation_{&layout_.PositionY};
  TKaraokeScreen screen_{layout_, &animation_};
  TLyricWipe wipe_;
  std::function<double()> clock_;
  QTimer frames_;
  double paintedChars_ = -1;
  // Widths of the sung line's first 0..n characters: measured once a line, not on every frame.
  mutable QString advancesText_;
  mutable QString advancesFont_;
  mutable std::vector<double> advances_;
  double LitEdge(const QFont& font, const QString& text, double litChars) const;
};

}  // namespace zv
