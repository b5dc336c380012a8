// The main window's widgets: what the window description of the original held.
#include "shell/window/main_window.h"

#include "lyrics/cdg_view.h"
#include "lyrics/flat_progress_bar.h"
#include "lyrics/karaoke_screen_widget.h"
#include "lyrics/picture_view.h"
#include "playback/gui/elided_label.h"
#include "playback/gui/named_widget.h"
#include "playback/state/run_mode.h"
#include "shell/mixer/mixer_panel.h"
#include "shell/panels/cue_panel.h"
#include "shell/panels/steady_label_box.h"
#include "shell/panels/web_search.h"
#include "shell/window/back_songs_button.h"
#include "shell/window/main_menus.h"
#include "shell/window/window_buttons.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPalette>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace zv {

namespace {

// A volume slider wide enough to aim at and to read its position.
QSlider* makeVolume(QWidget* parent, const QString& name, const QString& tip) {
  auto* s = MakeNamed<QSlider>(parent, name, Qt::Horizontal);
  // The range has to be set before the value: a new QSlider runs from 0 to 99, and setValue(100)
  // would be clamped to 99.
  s->setRange(0, 100);
  s->setValue(100);
  // Between these two limits the layout may shrink or stretch the slider, so a crowded row
  // squeezes it to 90 pixels at the least and a wide one does not pull it past 140.
  s->setMinimumWidth(90);
  s->setMaximumWidth(140);
  s->setToolTip(tip);
  // A slider has no text of its own, so the tip doubles as the name that a screen reader
  // announces.
  s->setAccessibleName(tip);
  return s;
}

// A label whose text changes between known forms: as wide as the widest, so the bars never shift.
void reserveWidth(QLabel* label, const QString& widest) {
  // Measured in the font the label has at this moment: a font set later needs a new call. Only the
  // minimum is set, so a text longer than the sample still widens the label instead of being cut.
  label->setMinimumWidth(label->fontMetrics().horizontalAdvance(widest) + 4);
}

// The stage look: light text on dark bars, so that the captions' kind colours read (every pair of text
// and background here is at least 4.5:1).
QPalette stagePalette() {
  // Fills every role for all three colour groups. Between the groups only WindowText, Text and
  // ButtonText differ, turning muted when disabled; the backgrounds stay the same, so a disabled
  // control does not change its face.
  QPalette p;
  const QColor window(0x20, 0x20, 0x20), text(0xF0, 0xF0, 0xF0), button(0x35, 0x35, 0x35);
  const QColor muted(0xA0, 0xA0, 0xA0);  // disabled texts: on the buttons still above 4.5:1
  for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const bool off = group == QPalette::Disabled;
    p.setColor(group, QPalette::Window, window);
    p.setColor(group, QPalette::WindowText, off ? muted : text);
    p.setColor(group, QPalette::Base, QColor(0x14, 0x14, 0x14));
    p.setColor(group, QPalette::AlternateBase, QColor(0x26, 0x26, 0x26));
    p.setColor(group, QPalette::Text, off ? muted : text);
    // Muted in every group, so a hint in an empty field differs from typed text even while the
    // field is enabled.
    p.setColor(group, QPalette::PlaceholderText, muted);
    p.setColor(group, QPalette::Button, button);
    p.setColor(group, QPalette::ButtonText, off ? muted : text);
    p.setColor(group, QPalette::BrightText, Qt::white);
    p.setColor(group, QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    p.setColor(group, QPalette::HighlightedText, Qt::white);
    p.setColor(group, QPalette::ToolTipBase, QColor(0x30, 0x30, 0x30));
    p.setColor(group, QPalette::ToolTipText, text);
    // The edge colours run from light to dark around the button face: 0x50, 0x40, then the face at
    // 0x35, then 0x2C, 0x18 and black. Styles draw raised and sunken frames from these roles, so a
    // change to one should keep the order.
    p.setColor(group, QPalette::Light, QColor(0x50, 0x50, 0x50));
    p.setColor(group, QPalette::Midlight, QColor(0x40, 0x40, 0x40));
    p.setColor(group, QPalette::Mid, QColor(0x2C, 0x2C, 0x2C));
    p.setColor(group, QPalette::Dark, QColor(0x18, 0x18, 0x18));
    p.setColor(group, QPalette::Shadow, Qt::black);
  }
  return p;
}

}  // namespace

