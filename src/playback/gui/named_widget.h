// A widget made with its object name, the name the rest of the program and the tests know it by.
#pragma once

#include <QString>
#include <QWidget>

#include <utility>

namespace zv {

template <class W, class... Args>
W* MakeNamed(QWidget* parent, const QString& name, Args&&... args) {
  auto* w = new W(std::forward<Args>(args)..., parent);
  w->setObjectName(name);
  return w;
}

}  // namespace zv
