/*
 * Stands between one label and the window's layout. Follow caches the size the label asks for and
 * copies its bounds and policy; sizeHint answers from that cache, and event compares the live
 * label with it.
 */
#include "shell/panels/steady_label_box.h"

#include <QEvent>
#include <QResizeEvent>

namespace zv {

TSteadyLabelBox::TSteadyLabelBox(QLabel* label, QWidget* parent) : QWidget(parent), label_(label) {
  label_->setParent(this);
  Follow();
}

// The maximum is applied last and wins: a hint of 80 under a maximum of 50 gives 50.
QSize TSteadyLabelBox::Asked() const { return label_->sizeHint().expandedTo(label_->minimumSize()).boundedTo(label_->maximumSize()); }

void TSteadyLabelBox::Follow() {
  asked_ = Asked();
  setMinimumSize(label_->minimumSize());
  setMaximumSize(label_->maximumSize());
  setSizePolicy(label_->sizePolicy());
  updateGeometry();
}

QSize TSteadyLabelBox::sizeHint() const { return asked_; }

QSize TSteadyLabelBox::minimumSizeHint() const { return label_->minimumSizeHint(); }

bool TSteadyLabelBox::event(QEvent* event) {
  // The label's every new text asks its parent to lay out again: passed on only when its size changes.
  if (event->type() == QEvent::LayoutRequest) {
    if (Asked() != asked_ || label_->minimumSize() != minimumSize() || label_->maximumSize() != maximumSize() ||
        label_->sizePolicy() != sizePolicy())
      Follow();
    return true;
  }
  return QWidget::event(event);
}

void TSteadyLabelBox::resizeEvent(QResizeEvent* event) {
  // No layout manages the label here, so each resize has to place it.
  label_->setGeometry(rect());
  QWidget::resizeEvent(event);
}

}  // namespace zv
