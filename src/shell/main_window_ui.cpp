// The main window's widgets: what the window description of the original held.
#include "shell/main_window.h"

#include "lyrics/karaoke_screen_widget.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

namespace {

template <class W, class... Args>
W* make(QWidget* parent, const QString& name, Args&&... args) {
  auto* w = new W(std::forward<Args>(args)..., parent);
  w->setObjectName(name);
  return w;
}

QSlider* makeVolume(QWidget* parent, const QString& name) {
  auto* s = make<QSlider>(parent, name, Qt::Horizontal);
  s->setRange(0, 100);
  s->setValue(100);
  s->setMaximumWidth(120);
  return s;
}

}  // namespace

void TwMainW::CreateControls() {
  setObjectName(QStringLiteral("wMainW"));
  setWindowTitle(QStringLiteral("Zonvale Gold Desk"));
  resize(1280, 800);

  PanelBackGround = make<QWidget>(this, QStringLiteral("PanelBackGround"));
  PanelBackGround->setEnabled(false);  // the splash window enables it once everything is created
  setCentralWidget(PanelBackGround);

  PanelTop = make<QWidget>(PanelBackGround, QStringLiteral("PanelTop"));
  ButtonPlay = make<QPushButton>(PanelTop, QStringLiteral("ButtonPlay"), QStringLiteral("Play"));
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
  ButtonMarkers->setEnabled(false);
  ButtonEvents = make<QPushButton>(PanelTop, QStringLiteral("ButtonEvents"), QStringLiteral("Events"));
  ButtonEvents->setProperty("imageIndex", 8);
  ButtonPre = make<QPushButton>(PanelTop, QStringLiteral("ButtonPre"), QStringLiteral("Cue"));
  ButtonKarEditor = make<QPushButton>(PanelTop, QStringLiteral("ButtonKarEditor"), QStringLiteral("Editor"));
  ButtonCloseApp = make<QPushButton>(PanelTop, QStringLiteral("ButtonCloseApp"), QStringLiteral("Exit"));

  auto* top = new QHBoxLayout(PanelTop);
  for (QWidget* w : std::initializer_list<QWidget*>{ButtonPlay, ImageLoop, LabelCurrent, labelcursinger, LabelHave2nd,
                                                    LabelNext, LabelNextSinger, SongVolume, SecondTrackVolume,
                                                    EditStartPoint, ButtonMarkers, ButtonEvents, ButtonPre,
                                                    ButtonKarEditor, ButtonCloseApp}) {
    top->addWidget(w);
  }

  StringGrid1 = make<QTableWidget>(PanelBackGround, QStringLiteral("StringGrid1"));
  StringGrid1->setColumnCount(1);
  StringGrid1->horizontalHeader()->hide();
  StringGrid1->horizontalHeader()->setStretchLastSection(true);
  StringGrid1->verticalHeader()->hide();
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setMinimumWidth(360);

  // The karaoke panel: the karaoke rows, the songbook in their place when it is chosen.
  PanelKaraoke = make<QWidget>(PanelBackGround, QStringLiteral("PanelKaraoke"));
  PanelKaraoke->setStyleSheet(QStringLiteral("#PanelKaraoke { background-color: black; } QLabel { color: white; }"));
  LabelFullScreenName = make<QLabel>(PanelKaraoke, QStringLiteral("LabelFullScreenName"));
  KaraokeView = make<TKaraokeScreenWidget>(PanelKaraoke, QStringLiteral("KaraokeView"));
  LayoutSongBook = make<QWidget>(PanelKaraoke, QStringLiteral("LayoutSongBook"));
  LayoutSongBook->hide();
  auto* karaoke = new QVBoxLayout(PanelKaraoke);
  karaoke->addWidget(LabelFullScreenName);
  karaoke->addWidget(KaraokeView, 1);
  karaoke->addWidget(LayoutSongBook, 1);

  PanelWarning = make<QWidget>(PanelBackGround, QStringLiteral("PanelWarning"));
  LabelWarning = make<QLabel>(PanelWarning, QStringLiteral("LabelWarning"));
  (new QHBoxLayout(PanelWarning))->addWidget(LabelWarning);
  PanelWarning->hide();

  LabelDebug = make<QLabel>(PanelBackGround, QStringLiteral("LabelDebug"));

  auto* body = new QHBoxLayout;
  body->addWidget(StringGrid1, 1);
  body->addWidget(PanelKaraoke, 2);
  auto* root = new QVBoxLayout(PanelBackGround);
  root->addWidget(PanelTop);
  root->addWidget(PanelWarning);
  root->addLayout(body, 1);
  root->addWidget(LabelDebug);

  StatusBar1 = make<QStatusBar>(this, QStringLiteral("StatusBar1"));
  setStatusBar(StatusBar1);

  TimerEvent = make<QTimer>(this, QStringLiteral("TimerEvent"));
  TimerEvent->setInterval(100);
  connect(TimerEvent, &QTimer::timeout, this, &TwMainW::TimerEventTimer);
  connect(ButtonCloseApp, &QPushButton::clicked, this, &TwMainW::ButtonCloseAppClick);
}

}  // namespace zv
