// The chord row of the karaoke panel: a list of chord boxes that slides one box to the left at each
// chord change. Its look does not change while it slides, so it is drawn once with what lies behind it,
// and each step of the slide paints those two pictures at once, the row's shifted: the row itself stays
// in its place (a widget moved at each step posts a paint pass and a turn of the event loop of its own).
#pragma once

#include <QListWidget>
#include <QPointer>

namespace zv {

class TChordRow : public QListWidget {
public:
  explicit TChordRow(QWidget* parent = nullptr);
  ~TChordRow() override;

  // Draws the row as it is now into the picture shown until Thaw (nothing while the row is hidden).
  void Freeze();
  // Shows the picture `dx` pixels right of the row's place (left when negative), painted before this
  // returns; nothing while the row is not frozen.
  void SlideTo(int dx);
  // The row is drawn again as it is.
  void Thaw();
  bool Frozen() const;

protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;

private:
  class TPicture;
  void SetOwnBackground(bool on);
  QPointer<TPicture> picture_;  // in the parent's band, which may delete it first
  bool frozen_ = false;
};

}  // namespace zv
