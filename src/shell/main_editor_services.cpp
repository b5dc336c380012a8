/*
 * Adapts the main window for the karaoke editor, reading texts and positions straight from its
 * controls so nothing is cached here.
 */
#include "shell/main_editor_services.h"

#include "shell/main_window.h"
#include "shell/transport_buttons.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace zv {

void TMainEditorServices::ShowMainWindow() { w_.show(); }

// Unqualified, the name would find this one-argument member and not compile.
void TMainEditorServices::PlayPause(bool restart) { zv::PlayPause(w_, restart); }

void TMainEditorServices::ButtonStopClick() { zv::ButtonStopClick(w_); }

int TMainEditorServices::PlayImageIndex() { return w_.ButtonPlay->property("imageIndex").toInt(); }

QString TMainEditorServices::TimeText() { return w_.LabelTime->text(); }

QString TMainEditorServices::MetText() { return w_.LabelMet->text(); }

int TMainEditorServices::SeekBarValue() { return w_.ProgressSeekBottom->value(); }

}  // namespace zv
