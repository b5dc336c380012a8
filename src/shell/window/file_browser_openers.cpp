/*
 * Opens the one shared browser window from the Open button, a held slot button or another window.
 * The mode is set before the browser is shown, and a modal caller finds its answer in
 * PickedFilePath and SelectedFolderPath.
 */
#include "shell/window/file_browser_openers.h"

#include "library/lists/song_selection.h"
#include "media/browser/browser_window.h"
#include "shell/panels/songlist_panel.h"
#include "shell/window/main_window.h"

#include <QEvent>
#include <QGestureEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTapAndHoldGesture>

namespace zv {
namespace {

// The hold on a slot button opens the browser; the button is let up first, so that its release is no click.
class SlotLongPress : public QObject {
public:
  SlotLongPress(TwMainW& w, QPushButton* button) : QObject(button), w_(w), button_(button) {}

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Gesture) return false;
    auto* g = static_cast<QGestureEvent*>(event);
    QGesture* hold = g->gesture(Qt::TapAndHoldGesture);
    if (!hold) return false;
    g->accept(hold);
    // Earlier states of the hold are consumed too, but only its finish opens the browser, so one
    // hold opens it once.
    if (hold->state() == Qt::GestureFinished) {
      button_->setDown(false);
      SlistSpButtonGesture(w_, button_->property("Tag").toInt());
    }
    return true;
  }

private:
  TwMainW& w_;
  QPushButton* button_;
};

}  // namespace

void ShowFileBrowser(BrowserModeType mode) {
  if (!FormBrowserIos) return;
  BrowserMode = mode;
  FormBrowserIos->ShowNonModal();
}

void ShowFileBrowserModal(BrowserModeType mode, QWidget* over, std::function<void()> closed) {
  if (!FormBrowserIos) {
    // Cleared before the callback, which would otherwise read the previous caller's choice as its
    // own.
    PickedFilePath.clear();
    SelectedFolderPath.clear();
    if (closed) closed();
    return;
  }
  BrowserMode = mode;
  PickedFilePath.clear();
  SelectedFolderPath.clear();
  FormBrowserIos->ShowModal(over, std::move(closed));
}

void ButtonOpenClick(TwMainW& w) {
  if (w.StringGrid1->isVisible()) HideSongList();
  ShowFileBrowser(BMT_Play);
}

void ConnectSlotLongPress(TwMainW& w) {
  for (QPushButton* b : w.SlistSpButton) {
    if (b->property("Tag").toInt() == -255) continue;  // "x" closes the panel, held or not
    b->grabGesture(Qt::TapAndHoldGesture);
    // The button owns its filter, so both go together. Call this once per window: a second call
    // would add a second filter to each button.
    b->installEventFilter(new SlotLongPress(w, b));
  }
}

}  // namespace zv
