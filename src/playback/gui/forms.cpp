/*
 * Looks up a top-level window by object name and raises, focuses, shows or hides it. Each call
 * searches afresh, so no window pointer is kept that could dangle.
 */
#include "playback/gui/forms.h"

#include <QApplication>
#include <QWidget>

namespace zv {
namespace {

QWidget* findForm(const QString& name) {
  if (name.isEmpty() || !qApp) return nullptr;
  // With two windows of the same name, the first one listed wins.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isWindow() && w->objectName().compare(name, Qt::CaseInsensitive) == 0) return w;
  return nullptr;
}

}  // namespace

void ActivateFormByName(const QString& name) {
  QWidget* w = findForm(name);
  if (!w || !w->isVisible()) return;
  w->raise();
  w->activateWindow();
}

void FocusFormByName(const QString& name) {
  QWidget* w = findForm(name);
  if (w && w->isVisible()) w->activateWindow();
}

void ShowFormByName(const QString& name, bool visible) {
  if (QWidget* w = findForm(name)) w->setVisible(visible);
}

}  // namespace zv
