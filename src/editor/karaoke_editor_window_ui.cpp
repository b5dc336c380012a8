// The karaoke editor's widgets: the toolbar, the timeline's scroll area and surface, the tap-sync and
// transport panel, the preview and text-input areas, the status line and the timeline's popup menu.
#include "editor/karaoke_editor_window.h"

#include "editor/editor_icons.h"
#include "editor/sync_text_view.h"
#include "lyrics/songbook.h"
#include "playback/messages/messages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

// The timeline surface: paints through the window and hands it the mouse.
class TKaraokeTimeline : public QWidget {
public:
  // Mouse tracking makes Qt deliver move events with no button held; without it the window would
  // hear of moves during a press and at no other time. Click focus takes the keyboard away from a
  // text field when the timeline is clicked, so typed keys stop going into that field.
  TKaraokeTimeline(TFormKaraokeEditor& editor, QWidget* parent) : QWidget(parent), editor_(editor) {
    setObjectName(QStringLiteral("FPaintBox"));
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
  }

protected:
  // The painter has to be opened on this widget inside the paint event, and it ends when the
  // function returns, so TimelinePaint must not keep it. The exposed rectangle is not passed on;
  // Qt clips the drawing to it.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    editor_.TimelinePaint(painter);
  }
  // Positions are in the surface's own coordinates, not the viewport's. With the scroll area moved
  // 500 pixels to the right, a press 100 pixels from the visible left edge arrives as X = 600, so
  // the window need not add the scroll offset.
  void mousePressEvent(QMouseEvent* e) override {
    editor_.TimelineMouseDown(e->button(), e->modifiers(), float(e->position().x()), float(e->position().y()));
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    editor_.TimelineMouseMove(e->modifiers(), float(e->position().x()), float(e->position().y()));
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    editor_.TimelineMouseUp(e->button(), e->modifiers(), float(e->position().x()), float(e->position().y()));
  }
  // Qt sends press, release, double click, release. The second press therefore arrives here and
  // not as TimelineMouseDown, since the base handler that would forward it is not called, yet a
  // second TimelineMouseUp still follows. No position is passed, so TimelineDblClick has to work
  // from what the first press left in the window's state.
  void mouseDoubleClickEvent(QMouseEvent*) override { editor_.TimelineDblClick(); }

private:
  // Not owned. The surface lives in this window's widget tree and goes with it, so it must not be
  // moved to another window.
  TFormKaraokeEditor& editor_;
};

namespace {

// The parent owns the button, so the raw pointers kept in the window are never deleted by hand.
// The object name is read as Latin-1, which suits the plain ASCII names used here.
QPushButton* button(QWidget* parent, const char* name, const QString& text, const QString& hint = {}) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setToolTip(hint);
  b->setFocusPolicy(Qt::NoFocus);  // Space and Enter belong to the key map
  return b;
}

// A toolbar button that shows a picture; its hint says what it does.
QPushButton* pictureButton(QWidget* parent, const char* name, TEditorPicture picture, const QString& hint = {}) {
  // The caption stays empty so that the icon stands alone. The 24-pixel icon fits the toolbar,
  // whose 40-pixel height less two margins of 2 leaves 36.
  QPushButton* b = button(parent, name, QString(), hint);
  b->setIcon(EditorPicture(picture));
  b->setIconSize(QSize(24, 24));
  return b;
}

// Makes a bare container without a layout; the caller adds one or hands the panel to code that
// fills it later.
QWidget* panel(QWidget* parent, const char* name) {
  auto* w = new QWidget(parent);
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

}  // namespace

