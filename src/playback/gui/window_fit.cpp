#include "playback/gui/window_fit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace zv {
namespace {

constexpr char kOwnScreen[] = "zvOwnScreen";

QPointer<QWidget>& operatorWindow() {
  static QPointer<QWidget> w;
  return w;
}

// A window about to show on another screen than the operator's: centred over the operator's window.
void bringToOperatorScreen(QWidget* window) {
  QWidget* home = OperatorWindow();
  if (!home || window == home || window->property(kOwnScreen).toBool()) return;
  QScreen* screen = ScreenOf(home);
  if (!screen || ScreenOf(window) == screen) return;
  QRect frame = window->frameGeometry();
  frame.moveCenter(home->frameGeometry().center());
  window->move(frame.topLeft());
}

}  // namespace

void SetOperatorWindow(QWidget* window) { operatorWindow() = window; }

QWidget* OperatorWindow() {
  QWidget* w = operatorWindow();
  return w && w->isVisible() ? w : nullptr;
}

void KeepOwnScreen(QWidget* window) {
  if (window) window->setProperty(kOwnScreen, true);
}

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

// Fits each window as the show reaches it, before the window system maps it, and again when it is
// activated or placed by the window system in the moments after that show: only then does a desktop's
// window manager tell the size of its frame and where it put the window (some centre a window over its
// parent, whatever room the screen has below it). Later moves are the user's.
class TFitOnShow : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    const bool placedBySystem = (type == QEvent::Move || type == QEvent::Resize) && event->spontaneous();
    if ((type != QEvent::Show && type != QEvent::WindowActivate && !placedBySystem) || !watched->isWidgetType())
      return false;
    auto* w = static_cast<QWidget*>(watched);
    const Qt::WindowType kind = w->windowType();
    if (!w->isWindow() || (kind != Qt::Window && kind != Qt::Dialog && kind != Qt::Tool)) return false;
    if (type == QEvent::Show) {
      w->setProperty(kShownAt, sinceStart());
      bringToOperatorScreen(w);
      FitIntoScreen(w);
    } else if (const QVariant shown = w->property(kShownAt); shown.isValid()) {
      if (sinceStart() - shown.toLongLong() <= kPlacingMs) FitIntoScreen(w);
      else w->setProperty(kShownAt, QVariant());
    }
    return false;
  }

private:
  static qint64 sinceStart() {
    static QElapsedTimer clock;
    if (!clock.isValid()) clock.start();
    return clock.elapsed();
  }
  static constexpr char kShownAt[] = "zvShownAt";
  static constexpr qint64 kPlacingMs = 1500;
};

}  // namespace

void FitEveryWindowOnShow() {
  static TFitOnShow* filter = nullptr;
  if (filter || !qApp) return;
  filter = new TFitOnShow(qApp);
  qApp->installEventFilter(filter);
}

}  // namespace zv
