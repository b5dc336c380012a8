/*
 * Passes an editor's requests on to the main window, its transport functions and the file browser.
 * The reading methods take their values straight from the controls, so an editor gets what is
 * displayed at that moment and no separate state has to be kept in step.
 */
#include "shell/window/main_editor_services.h"

#include "media/browser/browser_window.h"
#include "shell/panels/transport_buttons.h"
#include "shell/window/file_browser_openers.h"
#include "shell/window/main_window.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace zv {

void TMainEditorServices::ShowMainWindow() { w_.show(); }

void TMainEditorServices::BrowseToFile(const QString& folder, const QString& file) {
  if (!FormBrowserIos) return;
  // The folder is set first and the file selected last, since the name belongs to that folder.
  FormBrowserIos->SetPath(folder);
  ShowFileBrowser(BMT_Play);
  FormBrowserIos->SelFilename(file);
}

void TMainEditorServices::CloseFileBrowser() {
  if (FormBrowserIos && FileBrowserOpen) FormBrowserIos->close();
}
void TMainEditorServices::PlayPause(bool restart) { zv::PlayPause(w_, restart); }

void TMainEditorServices::ButtonStopClick() { zv::ButtonStopClick(w_); }

// toInt() gives 0 when the property is not set, so 0 can mean that as well.
int TMainEditorServices::PlayImageIndex() { return w_.ButtonPlay->property("imageIndex").toInt(); }

QString TMainEditorServices::TimeText() { return w_.LabelTime->text(); }

QString TMainEditorServices::MetText() { return w_.LabelMet->text(); }

int TMainEditorServices::SeekBarValue() { return w_.ProgressSeekBottom->value(); }

}  // namespace zv
