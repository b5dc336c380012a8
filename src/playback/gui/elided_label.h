// A one-line label for titles and names: it keeps its whole text (text() returns it) but never asks
// for more width than a few characters, and shows "…" where the text does not fit.
#pragma once

#include <QLabel>

namespace zv {

class TElidedLabel : public QLabel {
public:
  explicit TElidedLabel(const QString& text = QString(), QWidget* parent = nullptr);
  explicit TElidedLabel(QWidget* parent) : TElidedLabel(QString(), parent) {}

  // What the label paints now: its text, shortened to its width.
  QString ShownText() const;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace zv
