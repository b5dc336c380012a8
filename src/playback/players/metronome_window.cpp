/*
 * Turns button clicks into calls on the metronome's routines and shows the shared tempo. A tempo
 * click changes MetronomeBpm first and then reads it back for the label. Closing the window stops
 * the click just as the stop button does.
 */
#include "metronome_window.h"

#include "metronome.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

namespace zv {

TFormMetronome::TFormMetronome(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormMetronome"));
  // Comes before the connects because the button pointers are null until buildUi assigns them.
  buildUi();
  connect(ButtonStart, &QPushButton::clicked, this, &TFormMetronome::ButtonStartClick);
  connect(ButtonStop, &QPushButton::clicked, this, &TFormMetronome::ButtonStopClick);
  connect(Button1, &QPushButton::clicked, this, &TFormMetronome::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TFormMetronome::Button2Click);
  FormCreate();
}

void TFormMetronome::FormCreate() {
  // Opening a window puts the program-wide tempo back to 120.
  MetronomeBpm = 120;
  showTempo();
}

void TFormMetronome::ButtonStartClick() { StartMetronome(); }
void TFormMetronome::ButtonStopClick() { StopMetronome(); }

void TFormMetronome::Button1Click() {
  MetronomeSlower();
  showTempo();
}

void TFormMetronome::Button2Click() {
  MetronomeFaster();
  showTempo();
}

void TFormMetronome::FormClose() { StopMetronome(); }

void TFormMetronome::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept();
}

void TFormMetronome::showTempo() { LabelTempo->setText(QStringLiteral("TEMPO : ") + QString::number(MetronomeBpm.load())); }

}  // namespace zv