// Builds the whole widget tree: controls first under their panels, then the layouts that place
// them, then the timers and connections, and at the end the helpers that receive the finished
// window. It is meant to run once per window, as a second run would make a second set of controls
// and overwrite the pointers to the first.
void TwMainW::CreateControls() {
  setObjectName(QStringLiteral("wMainW"));
  setWindowTitle(QStringLiteral("Zonvale Gold Desk"));
  resize(1280, 800);

  PanelBackGround = MakeNamed<QWidget>(this, QStringLiteral("PanelBackGround"));
  // Disabling a parent disables its children with it, so one call here holds back all the controls
  // placed under this panel, and one call releases them.
  PanelBackGround->setEnabled(false);  // the splash window enables it once everything is created
  setCentralWidget(PanelBackGround);

  // The program's look, also for the controls that colour themselves with a style sheet (they start
  // from the application's palette) and for the program's other windows.
  QApplication::setPalette(stagePalette());
  // Set before the child controls are made, because several blocks below copy a control's palette,
  // change one or two roles and set it back. The copies must already hold the stage colours, or
  // those controls would keep the platform's for the rest.
  setPalette(stagePalette());
  setAutoFillBackground(true);

  PanelTop = MakeNamed<QWidget>(PanelBackGround, QStringLiteral("PanelTop"));
  ButtonPlay = MakeNamed<QPushButton>(PanelTop, QStringLiteral("ButtonPlay"), QStringLiteral("Play"));
  // A dynamic property: QPushButton itself draws nothing from it, it only stores the number for
  // code that asks for it by this exact name.
  ButtonPlay->setProperty("imageIndex", 0);
  ImageLoop = MakeNamed<QLabel>(PanelTop, QStringLiteral("ImageLoop"), QStringLiteral("Loop"));
  // Hidden explicitly, so it stays hidden when its panel is shown, and the row gives it no room
  // until something shows it. The other hide() calls on controls in layouts work the same way.
  ImageLoop->hide();
  LabelCurrent = MakeNamed<TElidedLabel>(PanelTop, QStringLiteral("LabelCurrent"), QStringLiteral("No song"));
  labelcursinger = MakeNamed<TElidedLabel>(PanelTop, QStringLiteral("labelcursinger"));
  LabelHave2nd = MakeNamed<QLabel>(PanelTop, QStringLiteral("LabelHave2nd"), QStringLiteral("2nd"));
  LabelHave2nd->hide();
  LabelNext = MakeNamed<TElidedLabel>(PanelTop, QStringLiteral("LabelNext"), QStringLiteral("STOP"));
  LabelNextSinger = MakeNamed<TElidedLabel>(PanelTop, QStringLiteral("LabelNextSinger"));
  SongVolume = makeVolume(PanelTop, QStringLiteral("SongVolume"), QStringLiteral("Song volume"));
  SecondTrackVolume = makeVolume(PanelTop, QStringLiteral("SecondTrackVolume"), QStringLiteral("Second track volume"));
  EditStartPoint = MakeNamed<QLineEdit>(PanelTop, QStringLiteral("EditStartPoint"), QStringLiteral("0"));
  EditStartPoint->setMaximumWidth(80);
  ButtonMarkers = MakeNamed<QPushButton>(PanelTop, QStringLiteral("ButtonMarkers"), QStringLiteral("Markers"));
  // Disabled on its own account, so enabling PanelBackGround later does not enable it; that takes
  // a call on the button itself.
  ButtonMarkers->setEnabled(false);
  ButtonEvents = MakeNamed<QPushButton>(PanelTop, QStringLiteral("ButtonEvents"), QStringLiteral("Events"));
  ButtonEvents->setToolTip(QStringLiteral("Events"));
  ButtonEvents->setProperty("imageIndex", 8);
  ButtonPre = MakeNamed<QPushButton>(PanelTop, QStringLiteral("ButtonPre"), QStringLiteral("Cue"));
  ButtonKarEditor = MakeNamed<QPushButton>(PanelTop, QStringLiteral("ButtonKarEditor"), QStringLiteral("Editor"));
  ButtonCloseApp = MakeNamed<QPushButton>(PanelTop, QStringLiteral("ButtonCloseApp"), QStringLiteral("Exit"));
  ButtonOpen = MakeNamed<QPushButton>(PanelTop, QStringLiteral("ButtonOpen"), QStringLiteral("Open"));
  ButtonOpen->setProperty("imageIndex", 17);
  // In hosted mode the account button is not made and its pointer stays null. The code below that
  // places and connects it therefore tests the pointer, and any new use has to do so too.
  if (!HostedMode) {
    ButtonMyAccount = MakeNamed<QPushButton>(PanelTop, QStringLiteral("ButtonMyAccount"), QStringLiteral("My Account"));
    ButtonMyAccount->setProperty("style", QStringLiteral("buttonstyleExtraFunctions2"));
  }
  LabelCurrentMime = MakeNamed<QLabel>(PanelTop, QStringLiteral("LabelCurrentMime"));
  LabelNextMime = MakeNamed<QLabel>(PanelTop, QStringLiteral("LabelNextMime"));
  LabelTempo = MakeNamed<QLabel>(PanelTop, QStringLiteral("LabelTempo"), QStringLiteral("T:100"));
  LabelTone = MakeNamed<QLabel>(PanelTop, QStringLiteral("LabelTone"), QStringLiteral("Key 0"));
  LabelTimeSig = MakeNamed<QLabel>(PanelTop, QStringLiteral("LabelTimeSig"), QStringLiteral("-"));
  LabelMet = MakeNamed<QLabel>(PanelTop, QStringLiteral("LabelMet"), QStringLiteral("-"));
  LabelTimeTitle = MakeNamed<QLabel>(PanelTop, QStringLiteral("LabelTimeTitle"), QStringLiteral("Current"));
  LabelTime = MakeNamed<QLabel>(PanelTop, QStringLiteral("LabelTime"), QStringLiteral("00:00"));
  LabelDuration = MakeNamed<QLabel>(PanelTop, QStringLiteral("LabelDuration"), QStringLiteral("00:00"));
  LabelToneNext = MakeNamed<QLabel>(PanelTop, QStringLiteral("LabelToneNext"), QStringLiteral("Key -"));
  LabelTempoNext = MakeNamed<QLabel>(PanelTop, QStringLiteral("LabelTempoNext"), QStringLiteral("T: -"));
  LabelSonglistName = MakeNamed<TElidedLabel>(PanelTop, QStringLiteral("LabelSonglistName"));
  ButtonModeNext = MakeNamed<QPushButton>(PanelTop, QStringLiteral("ButtonModeNext"), QStringLiteral("Next mode"));
  ButtonKarMon = MakeNamed<QPushButton>(PanelTop, QStringLiteral("ButtonKarMon"), QStringLiteral("Monitor"));
  ButtonKarMon->setProperty("imageIndex", 6);
  ButtonKarMon->setCheckable(true);  // checked while the monitor is open
  ButtonMixer = MakeNamed<QPushButton>(PanelTop, QStringLiteral("ButtonMixer"), QStringLiteral("Mixer"));
  ButtonMixer->setToolTip(QStringLiteral("Mixer / Edit [X]"));
  ButtonMixer->setProperty("imageIndex", 19);
  ButtonBackGround = MakeNamed<TBackSongsButton>(PanelTop, QStringLiteral("ButtonBackGround"), QStringLiteral("Background"));
  ProgressSeek = MakeFlatBar(PanelTop, QStringLiteral("ProgressSeek"));
  ProgressSeek->setMaximumHeight(12);
  ProgressSeek->hide();

  ButtonStartPlay = MakeNamed<QPushButton>(PanelTop, QStringLiteral("ButtonStartPlay"), QStringLiteral("START / NEXT"));
  ButtonStop = MakeNamed<QPushButton>(PanelTop, QStringLiteral("ButtonStop"), QStringLiteral("Stop"));
  ButtonRR = MakeNamed<QPushButton>(PanelTop, QStringLiteral("ButtonRR"), QStringLiteral("<<"));
  ButtonFF = MakeNamed<QPushButton>(PanelTop, QStringLiteral("ButtonFF"), QStringLiteral(">>"));
  ButtonToneMeno = MakeNamed<QPushButton>(PanelTop, QStringLiteral("ButtonToneMeno"), QStringLiteral("Key -"));
  ButtonTonePiu = MakeNamed<QPushButton>(PanelTop, QStringLiteral("ButtonTonePiu"), QStringLiteral("Key +"));
  ButtonTempoMeno = MakeNamed<QPushButton>(PanelTop, QStringLiteral("ButtonTempoMeno"), QStringLiteral("T -"));
  ButtonTempoPiu = MakeNamed<QPushButton>(PanelTop, QStringLiteral("ButtonTempoPiu"), QStringLiteral("T +"));
  ButtonMute = MakeNamed<QPushButton>(PanelTop, QStringLiteral("ButtonMute"), QStringLiteral("Melody ON"));
  // The button starts with the shorter caption but reserves the width of the longer one, plus 24
  // pixels for its frame and padding, so the transport row does not shift when the caption
  // changes.
  ButtonMute->setMinimumWidth(ButtonMute->fontMetrics().horizontalAdvance(QStringLiteral("Melody OFF")) + 24);
  TrackMainVolume = makeVolume(PanelTop, QStringLiteral("TrackMainVolume"), QStringLiteral("Master volume"));

  // Two rows in the order of reading: the transport and the master volume; then the song, the next song,
  // the song's own volumes and start point, and the song's tools. Titles and names take the room left.
  auto* transportRow = new QHBoxLayout;
  transportRow->setObjectName(QStringLiteral("LayoutTransportRow"));
  // The list type is written out because the controls are pointers to different classes; a bare
  // braced list would give the compiler no common element type. The order in the list is the order
  // on screen.
  for (QWidget* w : std::initializer_list<QWidget*>{ButtonStartPlay, ButtonPlay, ButtonStop, ButtonRR, ButtonFF,
                                                    ButtonToneMeno, ButtonTonePiu, ButtonTempoMeno, ButtonTempoPiu,
                                                    ButtonMute, TrackMainVolume})
    transportRow->addWidget(w);
  if (ButtonMyAccount != nullptr) transportRow->addWidget(ButtonMyAccount);
  // The stretch takes up the spare width, which keeps the controls before it packed at the left
  // and pushes ButtonOpen to the right edge.
  transportRow->addStretch(1);
  transportRow->addWidget(ButtonOpen);  // the song row has no room left for it
  auto* songRow = new QHBoxLayout;
  songRow->setObjectName(QStringLiteral("LayoutSongRow"));
  for (QWidget* w : std::initializer_list<QWidget*>{ImageLoop, LabelCurrent, labelcursinger, LabelHave2nd, LabelNext,
                                                    LabelNextSinger}) {
    const bool title = w == LabelCurrent || w == LabelNext;
    const bool name = w == labelcursinger || w == LabelNextSinger;
    // Titles get three shares of the spare width, singers one, and the rest keep their own size.
    // With two titles and two singers that makes eight shares: out of 800 pixels a title gets
    // about 300 and a singer about 100.
    songRow->addWidget(w, title ? 3 : name ? 1 : 0);
  }
  // The song boxes take two lines: the song's two volumes stand one above the other beside them, which
  // leaves the titles their width.
  auto* volumes = new QVBoxLayout;
  volumes->setSpacing(0);
  volumes->addWidget(SongVolume);
  volumes->addWidget(SecondTrackVolume);
  songRow->addLayout(volumes);
  for (QWidget* w : std::initializer_list<QWidget*>{EditStartPoint, ButtonMarkers, ButtonEvents, ButtonPre,
                                                    ButtonKarEditor, ButtonCloseApp})
    songRow->addWidget(w);
  // Given PanelTop in its constructor, the layout installs itself there, and the two rows become
  // its children when added. Qt deletes them with the panel, so no pointer to them has to be kept.
  auto* top = new QVBoxLayout(PanelTop);
  top->setContentsMargins(0, 0, 0, 0);
  top->setSpacing(0);  // the song row takes two lines: the rows stand close
  top->addLayout(transportRow);
  top->addLayout(songRow);
  // The second row of the top bars: the song's tempo, key, beat and time, the next song's settings.
  PanelExtended = MakeNamed<QWidget>(PanelBackGround, QStringLiteral("PanelExtended"));
  auto* extended = new QHBoxLayout(PanelExtended);
  extended->setContentsMargins(0, 0, 0, 0);
  // The samples are only measured, not shown. Each is the longest form its label should take:
  // T:888 leaves room for a three-digit tempo, Key -12 for a sign and two digits, and -88:88 for a
  // time with a minus. A new longer form needs a longer sample here.
  reserveWidth(LabelCurrentMime, QStringLiteral("Youtube"));
  reserveWidth(LabelNextMime, QStringLiteral("Youtube"));
  reserveWidth(LabelTempo, QStringLiteral("T:888"));
  reserveWidth(LabelTone, QStringLiteral("Key -12"));
  reserveWidth(LabelTimeSig, QStringLiteral("88/88"));
  reserveWidth(LabelMet, QStringLiteral("888:88"));
  reserveWidth(LabelTimeTitle, QStringLiteral("Remaining"));
  reserveWidth(LabelTime, QStringLiteral("-88:88"));
  reserveWidth(LabelDuration, QStringLiteral("88:88"));
  reserveWidth(LabelToneNext, QStringLiteral("Key -12"));
  reserveWidth(LabelTempoNext, QStringLiteral("T: 888 %"));
  // The labels the tick writes while a song plays stand in boxes of their own (TSteadyLabelBox).
  const std::initializer_list<QLabel*> ticking{LabelTempo, LabelTone, LabelTimeSig, LabelMet, LabelTimeTitle,
                                               LabelTime, LabelToneNext, LabelTempoNext};
  for (QWidget* w : std::initializer_list<QWidget*>{LabelCurrentMime, LabelTempo, LabelTone, LabelTimeSig, LabelMet,
                                                    LabelTimeTitle, LabelTime, LabelDuration, ProgressSeek,
                                                    LabelNextMime, LabelToneNext, LabelTempoNext,
                                                    LabelSonglistName, ButtonModeNext, ButtonKarMon, ButtonMixer,
                                                    ButtonBackGround}) {
    // The cast gives null for the buttons and the seek bar, which the test below uses to leave
    // them out before it searches the list.
    auto* label = qobject_cast<QLabel*>(w);
    // Only a label found in ticking is wrapped in a box; for the rest the control itself goes into
    // the row. LabelDuration is a label but not in the list, so it goes in bare, while LabelTime
    // goes in inside its box.
    QWidget* item = label && std::find(ticking.begin(), ticking.end(), label) != ticking.end()
                        ? new TSteadyLabelBox(label, PanelExtended)
                        : w;
    // These controls were made under PanelTop. Moving them here makes them follow PanelExtended
    // when it is shown, hidden or disabled. A new box already has this parent, so the call changes
    // nothing for it.
    item->setParent(PanelExtended);
    // The songlist name takes the spare width; the other items keep their natural size, so a long
    // name is what gives way when the window narrows.
    extended->addWidget(item, w == LabelSonglistName ? 1 : 0);
  }

  // The song list: search bar, grid, status bars; the grid's layout docks the whole column.
  PanelSongList = MakeNamed<QWidget>(PanelBackGround, QStringLiteral("PanelSongList"));
  PanelSongList->hide();
  SongListSearchBar = MakeNamed<QWidget>(PanelSongList, QStringLiteral("SongListSearchBar"));
  EditSearch = MakeNamed<QLineEdit>(SongListSearchBar, QStringLiteral("EditSearch"));
  ButtonMoveUp = MakeNamed<QPushButton>(SongListSearchBar, QStringLiteral("ButtonMoveUp"), QStringLiteral("Up"));
  ButtonMoveDown = MakeNamed<QPushButton>(SongListSearchBar, QStringLiteral("ButtonMoveDown"), QStringLiteral("Down"));
  ButtonSlistClose = MakeNamed<QPushButton>(SongListSearchBar, QStringLiteral("ButtonSlistClose"), QStringLiteral("X"));
  auto* search = new QHBoxLayout(SongListSearchBar);
  for (QWidget* w : std::initializer_list<QWidget*>{EditSearch, ButtonMoveUp, ButtonMoveDown, ButtonSlistClose})
    search->addWidget(w);

  StringGrid1 = MakeNamed<QTableWidget>(PanelSongList, QStringLiteral("StringGrid1"));
  // The grid starts with one column and no rows; both headers are hidden, so the cells alone make
  // up the list.
  StringGrid1->setColumnCount(1);
  StringGrid1->horizontalHeader()->hide();
  StringGrid1->verticalHeader()->hide();
  // Neither a double click nor a key opens a cell's editor, so editing has to be started from
  // code.
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // At most one cell can be selected, which matches the single cell that SongGridSelection returns
  // and SetSongGridSelection takes.
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid1->setShowGrid(true);
  // With this policy a right click only emits customContextMenuRequested. PopupMenuSongList does
  // not open by itself; a handler of that signal has to show it.
  StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  {
    // The cells paint their own selection (an outline): the row under them stays as dark as the rest.
    QPalette cells = StringGrid1->palette();
    // Highlight becomes the same colour as Base, so the blue 2A82DA gives way to 141414 and Qt's
    // own selection fill can't be seen. The disabled group is left as it was.
    for (auto group : {QPalette::Active, QPalette::Inactive})
      cells.setColor(group, QPalette::Highlight, cells.color(group, QPalette::Base));
    StringGrid1->setPalette(cells);
  }
  // The grid is the menu's parent and the menu owns its actions, so all of them go when the grid
  // is deleted.
  PopupMenuSongList = new QMenu(StringGrid1);
  PopupMenuSongList->setObjectName(QStringLiteral("PopupMenuSongList"));
  MenuCellEdit = PopupMenuSongList->addAction(QStringLiteral("Edit"));
  MenuCellEdit->setObjectName(QStringLiteral("MenuCellEdit"));
  PopupMenuSongList->addSeparator();
  MenuPick = PopupMenuSongList->addAction(QStringLiteral("Pick"));
  MenuPick->setObjectName(QStringLiteral("MenuPick"));
  MenuRelease = PopupMenuSongList->addAction(QStringLiteral("Release"));
  MenuRelease->setObjectName(QStringLiteral("MenuRelease"));

  SongListStatusBar = MakeNamed<QWidget>(PanelSongList, QStringLiteral("SongListStatusBar"));
  LabelSongListInfo = MakeNamed<TElidedLabel>(SongListStatusBar, QStringLiteral("LabelSongListInfo"));
  ButtonAddF10 = MakeNamed<QPushButton>(SongListStatusBar, QStringLiteral("ButtonAddF10"), QStringLiteral("Add F10"));
  ButtonDelF10 = MakeNamed<QPushButton>(SongListStatusBar, QStringLiteral("ButtonDelF10"), QStringLiteral("Del. Song"));
  ButtonClearF10 = MakeNamed<QPushButton>(SongListStatusBar, QStringLiteral("ButtonClearF10"),
      QStringLiteral("Clear F10"));
  ButtonSlistInfo = MakeNamed<QPushButton>(SongListStatusBar, QStringLiteral("ButtonSlistInfo"),
      QStringLiteral("L R S M"));
  {
    // Crimson reads only on a light face (5:1 on white).
    QPalette crimson = ButtonSlistInfo->palette();
    crimson.setColor(QPalette::Button, Qt::white);
    crimson.setColor(QPalette::ButtonText, QColor(0xDC, 0x14, 0x3C));
    ButtonSlistInfo->setPalette(crimson);
  }
  ButtonSlClose2 = MakeNamed<QPushButton>(SongListStatusBar, QStringLiteral("ButtonSlClose2"), QStringLiteral("X"));
  ButtonDelSong = MakeNamed<QPushButton>(SongListStatusBar, QStringLiteral("ButtonDelSong"), QStringLiteral("Del"));
  ButtonDelSong->hide();
  CheckAllSonglist = MakeNamed<QCheckBox>(SongListStatusBar, QStringLiteral("CheckAllSonglist"),
                                     QStringLiteral("Search in the entire database"));
  CheckSearchEx = MakeNamed<QCheckBox>(SongListStatusBar, QStringLiteral("CheckSearchEx"),
                                  QStringLiteral("Search also by Singer and more"));
  SongListStatusBarF10 = MakeNamed<QWidget>(PanelSongList, QStringLiteral("SongListStatusBarF10"));
  EditF10Name = MakeNamed<QLineEdit>(SongListStatusBarF10, QStringLiteral("EditF10Name"));
  EditF10Name->setMaxLength(32);
  ButtonSaveF10 = MakeNamed<QPushButton>(SongListStatusBarF10, QStringLiteral("ButtonSaveF10"),
      QStringLiteral("Save F10 SongList"));
  ButtonF10Rename = MakeNamed<QPushButton>(SongListStatusBarF10, QStringLiteral("ButtonF10Rename"),
      QStringLiteral("Rename F10"));
  auto* f10 = new QHBoxLayout(SongListStatusBarF10);
  for (QWidget* w : std::initializer_list<QWidget*>{EditF10Name, ButtonSaveF10, ButtonF10Rename}) f10->addWidget(w);
  SongListStatusBarF10->hide();
  auto* songList = new QVBoxLayout(PanelSongList);
  songList->setContentsMargins(0, 0, 0, 0);
  songList->addWidget(SongListSearchBar);
  // The grid alone has a stretch, so it takes the height that the bars leave. The F10 bar is
  // hidden and uses no height until it is shown, when the grid shrinks to make room.
  songList->addWidget(StringGrid1, 1);
  songList->addWidget(SongListStatusBarF10);
  songList->addWidget(SongListStatusBar);

  // The chooser of songlists: ten slot buttons of the chosen group, all songs, close.
  for (int i = 0; i < 12; ++i) {
    // The index picks the caption: 0 gives "Song list 1", 8 gives "Song list 9", 9 is the
    // temporary list, 10 stands for all lists and 11 closes.
    const QString caption = i < 9 ? QStringLiteral("Song list %1").arg(i + 1)
                            : i == 9 ? QStringLiteral("Song list 10  (temp)")
                            : i == 10 ? QStringLiteral("ALL SONGLISTS")
                                      : QStringLiteral("x");
    // Made without a parent because PanelLists does not exist yet. Until the loop further down
    // gives it one, nothing owns the button, and showing it would open it as a window of its own.
    // Object names count from 1 while the array counts from 0.
    auto* b = MakeNamed<QPushButton>(nullptr, QStringLiteral("SlistSpButton%1").arg(i + 1), caption);
    // The ten slots carry their index, 0 to 9. The tags 42 and -255 lie outside that range, so
    // code that reads only the tag can tell the last two buttons from a slot.
    b->setProperty("Tag", i < 10 ? i : i == 10 ? 42 : -255);
    SlistSpButton[std::size_t(i)] = b;
  }
  {
    // Index 10 is the button for all songlists, so this has to follow the loop that creates it.
    // Only the text turns gold; the other roles keep the stage colours.
    QPalette gold = SlistSpButton[10]->palette();
    gold.setColor(QPalette::ButtonText, QColor(0xFF, 0xD7, 0x00));
    SlistSpButton[10]->setPalette(gold);
  }
  const QStringList groups{QStringLiteral("0..10"), QStringLiteral("11.20"), QStringLiteral("21..30"),
                           QStringLiteral("31..40")};
  for (int g = 0; g < 4; ++g) {
    RadioSongList[std::size_t(g)] = MakeNamed<QRadioButton>(nullptr, QStringLiteral("RadioSongList%1").arg(g + 1),
        groups[g]);
    // The tag is the group's index, 0 to 3, while the object name counts from 1, as with the slot
    // buttons.
    RadioSongList[std::size_t(g)]->setProperty("Tag", g);
  }
  // The first group is chosen from the start, so code that looks for the checked button finds one
  // before the user has clicked.
  RadioSongList[0]->setChecked(true);
  ButtonSongList = MakeNamed<QPushButton>(this, QStringLiteral("ButtonSongList"), QStringLiteral("Song Lists"));
  ButtonCurrSonglist = MakeNamed<QPushButton>(this, QStringLiteral("ButtonCurrSonglist"), QStringLiteral("List"));
  ButtonMYSONGS = MakeNamed<QPushButton>(this, QStringLiteral("ButtonMYSONGS"), QStringLiteral("My songs"));
  ButtonMYSONGS->setProperty("Tag", -1);

  // The karaoke panel: the karaoke rows, the songbook in their place when it is chosen.
  PanelKaraoke = MakeNamed<QWidget>(PanelBackGround, QStringLiteral("PanelKaraoke"));
  {
    QPalette stage = PanelKaraoke->palette();
    stage.setColor(QPalette::Window, Qt::black);
    stage.setColor(QPalette::WindowText, Qt::white);
    PanelKaraoke->setPalette(stage);
    // A child widget leaves its background unpainted by default. Without this the window's grey
    // would show through instead of the black set above.
    PanelKaraoke->setAutoFillBackground(true);
  }
  LabelFullScreenName = MakeNamed<TElidedLabel>(PanelKaraoke, QStringLiteral("LabelFullScreenName"));
  KaraokeView = MakeNamed<TKaraokeScreenWidget>(PanelKaraoke, QStringLiteral("KaraokeView"));
  LayoutSongBook = MakeNamed<QWidget>(PanelKaraoke, QStringLiteral("LayoutSongBook"));
  LayoutSongBook->hide();
  LabelFullScreenTime = MakeNamed<QLabel>(PanelKaraoke, QStringLiteral("LabelFullScreenTime"));
  LabelFullScreenTime->hide();
  ImageLogo = MakeNamed<QLabel>(PanelKaraoke, QStringLiteral("ImageLogo"), QStringLiteral("Zonvale"));
  ImageLogo->setAlignment(Qt::AlignCenter);
  ImageBackground = MakeNamed<TPictureView>(PanelKaraoke, QStringLiteral("ImageBackground"));
  ImageCDG = MakeNamed<TCdgView>(PanelKaraoke, QStringLiteral("ImageCDG"));
  ImageCDG->hide();
  ImageMelody = MakeNamed<QLabel>(PanelKaraoke, QStringLiteral("ImageMelody"), QStringLiteral("Melody"));
  ImageMelody->hide();
  ImageReopen = MakeNamed<QLabel>(PanelKaraoke, QStringLiteral("ImageReopen"), QStringLiteral("Reopen"));
  ImageReopen->hide();
  PanelTEXT = MakeNamed<QWidget>(PanelKaraoke, QStringLiteral("PanelTEXT"));
  PanelTEXT->hide();
  RectangleVideo = MakeNamed<QWidget>(PanelKaraoke, QStringLiteral("RectangleVideo"));
  RectangleVideo->hide();
  ButtonReturnVideo = MakeNamed<QPushButton>(PanelKaraoke, QStringLiteral("ButtonReturnVideo"),
      QStringLiteral("Video"));
  ButtonReturnVideo->hide();
  TMSFNCWebBrowserMain = MakeNamed<QWidget>(PanelKaraoke, QStringLiteral("TMSFNCWebBrowserMain"));
  TMSFNCWebBrowserMain->hide();
  ProgressMelody = MakeFlatBar(PanelKaraoke, QStringLiteral("ProgressMelody"));
  ProgressMelody->hide();
  Progresschord = MakeFlatBar(PanelKaraoke, QStringLiteral("Progresschord"));
  Progresschord->hide();
  // The animation finds the property by its name at run time, so renaming paintedValue in the bar
  // would still compile but stop the bar from moving.
  Panimationchord = new QPropertyAnimation(Progresschord, "paintedValue", this);
  Panimationchord->setObjectName(QStringLiteral("Panimationchord"));
  // The bar runs down from full to empty in a second: after 250 ms it stands at 75. Nothing starts
  // it here.
  Panimationchord->setStartValue(100);
  Panimationchord->setEndValue(0);
  Panimationchord->setDuration(1000);
  ListChords = MakeNamed<TChordRow>(PanelKaraoke, QStringLiteral("ListChords"));
  ListChords->setFlow(QListView::LeftToRight);
  ListChords->setMaximumHeight(40);
  ListChords->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (int i = 0; i < 9; ++i) {
    // Constructing an item with the list as its parent appends it and gives the list ownership, so
    // clearing the list would delete the items and leave ChordBoxItems with dangling pointers.
    ChordBoxItems[std::size_t(i)] = new QListWidgetItem(ListChords);
    // A list item is not a QObject and has no object name, so its name is kept in the user data.
    ChordBoxItems[std::size_t(i)]->setData(Qt::UserRole, QStringLiteral("ChordBoxItem%1").arg(i + 1));
    // Nine items of 72 pixels make a row 648 wide. The 32 pixels of height fit under the row's
    // maximum of 40.
    ChordBoxItems[std::size_t(i)]->setSizeHint(QSize(72, 32));
  }
  ListChords->hide();
  SAnimationChord = new QVariantAnimation(this);
  SAnimationChord->setObjectName(QStringLiteral("SAnimationChord"));
  SAnimationChord->setStartValue(0.0);
  // The distance is the width of one chord box, so a full run moves the row left by exactly one
  // chord. It has to change together with the 72 in the size hint above.
  SAnimationChord->setEndValue(-72.0);
  SAnimationChord->setDuration(250);
  // The background picture fills the panel behind everything else of it.
  auto* karaokeContent = new QWidget(PanelKaraoke);
  // Widgets added to the same cell of a grid layout overlap and each get the whole cell, which is
  // how the picture and the content share the panel.
  auto* karaokeStack = new QGridLayout(PanelKaraoke);
  karaokeStack->setContentsMargins(0, 0, 0, 0);
  karaokeStack->addWidget(ImageBackground, 0, 0);
  // The content was created after the picture, and later siblings lie on top, so it stays in front
  // of it.
  karaokeStack->addWidget(karaokeContent, 0, 0);
  // Adding a widget to this layout also moves it from PanelKaraoke to karaokeContent, so the
  // parent given at creation is not the final one.
  auto* karaoke = new QVBoxLayout(karaokeContent);
  karaoke->addWidget(LabelFullScreenName);
  karaoke->addWidget(ListChords);
  karaoke->addWidget(Progresschord);
  karaoke->addWidget(ProgressMelody);
  // The stage: the karaoke rows or the songbook page, and the CD+G picture in front of them over the
  // same whole place, stretched to it. Beside the rows it would get only a share of the panel, and a
  // picture squeezed below them.
  auto* stage = new QGridLayout;
  stage->setContentsMargins(0, 0, 0, 0);
  stage->addWidget(KaraokeView, 0, 0);
  stage->addWidget(LayoutSongBook, 0, 0);
  stage->addWidget(ImageCDG, 0, 0);
  // The idle logo lies over the stage rather than in a row of its own: shown as a song is reset with the
  // list open, a row would raise the window's minimum past a 720-high screen and grow the window.
  stage->addWidget(ImageLogo, 0, 0, Qt::AlignCenter);
  // The logo covers part of the rows, so clicks on it go through to what lies under it.
  ImageLogo->setAttribute(Qt::WA_TransparentForMouseEvents);
  karaoke->addLayout(stage, 1);
  // The stage, the text panel and the video area have the same stretch. The last two start hidden,
  // so the stage has the height to itself; any two shown together split it about evenly.
  karaoke->addWidget(PanelTEXT, 1);
  karaoke->addWidget(RectangleVideo, 1);
  karaoke->addWidget(LabelFullScreenTime);
  // The raise has to come after addLayout, which is what moves the stage's widgets under
  // karaokeContent and sets their order there. ImageLogo was added later and would otherwise lie
  // over the picture.
  ImageCDG->raise();

  // The toast floats over the window (placed by Warning), outside every layout.
  PanelWarning = MakeNamed<QWidget>(this, QStringLiteral("PanelWarning"));
  PanelWarning->resize(412, 87);  // sized to each notice by Warning
  // The selector matches the object name, so the background stays on the panel and is not passed
  // on to the label inside; renaming the panel would lose it. An alpha of 204 out of 255 is 80
  // percent opaque.
  PanelWarning->setStyleSheet(QStringLiteral("#PanelWarning { background-color: rgba(40, 40, 40, 204); border-radius: 8px; }"));
  LabelWarning = MakeNamed<QLabel>(PanelWarning, QStringLiteral("LabelWarning"));
  LabelWarning->setAlignment(Qt::AlignCenter);
  LabelWarning->setWordWrap(true);
  {
    QFont size = LabelWarning->font();
    size.setPointSize(14);
    LabelWarning->setFont(size);
    QPalette gold = LabelWarning->palette();
    gold.setColor(QPalette::WindowText, QColor(0xFF, 0xD7, 0x00));
    LabelWarning->setPalette(gold);
  }
  auto* warning = new QHBoxLayout(PanelWarning);
  // The bottom margin of 30 against 10 at the top sets the text above the middle. At the initial
  // 412 by 87 the label gets 402 by 47 pixels.
  warning->setContentsMargins(5, 10, 5, 10 + 20);
  warning->addWidget(LabelWarning);
  PanelWarning->hide();

  // The wait before the next song.
  PanelWait = MakeNamed<QWidget>(PanelBackGround, QStringLiteral("PanelWait"));
  LabelWait = MakeNamed<QLabel>(PanelWait, QStringLiteral("LabelWait"));
  (new QHBoxLayout(PanelWait))->addWidget(LabelWait);
  PanelWait->hide();

  // Panels filled by their own modules; hidden until those show them.
  PanelLists = MakeNamed<QWidget>(PanelBackGround, QStringLiteral("PanelLists"));
  // The slot buttons are in no layout, so the panel's own layout counts only the radio buttons.
  // The fixed minimum keeps room for the buttons as well.
  PanelLists->setMinimumSize(640, 105);
  for (QPushButton* b : SlistSpButton) b->setParent(PanelLists);  // placed by ArrangeSongListButtons
  auto* radios = new QVBoxLayout;
  for (QRadioButton* r : RadioSongList) {
    // Radio buttons exclude one another only among children of the same parent, so it is this
    // shared parent that makes the four act as one choice.
    r->setParent(PanelLists);
    radios->addWidget(r);
  }
  auto* listsRow = new QHBoxLayout(PanelLists);
  // The stretch comes first and pushes the radio buttons to the right edge, leaving the left of
  // the panel to the slot buttons.
  listsRow->addStretch(1);
  listsRow->addLayout(radios);
  PanelLists->hide();
  PanelGridFn = MakeNamed<QWidget>(PanelBackGround, QStringLiteral("PanelGridFn"));
  PanelGridFn->hide();
  PanelPreascolto = MakeNamed<QWidget>(PanelBackGround, QStringLiteral("PanelPreascolto"));
  LabelPreTime = MakeNamed<QLabel>(PanelPreascolto, QStringLiteral("LabelPreTime"), QStringLiteral("00:00:000"));
  (new QHBoxLayout(PanelPreascolto))->addWidget(LabelPreTime);
  PanelPreascolto->hide();
  PanelMixer = MakeNamed<QWidget>(PanelBackGround, QStringLiteral("PanelMixer"));
  // The array counts from 0 and the names from 1: LabelInst[0] is LabelInst1 and LabelInst[15] is
  // LabelInst16.
  for (int i = 0; i < 16; ++i)
    LabelInst[std::size_t(i)] = MakeNamed<QLabel>(PanelMixer, QStringLiteral("LabelInst%1").arg(i + 1));
  VertScrollBoxDetail = MakeNamed<QWidget>(PanelMixer, QStringLiteral("VertScrollBoxDetail"));
  VertScrollBoxDetail->hide();
  RectangleChSel = MakeNamed<QWidget>(PanelMixer, QStringLiteral("RectangleChSel"));
  RectangleChSel->hide();
  PanelMixer->hide();
  ProgressSeekBottom = MakeFlatBar(PanelBackGround, QStringLiteral("ProgressSeekBottom"));
  ProgressSeekBottom->setFixedHeight(14);  // tall enough to aim a click at
  ProgressSeekBottom->setCursor(Qt::PointingHandCursor);
  ProgressSeekBottom->setToolTip(QStringLiteral("Click to move in the song"));
  {
    QPalette track = ProgressSeekBottom->palette();
    track.setColor(QPalette::Base, QColor(0x50, 0x50, 0x50));  // the bar's whole length shows
    ProgressSeekBottom->setPalette(track);
  }

  LabelDebug = MakeNamed<QLabel>(PanelBackGround, QStringLiteral("LabelDebug"));

  auto* body = new QHBoxLayout;
  body->setObjectName(QStringLiteral("LayoutBody"));
  // The song list and the karaoke panel share the width one to two, after the mixer has taken its
  // own. Of 1200 pixels the list gets about 400 and the karaoke 800; with the list hidden the
  // karaoke takes it all.
  body->addWidget(PanelSongList, 1);
  body->addWidget(PanelKaraoke, 2);
  body->addWidget(PanelMixer);  // docked at the right
  auto* root = new QVBoxLayout(PanelBackGround);
  root->addWidget(PanelTop);
  root->addWidget(PanelExtended);
  root->addWidget(PanelWait);
  root->addWidget(PanelLists);
  root->addWidget(PanelGridFn);
  // The body is the only row with a stretch, so it absorbs changes of the window's height. The
  // hidden panels above and below use no height, and showing one takes its height from the body.
  root->addLayout(body, 1);
  root->addWidget(PanelPreascolto);
  root->addWidget(ProgressSeekBottom);
  root->addWidget(LabelDebug);

  StatusBar1 = MakeNamed<QStatusBar>(this, QStringLiteral("StatusBar1"));
  setStatusBar(StatusBar1);
  // Adding the buttons moves them from the window into the status bar, which places them from the
  // left in this order.
  StatusBar1->addWidget(ButtonSongList);
  StatusBar1->addWidget(ButtonCurrSonglist);
  StatusBar1->addWidget(ButtonMYSONGS);

  TimerEvent = MakeNamed<QTimer>(this, QStringLiteral("TimerEvent"));
  // Only the interval is set, ten ticks a second once running; neither this timer nor the next is
  // started here.
  TimerEvent->setInterval(100);
  connect(TimerEvent, &QTimer::timeout, this, &TwMainW::TimerEventTimer);
  TimerTempoGap = MakeNamed<QTimer>(this, QStringLiteral("TimerTempoGap"));
  TimerTempoGap->setInterval(250);
  connect(TimerTempoGap, &QTimer::timeout, this, &TwMainW::TimerTempoGapTimer);
  // The animation has no target object, so its values reach the row only through this connection.
  // The cast drops the fraction: -28.8 becomes -28.
  connect(SAnimationChord, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& x) { ListChords->SlideTo(int(x.toDouble())); });
  // The finished signal comes only when the animation reaches its end; a call to stop() halfway
  // does not run this handler.
  connect(SAnimationChord, &QVariantAnimation::finished, this, &TwMainW::SAnimationChordFinish);
  connect(ButtonCloseApp, &QPushButton::clicked, this, &TwMainW::ButtonCloseAppClick);
  if (ButtonMyAccount != nullptr)
    connect(ButtonMyAccount, &QPushButton::clicked, this, &TwMainW::ButtonMyAccountClick);

  // The test recorder's buttons: in no layout, never shown.
  Button1 = MakeNamed<QPushButton>(PanelBackGround, QStringLiteral("Button1"), QStringLiteral("Rec"));
  Button2 = MakeNamed<QPushButton>(PanelBackGround, QStringLiteral("Button2"), QStringLiteral("Stop rec"));
  // Being outside every layout is not enough to keep them off the screen: as children of
  // PanelBackGround they would appear in its corner together with it.
  Button1->hide();
  Button2->hide();
  connect(Button1, &QPushButton::clicked, this, &TwMainW::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TwMainW::Button2Click);

  // The helpers get the whole window and may reach for its controls, so they are made after the
  // controls above exist. A control that one of them needs has to be created before this line.
  Mixer = new TMixerPanel(*this);
  Menus = new TMainMenus(*this);
  CuePanel = new TCuePanel(*this);
  WebSearch = new TWebSearch(*this);
  // Comes last, when both the controls and the four helper objects are in place for the buttons to
  // be connected to.
  ConnectWindowButtons(*this);
}

}  // namespace zv
