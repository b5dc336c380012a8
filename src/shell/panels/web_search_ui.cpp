// The web-search panel's widgets and their wiring.
#include "shell/panels/web_search.h"

#include "playback/gui/named_widget.h"
#include "shell/input/event_hook.h"
#include "shell/window/main_window.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace zv {

// The window is the Qt parent and deletes this object. The children are created before the row
// that arranges them, and the field takes the spare width through its stretch of 1.
TWebSearch::TWebSearch(TwMainW& window) : QObject(&window), w_(window) {
  PanelWebSearch = MakeNamed<QWidget>(w_.PanelBackGround, QStringLiteral("PanelWebSearch"));
  PanelWebSearch->setFixedHeight(72);
  // The selector names the panel, so the black background does not spread to the label, field and
  // buttons in it.
  PanelWebSearch->setStyleSheet(QStringLiteral("#PanelWebSearch { background-color: black; }"));
  Label5 = MakeNamed<QLabel>(PanelWebSearch, QStringLiteral("Label5"),
                             QStringLiteral("Type title or artist to search a file over the web"));
  EditWebSearch = MakeNamed<QLineEdit>(PanelWebSearch, QStringLiteral("EditWebSearch"));
  ButtonWebGo = MakeNamed<QPushButton>(PanelWebSearch, QStringLiteral("ButtonWebGo"), QStringLiteral("Search"));
  ButtonWebSearchClose = MakeNamed<QPushButton>(PanelWebSearch, QStringLiteral("ButtonWebSearchClose"), QStringLiteral("X"));
  auto* row = new QHBoxLayout(PanelWebSearch);
  row->addWidget(Label5);
  row->addWidget(EditWebSearch, 1);
  row->addWidget(ButtonWebGo);
  row->addWidget(ButtonWebSearchClose);
  // Hidden explicitly, so showing the window does not show the panel with it.
  PanelWebSearch->hide();
  if (auto* root = qobject_cast<QBoxLayout*>(w_.PanelBackGround->layout()))
    root->insertWidget(root->indexOf(w_.PanelWait), PanelWebSearch);
  connect(ButtonWebGo, &QPushButton::clicked, this, &TWebSearch::ButtonWebGoClick);
  connect(ButtonWebSearchClose, &QPushButton::clicked, this, &TWebSearch::ButtonWebSearchCloseClick);
  // Returning false lets the field handle the event as well; a true here would keep the focus
  // change from it.
  HookEvents(EditWebSearch, w_.WindowFilters, [this](QObject*, QEvent* e) {
    if (e->type() == QEvent::FocusIn) EditWebSearchEnter();
    return false;
  });
}

}  // namespace zv