void TFormKaraokeEditor::buildUi() {
  setObjectName(QStringLiteral("FormKaraokeEditor"));
  setWindowTitle(QStringLiteral("Karaoke Editor"));
  resize(1200, 682);
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);

  ToolBar1 = panel(this, "ToolBar1");
  ToolBar1->setFixedHeight(40);
  auto* tools = new QHBoxLayout(ToolBar1);
  tools->setContentsMargins(4, 2, 4, 2);
  BtnZoomOut = pictureButton(ToolBar1, "BtnZoomOut", TEditorPicture::ZoomOut, QStringLiteral("Zoom Out"));
  TrackZoom = new QSlider(Qt::Horizontal, ToolBar1);
  TrackZoom->setObjectName(QStringLiteral("TrackZoom"));
  // The lower bound of 1 keeps the slider from ever giving a zoom of zero.
  TrackZoom->setRange(1, 100);
  // Set before valueChanged is connected, so TrackZoomChange does not run during the build. For
  // the same reason the label below is given its matching 30% by hand; change the two together.
  TrackZoom->setValue(30);
  TrackZoom->setFixedWidth(117);
  TrackZoom->setToolTip(QStringLiteral("Zoom"));
  TrackZoom->setFocusPolicy(Qt::NoFocus);
  BtnZoomIn = pictureButton(ToolBar1, "BtnZoomIn", TEditorPicture::ZoomIn, QStringLiteral("Zoom In"));
  LblZoom = new QLabel(QStringLiteral("30%"), ToolBar1);
  LblZoom->setObjectName(QStringLiteral("LblZoom"));
  BtnInsertSyl = pictureButton(ToolBar1, "BtnInsertSyl", TEditorPicture::InsertSyllable);
  BtnInsertChord = pictureButton(ToolBar1, "BtnInsertChord", TEditorPicture::InsertChord);
  BtnInsertNL = pictureButton(ToolBar1, "BtnInsertNL", TEditorPicture::InsertLineBreak);
  BtnEdit = pictureButton(ToolBar1, "BtnEdit", TEditorPicture::Edit);
  BtnDelete = pictureButton(ToolBar1, "BtnDelete", TEditorPicture::Delete, QStringLiteral("Delete [Canc]"));
  BtnOptimize = pictureButton(ToolBar1, "BtnOptimize", TEditorPicture::Optimize, QStringLiteral("Auto optimize"));
  BtnUppercase = pictureButton(ToolBar1, "BtnUppercase", TEditorPicture::Uppercase);
  BtnLowercase = pictureButton(ToolBar1, "BtnLowercase", TEditorPicture::Lowercase);
  BtnUndo = pictureButton(ToolBar1, "BtnUndo", TEditorPicture::Undo, QStringLiteral("Undo [Ctrl + Z]"));
  BtnRedo = pictureButton(ToolBar1, "BtnRedo", TEditorPicture::Redo, QStringLiteral("Redo"));
  // No edit has been made while the toolbar is being built, so there is nothing to undo or redo.
  // Nothing in this function enables the two buttons.
  BtnUndo->setEnabled(false);
  BtnRedo->setEnabled(false);
  BtnLockPosition = pictureButton(ToolBar1, "BtnLockPosition", TEditorPicture::Unlocked, QStringLiteral("Lock/Unlock moving blocks"));
  // A dynamic property: Qt merely stores the number on the button and the drawn picture does not
  // follow it. Code that changes one has to set the other as well.
  BtnLockPosition->setProperty("imageIndex", 38);
  BtnBlockFontInc = pictureButton(ToolBar1, "BtnBlockFontInc", TEditorPicture::FontBigger, QStringLiteral("Increase font (Editor)"));
  BtnBlockFontDec = pictureButton(ToolBar1, "BtnBlockFontDec", TEditorPicture::FontSmaller, QStringLiteral("Decrease font (Editor)"));
  BtnSave = pictureButton(ToolBar1, "BtnSave", TEditorPicture::Save, QStringLiteral("Save song"));
  BtnSave->setProperty("imageIndex", 16);
  const auto spacer = [tools] { tools->addSpacing(12); };
  // The casts give the braced list a single element type, which it needs because it mixes buttons,
  // a slider and a label. The loops below hold nothing but QPushButton pointers and do without.
  for (QWidget* w : {static_cast<QWidget*>(BtnZoomOut), static_cast<QWidget*>(TrackZoom),
                     static_cast<QWidget*>(BtnZoomIn), static_cast<QWidget*>(LblZoom)})
    tools->addWidget(w);
  spacer();
  for (QPushButton* b : {BtnInsertSyl, BtnInsertChord, BtnInsertNL, BtnEdit, BtnDelete}) tools->addWidget(b);
  spacer();
  for (QPushButton* b : {BtnOptimize, BtnUppercase, BtnLowercase}) tools->addWidget(b);
  spacer();
  for (QPushButton* b : {BtnUndo, BtnRedo, BtnLockPosition}) tools->addWidget(b);
  spacer();
  for (QPushButton* b : {BtnBlockFontInc, BtnBlockFontDec}) tools->addWidget(b);
  // The stretch takes up the spare width and so holds BtnSave at the right edge.
  tools->addStretch(1);
  tools->addWidget(BtnSave);
  root->addWidget(ToolBar1);

  LayoutScrollerEditor = panel(this, "LayoutScrollerEditor");
  // The panel gets its height here but no layout; CreateTimelineControls installs that together
  // with the scroll area.
  LayoutScrollerEditor->setFixedHeight(321);
  root->addWidget(LayoutScrollerEditor);

  LayoutClient = panel(this, "LayoutClient");
  auto* client = new QHBoxLayout(LayoutClient);
  client->setContentsMargins(0, 0, 0, 0);
  client->setSpacing(0);
  PanelControls = panel(LayoutClient, "PanelControls");
  // A fixed width, so resizing the window changes the area beside it alone: 1200 wide leaves 871
  // for the preview or the text input.
  PanelControls->setFixedWidth(329);
  auto* controls = new QVBoxLayout(PanelControls);
  BtnNewSyncroLyrics = button(PanelControls, "BtnNewSyncroLyrics", QStringLiteral("New Syncro (Lyrics)"));
  BtnNewSyncroChords = button(PanelControls, "BtnNewSyncroChords", QStringLiteral("New Syncro (Chords)"));
  BtnAddSyncroLyrics = button(PanelControls, "BtnAddSyncroLyrics", QStringLiteral("Merge (Lyrics)"));
  BtnAddSyncroChords = button(PanelControls, "BtnAddSyncroChords", QStringLiteral("Merge (Chords)"));
  BtnEndSync = button(PanelControls, "BtnEndSync", QStringLiteral("END Syncro"));
  // Starts disabled because no sync is running while the window is being built.
  BtnEndSync->setEnabled(false);
  BtnSyncroFontInc = button(PanelControls, "BtnSyncroFontInc", QStringLiteral("A+"), QStringLiteral("Increase font (text/preview)"));
  BtnSyncroFontDec = button(PanelControls, "BtnSyncroFontDec", QStringLiteral("A-"), QStringLiteral("Decrease font (text/preview)"));
  // Made without a parent; addLayout below hands it to the panel's layout, which then owns it.
  auto* syncGrid = new QGridLayout;
  syncGrid->addWidget(BtnNewSyncroLyrics, 0, 0);
  syncGrid->addWidget(BtnNewSyncroChords, 0, 1);
  syncGrid->addWidget(BtnAddSyncroLyrics, 1, 0);
  syncGrid->addWidget(BtnAddSyncroChords, 1, 1);
  syncGrid->addWidget(BtnEndSync, 2, 0, 1, 2);
  controls->addLayout(syncGrid);
  auto* fonts = new QHBoxLayout;
  fonts->addWidget(BtnSyncroFontInc);
  fonts->addWidget(BtnSyncroFontDec);
  controls->addLayout(fonts);
  // Pushes the transport to the bottom of the panel, whatever height the window has.
  controls->addStretch(1);
  LayoutTransport = panel(PanelControls, "LayoutTransport");
  LayoutTransport->setFixedHeight(78);
  auto* transport = new QGridLayout(LayoutTransport);
  ButtonPlay = button(LayoutTransport, "ButtonPlay", QStringLiteral("\u25B6"));
  ButtonPlay->setProperty("imageIndex", 0);
  ButtonStop = button(LayoutTransport, "ButtonStop", QStringLiteral("\u25A0"));
  ButtonRW = button(LayoutTransport, "ButtonRW", QStringLiteral("\u25C0\u25C0"));
  ButtonFW = button(LayoutTransport, "ButtonFW", QStringLiteral("\u25B6\u25B6"));
  LabelTime = new QLabel(QStringLiteral("00:00"), LayoutTransport);
  LabelTime->setObjectName(QStringLiteral("LabelTime"));
  LabelMet = new QLabel(QStringLiteral("0:0"), LayoutTransport);
  LabelMet->setObjectName(QStringLiteral("LabelMet"));
  ProgressSeek = new QProgressBar(LayoutTransport);
  ProgressSeek->setObjectName(QStringLiteral("ProgressSeek"));
  ProgressSeek->setRange(0, 100);
  ProgressSeek->setValue(0);
  ProgressSeek->setTextVisible(false);
  ProgressSeek->setFixedSize(281, 14);
  // A progress bar has no signals for the mouse. This attribute makes Qt send it hover events as
  // the pointer enters and leaves, and those can be picked up by an event filter.
  ProgressSeek->setAttribute(Qt::WA_Hover);
  transport->addWidget(ButtonPlay, 0, 0);
  transport->addWidget(ButtonStop, 0, 1);
  transport->addWidget(ButtonRW, 0, 2);
  transport->addWidget(ButtonFW, 0, 3);
  transport->addWidget(LabelTime, 0, 4);
  transport->addWidget(LabelMet, 0, 5);
  // Spans all six columns of the row above: four buttons and two labels. Another control in that
  // row needs a wider span here.
  transport->addWidget(ProgressSeek, 1, 0, 1, 6);
  controls->addWidget(LayoutTransport);
  client->addWidget(PanelControls);

  LayoutPreview = panel(LayoutClient, "LayoutPreview");
  LayoutInsertText = panel(LayoutClient, "LayoutInsertText");
  // The text input and the preview share the same place in the row. A layout gives no room to a
  // hidden widget, so the preview gets the whole width until the two are swapped. Hiding it
  // explicitly also keeps it hidden when the window is shown.
  LayoutInsertText->hide();
  auto* insert = new QVBoxLayout(LayoutInsertText);
  insert->setContentsMargins(0, 0, 0, 0);
  PanelInstertTop = panel(LayoutInsertText, "PanelInstertTop");
  PanelInstertTop->setFixedHeight(57);
  auto* top = new QHBoxLayout(PanelInstertTop);
  BtnOpenTxt = button(PanelInstertTop, "BtnOpenTxt", QStringLiteral("Open .txt"));
  LabelInsMode = new QLabel(PanelInstertTop);
  LabelInsMode->setObjectName(QStringLiteral("LabelInsMode"));
  RadioModeLine = new QRadioButton(PanelInstertTop);
  RadioModeLine->setObjectName(QStringLiteral("RadioModeLine"));
  RadioModeWord = new QRadioButton(PanelInstertTop);
  RadioModeWord->setObjectName(QStringLiteral("RadioModeWord"));
  RadioModeSyb = new QRadioButton(PanelInstertTop);
  RadioModeSyb->setObjectName(QStringLiteral("RadioModeSyb"));
  // Checked before toggled is connected, so RadioModeChange does not run for this first choice.
  // The button is also disabled: it holds the starting mode but takes no clicks while it stays so.
  RadioModeSyb->setChecked(true);
  RadioModeSyb->setEnabled(false);
  // With focus, a radio button would take Space and the arrow keys to change the mode; these keys
  // are left to the window's key map.
  for (QRadioButton* r : {RadioModeLine, RadioModeWord, RadioModeSyb}) r->setFocusPolicy(Qt::NoFocus);
  BtnRecUndo = button(PanelInstertTop, "BtnRecUndo", QStringLiteral("\u21B6"), QStringLiteral("Undo TAP [Backspace]"));
  BtnRecUndo->setEnabled(false);
  BtnRec = button(PanelInstertTop, "BtnRec", QStringLiteral("Rec"));
  top->addWidget(BtnOpenTxt);
  top->addWidget(LabelInsMode);
  top->addWidget(RadioModeLine);
  top->addWidget(RadioModeWord);
  top->addWidget(RadioModeSyb);
  top->addStretch(1);
  top->addWidget(BtnRecUndo);
  top->addWidget(BtnRec);
  insert->addWidget(PanelInstertTop);
  MemoLyricsInput = new QTextEdit(LayoutInsertText);
  MemoLyricsInput->setObjectName(QStringLiteral("MemoLyricsInput"));
  // Pasted text loses its formatting, so the memo holds plain lyrics. The wrapping set below is
  // display only and adds no line breaks to the text.
  MemoLyricsInput->setAcceptRichText(false);
  MemoLyricsInput->setLineWrapMode(QTextEdit::WidgetWidth);
  MemoLyricsInput->setStyleSheet(QStringLiteral("color: #F5F5F5; background: #202028;"));
  insert->addWidget(MemoLyricsInput, 1);
  client->addWidget(LayoutPreview, 1);
  client->addWidget(LayoutInsertText, 1);
  root->addWidget(LayoutClient, 1);

  LayoutStatusBar = panel(this, "LayoutStatusBar");
  LayoutStatusBar->setFixedHeight(26);
  auto* status = new QHBoxLayout(LayoutStatusBar);
  status->setContentsMargins(6, 0, 6, 0);
  LblStatus = new QLabel(LayoutStatusBar);
  LblStatus->setObjectName(QStringLiteral("LblStatus"));
  LblStatus->setFont(EditorFont(QStringLiteral("Consolas"), 11));
  status->addWidget(LblStatus);
  root->addWidget(LayoutStatusBar);

  TimerKaraokeEditor = new QTimer(this);
  TimerKaraokeEditor->setObjectName(QStringLiteral("TimerKaraokeEditor"));
  // Ten ticks a second. The timer is set up here but not started.
  TimerKaraokeEditor->setInterval(100);

  // The connections come last, after the starting values are set, so no handler runs against a
  // half-built window.
  connect(BtnZoomOut, &QPushButton::clicked, this, &TFormKaraokeEditor::BtnZoomOutClick);
  connect(BtnZoomIn, &QPushButton::clicked, this, &TFormKaraokeEditor::BtnZoomInClick);
  // This signal also fires when code changes the slider's value, not just on a drag, so a zoom
  // handler that moves the slider is entered again. Setting the value it already has sends
  // nothing.
  connect(TrackZoom, &QSlider::valueChanged, this, &TFormKaraokeEditor::TrackZoomChange);
  connect(BtnInsertSyl, &QPushButton::clicked, this, &TFormKaraokeEditor::BtnInsertSylClick);
  connect(BtnInsertChord, &QPushButton::clicked, this, &TFormKaraokeEditor::BtnInsertChordClick);
  connect(BtnInsertNL, &QPushButton::clicked, this, &TFormKaraokeEditor::BtnInsertNLClick);
  connect(BtnEdit, &QPushButton::clicked, this, &TFormKaraokeEditor::BtnEditClick);
  connect(BtnDelete, &QPushButton::clicked, this, &TFormKaraokeEditor::BtnDeleteClick);
  connect(BtnOptimize, &QPushButton::clicked, this, &TFormKaraokeEditor::BtnOptimizeClick);
  connect(BtnUppercase, &QPushButton::clicked, this, &TFormKaraokeEditor::BtnUppercaseClick);
  connect(BtnLowercase, &QPushButton::clicked, this, &TFormKaraokeEditor::BtnLowercaseClick);
  connect(BtnUndo, &QPushButton::clicked, this, &TFormKaraokeEditor::BtnUndoClick);
  connect(BtnRedo, &QPushButton::clicked, this, &TFormKaraokeEditor::BtnRedoClick);
  connect(BtnLockPosition, &QPushButton::clicked, this, &TFormKaraokeEditor::BtnLockPositionClick);
  connect(BtnBlockFontInc, &QPushButton::clicked, this, &TFormKaraokeEditor::BtnBlockFontIncClick);
  connect(BtnBlockFontDec, &QPushButton::clicked, this, &TFormKaraokeEditor::BtnBlockFontDecClick);
  connect(BtnSave, &QPushButton::clicked, this, &TFormKaraokeEditor::BtnSaveClick);
  connect(BtnNewSyncroLyrics, &QPushButton::clicked, this, &TFormKaraokeEditor::BtnNewSyncroLyricsClick);
  connect(BtnNewSyncroChords, &QPushButton::clicked, this, &TFormKaraokeEditor::BtnNewSyncroChordsClick);
  connect(BtnAddSyncroLyrics, &QPushButton::clicked, this, &TFormKaraokeEditor::BtnAddSyncroLyricsClick);
  connect(BtnAddSyncroChords, &QPushButton::clicked, this, &TFormKaraokeEditor::BtnAddSyncroChordsClick);
  connect(BtnEndSync, &QPushButton::clicked, this, &TFormKaraokeEditor::BtnEndSyncClick);
  connect(BtnSyncroFontInc, &QPushButton::clicked, this, &TFormKaraokeEditor::BtnSyncroFontIncClick);
  connect(BtnSyncroFontDec, &QPushButton::clicked, this, &TFormKaraokeEditor::BtnSyncroFontDecClick);
  connect(BtnOpenTxt, &QPushButton::clicked, this, &TFormKaraokeEditor::BtnOpenTxtClick);
  for (QRadioButton* r : {RadioModeLine, RadioModeWord, RadioModeSyb})
    connect(r, &QRadioButton::toggled, this, [this](bool on) {
      // Switching modes toggles two buttons, the old one off and the new one on. Acting on the
      // second alone gives one RadioModeChange per switch.
      if (on) RadioModeChange();
    });
  // Rec, Tap and its undo act on the press, as a tap must.
  connect(BtnRec, &QPushButton::pressed, this, &TFormKaraokeEditor::BtnRecMouseDown);
  connect(BtnRecUndo, &QPushButton::pressed, this, &TFormKaraokeEditor::BtnRecUndoMouseDown);
  connect(ButtonPlay, &QPushButton::clicked, this, &TFormKaraokeEditor::ButtonPlayClick);
  connect(ButtonStop, &QPushButton::clicked, this, &TFormKaraokeEditor::ButtonStopClick);
  connect(ButtonFW, &QPushButton::clicked, this, &TFormKaraokeEditor::ButtonFWClick);
  connect(ButtonRW, &QPushButton::clicked, this, &TFormKaraokeEditor::ButtonRWClick);
  connect(TimerKaraokeEditor, &QTimer::timeout, this, [this] {
    // A tick that comes before the window is shown or while it is hidden is dropped.
    if (isVisible()) TimerKaraokeEditorTimer();
  });
}

