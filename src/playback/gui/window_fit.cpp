#include "playback/gui/window_fit.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace zv {

QScreen* ScreenOf(const QWidget* window) {
  if (QScreen* s = QGuiApplication::screenAt(window->frameGeometry().center())) return s;
  if (QScreen* s = window->screen()) return s;
  return QGuiApplication::primaryScreen();
}

void FitIntoScreen(QWidget* window, QScreen* screen) {
  if (!window || window->isFullScreen() || window->isMaximized()) return;
  if (!screen) screen = ScreenOf(window);
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QRect frame = window->frameGeometry();
  // The frame's margins around the client area, known once the window system has decorated it.
  const int extraW = frame.width() - window->width(), extraH = frame.height() - window->height();
  const int w = std::max(window->minimumWidth(), std::min(window->width(), area.width() - extraW));
  const int h = std::max(window->minimumHeight(), std::min(window->height(), area.height() - extraH));
  if (w != window->width() || h != window->height()) window->resize(w, h);
  const int fw = w + extraW, fh = h + extraH;
  const int x = std::clamp(frame.x(), area.left(), std::max(area.left(), area.left() + area.width() - fw));
  const int y = std::clamp(frame.y(), area.top(), std::max(area.top(), area.top() + area.height() - fh));
  if (x != frame.x() || y != frame.y()) window->move(x, y);
}

namespace {

// Fits each window as the show reaches it, before the window system maps it, and again when it is first
// activated after that show: only then does a desktop's window manager tell the size of its frame.
class TFitOnShow : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::WindowActivate) || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    const Qt::WindowType kind = w->windowType();
    if (!w->isWindow() || (kind != Qt::Window && kind != Qt::Dialog && kind != Qt::Tool)) return false;
    if (type == QEvent::Show) {
      w->setProperty(kFramePending, true);
      FitIntoScreen(w);
    } else if (w->property(kFramePending).toBool()) {
      w->setProperty(kFramePending, false);
      FitIntoScreen(w);
    }
    return false;
  }

private:
  static constexpr char kFramePending[] = "zvFitOnActivate";
};

}  // namespace

void FitEveryWindowOnShow() {
  static TFitOnShow* filter = nullptr;
  if (filter || !qApp) return;
  filter = new TFitOnShow(qApp);
  qApp->installEventFilter(filter);
}

}  // namespace zv
