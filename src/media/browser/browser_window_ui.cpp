// The file browser's widgets, as its form description has them.
#include "media/browser/browser_grid.h"
#include "media/browser/browser_window.h"
#include "playback/gui/elided_label.h"
#include "playback/gui/named_widget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {
namespace {

// ButtonSelection paints itself (its caption tells the selection mode) and asks for the room of its longer
// caption on one line, so that switching the mode never resizes the bar.
class TSelectionButton : public QPushButton {
public:
  // The form is held by reference and used on each paint, so it must outlive the button's last
  // repaint.
  TSelectionButton(TFormBrowserIos& form, QWidget* parent) : QPushButton(parent), form_(form) {}

  // Also its least size: a push button's minimum follows its size hint.
  QSize sizeHint() const override {
    // Measured in SelectionFont rather than the button's own font, whose metrics may differ.
    const QFontMetrics fm(TFormBrowserIos::SelectionFont(font()));
    // The margins are 12 pixels across and 8 down: a caption 100 wide and 16 high asks for 112 by
    // 24.
    const QSize caption(fm.horizontalAdvance(TFormBrowserIos::SelectionCaption(true)) + 12, fm.height() + 8);
    // expandedTo takes the larger value in each direction, so 112 by 24 against a base hint of 80
    // by 30 gives 112 by 30.
    return caption.expandedTo(QPushButton::sizeHint());
  }

protected:
  // The base class's paintEvent is not called, so what appears on the button is what
  // ButtonSelectionPaint draws into its rectangle.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    form_.ButtonSelectionPaint(p, rect());
  }

private:
  TFormBrowserIos& form_;
};

// Makes a named button owned by its parent. Without a text the caption is empty at this point, as
// for ButtonRoot or ButtonSave.
QPushButton* button(QWidget* parent, const QString& name, const QString& text = {}) {
  auto* b = MakeNamed<QPushButton>(parent, name, text);
  b->setAutoDefault(false);  // Enter belongs to the grid, never to a default button
  // A click must not take the keyboard away from the grid or an edit field.
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

// Recolours the text through the label's own palette and hands the same label back, so the call
// can wrap its creation. The result is a plain QLabel pointer even when a TElidedLabel went in.
QLabel* coloured(QLabel* label, const QColor& color) {
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, color);
  label->setPalette(p);
  return label;
}

}  // namespace

