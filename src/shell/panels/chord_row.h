// The chord row of the karaoke panel: a list of chord boxes that slides one box to the left at each
// chord change. Its look does not change while it slides, so it is drawn once with what lies behind it,
// and each step of the slide paints those two pictures at once, the row's shifted: the row itself stays
// in its place (a widget moved at each step posts a paint pass and a turn of the event loop of its own).
// Between two changes the row keeps showing as the picture of its new boxes, drawn once: the next slide
// starts from it instead of drawing the row again.
#pragma once

#include <QListWidget>
#include <QPointer>

#include <functional>

namespace zv {

class TChordRow : public QListWidget {
public:
  explicit TChordRow(QWidget* parent = nullptr);
  ~TChordRow() override;

  // Draws the row as it is now into the picture shown until Thaw (nothing while the row is hidden); a row
  // refilled since its last slide starts from the picture of its new boxes.
  void Freeze();
  // Shows the picture `dx` pixels right of the row's place (left when negative), painted before this
  // returns; nothing while the row is not frozen.
  void SlideTo(int dx);
  // Runs `change` on the boxes and shows the row as it is then in its place, through a picture of it
  // drawn once, kept for the next Freeze. A row that is not frozen takes the change as any other.
  void Refill(const std::function<void()>& change);
  // The row is drawn again as it is.
  void Thaw();
  bool Frozen() const;

protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void doItemsLayout() override;
  void scrollContentsBy(int dx, int dy) override;

private:
  class TPicture;
  void SetOwnBackground(bool on);
  void BoxesChanged();
  void WatchOver(const QList<QPointer<QWidget>>& widgets);
  void DrawOver();
  QPointer<TPicture> picture_;  // in the parent's band, which may delete it first
  bool frozen_ = false;
  bool refilling_ = false;  // the boxes change under Refill: the picture drawn after it shows them
  bool refilled_ = false;   // the picture shows the boxes as they are, in the row's own place
  bool drawingOver_ = false;  // the widgets over the picture paint into it
};

}  // namespace zv
