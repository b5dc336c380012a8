// The main window's widgets: what the window description of the original held.
#include "shell/main_window.h"

#include "lyrics/karaoke_screen_widget.h"
#include "lyrics/flat_progress_bar.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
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

namespace zv {

namespace {

// Builds a widget or timer with the parent as the last constructor argument, where Qt classes
// expect it: make<QPushButton>(PanelTop, name, "Play") runs new QPushButton("Play", PanelTop). The
// parent then owns the object and deletes it. With a null parent nobody owns it until a later
// setParent or layout call.
template <class W, class... Args>
W* make(QWidget* parent, const QString& name, Args&&... args) {
  auto* w = new W(std::forward<Args>(args)..., parent);
  // The object name is more than a label: style sheet selectors such as #PanelKaraoke match on it,
  // so renaming a control can silently drop its styling.
  w->setObjectName(name);
  return w;
}

// The bar is a TFlatProgressBar handed out as its base class, so callers use only the QProgressBar
// interface. The 8 pixel height is a default that a caller may raise, as ProgressSeek does.
QProgressBar* makeBar(QWidget* parent, const QString& name, int maximum = 100) {
  auto* bar = make<TFlatProgressBar>(parent, name);
  bar->setRange(0, maximum);
  bar->setValue(0);
  bar->setTextVisible(false);
  bar->setMaximumHeight(8);
  return bar;
}

QSlider* makeVolume(QWidget* parent, const QString& name) {
  auto* s = make<QSlider>(parent, name, Qt::Horizontal);
  // The range has to come before the value: a new QSlider ends at 99, so setting 100 first would
  // be cut to 99.
  s->setRange(0, 100);
  s->setValue(100);
  s->setMaximumWidth(120);
  return s;
}

}  // namespace

// Builds the whole widget tree once, containers before their contents because make needs the
// parent pointer. Controls are created first and arranged afterwards, so a widget's place on
// screen follows the layout lists, not the order of creation. Control pointers start out null, so
// code that uses them must run after this method. Signals are connected at the end, when the
// starting values are already set and can trigger none of these handlers.
void TwMainW::CreateControls() {
  setObjectName(QStringLiteral("wMainW"));
  setWindowTitle(QStringLiteral("Zonvale Gold Desk"));
  resize(1280, 800);

  PanelBackGround = make<QWidget>(this, QStringLiteral("PanelBackGround"));
  // Disabling the container blocks input to everything inside it, including children added later
  // in this method. The status bar lies outside it and is not covered.
  PanelBackGround->setEnabled(false);  // the splash window enables it once everything is created
  setCentralWidget(PanelBackGround);

  PanelTop = make<QWidget>(PanelBackGround, QStringLiteral("PanelTop"));
  ButtonPlay = make<QPushButton>(PanelTop, QStringLiteral("ButtonPlay"), QStringLiteral("Play"));
  // A dynamic property that serves as shared state: TMainEditorServices::PlayImageIndex reads it
  // back as an integer. The name must match exactly, since a missing property would also read as
  // 0.
  ButtonPlay->setProperty("imageIndex", 0);
  ImageLoop = make<QLabel>(PanelTop, QStringLiteral("ImageLoop"), QStringLiteral("Loop"));
  ImageLoop->hide();
  LabelCurrent = make<QLabel>(PanelTop, QStringLiteral("LabelCurrent"), QStringLiteral("No song"));
  labelcursinger = make<QLabel>(PanelTop, QStringLiteral("labelcursinger"));
  LabelHave2nd = make<QLabel>(PanelTop, QStringLiteral("LabelHave2nd"), QStringLiteral("2nd"));
  LabelHave2nd->hide();
  LabelNext = make<QLabel>(PanelTop, QStringLiteral("LabelNext"), QStringLiteral("STOP"));
  LabelNextSinger = make<QLabel>(PanelTop, QStringLiteral("LabelNextSinger"));
  SongVolume = makeVolume(PanelTop, QStringLiteral("SongVolume"));
  SecondTrackVolume = makeVolume(PanelTop, QStringLiteral("SecondTrackVolume"));
  EditStartPoint = make<QLineEdit>(PanelTop, QStringLiteral("EditStartPoint"), QStringLiteral("0"));
  EditStartPoint->setMaximumWidth(80);
  ButtonMarkers = make<QPushButton>(PanelTop, QStringLiteral("ButtonMarkers"), QStringLiteral("Markers"));
  // An explicit disable outlasts the one on PanelBackGround: enabling the container later leaves
  // this button disabled until it is enabled itself.
  ButtonMarkers->setEnabled(false);
  ButtonEvents = make<QPushButton>(PanelTop, QStringLiteral("ButtonEvents"), QStringLiteral("Events"));
  ButtonEvents->setProperty("imageIndex", 8);
  ButtonPre = make<QPushButton>(PanelTop, QStringLiteral("ButtonPre"), QStringLiteral("Cue"));
  ButtonKarEditor = make<QPushButton>(PanelTop, QStringLiteral("ButtonKarEditor"), QStringLiteral("Editor"));
  ButtonCloseApp = make<QPushButton>(PanelTop, QStringLiteral("ButtonCloseApp"), QStringLiteral("Exit"));
  // From here to ProgressSeek the controls are created on PanelTop but only pass through it; the
  // loop that fills the second row moves them to PanelExtended.
  LabelCurrentMime = make<QLabel>(PanelTop, QStringLiteral("LabelCurrentMime"));
  LabelNextMime = make<QLabel>(PanelTop, QStringLiteral("LabelNextMime"));
  LabelTempo = make<QLabel>(PanelTop, QStringLiteral("LabelTempo"), QStringLiteral("T:100"));
  LabelTone = make<QLabel>(PanelTop, QStringLiteral("LabelTone"), QStringLiteral("Key 0"));
  LabelTimeSig = make<QLabel>(PanelTop, QStringLiteral("LabelTimeSig"), QStringLiteral("-"));
  // LabelMet and LabelTime also serve as data: TMainEditorServices hands their texts to the
  // karaoke editor, so a change of format here shows up there.
  LabelMet = make<QLabel>(PanelTop, QStringLiteral("LabelMet"), QStringLiteral("-"));
  LabelTimeTitle = make<QLabel>(PanelTop, QStringLiteral("LabelTimeTitle"), QStringLiteral("Current"));
  LabelTime = make<QLabel>(PanelTop, QStringLiteral("LabelTime"), QStringLiteral("00:00"));
  LabelDuration = make<QLabel>(PanelTop, QStringLiteral("LabelDuration"), QStringLiteral("00:00"));
  LabelToneNext = make<QLabel>(PanelTop, QStringLiteral("LabelToneNext"), QStringLiteral("Key -"));
  LabelTempoNext = make<QLabel>(PanelTop, QStringLiteral("LabelTempoNext"), QStringLiteral("T: -"));
  LabelSonglistName = make<QLabel>(PanelTop, QStringLiteral("LabelSonglistName"));
  ButtonModeNext = make<QPushButton>(PanelTop, QStringLiteral("ButtonModeNext"), QStringLiteral("Next mode"));
  ButtonKarMon = make<QPushButton>(PanelTop, QStringLiteral("ButtonKarMon"), QStringLiteral("Monitor"));
  ButtonKarMon->setProperty("imageIndex", 6);
  ButtonMixer = make<QPushButton>(PanelTop, QStringLiteral("ButtonMixer"), QStringLiteral("Mixer"));
  ButtonMixer->setProperty("imageIndex", 19);
  ButtonBackGround = make<QPushButton>(PanelTop, QStringLiteral("ButtonBackGround"), QStringLiteral("Background"));
  ProgressSeek = makeBar(PanelTop, QStringLiteral("ProgressSeek"));
  ProgressSeek->setMaximumHeight(12);
  ProgressSeek->hide();

  ButtonStartPlay = make<QPushButton>(PanelTop, QStringLiteral("ButtonStartPlay"), QStringLiteral("START / NEXT"));
  ButtonStop = make<QPushButton>(PanelTop, QStringLiteral("ButtonStop"), QStringLiteral("Stop"));
  ButtonRR = make<QPushButton>(PanelTop, QStringLiteral("ButtonRR"), QStringLiteral("<<"));
  ButtonFF = make<QPushButton>(PanelTop, QStringLiteral("ButtonFF"), QStringLiteral(">>"));
  ButtonToneMeno = make<QPushButton>(PanelTop, QStringLiteral("ButtonToneMeno"), QStringLiteral("Key -"));
  ButtonTonePiu = make<QPushButton>(PanelTop, QStringLiteral("ButtonTonePiu"), QStringLiteral("Key +"));
  ButtonTempoMeno = make<QPushButton>(PanelTop, QStringLiteral("ButtonTempoMeno"), QStringLiteral("T -"));
  ButtonTempoPiu = make<QPushButton>(PanelTop, QStringLiteral("ButtonTempoPiu"), QStringLiteral("T +"));
  ButtonMute = make<QPushButton>(PanelTop, QStringLiteral("ButtonMute"), QStringLiteral("Melody ON"));
  TrackMainVolume = makeVolume(PanelTop, QStringLiteral("TrackMainVolume"));

  auto* top = new QHBoxLayout(PanelTop);
  // The list order is the order from left to right, so ButtonStartPlay comes first although it was
  // created after most of its neighbours. Hidden entries such as ImageLoop keep their position but
  // take no room until shown.
  for (QWidget* w : std::initializer_list<QWidget*>{ButtonStartPlay, ButtonPlay, ButtonStop, ButtonRR, ButtonFF,
                                                    ButtonToneMeno, ButtonTonePiu, ButtonTempoMeno, ButtonTempoPiu,
                                                    ButtonMute, TrackMainVolume, ImageLoop, LabelCurrent, labelcursinger, LabelHave2nd,
                                                    LabelNext, LabelNextSinger, SongVolume, SecondTrackVolume,
                                                    EditStartPoint, ButtonMarkers, ButtonEvents, ButtonPre,
                                                    ButtonKarEditor, ButtonCloseApp}) {
    top->addWidget(w);
  }
  // The second row of the top bars: the song's tempo, key, beat and time, the next song's settings.
  PanelExtended = make<QWidget>(PanelBackGround, QStringLiteral("PanelExtended"));
  auto* extended = new QHBoxLayout(PanelExtended);
  for (QWidget* w : std::initializer_list<QWidget*>{LabelCurrentMime, LabelTempo, LabelTone, LabelTimeSig, LabelMet,
                                                    LabelTimeTitle, LabelTime, LabelDuration, ProgressSeek,
                                                    LabelNextMime, LabelToneNext, LabelTempoNext,
                                                    LabelSonglistName, ButtonModeNext, ButtonKarMon, ButtonMixer,
                                                    ButtonBackGround}) {
    // Moves the control off PanelTop, so that ownership, visibility and enabling follow
    // PanelExtended from now on. ProgressSeek, hidden explicitly above, stays hidden through the
    // move.
    w->setParent(PanelExtended);
    extended->addWidget(w);
  }

  // The song list: search bar, grid, status bars; the grid's layout docks the whole column.
  PanelSongList = make<QWidget>(PanelBackGround, QStringLiteral("PanelSongList"));
  PanelSongList->hide();
  SongListSearchBar = make<QWidget>(PanelSongList, QStringLiteral("SongListSearchBar"));
  EditSearch = make<QLineEdit>(SongListSearchBar, QStringLiteral("EditSearch"));
  ButtonMoveUp = make<QPushButton>(SongListSearchBar, QStringLiteral("ButtonMoveUp"), QStringLiteral("Up"));
  ButtonMoveDown = make<QPushButton>(SongListSearchBar, QStringLiteral("ButtonMoveDown"), QStringLiteral("Down"));
  ButtonSlistClose = make<QPushButton>(SongListSearchBar, QStringLiteral("ButtonSlistClose"), QStringLiteral("X"));
  auto* search = new QHBoxLayout(SongListSearchBar);
  for (QWidget* w : std::initializer_list<QWidget*>{EditSearch, ButtonMoveUp, ButtonMoveDown, ButtonSlistClose})
    search->addWidget(w);

  StringGrid1 = make<QTableWidget>(PanelSongList, QStringLiteral("StringGrid1"));
  StringGrid1->setColumnCount(1);
  StringGrid1->horizontalHeader()->hide();
  StringGrid1->verticalHeader()->hide();
  // Clicks and keys never open a cell editor by themselves, so an edit has to be started by code.
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid1->setShowGrid(true);
  // Under this policy a right click only makes the grid emit customContextMenuRequested; the menu
  // built below opens when a slot for that signal pops it up.
  StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  PopupMenuSongList = new QMenu(StringGrid1);
  PopupMenuSongList->setObjectName(QStringLiteral("PopupMenuSongList"));
  MenuCellEdit = PopupMenuSongList->addAction(QStringLiteral("Edit"));
  MenuCellEdit->setObjectName(QStringLiteral("MenuCellEdit"));
  PopupMenuSongList->addSeparator();
  MenuPick = PopupMenuSongList->addAction(QStringLiteral("Pick"));
  MenuPick->setObjectName(QStringLiteral("MenuPick"));
  MenuRelease = PopupMenuSongList->addAction(QStringLiteral("Release"));
  MenuRelease->setObjectName(QStringLiteral("MenuRelease"));

  SongListStatusBar = make<QWidget>(PanelSongList, QStringLiteral("SongListStatusBar"));
  LabelSongListInfo = make<QLabel>(SongListStatusBar, QStringLiteral("LabelSongListInfo"));
  ButtonAddF10 = make<QPushButton>(SongListStatusBar, QStringLiteral("ButtonAddF10"), QStringLiteral("Add F10"));
  ButtonDelF10 = make<QPushButton>(SongListStatusBar, QStringLiteral("ButtonDelF10"), QStringLiteral("Del. Song"));
  ButtonClearF10 = make<QPushButton>(SongListStatusBar, QStringLiteral("ButtonClearF10"), QStringLiteral("Clear F10"));
  ButtonSlistInfo = make<QPushButton>(SongListStatusBar, QStringLiteral("ButtonSlistInfo"), QStringLiteral("L R S M"));
  ButtonSlistInfo->setStyleSheet(QStringLiteral("color: crimson;"));
  ButtonSlClose2 = make<QPushButton>(SongListStatusBar, QStringLiteral("ButtonSlClose2"), QStringLiteral("X"));
  ButtonDelSong = make<QPushButton>(SongListStatusBar, QStringLiteral("ButtonDelSong"), QStringLiteral("Del"));
  ButtonDelSong->hide();
  CheckAllSonglist = make<QCheckBox>(SongListStatusBar, QStringLiteral("CheckAllSonglist"),
                                     QStringLiteral("Search in the entire database"));
  CheckSearchEx = make<QCheckBox>(SongListStatusBar, QStringLiteral("CheckSearchEx"),
                                  QStringLiteral("Search also by Singer and more"));
  auto* status = new QHBoxLayout(SongListStatusBar);
  for (QWidget* w : std::initializer_list<QWidget*>{LabelSongListInfo, ButtonAddF10, ButtonDelF10, ButtonClearF10,
                                                    ButtonSlistInfo, CheckAllSonglist, CheckSearchEx, ButtonDelSong,
                                                    ButtonSlClose2})
    status->addWidget(w);
  SongListStatusBarF10 = make<QWidget>(PanelSongList, QStringLiteral("SongListStatusBarF10"));
  EditF10Name = make<QLineEdit>(SongListStatusBarF10, QStringLiteral("EditF10Name"));
  // QLineEdit applies the limit to text set by code as well as to typing, so a longer name is cut
  // to its first 32 characters.
  EditF10Name->setMaxLength(32);
  ButtonSaveF10 = make<QPushButton>(SongListStatusBarF10, QStringLiteral("ButtonSaveF10"), QStringLiteral("Save F10 SongList"));
  ButtonF10Rename = make<QPushButton>(SongListStatusBarF10, QStringLiteral("ButtonF10Rename"), QStringLiteral("Rename F10"));
  auto* f10 = new QHBoxLayout(SongListStatusBarF10);
  for (QWidget* w : std::initializer_list<QWidget*>{EditF10Name, ButtonSaveF10, ButtonF10Rename}) f10->addWidget(w);
  SongListStatusBarF10->hide();
  auto* songList = new QVBoxLayout(PanelSongList);
  songList->setContentsMargins(0, 0, 0, 0);
  songList->addWidget(SongListSearchBar);
  // The stretch of 1 gives the grid all the spare height, while the bars above and below keep
  // their natural height. Hiding or showing the F10 bar therefore only shrinks or grows the grid.
  songList->addWidget(StringGrid1, 1);
  songList->addWidget(SongListStatusBarF10);
  songList->addWidget(SongListStatusBar);

  // The chooser of songlists: ten slot buttons of the chosen group, all songs, close.
  for (int i = 0; i < 12; ++i) {
    // Indexes 0 to 8 give the captions "Song list 1" to "Song list 9"; 9, 10 and 11 have captions
    // of their own.
    const QString caption = i < 9 ? QStringLiteral("Song list %1").arg(i + 1)
                            : i == 9 ? QStringLiteral("Song list 10  (temp)")
                            : i == 10 ? QStringLiteral("ALL SONGLISTS")
                                      : QStringLiteral("x");
    // Names count from 1 and the array from 0: index 4 is SlistSpButton5 with the caption "Song
    // list 5" and Tag 4. The parent is null because PanelLists does not exist yet; the button is
    // adopted further down.
    auto* b = make<QPushButton>(nullptr, QStringLiteral("SlistSpButton%1").arg(i + 1), caption);
    // Tag equals the array index only for the ten slots, 0 to 9. The last two buttons carry 42 and
    // -255, values outside that range, so Tag must not be used as an index without a check.
    b->setProperty("Tag", i < 10 ? i : i == 10 ? 42 : -255);
    SlistSpButton[std::size_t(i)] = b;
  }
  SlistSpButton[10]->setStyleSheet(QStringLiteral("color: gold;"));
  const QStringList groups{QStringLiteral("0..10"), QStringLiteral("11.20"), QStringLiteral("21..30"),
                           QStringLiteral("31..40")};
  for (int g = 0; g < 4; ++g) {
    // The captions are display text only; the group number is the Tag, 0 to 3, while the object
    // names run from 1 to 4.
    RadioSongList[std::size_t(g)] = make<QRadioButton>(nullptr, QStringLiteral("RadioSongList%1").arg(g + 1), groups[g]);
    RadioSongList[std::size_t(g)]->setProperty("Tag", g);
  }
  // The other three start unchecked, so exactly one is chosen when the buttons later get a common
  // parent and become exclusive.
  RadioSongList[0]->setChecked(true);
  // This button and the next two belong to the main window only for a moment; adding them to the
  // status bar at the end moves them there.
  ButtonSongList = make<QPushButton>(this, QStringLiteral("ButtonSongList"), QStringLiteral("Song Lists"));
  ButtonCurrSonglist = make<QPushButton>(this, QStringLiteral("ButtonCurrSonglist"), QStringLiteral("List"));
  ButtonMYSONGS = make<QPushButton>(this, QStringLiteral("ButtonMYSONGS"), QStringLiteral("My songs"));
  // The value -1 differs from every Tag of the chooser's buttons, so the two kinds cannot be
  // confused by Tag alone.
  ButtonMYSONGS->setProperty("Tag", -1);

  // The karaoke panel: the karaoke rows, the songbook in their place when it is chosen.
  PanelKaraoke = make<QWidget>(PanelBackGround, QStringLiteral("PanelKaraoke"));
  // The # selector paints only the panel itself black, while the QLabel rule reaches every label
  // inside it, however deeply nested, including those created below.
  PanelKaraoke->setStyleSheet(QStringLiteral("#PanelKaraoke { background-color: black; } QLabel { color: white; }"));
  LabelFullScreenName = make<QLabel>(PanelKaraoke, QStringLiteral("LabelFullScreenName"));
  KaraokeView = make<TKaraokeScreenWidget>(PanelKaraoke, QStringLiteral("KaraokeView"));
  LayoutSongBook = make<QWidget>(PanelKaraoke, QStringLiteral("LayoutSongBook"));
  LayoutSongBook->hide();
  LabelFullScreenTime = make<QLabel>(PanelKaraoke, QStringLiteral("LabelFullScreenTime"));
  LabelFullScreenTime->hide();
  ImageLogo = make<QLabel>(PanelKaraoke, QStringLiteral("ImageLogo"), QStringLiteral("Zonvale"));
  ImageLogo->setAlignment(Qt::AlignCenter);
  ImageBackground = make<QLabel>(PanelKaraoke, QStringLiteral("ImageBackground"));
  ImageCDG = make<QLabel>(PanelKaraoke, QStringLiteral("ImageCDG"));
  ImageCDG->hide();
  // ImageMelody, ImageReopen, ButtonReturnVideo and TMSFNCWebBrowserMain are put in no layout, so
  // nothing here sizes or places them; code that shows one also has to set its geometry.
  ImageMelody = make<QLabel>(PanelKaraoke, QStringLiteral("ImageMelody"), QStringLiteral("Melody"));
  ImageMelody->hide();
  ImageReopen = make<QLabel>(PanelKaraoke, QStringLiteral("ImageReopen"), QStringLiteral("Reopen"));
  ImageReopen->hide();
  PanelTEXT = make<QWidget>(PanelKaraoke, QStringLiteral("PanelTEXT"));
  PanelTEXT->hide();
  RectangleVideo = make<QWidget>(PanelKaraoke, QStringLiteral("RectangleVideo"));
  RectangleVideo->hide();
  ButtonReturnVideo = make<QPushButton>(PanelKaraoke, QStringLiteral("ButtonReturnVideo"), QStringLiteral("Video"));
  ButtonReturnVideo->hide();
  TMSFNCWebBrowserMain = make<QWidget>(PanelKaraoke, QStringLiteral("TMSFNCWebBrowserMain"));
  TMSFNCWebBrowserMain->hide();
  ProgressMelody = makeBar(PanelKaraoke, QStringLiteral("ProgressMelody"));
  ProgressMelody->hide();
  Progresschord = makeBar(PanelKaraoke, QStringLiteral("Progresschord"));
  Progresschord->hide();
  // Runs the bar down from 100 to 0 in one second, so it stands at 50 after 500 ms. The end values
  // rely on the 0 to 100 range from makeBar. The animation is only prepared here, not started.
  Panimationchord = new QPropertyAnimation(Progresschord, "value", this);
  Panimationchord->setObjectName(QStringLiteral("Panimationchord"));
  Panimationchord->setStartValue(100);
  Panimationchord->setEndValue(0);
  Panimationchord->setDuration(1000);
  ListChords = make<QListWidget>(PanelKaraoke, QStringLiteral("ListChords"));
  ListChords->setFlow(QListView::LeftToRight);
  ListChords->setMaximumHeight(40);
  ListChords->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (int i = 0; i < 9; ++i) {
    // The constructor adds the item to the list, which owns it; ChordBoxItems merely borrows the
    // pointers, and clearing the list would leave them dangling. There are nine, the same number
    // as the strings in tchords.
    ChordBoxItems[std::size_t(i)] = new QListWidgetItem(ListChords);
    // List items are not QObjects and have no object name, so the name is kept as user data.
    ChordBoxItems[std::size_t(i)]->setData(Qt::UserRole, QStringLiteral("ChordBoxItem%1").arg(i + 1));
    // The width of 72 is tied to the end value of SAnimationChord below: change one and the other
    // must follow, or the slide no longer covers exactly one box.
    ChordBoxItems[std::size_t(i)]->setSizeHint(QSize(72, 32));
  }
  ListChords->hide();
  SAnimationChord = new QVariantAnimation(this);
  SAnimationChord->setObjectName(QStringLiteral("SAnimationChord"));
  // Start and end are both doubles, so the values between are interpolated as doubles: halfway, at
  // 125 ms, the offset is -36.
  SAnimationChord->setStartValue(0.0);
  SAnimationChord->setEndValue(-72.0);
  SAnimationChord->setDuration(250);
  // The background picture fills the panel behind everything else of it.
  auto* karaokeContent = new QWidget(PanelKaraoke);
  // Two widgets in the same grid cell overlap and both fill the panel. The content widget was
  // created after ImageBackground, so it is stacked above the picture, which shows through
  // wherever the content paints nothing.
  auto* karaokeStack = new QGridLayout(PanelKaraoke);
  karaokeStack->setContentsMargins(0, 0, 0, 0);
  // The picture is stretched to the size of the label without keeping its proportions.
  ImageBackground->setScaledContents(true);
  karaokeStack->addWidget(ImageBackground, 0, 0);
  karaokeStack->addWidget(karaokeContent, 0, 0);
  // Adding a widget to this layout also moves it from PanelKaraoke to karaokeContent, so its
  // parentWidget() is no longer the panel.
  auto* karaoke = new QVBoxLayout(karaokeContent);
  karaoke->addWidget(LabelFullScreenName);
  karaoke->addWidget(ListChords);
  karaoke->addWidget(Progresschord);
  karaoke->addWidget(ProgressMelody);
  karaoke->addWidget(ImageLogo);
  // The views from here to ImageCDG share the spare height equally among those that are visible.
  // Hidden ones take none, so hiding one view and showing another swaps them in the same place.
  karaoke->addWidget(KaraokeView, 1);
  karaoke->addWidget(LayoutSongBook, 1);
  karaoke->addWidget(PanelTEXT, 1);
  karaoke->addWidget(RectangleVideo, 1);
  karaoke->addWidget(ImageCDG, 1);
  karaoke->addWidget(LabelFullScreenTime);

  // The toast floats over the window (placed by Warning), outside every layout.
  PanelWarning = make<QWidget>(this, QStringLiteral("PanelWarning"));
  // The size is fixed, so a long message wraps inside it but cannot enlarge the toast.
  PanelWarning->setFixedSize(412, 87);
  PanelWarning->setStyleSheet(QStringLiteral("#PanelWarning { background-color: rgba(40, 40, 40, 204); border-radius: 8px; }"));
  LabelWarning = make<QLabel>(PanelWarning, QStringLiteral("LabelWarning"));
  LabelWarning->setAlignment(Qt::AlignCenter);
  LabelWarning->setWordWrap(true);
  LabelWarning->setStyleSheet(QStringLiteral("color: gold; font-size: 14pt;"));
  auto* warning = new QHBoxLayout(PanelWarning);
  // These margins leave the label 412 - 10 = 402 by 87 - 40 = 47 pixels; the larger bottom margin
  // moves the text above the middle.
  warning->setContentsMargins(5, 10, 5, 10 + 20);
  warning->addWidget(LabelWarning);
  PanelWarning->hide();

  // The wait before the next song.
  PanelWait = make<QWidget>(PanelBackGround, QStringLiteral("PanelWait"));
  LabelWait = make<QLabel>(PanelWait, QStringLiteral("LabelWait"));
  (new QHBoxLayout(PanelWait))->addWidget(LabelWait);
  PanelWait->hide();

  // Panels filled by their own modules; hidden until those show them.
  PanelLists = make<QWidget>(PanelBackGround, QStringLiteral("PanelLists"));
  // The slot buttons are in no layout, so the panel's layout knows only the radio buttons; without
  // this minimum the panel could shrink to their size and cut the slot buttons off.
  PanelLists->setMinimumSize(640, 105);
  for (QPushButton* b : SlistSpButton) b->setParent(PanelLists);  // placed by ArrangeSongListButtons
  auto* radios = new QVBoxLayout;
  for (QRadioButton* r : RadioSongList) {
    // Radio buttons exclude one another only among siblings, so the common parent is what makes
    // choosing one group clear the others.
    r->setParent(PanelLists);
    radios->addWidget(r);
  }
  auto* listsRow = new QHBoxLayout(PanelLists);
  // The stretch pushes the radio buttons to the right edge and leaves the space on the left free
  // for the slot buttons.
  listsRow->addStretch(1);
  listsRow->addLayout(radios);
  PanelLists->hide();
  PanelGridFn = make<QWidget>(PanelBackGround, QStringLiteral("PanelGridFn"));
  PanelGridFn->hide();
  PanelPreascolto = make<QWidget>(PanelBackGround, QStringLiteral("PanelPreascolto"));
  LabelPreTime = make<QLabel>(PanelPreascolto, QStringLiteral("LabelPreTime"), QStringLiteral("00:00:000"));
  (new QHBoxLayout(PanelPreascolto))->addWidget(LabelPreTime);
  PanelPreascolto->hide();
  PanelMixer = make<QWidget>(PanelBackGround, QStringLiteral("PanelMixer"));
  auto* mixer = new QHBoxLayout(PanelMixer);
  for (int i = 0; i < 16; ++i) {
    // Index 0 is named LabelInst1 and index 15 LabelInst16. The two widgets created after the loop
    // stay outside this row, so the layout does not place them.
    LabelInst[std::size_t(i)] = make<QLabel>(PanelMixer, QStringLiteral("LabelInst%1").arg(i + 1));
    mixer->addWidget(LabelInst[std::size_t(i)]);
  }
  VertScrollBoxDetail = make<QWidget>(PanelMixer, QStringLiteral("VertScrollBoxDetail"));
  VertScrollBoxDetail->hide();
  RectangleChSel = make<QWidget>(PanelMixer, QStringLiteral("RectangleChSel"));
  RectangleChSel->hide();
  PanelMixer->hide();
  // TMainEditorServices::SeekBarValue reads this bar, so the karaoke editor sees 0 until a
  // position is set, and values from 0 to 100 after that.
  ProgressSeekBottom = makeBar(PanelBackGround, QStringLiteral("ProgressSeekBottom"));

  LabelDebug = make<QLabel>(PanelBackGround, QStringLiteral("LabelDebug"));

  // The song list and the karaoke panel share the width 1 to 2: of 1200 free pixels they get about
  // 400 and 800. While the song list is hidden, the karaoke panel takes it all.
  auto* body = new QHBoxLayout;
  body->setObjectName(QStringLiteral("LayoutBody"));
  body->addWidget(PanelSongList, 1);
  body->addWidget(PanelKaraoke, 2);
  auto* root = new QVBoxLayout(PanelBackGround);
  root->addWidget(PanelTop);
  root->addWidget(PanelExtended);
  root->addWidget(PanelWait);
  root->addWidget(PanelLists);
  root->addWidget(PanelGridFn);
  // Only the body has a stretch, so it takes the height left by the bars. The hidden panels in
  // this column use no space, and showing one makes the body shorter.
  root->addLayout(body, 1);
  root->addWidget(PanelPreascolto);
  root->addWidget(PanelMixer);
  root->addWidget(ProgressSeekBottom);
  root->addWidget(LabelDebug);

  StatusBar1 = make<QStatusBar>(this, QStringLiteral("StatusBar1"));
  // The main window takes ownership of the status bar and keeps it below the central widget,
  // outside the root layout.
  setStatusBar(StatusBar1);
  StatusBar1->addWidget(ButtonSongList);
  StatusBar1->addWidget(ButtonCurrSonglist);
  StatusBar1->addWidget(ButtonMYSONGS);

  TimerEvent = make<QTimer>(this, QStringLiteral("TimerEvent"));
  // The interval is only set; neither timer is started in this method. Even when running,
  // TimerEventTimer returns at once until InitDone is true.
  TimerEvent->setInterval(100);
  connect(TimerEvent, &QTimer::timeout, this, &TwMainW::TimerEventTimer);
  TimerTempoGap = make<QTimer>(this, QStringLiteral("TimerTempoGap"));
  // Not a single-shot timer: once started it fires every 250 ms until it is stopped.
  TimerTempoGap->setInterval(250);
  connect(TimerTempoGap, &QTimer::timeout, this, &TwMainW::TimerTempoGapTimer);
  // Each step moves the list sideways and keeps its y. The cast drops the fraction, so -35.9
  // becomes -35.
  connect(SAnimationChord, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& x) { ListChords->move(int(x.toDouble()), ListChords->y()); });
  // Qt sends finished only when the slide runs to its end, not when it is stopped early, so
  // SAnimationChordFinish does not run for an interrupted slide.
  connect(SAnimationChord, &QVariantAnimation::finished, this, &TwMainW::SAnimationChordFinish);
  connect(ButtonCloseApp, &QPushButton::clicked, this, &TwMainW::ButtonCloseAppClick);
}

}  // namespace zv
