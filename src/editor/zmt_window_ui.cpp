// The package creator's widgets: the main-track row, the header's edits, the 16 track rows, the save bar,
// the created panel and the progress bar.
#include "editor/zmt_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv {

// Builds the form from top to bottom in one root layout, and connects the buttons last, when all
// of them exist. Each widget has the form or one of its panels as parent, so Qt deletes it with
// the form. Call it once per form: a second call would make a second set of widgets, and Qt
// refuses a second layout on the same widget.
void TFormZmt::buildUi() {
  setObjectName(QStringLiteral("FormZmt"));
  setWindowTitle(QStringLiteral("Zmt Zonvale multi track"));
  auto* root = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  ButtonZmtMainTrack = new QPushButton(QStringLiteral("Select main track"), this);
  ButtonRemoveExtra = new QPushButton(QStringLiteral("\u2715"), this);
  ButtonRemoveExtra->setObjectName(QStringLiteral("ButtonRemoveExtra"));
  ButtonRemoveExtra->setStyleSheet(QStringLiteral("color: #c00000;"));
  LabelFile = new QLabel(QStringLiteral("-"), this);
  LabelFileName = new QLabel(this);
  ButtonClose = new QPushButton(QStringLiteral("X"), this);
  top->addWidget(ButtonZmtMainTrack);
  top->addWidget(ButtonRemoveExtra);
  top->addWidget(LabelFile);
  // The stretch of 1 gives the file name all spare width, which keeps ButtonClose at the right
  // edge.
  top->addWidget(LabelFileName, 1);
  top->addWidget(ButtonClose);
  root->addLayout(top);

  PanelClient = new QWidget(this);
  PanelClient->setObjectName(QStringLiteral("PanelClient"));
  auto* grid = new QGridLayout(PanelClient);
  LabelTotTracks = new QLabel(PanelClient);
  grid->addWidget(LabelTotTracks, 0, 0, 1, 4);
  // Takes the member pointer by reference so that it can fill it in. The label goes into the given
  // column and the edit into the next one, so a field at column 2 also uses column 3.
  const auto edit = [&](QLineEdit*& e, const char* label, int maxLength, int row, int column) {
    e = new QLineEdit(PanelClient);
    e->setMaxLength(maxLength);
    grid->addWidget(new QLabel(QString::fromUtf8(label), PanelClient), row, column);
    grid->addWidget(e, row, column + 1);
  };
  edit(EditTitle, "Title", 255, 1, 0);
  edit(EditGen, "Gen.Note", 255, 1, 2);
  // Made before Artist although it stands a row lower: Qt's default tab order follows creation, so
  // Tab goes Title, Gen.Note, Key, Artist, Author.
  edit(EditKey, "Key", 4, 2, 2);
  edit(EditArtist, "Artist", 255, 2, 0);
  edit(EditAuthor, "Author", 255, 3, 0);
  grid->addWidget(new QLabel(QStringLiteral("Main track"), PanelClient), 4, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("Not transposed (Drums,Perc,Click etc ..)"), PanelClient), 4, 2, 1, 2);
  for (int i = 1; i <= 16; ++i) {
    auto* label = new QLabel(PanelClient);
    // No member keeps these labels and boxes, so the numbered object names are what tells them
    // apart later.
    label->setObjectName(QStringLiteral("LabelInst%1").arg(i));
    auto* box = new QCheckBox(PanelClient);
    box->setObjectName(QStringLiteral("CheckBox%1").arg(i));
    // The tag counts from 0 while the names count from 1: CheckBox1 carries 0 and CheckBox16
    // carries 15.
    box->setProperty("tag", i - 1);
    // The box is captured by value because the local pointer is gone after each pass. The toggled
    // signal also fires when code changes the state, not only on a click.
    connect(box, &QCheckBox::toggled, this, [this, box] { NotTranspOnChange(box); });
    // Row 4 holds the two captions, so track 1 lands in row 5 and track 16 in row 20.
    grid->addWidget(label, 4 + i, 0, 1, 2);
    grid->addWidget(box, 4 + i, 2);
  }
  root->addWidget(PanelClient);

  PanelCreated = new QWidget(this);
  PanelCreated->setObjectName(QStringLiteral("PanelCreated"));
  auto* created = new QVBoxLayout(PanelCreated);
  Label8 = new QLabel(PanelCreated);
  Label8->setAlignment(Qt::AlignCenter);
  ButtonLoad = new QPushButton(QStringLiteral("LOAD / PLAY"), PanelCreated);
  ButtonBrowse = new QPushButton(PanelCreated);
  created->addWidget(Label8);
  created->addWidget(ButtonLoad);
  created->addWidget(ButtonBrowse);
  // The alignment keeps the panel at its own size in the middle instead of stretching it over the
  // full width.
  root->addWidget(PanelCreated, 0, Qt::AlignCenter);

  BottomBar1 = new QWidget(this);
  BottomBar1->setObjectName(QStringLiteral("BottomBar1"));
  auto* bar = new QHBoxLayout(BottomBar1);
  ButtonSave = new QPushButton(QStringLiteral("Save .zmt"), BottomBar1);
  bar->addStretch(1);
  bar->addWidget(ButtonSave);
  root->addWidget(BottomBar1);

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setRange(0, 100);
  root->addWidget(ProgressBar1);

  connect(ButtonZmtMainTrack, &QPushButton::clicked, this, &TFormZmt::ButtonZmtMainTrackClick);
  connect(ButtonRemoveExtra, &QPushButton::clicked, this, &TFormZmt::ButtonRemoveExtraClick);
  connect(ButtonClose, &QPushButton::clicked, this, &TFormZmt::ButtonCloseClick);
  connect(ButtonSave, &QPushButton::clicked, this, &TFormZmt::ButtonSaveClick);
  connect(ButtonLoad, &QPushButton::clicked, this, &TFormZmt::ButtonLoadClick);
  connect(ButtonBrowse, &QPushButton::clicked, this, &TFormZmt::ButtonBrowseClick);
}

}  // namespace zv
