// The options window's widgets: the page buttons, the six sliding pages with their controls, and the
// bottom bar with "CLOSE AND APPLY" and "[X] Close".
#include "shell/windows/options_window.h"

#include "playback/gui/named_widget.h"
#include "shell/windows/options_window_lists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEasingCurve>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zv {

// Builds the window from top to bottom: a row of page buttons, an area with six scrollable pages
// lying over each other, and a bar with the two closing buttons. Small local helpers create a
// control on a page and put it in the next row of that page's grid, so the order of the calls is
// the order on screen. Most captions and several lists stay empty here and are filled later by
// Read_optpageLanguages and fill_combos. No handlers are connected here, so setting ranges and
// items runs none of them; only event filters are installed, on widgets whose events the window
// needs to see.
void TForm2::CreateControls() {
  setWindowTitle(QStringLiteral("Zonvale Options"));
  // With a fixed size and no margins in the outer layout, the page area is always the full 1024
  // wide, which is also the distance a page slides.
  setFixedSize(1024, 609);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  PanelTop = MakeNamed<QWidget>(this, QStringLiteral("PanelTop"));
  auto* top = new QHBoxLayout(PanelTop);
  // The order must follow the page numbers used below, because the button at index k opens page k
  // + 1.
  static const char* const kPageTitles[] = {"General Options", "Audio/Midi General", "Chords/Karaoke Options",
                                            "Images/Songlist", "Audio Outputs Routing", "VIdeo Engine"};
  for (int k = 0; k < 6; ++k) {
    auto* button = MakeNamed<QPushButton>(PanelTop, QStringLiteral("ButtonOptionsPanel%1").arg(k + 1),
                                          QString::fromLatin1(kPageTitles[k]));
    button->setProperty("Tag", k + 1);
    button->setFlat(true);
    ButtonOptionsPanel[std::size_t(k)] = button;
    top->addWidget(button);
  }
  layout->addWidget(PanelTop);

  // This area gets no layout of its own. A layout would place the pages itself and work against
  // the animations, which move them by position.
  PagesArea = MakeNamed<QWidget>(this, QStringLiteral("PagesArea"));
  PagesArea->installEventFilter(this);
  layout->addWidget(PagesArea, 1);
  std::array<QGridLayout*, 6> grids{};
  for (int k = 0; k < 6; ++k) {
    auto* page = MakeNamed<QScrollArea>(PagesArea, QStringLiteral("VertScrollBox%1").arg(k + 1));
    page->setProperty("Tag", k + 1);
    // Lets the content follow the width of the scroll area, so the controls stretch and a scroll
    // bar appears only when the rows do not fit.
    page->setWidgetResizable(true);
    auto* content = new QWidget;
    // The layout is installed before setWidget below, as QScrollArea requires; content that gets
    // its layout afterwards would not become visible.
    grids[std::size_t(k)] = new QGridLayout(content);
    // The third column holds nothing and takes the spare width, so captions and controls stay
    // together on the left.
    grids[std::size_t(k)]->setColumnStretch(2, 1);
    page->setWidget(content);
    // Only page 1 starts visible, in step with the button that ConnectLists highlights first.
    page->setVisible(k == 0);
    VertScrollBox[std::size_t(k)] = page;
    // Each page keeps its own animation for the life of the window, so one can slide out while
    // another slides in. The start and end points are set at each click; only the duration of half
    // a second and the easing are fixed here.
    auto* animation = new QPropertyAnimation(page, "pos", this);
    animation->setObjectName(QStringLiteral("ScrollAnimation%1").arg(k + 1));
    animation->setProperty("Tag", k + 1);
    animation->setDuration(500);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    ScrollAnimation[std::size_t(k)] = animation;
  }

  // Each page is a column of rows: a caption (or nothing) and its control.
  auto content = [&](int page) { return grids[std::size_t(page - 1)]->parentWidget(); };
  auto add = [&](int page, QWidget* caption, QWidget* control) {
    QGridLayout* g = grids[std::size_t(page - 1)];
    // Read once before anything is added, because adding the caption already raises rowCount; a
    // second read would put the control one row below its caption.
    const int row = g->rowCount();
    if (caption) g->addWidget(caption, row, 0);
    // With a caption the control takes column 1 alone. Without one it starts in column 0 and spans
    // both, so a long check box text does not widen the caption column.
    if (control) g->addWidget(control, row, caption ? 1 : 0, 1, caption ? 1 : 2);
  };
  auto check = [&](int page, const char* name, const QString& text = {}) {
    auto* box = MakeNamed<QCheckBox>(content(page), QString::fromLatin1(name), text);
    add(page, nullptr, box);
    return box;
  };
  // Creates the label but does not place it. The caller passes it as a caption to another helper
  // or to add; a label left out of both would sit unplaced in the corner of the page.
  auto label = [&](int page, const char* name, const QString& text = {}) {
    return MakeNamed<QLabel>(content(page), QString::fromLatin1(name), text);
  };
  auto list = [&](int page, const char* name, QLabel* caption = nullptr, const QStringList& items = {}) {
    auto* box = MakeNamed<QComboBox>(content(page), QString::fromLatin1(name));
    box->addItems(items);
    add(page, caption, box);
    return box;
  };
  // Like list, but for lists where opening alone marks settings as changed. ConnectLists needs
  // this type for the touched signal.
  auto touchList = [&](int page, const char* name, QLabel* caption = nullptr, const QStringList& items = {}) {
    auto* box = MakeNamed<TOptionsCombo>(content(page), QString::fromLatin1(name));
    box->addItems(items);
    add(page, caption, box);
    return box;
  };
  // The range also limits what can be loaded: QSlider moves a value outside it to the nearest end.
  auto slider = [&](int page, const char* name, int lowest, int highest, QLabel* caption) {
    auto* bar = MakeNamed<QSlider>(content(page), QString::fromLatin1(name), Qt::Horizontal);
    bar->setRange(lowest, highest);
    add(page, caption, bar);
    return bar;
  };
  auto spin = [&](int page, const char* name, int lowest, int highest, QLabel* caption) {
    auto* box = MakeNamed<QSpinBox>(content(page), QString::fromLatin1(name));
    box->setRange(lowest, highest);
    add(page, caption, box);
    return box;
  };
  auto button = [&](int page, const char* name, const QString& text) {
    auto* b = MakeNamed<QPushButton>(content(page), QString::fromLatin1(name), text);
    add(page, nullptr, b);
    return b;
  };
  // Both scroll speed lists use these entries, so an index means the same speed in either.
  QStringList scrollSpeeds{QStringLiteral("Instant"), QStringLiteral("Quick"), QStringLiteral("Medium"),
                           QStringLiteral("Slow"), QStringLiteral("VerySlow")};

  // Page 1: general.
  CheckStop = check(1, "CheckStop");
  CheckFulScreenMixer = check(1, "CheckFulScreenMixer", QStringLiteral("Full screen mixer"));
  LabelCTZ = label(1, "LabelCTZ");
  ComboControlsSize = list(1, "ComboControlsSize", LabelCTZ);
  CheckAutoFullScreen = check(1, "CheckAutoFullScreen");
  CheckShowNextFullscreen = check(1, "CheckShowNextFullscreen");
  CheckFxAnimation = check(1, "CheckFxAnimation", QStringLiteral("Animations"));
  // Hidden explicitly, so it stays out of sight when the page is shown, while the pointer remains
  // valid for code that reads or sets the box.
  CheckFxAnimation->hide();
  CheckTimeInFullscreen = check(1, "CheckTimeInFullscreen");
  Label9 = label(1, "Label9");
  ComboWaitSeconds = list(1, "ComboWaitSeconds", Label9);
  CheckWaitAlways = check(1, "CheckWaitAlways");
  CheckDisableAutostart = check(1, "CheckDisableAutostart");
  CheckProgressMelody = check(1, "CheckProgressMelody");
  CheckDontHideSongList = check(1, "CheckDontHideSongList");
  ButtonOpenBrowser = button(1, "ButtonOpenBrowser", QStringLiteral("Open SongList Editor"));
  ButtonReset = button(1, "ButtonReset", QStringLiteral("Default Options"));
  ButtonZvsExport = button(1, "ButtonZvsExport", QStringLiteral("Export settings"));
  ButtonZvsImport = button(1, "ButtonZvsImport", QStringLiteral("Import settings"));
  ButtonAurelDownload = button(1, "ButtonAurelDownload", QStringLiteral("Download sounds"));
  LabelAndroidApps = label(1, "LabelAndroidApps", QStringLiteral("Apps"));
  // These labels stand alone without a control, so each is placed by its own call to add.
  add(1, nullptr, LabelAndroidApps);
  labelpmsweb = label(1, "labelpmsweb", QStringLiteral("Go to VelmaroSoftware on web"));
  labelpmsweb->setCursor(Qt::PointingHandCursor);
  add(1, nullptr, labelpmsweb);
  LabelVersion = label(1, "LabelVersion");
  add(1, nullptr, LabelVersion);
  LabelCredits = label(1, "LabelCredits");
  // Long text wraps within the page width instead of forcing the page to scroll sideways.
  LabelCredits->setWordWrap(true);
  add(1, nullptr, LabelCredits);

  // Page 2: audio and MIDI.
  CheckTurboStart = check(2, "CheckTurboStart");
  CheckTurboAudio = check(2, "CheckTurboAudio");
  CheckTr4Mute = check(2, "CheckTr4Mute");
  LabelTrAss = label(2, "LabelTrAss");
  QStringList tracks;
  // The entries start at 1 and the index at 0, so track 4 is index 3.
  for (int i = 1; i <= 16; ++i) tracks << QString::number(i);
  ComboMelodyTrack = list(2, "ComboMelodyTrack", LabelTrAss, tracks);
  CheckBankInfo = check(2, "CheckBankInfo");
  CheckBoxAurelRemap = check(2, "CheckBoxAurelRemap");
  CheckBoxMfx = check(2, "CheckBoxMfx");
  CheckMidiFX = check(2, "CheckMidiFX");
  CheckBoxUseZse = check(2, "CheckBoxUseZse");
  CheckBoxUseCoreMidi = check(2, "CheckBoxUseCoreMidi");
  LabelMidiOut = label(2, "LabelMidiOut", QStringLiteral("Midi Out"));
  ComboMidiOut = touchList(2, "ComboMidiOut", LabelMidiOut);
  ButtonMidiRefresh = button(2, "ButtonMidiRefresh", QStringLiteral("Refresh"));
  // The caption is created in place and has no member, because its text is fixed here and nothing
  // later has to change it. The drum effects caption below is made the same way.
  ComboBoxFineTune = list(2, "ComboBoxFineTune", label(2, "LabelFineTune", QStringLiteral("Fine tune")));
  ComboDrumFxMode = touchList(2, "ComboDrumFxMode", label(2, "LabelDrumFx", QStringLiteral("Drum effects")));

  // Page 3: chords and karaoke.
  LabelChbar = label(3, "LabelChbar");
  ComboChordBar = list(3, "ComboChordBar", LabelChbar);
  QStringList cells;
  // Gives six entries, from 3 to 8 chords, so the count is the index plus 3: index 2 stands for 5
  // chords.
  for (int i = 3; i <= 8; ++i) cells << QStringLiteral("%1 Chords").arg(i);
  ComboChordCells = list(3, "ComboChordCells", nullptr, cells);
  LabelChordNotation = label(3, "LabelChordNotation");
  ComboChordNotation = list(3, "ComboChordNotation", LabelChordNotation);
  CheckProgressChord = check(3, "CheckProgressChord");
  LabelKD = label(3, "LabelKD");
  ComboKarDisplay = list(3, "ComboKarDisplay", LabelKD);
  // Takes a row of its own without a caption. ComboKarDisplayChange shows or hides it, depending
  // on the display mode chosen in the list above.
  ComboScrollSpeed = list(3, "ComboScrollSpeed", nullptr, scrollSpeeds);
  LabelKarFore = label(3, "LabelKarFore");
  ColorComboBoxFore = list(3, "ColorComboBoxFore", LabelKarFore);
  LabelKarBack = label(3, "LabelKarBack");
  ColorComboBoxBack = list(3, "ColorComboBoxBack", LabelKarBack);
  LabelKarInactive = label(3, "LabelKarInactive");
  ColorComboBoxInactive = list(3, "ColorComboBoxInactive", LabelKarInactive);
  CheckBold = check(3, "CheckBold");
  CheckKaraokeCentered = check(3, "CheckKaraokeCentered");
  LabelKZ = label(3, "LabelKZ");
  ComboKarSize = list(3, "ComboKarSize", LabelKZ);
  LabelKDMon = label(3, "LabelKDMon");
  ComboKarDisplayMon = list(3, "ComboKarDisplayMon", LabelKDMon);
  ComboScrollSpeedMon = list(3, "ComboScrollSpeedMon", nullptr, scrollSpeeds);
  CheckKarShodws = check(3, "CheckKarShodws");
  LabelChordsCalc = label(3, "LabelChordsCalc");
  ComboChordsCalc = list(3, "ComboChordsCalc", LabelChordsCalc);
  LabelKZE = label(3, "LabelKZE");
  ComboKarSizeExt = list(3, "ComboKarSizeExt", LabelKZE);
  LabelColorChords = label(3, "LabelColorChords");
  ColorComboBoxChords = list(3, "ColorComboBoxChords", LabelColorChords);
  LabelColorForeChords = label(3, "LabelColorForeChords");
  ColorComboBoxForeChords = list(3, "ColorComboBoxForeChords", LabelColorForeChords);
  LabelSongBookSizes = label(3, "LabelSongBookSizes");
  // A heading: it is passed as the caption with no control, so it takes a row of its own above the
  // two size lists.
  add(3, LabelSongBookSizes, nullptr);
  Label15 = label(3, "Label15", QStringLiteral("Lyrics"));
  ComboBoxBookLyr = list(3, "ComboBoxBookLyr", Label15);
  // The steps are uneven, so the size cannot be worked out from the index; it has to be read from
  // the entry's text or looked up by it.
  for (int size : {10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 36, 40, 44, 48, 52, 60})
    ComboBoxBookLyr->addItem(QString::number(size));
  Label16 = label(3, "Label16", QStringLiteral("Chords"));
  ComboBoxBookChords = list(3, "ComboBoxBookChords", Label16);
  // Starts lower than the lyrics list and has different steps: 14 is index 5 here but index 2
  // there, so the two lists cannot share an index.
  for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 36, 40, 44, 48})
    ComboBoxBookChords->addItem(QString::number(size));
  CheckMainScreenSongBookMode = check(3, "CheckMainScreenSongBookMode");

  // Page 4: pictures and the song list.
  Label18 = label(4, "Label18", QStringLiteral("Background"));
  add(4, Label18, nullptr);
  LabelBG = label(4, "LabelBG");
  ComboBackStyle = list(4, "ComboBackStyle", LabelBG);
  LabelBGmode = label(4, "LabelBGmode");
  ComboPicMode = list(4, "ComboPicMode", LabelBGmode);
  LabelOpacity = label(4, "LabelOpacity");
  // The lowest value is 10, so the slider cannot make the picture fully transparent. A stored 5
  // would show as 10.
  TrackBarOpacity = slider(4, "TrackBarOpacity", 10, 100, LabelOpacity);
  Labelpict = label(4, "Labelpict", QStringLiteral("[no picture/s]"));
  // Made directly instead of with the button helper, because that helper places the button without
  // a caption, and here Labelpict has to stand in the same row.
  ButtonImageSel = MakeNamed<QPushButton>(content(4), QStringLiteral("ButtonImageSel"), QStringLiteral("[...]"));
  add(4, Labelpict, ButtonImageSel);
  Label19 = label(4, "Label19", QStringLiteral("Songlist"));
  add(4, Label19, nullptr);
  CheckSonglistMonochromatic = check(4, "CheckSonglistMonochromatic");
  LabelSZ = label(4, "LabelSZ");
  ComboSonglistSize = list(4, "ComboSonglistSize", LabelSZ);
  CheckSonglistOrphans = check(4, "CheckSonglistOrphans");
  LabelSlistPos = label(4, "LabelSlistPos");
  ComboSongListPosition = list(4, "ComboSongListPosition", LabelSlistPos);
  LabelRows = label(4, "LabelRows");
  // The spin boxes keep the grid between 2 and 20 rows and 2 and 12 columns, whether the number is
  // typed or set by the program.
  NumberBoxRow = spin(4, "NumberBoxRow", 2, 20, LabelRows);
  LabelCols = label(4, "LabelCols");
  NumberBoxCol = spin(4, "NumberBoxCol", 2, 12, LabelCols);
  LabelSongEseguite = label(4, "LabelSongEseguite");
  ComboSongEseguite = list(4, "ComboSongEseguite", LabelSongEseguite);
  CheckSongListDisableDragsort = check(4, "CheckSongListDisableDragsort");

  // Page 5: outputs and routing.
  ComboAudioOut = touchList(5, "ComboAudioOut", label(5, "LabelAudioOut", QStringLiteral("Main output")));
  ComboAudioMode = touchList(5, "ComboAudioMode", label(5, "LabelAudioMode", QStringLiteral("Metronome output")));
  ComboSecondAudioMode =
      touchList(5, "ComboSecondAudioMode", label(5, "LabelSecondAudioMode", QStringLiteral("Second audio output")));
  LabelBuffer = label(5, "LabelBuffer");
  // The range is in milliseconds, as the label shows. It has to contain 100, the value a double
  // click returns to.
  TrackBarBuffer = slider(5, "TrackBarBuffer", 15, 500, LabelBuffer);
  LabelPreCue = label(5, "LabelPreCue");
  ComboPreCue = touchList(5, "ComboPreCue", LabelPreCue);
  const QStringList panModes{QStringLiteral("Stereo Mode"), QStringLiteral("MONO Left"), QStringLiteral("MONO Right")};
  // Each output takes two rows, the device with its caption and below it the pan mode without one.
  for (int n = 0; n < 4; ++n) {
    QLabel* caption = label(5, "", QStringLiteral("A/R OUT %1").arg(n + 1));
    ComboOut[std::size_t(n)] = touchList(5, "", caption);
    // The names carry a number made at run time while the helpers take a fixed C string, so they
    // are set after creation.
    ComboOut[std::size_t(n)]->setObjectName(QStringLiteral("ComboOut%1").arg(n + 1));
    ComboOutMode[std::size_t(n)] = touchList(5, "", nullptr, panModes);
    ComboOutMode[std::size_t(n)]->setObjectName(QStringLiteral("ComboOutMode%1").arg(n + 1));
  }

  // Page 6: video.
  CheckVideoLegacyMode = check(6, "CheckVideoLegacyMode");
  // The controls that follow have this box as their parent, not the page, so switching the box off
  // in legacy mode reaches them all. It has its own grid, because the helpers only fill the page's
  // grid.
  LayoutVideoOnFF = MakeNamed<QGroupBox>(content(6), QStringLiteral("LayoutVideoOnFF"));
  auto* video = new QGridLayout(LayoutVideoOnFF);
  CheckVideoKeepRatio = MakeNamed<QCheckBox>(LayoutVideoOnFF, QStringLiteral("CheckVideoKeepRatio"));
  ComboVideoSize = MakeNamed<QComboBox>(LayoutVideoOnFF, QStringLiteral("ComboVideoSize"));
  ComboVideoSize->addItems({QStringLiteral("Original Video Res. (Best quality)"), QStringLiteral("320p (lo qualiity)"),
                            QStringLiteral("480p (medium quality)"), QStringLiteral("640p SD"),
                            QStringLiteral("1024p (default)"), QStringLiteral("1280p HD"), QStringLiteral("1920 Full HD")});
  ComboVideoFps = MakeNamed<QComboBox>(LayoutVideoOnFF, QStringLiteral("ComboVideoFps"));
  ComboVideoFps->addItems({QStringLiteral("Internal Sync."), QStringLiteral("10 fps"), QStringLiteral("20 fps"),
                           QStringLiteral("24 fps"), QStringLiteral("30 fps"), QStringLiteral("40 fps"),
                           QStringLiteral("50 fps"), QStringLiteral("60 fps")});
  LabelAudioVideoDelay = MakeNamed<QLabel>(LayoutVideoOnFF, QStringLiteral("LabelAudioVideoDelay"));
  TrackBarAvSync = MakeNamed<QSlider>(LayoutVideoOnFF, QStringLiteral("TrackBarAvSync"), Qt::Horizontal);
  // Reaches a second to either side of 0, so the delay can be negative as well as positive. A
  // double click returns it to 150.
  TrackBarAvSync->setRange(-1000, 1000);
  video->addWidget(CheckVideoKeepRatio, 0, 0, 1, 2);
  video->addWidget(new QLabel(QStringLiteral("Maximum resolution"), LayoutVideoOnFF), 1, 0);
  video->addWidget(ComboVideoSize, 1, 1);
  video->addWidget(new QLabel(QStringLiteral("Maximum frame rate"), LayoutVideoOnFF), 2, 0);
  video->addWidget(ComboVideoFps, 2, 1);
  video->addWidget(LabelAudioVideoDelay, 3, 0);
  video->addWidget(TrackBarAvSync, 3, 1);
  // The finished box goes into the page as a single row below the legacy mode check box, which
  // therefore stays enabled when the box is not.
  add(6, nullptr, LayoutVideoOnFF);
  // The row number is one past the last used row. That empty row takes all the spare height, so a
  // short page keeps its controls at the top instead of spreading them out.
  for (QGridLayout* g : grids) g->setRowStretch(g->rowCount(), 1);

  for (QLabel* gesture : {LabelCTZ, LabelKarFore, LabelKarBack, LabelKarInactive, LabelColorChords, LabelColorForeChords,
                          LabelSongBookSizes, Label15, Label16, LabelRows, LabelCols, LabelSlistPos, Label19, Label18}) {
    // The property tells these fourteen labels apart from other widgets that send their events to
    // the same filter, without listing them again there.
    gesture->setProperty("logGesture", true);
    gesture->installEventFilter(this);
  }
  // QLabel has no clicked signal and QSlider none for a double click, so the window has to watch
  // the events of these four itself.
  for (QWidget* w : std::initializer_list<QWidget*>{LabelVersion, labelpmsweb, TrackBarBuffer, TrackBarAvSync})
    w->installEventFilter(this);

  PanelBottom = MakeNamed<QWidget>(this, QStringLiteral("PanelBottom"));
  auto* bottom = new QHBoxLayout(PanelBottom);
  ButtonApply = MakeNamed<QPushButton>(PanelBottom, QStringLiteral("ButtonApply"), QStringLiteral("CLOSE AND APPLY"));
  ButtonApply->setDefault(true);
  ButtonClose = MakeNamed<QPushButton>(PanelBottom, QStringLiteral("ButtonClose"), QStringLiteral("[X] Close"));
  // The stretch of 1 gives this button all the width the Close button does not need.
  bottom->addWidget(ButtonApply, 1);
  bottom->addWidget(ButtonClose);
  layout->addWidget(PanelBottom);
}

}  // namespace zv