// Fills the two areas buildUi left empty: the scroll area with the timeline surface, and the
// songbook preview. It needs LayoutScrollerEditor and LayoutPreview to exist, and must run once,
// because a widget takes a single layout.
void TFormKaraokeEditor::CreateTimelineControls() {
  FScrollBox = new QScrollArea(LayoutScrollerEditor);
  FScrollBox->setObjectName(QStringLiteral("FScrollBox"));
  // Keeping the bar visible holds the viewport's height steady while the timeline grows or shrinks
  // with zoom.
  FScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  FScrollBox->setFrameShape(QFrame::NoFrame);
  // The surface keeps the size it is given, and the scroll range follows from it. If it were
  // resizable, the area would stretch the surface to the viewport.
  FScrollBox->setWidgetResizable(false);
  FScrollBox->setFocusPolicy(Qt::NoFocus);
  auto* host = new QVBoxLayout(LayoutScrollerEditor);
  host->setContentsMargins(0, 0, 0, 0);
  host->addWidget(FScrollBox);
  // Created without a parent because setWidget below makes the scroll area its owner. The size set
  // next is a starting one, in place before the surface is handed over.
  FPaintBox = new TKaraokeTimeline(*this, nullptr);
  FPaintBox->setGeometry(0, 0, 2000, 180);
  FScrollBox->setWidget(FPaintBox);

  // Held by a smart pointer member, so it is destroyed before the base class deletes the child
  // widgets; LayoutPreview still exists at that moment.
  FPreviewSongbook = std::make_unique<TSongBook>();
  FPreviewSongbook->AssignToParent(LayoutPreview);
  // Capturing the window is sound because the window owns the songbook that holds the callback.
  FPreviewSongbook->SetOnSyllableClick([this](std::uint32_t pos) { PreviewSyllableClick(pos); });
  FPreviewSongbook->SetOnSyllableDblClick([this](std::uint32_t pos) { PreviewSyllableDblClick(pos); });
  FPreviewSongbook->SetScrollAfterLine(2);
  FPreviewSongbook->SetScrollingMode(1);
  FPreviewSongbook->SetClickable(true);
}

