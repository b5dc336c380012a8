/*
 * Passes the media windows' requests on to the main window or to the options and events forms; a
 * form whose global pointer is null is skipped.
 */
#include "shell/main_media_host.h"

#include "shell/events_form.h"
#include "shell/main_window.h"
#include "shell/options_window.h"

namespace zv {

void TMainMediaHost::CloseOptionsWindow() {
  if (Form2) Form2->close();
}

void TMainMediaHost::ReloadOptionsWindow() {
  if (Form2) Form2->ReloadFromOptions();
}

void TMainMediaHost::EventsReturnPicked() {
  if (FormEvents) FormEvents->ReturnPicked();
}

void TMainMediaHost::CycleMixTypes(int mode) { w_.CycleMixTypes(mode); }

void TMainMediaHost::RectangleNextClick() { w_.RectangleNextClick(); }

void TMainMediaHost::ShowMainWindow() { w_.show(); }

}  // namespace zv
