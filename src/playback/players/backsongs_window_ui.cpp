// The background-music window's widgets.
#include "playback/players/backsongs_window.h"

#include "playback/gui/named_widget.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zv {

namespace {

// Makes a named child widget of a type that has setText. The default text is a null QString, which
// skips setText; an empty but non-null one would still be set.
template <class W>
W* makeText(QWidget* parent, const QString& name, const QString& text = {}) {
  W* w = MakeNamed<W>(parent, name);
  if (!text.isNull()) w->setText(text);
  return w;
}

}  // namespace

// Creates the widgets and their layout but connects nothing. The constructor calls it before its
// connects, so values set here, such as the slider's range, reach no handler.
void TFormBackSongs::CreateControls() {
  setObjectName(QStringLiteral("TFormBackSongs"));
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
  // Qt holds back the resize event of a hidden widget until it is shown, so StringGridSongsResize
  // does not run before the grid exists.
  resize(420, 520);

  StringGridSongs = MakeNamed<QTableWidget>(this, QStringLiteral("StringGridSongs"));
  StringGridSongs->setColumnCount(1);
  StringGridSongs->horizontalHeader()->hide();
  StringGridSongs->verticalHeader()->hide();
  // One whole row at a time, so the grid's current row is the single entry that delete and move
  // act on.
  StringGridSongs->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGridSongs->setSelectionMode(QAbstractItemView::SingleSelection);
  // With editing off, a double click is free to play the song.
  StringGridSongs->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Without this bar a column wider than the viewport could not be scrolled, so
  // StringGridSongsResize fits the column to it.
  StringGridSongs->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Makes the grid emit customContextMenuRequested, which the constructor answers with PopupMenu.
  StringGridSongs->setContextMenuPolicy(Qt::CustomContextMenu);

  AddSong = makeText<QPushButton>(this, QStringLiteral("AddSong"), QStringLiteral("+"));
  DelSong = makeText<QPushButton>(this, QStringLiteral("DelSong"), QStringLiteral("-"));
  ButtonRemove = makeText<QPushButton>(this, QStringLiteral("ButtonRemove"), QStringLiteral("Clear"));
  ButtonMoveUp = makeText<QPushButton>(this, QStringLiteral("ButtonMoveUp"), QStringLiteral("Up"));
  ButtonMoveDown = makeText<QPushButton>(this, QStringLiteral("ButtonMoveDown"), QStringLiteral("Down"));
  ButtonStop = makeText<QPushButton>(this, QStringLiteral("ButtonStop"), QStringLiteral("Stop Exit"));
  ButtonClose = makeText<QPushButton>(this, QStringLiteral("ButtonClose"), QStringLiteral("[X] Close"));
  TrackBackVolume = MakeNamed<QSlider>(this, QStringLiteral("TrackBackVolume"));
  TrackBackVolume->setOrientation(Qt::Horizontal);
  // Percent: ApplyVolume divides BACK_VOLUME by 100.
  TrackBackVolume->setRange(0, 100);
  CheckResume = makeText<QCheckBox>(this, QStringLiteral("CheckResume"), QStringLiteral("Resume"));
  LabelCurrent = makeText<QLabel>(this, QStringLiteral("LabelCurrent"), QStringLiteral("No song"));
  LabelTotal = makeText<QLabel>(this, QStringLiteral("LabelTotal"), QStringLiteral("00:00"));
  LabelElapsed = makeText<QLabel>(this, QStringLiteral("LabelElapsed"), QStringLiteral("00:00"));
  LabelNumSongs = makeText<QLabel>(this, QStringLiteral("LabelNumSongs"), QStringLiteral("0"));

  PopupMenu = new QMenu(this);
  PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
  MenuItem1_play = PopupMenu->addAction(QStringLiteral("Play song"));
  MenuItem1_play->setObjectName(QStringLiteral("MenuItem1_play"));
  MenuItem2_randomize = PopupMenu->addAction(QStringLiteral("Randomize"));
  MenuItem2_randomize->setObjectName(QStringLiteral("MenuItem2_randomize"));

  auto* edit = new QHBoxLayout;
  // The casts give the braced list one element type; the mixed pointer types would not compile.
  for (QWidget* w : {static_cast<QWidget*>(AddSong), static_cast<QWidget*>(DelSong), static_cast<QWidget*>(ButtonRemove),
                     static_cast<QWidget*>(ButtonMoveUp), static_cast<QWidget*>(ButtonMoveDown), static_cast<QWidget*>(LabelNumSongs)})
    edit->addWidget(w);
  auto* now = new QHBoxLayout;
  now->addWidget(LabelCurrent, 1);
  now->addWidget(LabelElapsed);
  now->addWidget(new QLabel(QStringLiteral("/"), this));
  now->addWidget(LabelTotal);
  auto* volume = new QHBoxLayout;
  volume->addWidget(TrackBackVolume, 1);
  volume->addWidget(CheckResume);
  auto* close = new QHBoxLayout;
  close->addWidget(ButtonStop);
  close->addWidget(ButtonClose);
  // Installed on the window, this layout takes over the four rows added to it. The grid alone has
  // a stretch, so it takes the extra height.
  auto* all = new QVBoxLayout(this);
  all->addLayout(now);
  all->addWidget(StringGridSongs, 1);
  all->addLayout(edit);
  all->addLayout(volume);
  all->addLayout(close);
}

}  // namespace zv