// The order of the items is fixed: PopupMenuPopup finds them by index, and separators count too.
// Syllable and line break are 0 and 1, chord 3, edit 5, delete 6, copy 8, paste 9, with separators
// at 2, 4 and 7. Adding, removing or moving an entry means changing those indexes as well.
void TFormKaraokeEditor::CreatePopupMenu() {
  FPopup = new QMenu(this);
  FPopup->setObjectName(QStringLiteral("FPopup"));
  AddPopupItem(MessageOr(225, "Insert syllable"), [this] { FModel.InsertSyllableAtCursor(); });
  AddPopupItem(MessageOr(226, "Insert line break"), [this] { FModel.InsertLineBreakAtCursor(); });
  AddPopupItem(QStringLiteral("-"), {});
  AddPopupItem(MessageOr(227, "Insert chord"), [this] { FModel.InsertChordAtCursor(); });
  AddPopupItem(QStringLiteral("-"), {});
  AddPopupItem(MessageOr(228, "Edit text (F2)"), [this] { EditSelectedText(); });
  AddPopupItem(MessageOr(229, "Delete (Del)"), [this] { FModel.DeleteSelected(); });
  AddPopupItem(QStringLiteral("-"), {});
  AddPopupItem(MessageOr(230, "Copy (Ctrl+C)"), [this] { FModel.CopyBlocks(); });
  AddPopupItem(MessageOr(231, "Paste (Ctrl+V)"), [this] { FModel.PasteBlocks(); });
  // The signal comes just before the menu appears, so the enabled states match the selection and
  // clipboard of that moment.
  connect(FPopup, &QMenu::aboutToShow, this, &TFormKaraokeEditor::PopupMenuPopup);
}

