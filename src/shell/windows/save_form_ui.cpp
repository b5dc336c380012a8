// The save window's widgets: the song's name bar, the status bar with its values and buttons, and the
// table of the sixteen channels (or tracks) with their instrument, volume, pan, effects and output.
#include "shell/windows/save_form.h"

#include "playback/gui/named_widget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zv {

// Fills the widget pointers that the constructor and fillValues rely on. The object names matter
// as much as the pointers, since RowLabel finds the table's cells by name alone.
void TFormSave::CreateControls() {
  setWindowTitle(QStringLiteral("Save window"));
  resize(720, 560);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  PanelTop = MakeNamed<QWidget>(this, QStringLiteral("PanelTop"));
  auto* top = new QHBoxLayout(PanelTop);
  LabelFile = MakeNamed<QLabel>(PanelTop, QStringLiteral("LabelFile"));
  LabelFileName = MakeNamed<QLabel>(PanelTop, QStringLiteral("LabelFileName"));
  LabelID = MakeNamed<QLabel>(PanelTop, QStringLiteral("LabelID"));
  ButtonClose = MakeNamed<QPushButton>(PanelTop, QStringLiteral("ButtonClose"), QStringLiteral("X"));
  auto* names = new QVBoxLayout;
  names->addWidget(LabelFile);
  names->addWidget(LabelFileName);
  // The names take the spare width, which keeps the song id and the close button at the right
  // edge.
  top->addLayout(names, 1);
  top->addWidget(LabelID);
  top->addWidget(ButtonClose);
  layout->addWidget(PanelTop);

  StatusBar1 = MakeNamed<QWidget>(this, QStringLiteral("StatusBar1"));
  StatusBar1->setProperty("styleName", QStringLiteral("StatusbarBlackStyle"));
  auto* bar = new QGridLayout(StatusBar1);
  ButtonSave = MakeNamed<QPushButton>(StatusBar1, QStringLiteral("ButtonSave"), QStringLiteral("Save Song"));
  ButtonDelete = MakeNamed<QPushButton>(StatusBar1, QStringLiteral("ButtonDelete"), QStringLiteral("Delete"));
  ButtonDelete->setProperty("styleName", QStringLiteral("buttonstyleDelete"));
  LabelFileZVS = MakeNamed<QLabel>(StatusBar1, QStringLiteral("LabelFileZVS"));
  // Takes the two pointers by reference so that it can set the class's fields. A pair fills the
  // given column and the next one, so the calls step by two: Key at column 2 puts its value in
  // column 3.
  auto pair = [&](QLabel*& caption, const char* captionName, const QString& text, QLabel*& value,
                  const char* valueName, int row, int column) {
    caption = MakeNamed<QLabel>(StatusBar1, QString::fromLatin1(captionName), text);
    value = MakeNamed<QLabel>(StatusBar1, QString::fromLatin1(valueName));
    bar->addWidget(caption, row, column);
    bar->addWidget(value, row, column + 1);
  };
  pair(Label2, "Label2", QStringLiteral("Volume :"), LabelVol, "LabelVol", 0, 0);
  pair(Label3, "Label3", QStringLiteral("Key :"), LabelKey, "LabelKey", 0, 2);
  pair(Label5, "Label5", QStringLiteral("Tempo :"), LabelTempo, "LabelTempo", 0, 4);
  pair(Label6, "Label6", QStringLiteral("Extra File :"), LabelExtrafile, "LabelExtrafile", 1, 0);
  pair(Label2nd, "Label2nd", QStringLiteral("2nd Volume :"), Label2ndVol, "Label2ndVol", 1, 2);
  pair(LabelStartPoint, "LabelStartPoint", QStringLiteral("Start Point :"), LabelStartPointVal,
       "LabelStartPointVal", 1, 4);
  // Spans columns 0 to 3, leaving 4 and 5 for the two buttons under the last pair.
  bar->addWidget(LabelFileZVS, 2, 0, 1, 4);
  bar->addWidget(ButtonDelete, 2, 4);
  bar->addWidget(ButtonSave, 2, 5);

  VertScrollBox1 = MakeNamed<QScrollArea>(this, QStringLiteral("VertScrollBox1"));
  VertScrollBox1->setWidgetResizable(true);
  // Created without a parent; setWidget below hands it to the scroll area, which then owns it. The
  // grid is installed before that call, as QScrollArea needs the layout in place to show the
  // contents properly.
  auto* table = new QWidget;
  auto* grid = new QGridLayout(table);
  LabelTitleTracks = MakeNamed<QLabel>(table, QStringLiteral("LabelTitleTracks"), QStringLiteral("Tracks name"));
  Label1 = MakeNamed<QLabel>(table, QStringLiteral("Label1"), QStringLiteral("Volume/Gain"));
  Label7 = MakeNamed<QLabel>(table, QStringLiteral("Label7"), QStringLiteral("Pan"));
  Label24 = MakeNamed<QLabel>(table, QStringLiteral("Label24"), QStringLiteral("Rev"));
  Label25 = MakeNamed<QLabel>(table, QStringLiteral("Label25"), QStringLiteral("Cho"));
  Label4 = MakeNamed<QLabel>(table, QStringLiteral("Label4"), QStringLiteral("OUT"));
  // Column 0 is left for the row numbers. The headings here and the prefixes in kRowNames must
  // stay in the same order, or values end up under the wrong heading.
  int column = 1;
  for (QLabel* head : {LabelTitleTracks, Label1, Label7, Label24, Label25, Label4}) grid->addWidget(head, 0, column++);
  // These prefixes are the ones fillValues passes to RowLabel, so a change must be made in both
  // places. Names count from 0 while the printed number and the grid row count from 1: index 9
  // makes "LabelTr9" in grid row 10, numbered 10.
  static const char* const kRowNames[] = {"LabelTr", "LabelVol", "LabelPan", "LabelRev", "LabelCho", "LabelOut"};
  for (int i = 0; i < 16; ++i) {
    grid->addWidget(new QLabel(QString::number(i + 1), table), i + 1, 0);
    column = 1;
    for (const char* prefix : kRowNames)
      grid->addWidget(MakeNamed<QLabel>(table, QString::fromLatin1(prefix) + QString::number(i), QStringLiteral("-")),
                      i + 1, column++);
  }
  grid->setColumnStretch(1, 1);
  VertScrollBox1->setWidget(table);
  // The stretch gives spare height to the table, so the bars above and below keep their own.
  layout->addWidget(VertScrollBox1, 1);
  // The status bar sits at the bottom, as a status bar does.
  layout->addWidget(StatusBar1);
}

}  // namespace zv
