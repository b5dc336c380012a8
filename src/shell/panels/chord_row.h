// The chord row of the karaoke panel: a list of chord boxes that slides one box to the left at each
// chord change. Its look does not change while it slides, so it is drawn once and each step of the
// slide shows that picture, not the frame, the boxes and the scroll bar drawn again through the style.
#pragma once

#include <QListWidget>

namespace zv {

class TChordRow : public QListWidget {
public:
  explicit TChordRow(QWidget* parent = nullptr);
  ~TChordRow() override;

  // Draws the row as it is now into the picture shown until Thaw (nothing while the row is hidden).
  void Freeze();
  // The row is drawn again as it is.
  void Thaw();
  bool Frozen() const;

protected:
  void moveEvent(QMoveEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;

private:
  class TPicture;
  TPicture* picture_;
};

}  // namespace zv
