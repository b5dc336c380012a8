// The menus' fixed items and their wiring.
#include "shell/window/main_menus.h"

#include "shell/panels/panel_services.h"
#include "shell/window/karaoke_monitor_button.h"
#include "shell/window/main_window.h"
#include "shell/window/window_buttons.h"

#include <QMenu>
#include <QMenuBar>

namespace zv {

namespace {

// addAction does not take ownership; it is the parent given to the constructor that deletes the
// item along with the menu.
QAction* addItem(QWidget* menu, const QString& name, const QString& caption) {
  auto* item = new QAction(caption, menu);
  item->setObjectName(name);
  menu->addAction(item);
  return item;
}

// addMenu makes the parent menu the owner and gives back an empty sub-menu, which
// create_mainWindowMenu fills later.
QMenu* addSubMenu(QMenu* menu, const QString& name, const QString& caption) {
  QMenu* sub = menu->addMenu(caption);
  sub->setObjectName(name);
  // The menu and its entry in the parent are two objects; naming both lets either be found by
  // name.
  sub->menuAction()->setObjectName(name);
  sub->menuAction()->setData(-1);  // the parent of sub-items: a click on it does nothing
  return sub;
}

// A separator is an action too, so it takes a name and an enabled state like an item.
void addSeparator(QMenu* menu, const QString& name, bool enabled = true) {
  QAction* sep = menu->addSeparator();
  sep->setObjectName(name);
  sep->setEnabled(enabled);
}

}  // namespace

// The window becomes the parent and deletes this object. Controls have to be made before they are
// connected, since ConnectControls uses the pointers that CreateControls fills. The size and
// device lists are still empty afterwards and need create_mainWindowMenu.
TMainMenus::TMainMenus(TwMainW& window) : QObject(&window), w_(window) {
  CreateControls();
  ConnectControls();
}

void TMainMenus::CreateControls() {
  // The window makes its menu bar on the first call of menuBar() and owns it, so the bar is not
  // created or deleted here.
  MainMenu1 = w_.menuBar();
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  MenuItemFile = MainMenu1->addMenu(QStringLiteral("File"));
  MenuItemFile->setObjectName(QStringLiteral("MenuItemFile"));
  MenuItemFileOpen = addItem(MenuItemFile, QStringLiteral("MenuItemFileOpen"), QStringLiteral("Open file"));
  MenuItemFileSave = addItem(MenuItemFile, QStringLiteral("MenuItemFileSave"), QStringLiteral("Save"));
  addSeparator(MenuItemFile, QStringLiteral("MenuFileSep1"));
  MenuItemFileClose = addItem(MenuItemFile, QStringLiteral("MenuItemFileClose"), QStringLiteral("Close"));
  MenuItemTools = MainMenu1->addMenu(QStringLiteral("Tools"));
  MenuItemTools->setObjectName(QStringLiteral("MenuItemTools"));
  MenuItemOptions = addItem(MenuItemTools, QStringLiteral("MenuItemOptions"), QStringLiteral("Options"));
  MenuItemDatabase = addItem(MenuItemTools, QStringLiteral("MenuItemDatabase"), QStringLiteral("Database"));
  MenuSongListEditor = addItem(MenuItemTools, QStringLiteral("MenuSongListEditor"), QStringLiteral("Songlist Editor"));
  MenuItemZmtCreation = addItem(MenuItemTools, QStringLiteral("MenuItemZmtCreation"), QStringLiteral("ZMT file creations"));
  MenuItemKarEditor = addItem(MenuItemTools, QStringLiteral("MenuItemKarEditor"), QStringLiteral("Lyrics/Chords Editor"));
  MenuItemBackGroundSongs =
      addItem(MenuItemTools, QStringLiteral("MenuItemBackGroundSongs"), QStringLiteral("Background songs"));
  addSeparator(MenuItemTools, QStringLiteral("MenuSeparator"), false);
  MenuItemKaraokeMonitor = addItem(MenuItemTools, QStringLiteral("MenuItemKaraokeMonitor"), QStringLiteral("Karaoke monitor"));
  // This only allows a mark; MenuItemToolsClick sets it each time the Tools menu opens.
  MenuItemKaraokeMonitor->setCheckable(true);

  // PanelKaraoke has to exist by now: it becomes the popup's parent and is also the widget that
  // asks for it.
  PopupMenuOnScreen = new QMenu(w_.PanelKaraoke);
  PopupMenuOnScreen->setObjectName(QStringLiteral("PopupMenuOnScreen"));
  MenuItemOpen = addItem(PopupMenuOnScreen, QStringLiteral("MenuItemOpen"), QStringLiteral("Open"));
  MenuItemSave = addItem(PopupMenuOnScreen, QStringLiteral("MenuItemSave"), QStringLiteral("Save"));
  // The captions given here to the size sub-menus and the songbook entries last until the popup
  // first opens. PopupMenuOnScreenPopup then writes its own, so a new wording has to go there.
  MenuItemKarSize = addSubMenu(PopupMenuOnScreen, QStringLiteral("MenuItemKarSize"), QStringLiteral("KarSize"));
  MenuItemKarSizeExt =
      addSubMenu(PopupMenuOnScreen, QStringLiteral("MenuItemKarSizeExt"), QStringLiteral("KarSize (Karaoke monitor)"));
  addSeparator(PopupMenuOnScreen, QStringLiteral("MenuSeparator2"));
  MenuSongbook = addItem(PopupMenuOnScreen, QStringLiteral("MenuSongbook"), QStringLiteral("MenuSongbook"));
  MenuSongbook->setCheckable(true);
  MenuSongbookLyricSize =
      addSubMenu(PopupMenuOnScreen, QStringLiteral("MenuSongbookLyricSize"), QStringLiteral("MenuSongbookLyricSize"));
  MenuSongbookChordSize =
      addSubMenu(PopupMenuOnScreen, QStringLiteral("MenuSongbookChordSize"), QStringLiteral("MenuSongbookChordSize"));
  addSeparator(PopupMenuOnScreen, QStringLiteral("MenuSeparator3"));
  MenuItemAudioOut = addSubMenu(PopupMenuOnScreen, QStringLiteral("MenuItemAudioOut"), QStringLiteral("Audio Output"));
  // The entry a sub-menu has in its parent is its menuAction, so that is what gets hidden, not the
  // QMenu.
  MenuItemAudioOut->menuAction()->setVisible(false);  // hosted mode only
  MenuItemKarMonitor = addItem(PopupMenuOnScreen, QStringLiteral("MenuItemKarMonitor"), QStringLiteral("Karaoke monitor"));
  MenuItemKarMonitor->setCheckable(true);
  addSeparator(PopupMenuOnScreen, QStringLiteral("MenuSeparator1"), false);
  MenuItemStop = addItem(PopupMenuOnScreen, QStringLiteral("MenuItemStop"), QStringLiteral("STOP"));
  // With this policy a right click emits customContextMenuRequested, which the popup's connection
  // in ConnectControls depends on.
  w_.PanelKaraoke->setContextMenuPolicy(Qt::CustomContextMenu);
}

void TMainMenus::ConnectControls() {
  // The lambdas capture this reference and so refer to the window itself, not to a local that ends
  // with the method. Giving this object as the context drops their connections when it is
  // destroyed.
  TwMainW& w = w_;
  // aboutToShow comes before the menu is drawn, so the enabled states and marks set in the handler
  // are already right when it appears.
  connect(MenuItemFile, &QMenu::aboutToShow, this, &TMainMenus::MenuItemFileClick);
  connect(MenuItemFileOpen, &QAction::triggered, this, &TMainMenus::MenuItemFileOpenClick);
  connect(MenuItemFileSave, &QAction::triggered, this, [&w] { ButtonSaveClick(w); });
  connect(MenuItemFileClose, &QAction::triggered, this, &TMainMenus::MenuItemFileCloseClick);
  connect(MenuItemTools, &QMenu::aboutToShow, this, &TMainMenus::MenuItemToolsClick);
  connect(MenuItemOptions, &QAction::triggered, this, [&w] { ButtonOptionsClick(w); });
  // Takes the route through the panel services; in TMainPanelServices, DBClick leads on to the
  // main window's own DBClick.
  connect(MenuItemDatabase, &QAction::triggered, this, [] { Panels().DBClick(); });
  connect(MenuSongListEditor, &QAction::triggered, this, &TMainMenus::MenuSongListEditorClick);
  connect(MenuItemZmtCreation, &QAction::triggered, this, [&w] { ButtonCreateZmtClick(w); });
  connect(MenuItemKarEditor, &QAction::triggered, this, &TMainMenus::MenuItemKarEditorClick);
  connect(MenuItemBackGroundSongs, &QAction::triggered, this, [] { MenuItemBackGroundSongsClick(); });
  connect(MenuItemKaraokeMonitor, &QAction::triggered, this, [&w] { ButtonKarMonClick(w); });

  connect(PopupMenuOnScreen, &QMenu::aboutToShow, this, &TMainMenus::PopupMenuOnScreenPopup);
  // The signal's point is relative to the panel, while popup() needs screen coordinates: with the
  // panel's corner at (100, 200), a click at (10, 20) opens the menu at (110, 220).
  connect(w.PanelKaraoke, &QWidget::customContextMenuRequested, this,
          [this, &w](const QPoint& at) { PopupMenuOnScreen->popup(w.PanelKaraoke->mapToGlobal(at)); });
  // Shares the File menu's handler, so both entries use the same filter and the same test of the
  // chosen file.
  connect(MenuItemOpen, &QAction::triggered, this, &TMainMenus::MenuItemFileOpenClick);
  connect(MenuItemSave, &QAction::triggered, this, [&w] { ButtonSaveClick(w); });
  // The sub-menu itself is the sender and hands over the clicked action. Items that are cleared
  // and filled again, as RebuildAudioDeviceItems does, therefore need no connections of their own.
  connect(MenuItemKarSize, &QMenu::triggered, this, &TMainMenus::MenuItemKarSizeClick);
  connect(MenuItemKarSizeExt, &QMenu::triggered, this, &TMainMenus::MenuItemKarSizeExtClick);
  connect(MenuSongbook, &QAction::triggered, this, &TMainMenus::MenuSongbookClick);
  connect(MenuSongbookLyricSize, &QMenu::triggered, this, &TMainMenus::MenuSongbookLyricSizeClick);
  connect(MenuSongbookChordSize, &QMenu::triggered, this, &TMainMenus::MenuSongbookChordSizeClick);
  connect(MenuItemAudioOut, &QMenu::triggered, this, &TMainMenus::MenuItemAudioOutClick);
  // Both monitor items, here and in the Tools menu, lead to the same function, so a change there
  // affects the two.
  connect(MenuItemKarMonitor, &QAction::triggered, this, [&w] { ButtonKarMonClick(w); });
  connect(MenuItemStop, &QAction::triggered, this, &TMainMenus::MenuItemStopClick);
}

}  // namespace zv
