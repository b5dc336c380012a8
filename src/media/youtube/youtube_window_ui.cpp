/*
 * Builds the window's whole widget tree in one pass and ties it to the handlers of the class.
 * Player, search and terms are three panels sharing one grid cell, so they overlap and other code
 * decides which is seen by showing, hiding and enabling them. Input arrives by two routes: button
 * clicks, the list's double click and the timer come through signals, while the widgets given an
 * event filter pass their raw events to eventFilter. The starting state is set here too: seek bar,
 * start button and search disabled, the simple stop button and loading strip hidden, the timer not
 * running.
 */
#include "media/youtube/youtube_window.h"

#include "platform/webview/web_view.h"
#include "playback/gui/named_widget.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {
namespace {

// With `points` left at 0 the label keeps its inherited font size; only a positive size goes to
// setPointSize, which accepts nothing else. The style sheet carries the colour alone, so both
// settings hold together.
QLabel* label(QWidget* parent, const char* name, const QString& text, const char* colour, int points = 0) {
  auto* l = MakeNamed<QLabel>(parent, QString::fromLatin1(name), text);
  l->setStyleSheet(QStringLiteral("color: %1;").arg(QString::fromLatin1(colour)));
  if (points > 0) {
    QFont f = l->font();
    f.setPointSize(points);
    l->setFont(f);
  }
  return l;
}

// Without a focus policy a click leaves the keyboard focus where it was, so typing can go on in
// the title field or the list after a button is used.
QPushButton* button(QWidget* parent, const char* name, const QString& text) {
  auto* b = MakeNamed<QPushButton>(parent, QString::fromLatin1(name), text);
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

}  // namespace

// Must run once per window and before anything reads the widget members, which are null until
// then. Qt's parent tree owns every widget, so the members must not be deleted by hand. The object
// names also serve the #name style selectors, which keep a panel's background from spreading to
// its children; renaming a widget means changing its selector too.
void TFormYoutube::buildUi() {
  setObjectName(QStringLiteral("FormYoutube"));
  setWindowTitle(QStringLiteral("YouTube"));
  resize(657, 639);
  setStyleSheet(QStringLiteral("#FormYoutube { background-color: #202020; }"));

  // The player view.
  PanelYTB = MakeNamed<QWidget>(this, QStringLiteral("PanelYTB"));
  WebBrowser1 = new TWebView(PanelYTB, true);
  WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
  WebBrowser1->setFocusPolicy(Qt::NoFocus);
  PanelBottom = MakeNamed<QWidget>(PanelYTB, QStringLiteral("PanelBottom"));
  PanelBottom->setFixedHeight(91);
  PanelBottom->installEventFilter(this);
  ProgressSeek = MakeNamed<QProgressBar>(PanelBottom, QStringLiteral("ProgressSeek"));
  // The value is a percentage: 25 fills a quarter of the bar, whatever the length of the video.
  ProgressSeek->setRange(0, 100);
  ProgressSeek->setTextVisible(false);
  ProgressSeek->setFixedHeight(28);
  ProgressSeek->setEnabled(false);
  // While this is set, the mouse passes through the bar to PanelBottom beneath it. Seeking needs
  // it cleared as well as the bar enabled. Mouse tracking then reports moves even with no button
  // held.
  ProgressSeek->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  ProgressSeek->setMouseTracking(true);
  auto* opacity = new QGraphicsOpacityEffect(ProgressSeek);
  opacity->setOpacity(0.8);
  ProgressSeek->setGraphicsEffect(opacity);
  ProgressSeek->installEventFilter(this);
  LabelCurrent = label(PanelBottom, "LabelCurrent", QStringLiteral("No song"), "springgreen");
  LabelNext = label(PanelBottom, "LabelNext", QStringLiteral("STOP"), "crimson");
  // A QLabel has no clicked signal, so the labels that react to the mouse are watched through the
  // event filter.
  LabelNext->installEventFilter(this);
  Layout1 = MakeNamed<QWidget>(PanelBottom, QStringLiteral("Layout1"));
  Layout1->setFixedHeight(50);
  ButtonCurrSonglist = button(Layout1, "ButtonCurrSonglist", QString());
  ButtonSonglist = button(Layout1, "ButtonSonglist", QStringLiteral("Song Lists"));
  ButtonPlay = button(Layout1, "ButtonPlay", QStringLiteral("Play"));
  ButtonYTBcreate = button(Layout1, "ButtonYTBcreate", QStringLiteral("CREATE AND SAVE YTB file"));
  LabelTime = label(Layout1, "LabelTime", QStringLiteral("00:00"), "coral");
  LabelDuration = label(Layout1, "LabelDuration", QStringLiteral("00:00"), "coral");
  LabelTime->installEventFilter(this);
  LabelDuration->installEventFilter(this);
  ButtonYtbStop = button(Layout1, "ButtonYtbStop", QStringLiteral("STOP"));
  ButtonStartPlay = button(Layout1, "ButtonStartPlay", QStringLiteral("START / NEXT"));
  ButtonStartPlay->setStyleSheet(QStringLiteral("color: gold;"));
  ButtonStartPlay->setEnabled(false);
  // A child of PanelYTB rather than PanelBottom, so it can stay in view when the whole bottom
  // panel is hidden.
  ButtonSTOPSimple = button(PanelYTB, "ButtonSTOPSimple", QStringLiteral("STOP"));
  ButtonSTOPSimple->setFixedHeight(50);
  ButtonSTOPSimple->hide();
  TimerEvent = new QTimer(this);
  TimerEvent->setObjectName(QStringLiteral("TimerEvent"));
  // Only the interval is set; no tick comes until other code starts the timer.
  TimerEvent->setInterval(100);

  auto* transport = new QHBoxLayout(Layout1);
  transport->setContentsMargins(0, 0, 0, 0);
  // The list type is spelled out because buttons and labels have no common type to deduce. Its
  // order is the order on screen, left to right.
  for (QWidget* w : std::initializer_list<QWidget*>{ButtonCurrSonglist, ButtonSonglist, ButtonPlay, ButtonYTBcreate,
                                                     LabelTime, LabelDuration, ButtonYtbStop, ButtonStartPlay})
    transport->addWidget(w);
  auto* captions = new QHBoxLayout;
  captions->addWidget(LabelCurrent, 1);
  captions->addWidget(LabelNext, 1);
  auto* bottom = new QVBoxLayout(PanelBottom);
  bottom->setContentsMargins(2, 2, 2, 2);
  bottom->addWidget(ProgressSeek);
  bottom->addLayout(captions);
  bottom->addWidget(Layout1);
  auto* player = new QVBoxLayout(PanelYTB);
  player->setContentsMargins(0, 0, 0, 0);
  // The browser alone stretches. At the initial height of 639 it gets 548 less the layout's
  // spacing, as PanelBottom keeps its 91 and the hidden stop button takes no room.
  player->addWidget(WebBrowser1, 1);
  player->addWidget(PanelBottom);
  player->addWidget(ButtonSTOPSimple);

  // The search.
  PanelSearch = MakeNamed<QWidget>(this, QStringLiteral("PanelSearch"));
  // Disabling the panel disables the field, buttons and list inside it, so no search can be typed
  // or started until the panel is enabled.
  PanelSearch->setEnabled(false);
  PanelTop = MakeNamed<QWidget>(PanelSearch, QStringLiteral("PanelTop"));
  PanelTop->setFixedHeight(57);
  PanelTop->setStyleSheet(QStringLiteral("#PanelTop { background-color: black; }"));
  LabelTitle = label(PanelTop, "LabelTitle", QStringLiteral("Title / Artist / Keyword"), "white");
  ButtonSearch = button(PanelTop, "ButtonSearch", QStringLiteral("Search"));
  ButtonSearch->setFixedWidth(97);
  ButtonSearch->setStyleSheet(QStringLiteral("border: 3px solid red;"));
  EditTitle = MakeNamed<QLineEdit>(PanelTop, QStringLiteral("EditTitle"));
  EditTitle->installEventFilter(this);
  ButtonClose = button(PanelTop, "ButtonClose", QStringLiteral("X"));
  auto* top = new QGridLayout(PanelTop);
  top->addWidget(LabelTitle, 0, 0, 1, 3);
  top->addWidget(EditTitle, 1, 0);
  top->addWidget(ButtonSearch, 1, 1);
  top->addWidget(ButtonClose, 1, 2);
  PanelLoading = MakeNamed<QWidget>(PanelSearch, QStringLiteral("PanelLoading"));
  PanelLoading->setFixedHeight(61);
  // Hidden, it takes no space; once shown, its 61 pixels come off the height of the result list.
  PanelLoading->hide();
  Label2 = label(PanelLoading, "Label2", QStringLiteral("Connecting and loading results..."), "white");
  (new QHBoxLayout(PanelLoading))->addWidget(Label2);
  ListBox1 = MakeNamed<QListWidget>(PanelSearch, QStringLiteral("ListBox1"));
  ListBox1->setIconSize(QSize(80, 60));
  ListBox1->setStyleSheet(QStringLiteral("#ListBox1 { background-color: white; }"));
  // Double clicks have a signal, connected below, but key presses do not, so they are caught by
  // the filter, as for EditTitle.
  ListBox1->installEventFilter(this);
  Panel1 = MakeNamed<QWidget>(PanelSearch, QStringLiteral("Panel1"));
  Panel1->setFixedHeight(64);
  Panel1->setStyleSheet(QStringLiteral("#Panel1 { background-color: black; }"));
  Label1 = label(Panel1, "Label1",
                 QStringLiteral("Searching and playing go through the video service's own player and terms."), "white", 9);
  Image1 = MakeNamed<QLabel>(Panel1, QStringLiteral("Image1"), QStringLiteral("YouTube"));
  Image1->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
  auto* note = new QHBoxLayout(Panel1);
  note->addWidget(Label1, 1);
  note->addWidget(Image1);
  auto* search = new QVBoxLayout(PanelSearch);
  search->setContentsMargins(0, 0, 0, 0);
  search->addWidget(PanelTop);
  search->addWidget(PanelLoading);
  search->addWidget(ListBox1, 1);
  search->addWidget(Panel1);

  // The terms.
  PanelYoutubeTerms = MakeNamed<QWidget>(this, QStringLiteral("PanelYoutubeTerms"));
  PanelYoutubeTerms->setFixedSize(305, 265);
  LabelYTBinfo = label(PanelYoutubeTerms, "LabelYTBinfo", QString(), "yellow", 14);
  LabelreadTerms = label(PanelYoutubeTerms, "LabelreadTerms", QString(), "coral", 14);
  LabelreadTerms->setCursor(Qt::PointingHandCursor);
  LabelreadTerms->installEventFilter(this);
  LabelQuestion = label(PanelYoutubeTerms, "LabelQuestion", QString(), "azure", 14);
  // The panel is fixed at 305 pixels wide, so longer texts must wrap or they would be cut off.
  for (QLabel* l : {LabelYTBinfo, LabelreadTerms, LabelQuestion}) l->setWordWrap(true);
  ButtonAgree = button(PanelYoutubeTerms, "ButtonAgree", QString());
  ButtonAgree->setStyleSheet(QStringLiteral("border: 2px solid coral;"));
  ButtonCancel = button(PanelYoutubeTerms, "ButtonCancel", QStringLiteral("NO / Decline"));
  auto* terms = new QVBoxLayout(PanelYoutubeTerms);
  for (QWidget* w : std::initializer_list<QWidget*>{LabelYTBinfo, LabelreadTerms, LabelQuestion, ButtonAgree, ButtonCancel})
    terms->addWidget(w);

  // Later siblings lie on top: the search covers the player, and the terms sit centred over both
  // as long as all are visible.
  auto* stack = new QGridLayout(this);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->addWidget(PanelYTB, 0, 0);
  stack->addWidget(PanelSearch, 0, 0);
  stack->addWidget(PanelYoutubeTerms, 0, 0, Qt::AlignCenter);

  connect(TimerEvent, &QTimer::timeout, this, [this] { TimerEventTimer(); });
  connect(ButtonPlay, &QPushButton::clicked, this, [this] { ButtonPlayClick(); });
  connect(ButtonYtbStop, &QPushButton::clicked, this, [this] { ButtonYTBStopClick(); });
  // Both stop buttons share one handler, so stopping works the same whichever is on show.
  connect(ButtonSTOPSimple, &QPushButton::clicked, this, [this] { ButtonYTBStopClick(); });
  connect(ButtonStartPlay, &QPushButton::clicked, this, [this] { ButtonStartPlayClick(); });
  connect(ButtonYTBcreate, &QPushButton::clicked, this, [this] { ButtonYTBcreateClick(); });
  connect(ButtonCurrSonglist, &QPushButton::clicked, this, [this] { ButtonCurrSonglistClick(); });
  connect(ButtonSonglist, &QPushButton::clicked, this, [this] { ButtonSonglistClick(); });
  connect(ButtonClose, &QPushButton::clicked, this, [this] { ButtonCloseClick(); });
  connect(ButtonSearch, &QPushButton::clicked, this, [this] { ButtonSearchClick(); });
  connect(ButtonAgree, &QPushButton::clicked, this, [this] { ButtonAgreeClick(); });
  connect(ButtonCancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });
  // The clicked item is not passed on; the handler has to take the row from the list itself.
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { ListBox1DblClick(); });
}

}  // namespace zv
