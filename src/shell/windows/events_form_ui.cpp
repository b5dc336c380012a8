// The events editor's widgets: the type and parameter bar, the grid of events (the row the play position
// passed drawn under a red veil), the seek bar and the status bar's buttons.
#include "shell/windows/events_form.h"

#include "playback/gui/named_widget.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zv {

namespace {

// StringGrid1DrawColumnCell: the cells of the row the play position passed get a red veil.
class TPassedRowDelegate : public QStyledItemDelegate {
public:
  // The form is held by reference and PassedEventRow is read at each paint, so a new value shows
  // at the grid's next repaint without telling the delegate. The form must outlive the delegate.
  TPassedRowDelegate(const TFormEvents& form, QObject* parent) : QStyledItemDelegate(parent), form_(form) {}

  // The base class draws the cell first and the veil goes over it, so the text and the selection
  // colour stay visible beneath.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    // PassedEventRow starts at -1, which no cell's row equals, so nothing is veiled until a row is
    // set.
    if (index.row() != form_.PassedEventRow) return;
    // The view paints other cells with the same painter; without save and restore the opacity
    // would carry over to them.
    painter->save();
    painter->setOpacity(0.25);
    // At a quarter opacity a white cell turns pale red, about (255, 191, 191), since 255 * 0.75 is
    // 191.
    painter->fillRect(option.rect, QColor(0xFF, 0x00, 0x00));
    painter->restore();
  }

private:
  const TFormEvents& form_;
};

}  // namespace

// Makes the controls and lays them out in four bands from top to bottom. It connects no signals,
// puts no items into ComboEvType and does not make TimerEvents. The control pointers it sets are
// null before it runs, so it must come before any use of them.
void TFormEvents::CreateControls() {
  setWindowTitle(QStringLiteral("Events Window"));
  resize(760, 520);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  PanelTop = MakeNamed<QWidget>(this, QStringLiteral("PanelTop"));
  auto* top = new QGridLayout(PanelTop);
  LabelCurrent = MakeNamed<QLabel>(PanelTop, QStringLiteral("LabelCurrent"));
  ComboEvType = MakeNamed<QComboBox>(PanelTop, QStringLiteral("ComboEvType"));
  LabelInfo1 = MakeNamed<QLabel>(PanelTop, QStringLiteral("LabelInfo1"));
  LabelInfo2 = MakeNamed<QLabel>(PanelTop, QStringLiteral("LabelInfo2"));
  NumberBoxPar = MakeNamed<QSpinBox>(PanelTop, QStringLiteral("NumberBoxPar"));
  ButtonExtraSel = MakeNamed<QPushButton>(PanelTop, QStringLiteral("ButtonExtraSel"), QStringLiteral("[...]"));
  LabelParString = MakeNamed<QLabel>(PanelTop, QStringLiteral("LabelParString"));
  Label1 = MakeNamed<QLabel>(PanelTop, QStringLiteral("Label1"), QStringLiteral("Event (ms)"));
  LabelTime = MakeNamed<QLabel>(PanelTop, QStringLiteral("LabelTime"), QStringLiteral("1"));
  ButtonADD = MakeNamed<QPushButton>(PanelTop, QStringLiteral("ButtonADD"), QStringLiteral("Add Event -->>"));
  ButtonDevEv = MakeNamed<QPushButton>(PanelTop, QStringLiteral("ButtonDevEv"), QStringLiteral("Delete Event"));
  // The song label spans all six columns; the rows below it use columns 0 to 4 at most.
  top->addWidget(LabelCurrent, 0, 0, 1, 6);
  top->addWidget(ComboEvType, 1, 0);
  top->addWidget(LabelInfo1, 1, 1);
  top->addWidget(LabelInfo2, 1, 2);
  top->addWidget(NumberBoxPar, 1, 3);
  top->addWidget(ButtonExtraSel, 1, 4);
  top->addWidget(LabelParString, 2, 0, 1, 5);
  top->addWidget(Label1, 3, 0);
  top->addWidget(LabelTime, 3, 1);
  top->addWidget(ButtonADD, 3, 2);
  top->addWidget(ButtonDevEv, 3, 3);
  layout->addWidget(PanelTop);

  // The grid starts with four columns and no rows. The header is not a row of a QTableWidget, so
  // the first event is row 0 and PassedEventRow counts from there.
  StringGrid1 = MakeNamed<QTableWidget>(this, QStringLiteral("StringGrid1"), 0, 4);
  StringGrid1->setHorizontalHeaderLabels({QStringLiteral("Time"), QStringLiteral("Event"), QStringLiteral("Par Num"),
                                          QStringLiteral("Par Text")});
  // Whole rows are selected, one at a time, so a selection stands for at most one event.
  StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid1->verticalHeader()->hide();
  // The view does not take ownership of a delegate; having the grid as parent is what deletes it.
  StringGrid1->setItemDelegate(new TPassedRowDelegate(*this, StringGrid1));
  // The stretch of 1 gives the grid the spare height; the other bands have none.
  layout->addWidget(StringGrid1, 1);

  ProgressSeek = MakeNamed<QProgressBar>(this, QStringLiteral("ProgressSeek"));
  ProgressSeek->setRange(0, 100);
  ProgressSeek->setTextVisible(false);
  // Without tracking, Qt sends move events only while a button is held down.
  ProgressSeek->setMouseTracking(true);  // moving over the bar previews a position
  layout->addWidget(ProgressSeek);

  StatusBar1 = MakeNamed<QWidget>(this, QStringLiteral("StatusBar1"));
  auto* bar = new QHBoxLayout(StatusBar1);
  ButtonPlay = MakeNamed<QPushButton>(StatusBar1, QStringLiteral("ButtonPlay"), QStringLiteral("Play"));
  ButtonRestart = MakeNamed<QPushButton>(StatusBar1, QStringLiteral("ButtonRestart"), QStringLiteral("Restart"));
  ButtonTest = MakeNamed<QPushButton>(StatusBar1, QStringLiteral("ButtonTest"), QStringLiteral("Test Event"));
  LabelEvFilename = MakeNamed<QLabel>(StatusBar1, QStringLiteral("LabelEvFilename"), QStringLiteral("NO .zgev file"));
  ButtonSave = MakeNamed<QPushButton>(StatusBar1, QStringLiteral("ButtonSave"), QStringLiteral("Save Events"));
  ButtonRemove = MakeNamed<QPushButton>(StatusBar1, QStringLiteral("ButtonRemove"), QStringLiteral("Delete all"));
  // A dynamic property, not one of QPushButton's own: a style sheet can select the button by its
  // value.
  ButtonRemove->setProperty("styleName", QStringLiteral("buttonstyleDelete"));
  ButtonClose = MakeNamed<QPushButton>(StatusBar1, QStringLiteral("ButtonClose"), QStringLiteral("[X] Close"));
  bar->addWidget(ButtonPlay);
  bar->addWidget(ButtonRestart);
  bar->addWidget(ButtonTest);
  bar->addWidget(LabelEvFilename, 1);
  bar->addWidget(ButtonSave);
  bar->addWidget(ButtonRemove);
  bar->addWidget(ButtonClose);
  layout->addWidget(StatusBar1);
}

}  // namespace zv