// A caption of exactly "-" adds a separator and drops Action; other captions add an item owned by
// the menu.
void TFormKaraokeEditor::AddPopupItem(const QString& Caption, std::function<void()> Action) {
  if (Caption == QStringLiteral("-")) {
    FPopup->addSeparator();
    return;
  }
  QAction* item = FPopup->addAction(Caption);
  // Action is moved into the connection, which keeps it alive as long as the item. The test
  // matters because calling an empty std::function throws.
  connect(item, &QAction::triggered, this, [Action = std::move(Action)] {
    if (Action) Action();
  });
}

// Sets the four entries that depend on state; the insert entries stay enabled. With FSelectedIdx =
// 3 and FSelection empty, edit, delete and copy are on. With FSelection holding 2 and 5, delete
// and copy stay on but edit goes off, since it works on a single block.
void TFormKaraokeEditor::PopupMenuPopup() {
  const QList<QAction*> items = FPopup->actions();
  // Guards the fixed indexes below against a shorter menu, but it does not notice a changed order.
  if (items.size() < 10) return;
  const bool any = FModel.FSelectedIdx >= 0 || !FModel.FSelection.isEmpty();
  items[5]->setEnabled(FModel.FSelectedIdx >= 0 && FModel.FSelection.isEmpty());
  items[6]->setEnabled(any);
  items[8]->setEnabled(any);
  // Paste depends on the clipboard alone, so it can be on with nothing selected.
  items[9]->setEnabled(!FModel.FClipboard.empty());
}

}  // namespace zv
