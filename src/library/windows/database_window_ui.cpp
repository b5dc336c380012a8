// The database window's widgets: the two toolbar rows, the grid, the filter panel, the status line, the
// busy panel, the in-place pick lists and the popup menu.
#include "library/windows/database_window.h"

#include "playback/gui/named_widget.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zv {

namespace {

// The toolbar pictures: a rounded tile with a short glyph, drawn here so that no picture file is needed.
QIcon tileIcon(const QString& glyph, QColor colour) {
  QPixmap pm(40, 40);
  // A new QPixmap holds undefined pixels, so it is cleared first; the corners outside the rounded
  // tile then stay transparent.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(colour);
  // The tile is filled without an outline. The pen is set again below because drawText paints with
  // the pen, not the brush.
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(QRectF(2, 2, 36, 36), 7, 7);
  p.setPen(Qt::white);
  QFont f = p.font();
  f.setBold(true);
  // Glyphs of one or two characters, such as "A+", are drawn 16 pixels high; longer ones, such as
  // "Open", drop to 11 so that they fit the tile's width of 36.
  f.setPixelSize(glyph.size() > 2 ? 11 : 16);
  p.setFont(f);
  p.drawText(QRectF(0, 0, 40, 40), Qt::AlignCenter, glyph);
  return QIcon(pm);
}

// Makes a flat button that shows the 40-pixel tile at 32 by 32. It neither places the button in a
// layout nor connects its click; both are left to the caller.
QToolButton* toolButton(QWidget* parent, const QString& name, const QString& glyph, QColor colour, int width) {
  auto* b = MakeNamed<QToolButton>(parent, name);
  b->setIcon(tileIcon(glyph, colour));
  b->setIconSize(QSize(32, 32));
  b->setFixedSize(width, 44);
  b->setAutoRaise(true);
  return b;
}

}  // namespace

