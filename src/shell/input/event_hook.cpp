/*
 * Wraps functions as Qt event filters and gives them a shared handler for files dragged onto a
 * control. HandleFileDrag can be called from such a hook, whose result tells Qt whether the event
 * stops there.
 */
#include "shell/input/event_hook.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <utility>

namespace zv {

namespace {

class THookFilter : public QObject {
public:
  THookFilter(QObject* owner, EventHook hook) : QObject(owner), hook_(std::move(hook)) {}
  bool eventFilter(QObject* watched, QEvent* event) override { return hook_(watched, event); }

private:
  EventHook hook_;
};

QString firstDroppedFile(const QMimeData* data) {
  // No URL or a remote one gives an empty string, which still goes to `accepts`, so that function
  // must refuse it.
  if (!data || !data->hasUrls() || data->urls().isEmpty()) return {};
  const QUrl url = data->urls().constFirst();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

bool HandleFileDrag(QEvent* e, const std::function<bool(const QString&)>& accepts,
                    const std::function<void(const QString&)>& dropped) {
  switch (e->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
      auto* d = static_cast<QDragMoveEvent*>(e);
      if (accepts(firstDroppedFile(d->mimeData()))) {
        d->setDropAction(Qt::LinkAction);
        d->accept();
      } else {
        d->ignore();
      }
      return true;
    }
    case QEvent::Drop: {
      auto* d = static_cast<QDropEvent*>(e);
      const QString file = firstDroppedFile(d->mimeData());
      // A refused drop still counts as handled and does not reach the widget.
      if (!accepts(file)) return true;
      d->acceptProposedAction();
      dropped(file);
      return true;
    }
    default: return false;
  }
}

void HookEvents(QObject* target, QObject* owner, EventHook hook) {
  target->installEventFilter(new THookFilter(owner, std::move(hook)));
}

}  // namespace zv