// Creates each panel before its children, since the parent owns them and carries their layout.
// PanelSaveto, PanelEditNameList and PanelImport stay out of the form's layout: showing one moves
// nothing else, but its place has to be set by hand. No signals are connected here.
void TFormBrowserIos::buildControls() {
  setWindowTitle(QStringLiteral("File Browser"));
  resize(608, 660);

  TopBar = MakeNamed<QWidget>(this, QStringLiteral("TopBar"));
  TopBar->setMinimumHeight(48);
  ButtonParent = button(TopBar, QStringLiteral("ButtonParent"), QStringLiteral("<---"));
  ButtonParent->setToolTip(QStringLiteral("Parent folder [CTRL + Backspace]"));
  ButtonRoot = button(TopBar, QStringLiteral("ButtonRoot"));
  // Made directly because its constructor needs the form, so the name, default and focus settings
  // that button() would give are repeated below.
  ButtonSelection = new TSelectionButton(*this, TopBar);
  ButtonSelection->setObjectName(QStringLiteral("ButtonSelection"));
  ButtonSelection->setAutoDefault(false);
  ButtonSelection->setFocusPolicy(Qt::NoFocus);
  ButtonDestkop = button(TopBar, QStringLiteral("ButtonDestkop"), QStringLiteral("Desktop"));
  ButtonDocuments = button(TopBar, QStringLiteral("ButtonDocuments"), QStringLiteral("Docs"));
  ButtonMusicFolder = button(TopBar, QStringLiteral("ButtonMusicFolder"));
  ButtonDownload = button(TopBar, QStringLiteral("ButtonDownload"));
  ButtonAddF10 = button(TopBar, QStringLiteral("ButtonAddF10"), QStringLiteral("Add to F10"));
  ButtonSelect = button(TopBar, QStringLiteral("ButtonSelect"));
  // Two rows, the folders to go to over what to do with the listing: in one row their captions ask for
  // more than the window's width.
  auto* places = new QHBoxLayout;
  for (QWidget* w : {ButtonParent, ButtonRoot, ButtonDestkop, ButtonDocuments, ButtonMusicFolder, ButtonDownload})
    places->addWidget(w);
  // The stretch takes the spare width and keeps the folder buttons together at the left.
  places->addStretch(1);
  auto* actions = new QHBoxLayout;
  actions->addWidget(ButtonSelection);
  // Pushes ButtonAddF10 and ButtonSelect to the right edge, away from the selection button.
  actions->addStretch(1);
  actions->addWidget(ButtonAddF10);
  actions->addWidget(ButtonSelect);
  auto* top = new QVBoxLayout(TopBar);
  top->setContentsMargins(2, 2, 2, 2);
  // Both rows were made without a parent; addLayout gives them to the bar's layout, which owns
  // them from then on.
  top->addLayout(places);
  top->addLayout(actions);

  // Laid over the top bar while a songlist is chosen for the import.
  PanelSaveto = MakeNamed<QWidget>(this, QStringLiteral("PanelSaveto"));
  // A child widget paints no background by default, and the bar underneath would show through.
  PanelSaveto->setAutoFillBackground(true);
  LabelAssignto = MakeNamed<QLabel>(PanelSaveto, QStringLiteral("LabelAssignto"));
  ComboSongList = MakeNamed<QComboBox>(PanelSaveto, QStringLiteral("ComboSongList"));
  ButtonCancel = button(PanelSaveto, QStringLiteral("ButtonCancel"));
  ButtonSave = button(PanelSaveto, QStringLiteral("ButtonSave"));
  auto* saveto = new QHBoxLayout(PanelSaveto);
  saveto->addWidget(LabelAssignto);
  saveto->addWidget(ComboSongList, 1);
  saveto->addWidget(ButtonCancel);
  saveto->addWidget(ButtonSave);
  // Children not hidden explicitly appear together with their window, so each overlay is hidden
  // here.
  PanelSaveto->hide();

  // The folder and the scan's progress name long paths: shortened to the window, never widening it.
  PanelTop = MakeNamed<QWidget>(this, QStringLiteral("PanelTop"));
  LabelInfo = coloured(MakeNamed<TElidedLabel>(PanelTop, QStringLiteral("LabelInfo")), QColor(0xFF, 0xD7, 0x00));
  LabelInfo->setAlignment(Qt::AlignCenter);
  LabelPath = MakeNamed<TElidedLabel>(PanelTop, QStringLiteral("LabelPath"));
  auto* info = new QVBoxLayout(PanelTop);
  info->setContentsMargins(2, 0, 2, 0);
  info->addWidget(LabelInfo);
  info->addWidget(LabelPath);

  PanelTopSub = MakeNamed<QWidget>(this, QStringLiteral("PanelTopSub"));
  EditSearch = MakeNamed<QLineEdit>(PanelTopSub, QStringLiteral("EditSearch"));
  ButtonSearch = button(PanelTopSub, QStringLiteral("ButtonSearch"));
  ButtonSearch->setToolTip(QStringLiteral("Scan folder and sub folders"));
  ButtonSearchAbort = button(PanelTopSub, QStringLiteral("ButtonSearchAbort"), QStringLiteral("STOP"));
  // Nothing is being scanned yet, so there is nothing to stop.
  ButtonSearchAbort->setEnabled(false);
  auto* search = new QHBoxLayout(PanelTopSub);
  search->setContentsMargins(2, 0, 2, 0);
  search->addWidget(EditSearch, 1);
  search->addWidget(ButtonSearch);
  search->addWidget(ButtonSearchAbort);

  PanelBrowser = MakeNamed<QWidget>(this, QStringLiteral("PanelBrowser"));
  StringGrid1 = new TBrowserGrid(*this, PanelBrowser);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  // The model is given the grid, so the grid has to exist first. A Qt view does not take ownership
  // of the model set on it.
  rows_ = new TBrowserRows(*this, StringGrid1);
  StringGrid1->setModel(rows_);
  AniIndicator1 = MakeNamed<QProgressBar>(PanelBrowser, QStringLiteral("AniIndicator1"));
  AniIndicator1->setRange(0, 0);  // busy
  AniIndicator1->setTextVisible(false);
  AniIndicator1->hide();
  auto* grid = new QVBoxLayout(PanelBrowser);
  grid->setContentsMargins(0, 0, 0, 0);
  // A hidden widget takes no room in a layout: the grid fills the panel until the indicator shows,
  // then moves down below it.
  grid->addWidget(AniIndicator1);
  grid->addWidget(StringGrid1, 1);
  // Only set up here, at ten ticks a second; it does not run until it is started.
  TimerDrawInterface = new QTimer(this);
  TimerDrawInterface->setObjectName(QStringLiteral("TimerDrawInterface"));
  TimerDrawInterface->setInterval(100);

  BottomBar = MakeNamed<QWidget>(this, QStringLiteral("BottomBar"));
  LabelSonglist = MakeNamed<TElidedLabel>(BottomBar, QStringLiteral("LabelSonglist"));
  ButtonClose = button(BottomBar, QStringLiteral("ButtonClose"), QStringLiteral("[X] Close"));
  auto* bottom = new QHBoxLayout(BottomBar);
  bottom->setContentsMargins(2, 2, 2, 2);
  bottom->addWidget(LabelSonglist, 1);
  bottom->addWidget(ButtonClose);

  // The import's overlays: the songlist's name and flags, then the progress with STOP.
  PanelEditNameList = MakeNamed<QWidget>(this, QStringLiteral("PanelEditNameList"));
  PanelEditNameList->setAutoFillBackground(true);
  LabelSlname = MakeNamed<QLabel>(PanelEditNameList, QStringLiteral("LabelSlname"));
  EditSlistName = MakeNamed<QLineEdit>(PanelEditNameList, QStringLiteral("EditSlistName"));
  CheckBoxStop = MakeNamed<QCheckBox>(PanelEditNameList, QStringLiteral("CheckBoxStop"), QStringLiteral("Stop song"));
  CheckBoxMelody = MakeNamed<QCheckBox>(PanelEditNameList, QStringLiteral("CheckBoxMelody"), QStringLiteral("Melody off"));
  CheckBoxRandom = MakeNamed<QCheckBox>(PanelEditNameList, QStringLiteral("CheckBoxRandom"), QStringLiteral("Random Next"));
  CheckBoxLoop = MakeNamed<QCheckBox>(PanelEditNameList, QStringLiteral("CheckBoxLoop"), QStringLiteral("Song Loop"));
  CheckBoxSkipDuplicates = MakeNamed<QCheckBox>(PanelEditNameList, QStringLiteral("CheckBoxSkipDuplicates"));
  ButtonImport = button(PanelEditNameList, QStringLiteral("ButtonImport"));
  ButtonCloseEditNameList = button(PanelEditNameList, QStringLiteral("ButtonCloseEditNameList"), QStringLiteral("X"));
  auto* nameList = new QVBoxLayout(PanelEditNameList);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(LabelSlname);
  nameRow->addWidget(EditSlistName, 1);
  nameRow->addWidget(ButtonCloseEditNameList);
  auto* flags = new QHBoxLayout;
  for (QWidget* w : {CheckBoxStop, CheckBoxMelody, CheckBoxRandom, CheckBoxLoop}) flags->addWidget(w);
  nameList->addLayout(nameRow);
  nameList->addLayout(flags);
  nameList->addWidget(CheckBoxSkipDuplicates);
  nameList->addWidget(ButtonImport);
  PanelEditNameList->hide();

  PanelImport = MakeNamed<QWidget>(this, QStringLiteral("PanelImport"));
  PanelImport->setAutoFillBackground(true);
  // No layout of the window sizes this overlay, so it gets a size of its own.
  PanelImport->resize(321, 201);
  labelFileImport1 = coloured(MakeNamed<QLabel>(PanelImport, QStringLiteral("labelFileImport1")), QColor(0xFF, 0x7F, 0x50));
  labelFileImport2 = MakeNamed<QLabel>(PanelImport, QStringLiteral("labelFileImport2"));
  // Long text wraps onto further lines instead of asking for a wider panel.
  labelFileImport2->setWordWrap(true);
  ProgressBarImport = MakeNamed<QProgressBar>(PanelImport, QStringLiteral("ProgressBarImport"));
  // Values are percentages: an import that is a quarter done is 25.
  ProgressBarImport->setRange(0, 100);
  ButtonStopImport = button(PanelImport, QStringLiteral("ButtonStopImport"), QStringLiteral("STOP"));
  auto* progress = new QVBoxLayout(PanelImport);
  // The list's type is spelled out because labels, bar and button have different pointer types,
  // from which a bare braced list cannot be deduced. The check boxes above share one type and need
  // no such help.
  for (QWidget* w : std::initializer_list<QWidget*>{labelFileImport1, labelFileImport2, ProgressBarImport, ButtonStopImport})
    progress->addWidget(w);
  PanelImport->hide();

  // Owned by the grid, so the menu and its actions go when the grid does.
  PopupMenu1 = new QMenu(StringGrid1);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  // Adds an entry without text and returns it. The menu owns the action, and entries keep the
  // order of these calls. Refresh and Select / Play get their texts below; the others are still
  // blank when this method ends.
  auto item = [this](const QString& name) {
    QAction* a = PopupMenu1->addAction(QString());
    a->setObjectName(name);
    return a;
  };
  MenuItem1_SelAll = item(QStringLiteral("MenuItem1_SelAll"));
  MenuItem2_SelNone = item(QStringLiteral("MenuItem2_SelNone"));
  MenuItem3_Refresh = item(QStringLiteral("MenuItem3_Refresh"));
  MenuItem3_Refresh->setText(QStringLiteral("Refresh"));
  MenuItem4_Book = item(QStringLiteral("MenuItem4_Book"));
  MenuItem5_Select = item(QStringLiteral("MenuItem5_Select"));
  MenuItem5_Select->setText(QStringLiteral("Select / Play"));

  auto* form = new QVBoxLayout(this);
  form->setContentsMargins(0, 0, 0, 0);
  form->setSpacing(2);
  form->addWidget(TopBar);
  form->addWidget(PanelTop);
  form->addWidget(PanelTopSub);
  // The only row with a stretch factor: extra window height goes to the listing while the bars
  // keep theirs.
  form->addWidget(PanelBrowser, 1);
  form->addWidget(BottomBar);
}

}  // namespace zv