// Builds the window from top to bottom: each part is created, kept in its member pointer and added
// to the outer vertical layout in screen order. The busy panel, the in-place lists and the menu
// stay out of that layout because they appear on top of it. No signals are connected here, and
// code that uses these pointers must run after this method.
void TFormDB::CreateControls() {
  setObjectName(QStringLiteral("FormDB"));
  setWindowTitle(tr("Database"));
  resize(1022, 600);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  const QColor file(0x2f, 0x5f, 0x8f), web(0x2f, 0x7f, 0x5f), tool(0x55, 0x55, 0x66);
  ToolBarMain = MakeNamed<QWidget>(this, QStringLiteral("ToolBarMain"));
  // A button is 44 high and the margins below add 1 at the top and 1 at the bottom, which makes
  // 46, so the buttons fit into 47.
  ToolBarMain->setFixedHeight(47);
  auto* top = new QHBoxLayout(ToolBarMain);
  top->setContentsMargins(2, 1, 2, 1);
  top->setSpacing(2);
  SpeedNewDB = toolButton(ToolBarMain, QStringLiteral("SpeedNewDB"), QStringLiteral("New"), file, 50);
  SpeedLoadDB = toolButton(ToolBarMain, QStringLiteral("SpeedLoadDB"), QStringLiteral("Open"), file, 50);
  SpeedSaveDB = toolButton(ToolBarMain, QStringLiteral("SpeedSaveDB"), QStringLiteral("Save"), file, 50);
  SpeedImportSongs = toolButton(ToolBarMain, QStringLiteral("SpeedImportSongs"), QStringLiteral("+"), file, 50);
  SpeedWebReceive = toolButton(ToolBarMain, QStringLiteral("SpeedWebReceive"), QStringLiteral("\u2193"), web, 50);
  SpeedWebSend = toolButton(ToolBarMain, QStringLiteral("SpeedWebSend"), QStringLiteral("\u2191"), web, 50);
  SpeedWebSettings = toolButton(ToolBarMain, QStringLiteral("SpeedWebSettings"), QStringLiteral("Web"), web, 50);
  ButtonClose = toolButton(ToolBarMain, QStringLiteral("ButtonClose"), QStringLiteral("\u2715"), QColor(0x8b, 0, 0), 50);
  // The order of this list is the order on the bar, from left to right.
  for (QToolButton* b : {SpeedNewDB, SpeedLoadDB, SpeedSaveDB, SpeedImportSongs, SpeedWebReceive, SpeedWebSend,
                         SpeedWebSettings})
    top->addWidget(b);
  // The stretch takes the spare width and so keeps ButtonClose at the right edge.
  top->addStretch(1);
  top->addWidget(ButtonClose);
  outer->addWidget(ToolBarMain);

  // Unlike ToolBarMain, this row gets no layout: the buttons are only its children, so the order
  // in which they are created here does not position them.
  FlowLayout1 = MakeNamed<QWidget>(this, QStringLiteral("FlowLayout1"));
  FlowLayout1->setFixedHeight(50);
  SpeedFilterOn = toolButton(FlowLayout1, QStringLiteral("SpeedFilterOn"), QStringLiteral("F"), tool, 50);
  SpeedRemoveFilter = toolButton(FlowLayout1, QStringLiteral("SpeedRemoveFilter"), QStringLiteral("F\u2715"), tool, 50);
  SpeedSelectAll = toolButton(FlowLayout1, QStringLiteral("SpeedSelectAll"), QStringLiteral("\u2611"), tool, 50);
  SpeedSearch = toolButton(FlowLayout1, QStringLiteral("SpeedSearch"), QStringLiteral("S/R"), tool, 50);
  SpeedCopySongslist = toolButton(FlowLayout1, QStringLiteral("SpeedCopySongslist"), QStringLiteral("C/M"), tool, 50);
  SpeedOrphans = toolButton(FlowLayout1, QStringLiteral("SpeedOrphans"), QStringLiteral("?"), tool, 50);
  SpeedDeleteSongs = toolButton(FlowLayout1, QStringLiteral("SpeedDeleteSongs"), QStringLiteral("Del"), tool, 50);
  SpeedFontDec = toolButton(FlowLayout1, QStringLiteral("SpeedFontDec"), QStringLiteral("A-"), tool, 50);
  SpeedFontInc = toolButton(FlowLayout1, QStringLiteral("SpeedFontInc"), QStringLiteral("A+"), tool, 50);
  SpeedSonglistEditor = toolButton(FlowLayout1, QStringLiteral("SpeedSonglistEditor"), QStringLiteral("List"), tool, 50);
  SpeedCustomizeGrid = toolButton(FlowLayout1, QStringLiteral("SpeedCustomizeGrid"), QStringLiteral("Grid"), tool, 50);
  outer->addWidget(FlowLayout1);

  PanelFilter = MakeNamed<QFrame>(this, QStringLiteral("PanelFilter"));
  PanelFilter->setFrameShape(QFrame::StyledPanel);
  auto* form = new QFormLayout(PanelFilter);
  // Every label gets the same fixed width, so the fields line up whatever the length of the
  // translated text.
  auto addRow = [&](const QString& label, QWidget* w) {
    auto* l = new QLabel(label, PanelFilter);
    l->setFixedWidth(120);
    form->addRow(l, w);
  };
  ComboSonglist = MakeNamed<QComboBox>(PanelFilter, QStringLiteral("ComboSonglist"));
  EditFilename = MakeNamed<QLineEdit>(PanelFilter, QStringLiteral("EditFilename"));
  EditTitle = MakeNamed<QLineEdit>(PanelFilter, QStringLiteral("EditTitle"));
  EditSinger = MakeNamed<QLineEdit>(PanelFilter, QStringLiteral("EditSinger"));
  EditAuthor = MakeNamed<QLineEdit>(PanelFilter, QStringLiteral("EditAuthor"));
  ComboMime = MakeNamed<QComboBox>(PanelFilter, QStringLiteral("ComboMime"));
  ComboKaraoke = MakeNamed<QComboBox>(PanelFilter, QStringLiteral("ComboKaraoke"));
  // The rows appear in the order of these calls; the order in which the fields were created plays
  // no part.
  addRow(tr("Songlist"), ComboSonglist);
  addRow(tr("Filename"), EditFilename);
  addRow(tr("Title"), EditTitle);
  addRow(tr("Singer"), EditSinger);
  addRow(tr("Author"), EditAuthor);
  addRow(tr("Type"), ComboMime);
  addRow(tr("Karaoke"), ComboKaraoke);
  auto* buttons = new QHBoxLayout;
  ButtonOrphans = MakeNamed<QPushButton>(PanelFilter, QStringLiteral("ButtonOrphans"), tr("Missed Files"));
  // Checkable, so the button keeps an on or off state between clicks; the other three only report
  // a click.
  ButtonOrphans->setCheckable(true);
  ButtonFilter = MakeNamed<QPushButton>(PanelFilter, QStringLiteral("ButtonFilter"), tr("Search"));
  ButtonClearFilter = MakeNamed<QPushButton>(PanelFilter, QStringLiteral("ButtonClearFilter"), tr("Close"));
  ButtonCloseFilter = MakeNamed<QPushButton>(PanelFilter, QStringLiteral("ButtonCloseFilter"), tr("Clear Filter"));
  for (QPushButton* b : {ButtonOrphans, ButtonFilter, ButtonClearFilter, ButtonCloseFilter}) buttons->addWidget(b);
  // A layout added without a label spans both columns of the form.
  form->addRow(buttons);
  outer->addWidget(PanelFilter);

  GridDB = MakeNamed<QTableView>(this, QStringLiteral("GridDB"));
  GridDB->setAlternatingRowColors(true);
  // The view selects one cell at a time. Deleting several songs therefore goes by the count in
  // FNrSelected and not by this selection.
  GridDB->setSelectionBehavior(QAbstractItemView::SelectItems);
  GridDB->setSelectionMode(QAbstractItemView::SingleSelection);
  // A double click, the platform's edit key or simply typing starts the editor. A single click on
  // the cell that is already selected does not, because SelectedClicked is left out.
  GridDB->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
  GridDB->horizontalHeader()->setSectionsClickable(true);
  GridDB->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // With this policy the grid opens no menu itself but emits customContextMenuRequested;
  // DBPopupMenu appears only when code shows it.
  GridDB->setContextMenuPolicy(Qt::CustomContextMenu);
  // The grid is the only part with a stretch factor, so it takes the spare height when the window
  // grows.
  outer->addWidget(GridDB, 1);

  StatusDB = MakeNamed<QWidget>(this, QStringLiteral("StatusDB"));
  auto* status = new QHBoxLayout(StatusDB);
  status->setContentsMargins(6, 2, 6, 2);
  PanelStatusMiddle = MakeNamed<QLabel>(StatusDB, QStringLiteral("PanelStatusMiddle"));
  status->addWidget(PanelStatusMiddle, 1);
  outer->addWidget(StatusDB);

  // The busy panel is a child of the window but in no layout, so it can lie over the grid at its
  // fixed size. Whoever shows it must also position and raise it as needed.
  PanelOperation = MakeNamed<QFrame>(this, QStringLiteral("PanelOperation"));
  PanelOperation->setFrameShape(QFrame::Box);
  // A plain child widget does not paint its own background; without this the grid would show
  // through the panel.
  PanelOperation->setAutoFillBackground(true);
  PanelOperation->setFixedSize(304, 97);
  auto* op = new QVBoxLayout(PanelOperation);
  LabelOperation = MakeNamed<QLabel>(PanelOperation, QStringLiteral("LabelOperation"), QStringLiteral("-"));
  LabelOperation->setStyleSheet(QStringLiteral("color: #d4af37;"));
  LabelOperation->setAlignment(Qt::AlignCenter);
  LabelOperation->setWordWrap(true);
  ButtonCancel = MakeNamed<QPushButton>(PanelOperation, QStringLiteral("ButtonCancel"), tr("Cancel"));
  op->addWidget(LabelOperation, 1);
  op->addWidget(ButtonCancel, 0, Qt::AlignHCenter);
  PanelOperation->hide();

  // The pick lists are children of the viewport, not of the grid, so they share the coordinates of
  // visualRect() and are clipped to the cell area, clear of the headers.
  ComboInPlaceSonglist = MakeNamed<QComboBox>(GridDB->viewport(), QStringLiteral("ComboInPlaceSonglist"));
  ComboInPlaceSonglist->hide();
  ComboInPlaceYesNo = MakeNamed<QComboBox>(GridDB->viewport(), QStringLiteral("ComboInPlaceYesNo"));
  ComboInPlaceYesNo->hide();

  DBPopupMenu = MakeNamed<QMenu>(this, QStringLiteral("DBPopupMenu"));
  Item1_InsertMedia = DBPopupMenu->addAction(tr("Insert Media"));
  // addAction creates the action without an object name, so the name is set afterwards.
  Item1_InsertMedia->setObjectName(QStringLiteral("Item1_InsertMedia"));
  Item2_DeleteMedia = DBPopupMenu->addAction(tr("Remove Media"));
  Item2_DeleteMedia->setObjectName(QStringLiteral("Item2_DeleteMedia"));
  Item3_MoveSonglist = DBPopupMenu->addAction(tr("Move Songlist"));
  Item3_MoveSonglist->setObjectName(QStringLiteral("Item3_MoveSonglist"));

  TimerEvent = MakeNamed<QTimer>(this, QStringLiteral("TimerEvent"));
  // This sets only the interval, ten ticks a second; the timer does not run until it is started.
  TimerEvent->setInterval(100);
  // Runs last, when all the control pointers above are set.
  ApplyTexts();
}

}  // namespace zv
