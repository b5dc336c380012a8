// A box around one label of the bars whose text changes while a song plays (the beat, the time): a new
// text reaches the window's layout only when it changes the size the label asks for, so a beat or a
// second shown does not lay the whole window out again. The label fills the box.
#pragma once

#include <QLabel>
#include <QWidget>

namespace zv {

class TSteadyLabelBox : public QWidget {
public:
  // Takes `label` in, in its place: call before the box goes into a layout.
  explicit TSteadyLabelBox(QLabel* label, QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  QSize Asked() const;  // what the label asks for, within its own bounds
  void Follow();        // takes on the label's size, bounds and policy

  QLabel* label_;
  QSize asked_;
};

}  // namespace zv
