/*
 * Serves the panels' requests with the parts the main window holds: calls go to the window, to its
 * mixer, cue and karaoke panels, or to free functions and globals. Little is decided here; the
 * exceptions are the windows, which are shown only if they exist, made when missing, or placed
 * over the main window first.
 */
#include "shell/window/main_panel_services.h"

#include "editor/karaoke_editor_window.h"
#include "library/windows/songlist_editor_window.h"
#include "media/video/video_control.h"
#include "playback/gui/forms.h"
#include "playback/services/media_services.h"
#include "playback/state/shell_state.h"
#include "shell/mixer/mixer_detail.h"
#include "shell/mixer/mixer_panel.h"
#include "shell/panels/cue_panel.h"
#include "shell/panels/function_keys.h"
#include "shell/panels/karaoke_panel.h"
#include "shell/panels/song_sheets_pdf.h"
#include "shell/window/file_browser_openers.h"
#include "shell/window/main_database_button.h"
#include "shell/window/main_window.h"
#include "shell/windows/events_form.h"
#include "shell/windows/options_window.h"
#include "shell/windows/save_form.h"

namespace zv {

// The qualifier selects the global; the bare name would mean this method.
int TMainPanelServices::VideoMediaState() { return zv::VideoMediaState; }

void TMainPanelServices::ShowMonitorVideoRectangle(bool visible) { media::ShowMonitorVideoPlace(visible); }

void TMainPanelServices::ShowZmtCreator() {
  w_.hide();
  ShowFormByName(QStringLiteral("FormZmt"), true);
}

bool TMainPanelServices::ButtonBookClick() { return w_.KaraokePanel->ButtonBookClick(); }

void TMainPanelServices::ShowF10ListKeys() {
  // The mode is set before the refill, so the keys are filled with the new mode in force.
  FnButtonsMode = fnF10Open;
  w_.FnKeys->FillFunctionKeyButtons(false);
}

// Without the qualifier the name would find this member again and the call would never end. The
// same holds for the other methods here that share a name with a free function.
void TMainPanelServices::ToggleChannelMute(int channel) { zv::ToggleChannelMute(channel); }

// The mixer and its detail have to exist, as neither is tested, unlike the options and save
// windows.
void TMainPanelServices::UpdateMixerStripCaption(int channel) { w_.Mixer->Detail->UpdateMixerStripCaption(channel); }

void TMainPanelServices::ButtonMixerClick() { w_.Mixer->ButtonMixerClick(); }

void TMainPanelServices::ShowOptionsWindow() {
  if (Form2) Form2->show();
}

void TMainPanelServices::ShowSaveWindow() {
  if (FormSave) FormSave->show();
}

void TMainPanelServices::QuickSave() {
  if (FormSave) FormSave->QuickSave();
}

// Made on first use; it lives, hidden between shows, until the main window goes.
void TMainPanelServices::ShowEventsEditor() {
  if (!FormEvents) {
    // Nothing in this method assigns FormEvents, so constructing the editor has to set it before
    // show() below.
    auto* editor = new TFormEvents(&w_);
    // Gives the editor a window of its own although it has a parent; a plain child widget would
    // appear inside the main window.
    editor->setWindowFlag(Qt::Window);
  }
  FormEvents->show();
  FormEvents->raise();
}
void TMainPanelServices::BrowseSlotFolder() { ShowFileBrowser(BMT_Folder); }
void TMainPanelServices::KeepBassAndDrums() { zv::KeepBassAndDrums(); }

void TMainPanelServices::SoloDrums() { zv::SoloDrums(); }

void TMainPanelServices::UnmuteAllChannels() { zv::UnmuteAllChannels(); }

void TMainPanelServices::ButtonMetronomeClick() { w_.Mixer->ButtonMetronomeClick(); }

// The cue requests go straight to CuePanel, which has to be built before the first of them
// arrives.
void TMainPanelServices::ButtonPreClick() { w_.CuePanel->ButtonPreClick(); }
void TMainPanelServices::ButtonPrePauseClick() { w_.CuePanel->ButtonPrePauseClick(); }
void TMainPanelServices::ButtonPreFWClick() { w_.CuePanel->ButtonPreFWClick(); }
void TMainPanelServices::ButtonPreRWClick() { w_.CuePanel->ButtonPreRWClick(); }
void TMainPanelServices::ButtonPreTestClick() { w_.CuePanel->ButtonPreTestClick(); }
void TMainPanelServices::ButtonPrePlayClick() { w_.CuePanel->ButtonPrePlayClick(); }
void TMainPanelServices::ButtonPreSetClick() { w_.CuePanel->ButtonPreSetClick(); }
void TMainPanelServices::ButtonCueFWClick() { w_.CuePanel->ButtonCueFWClick(); }
void TMainPanelServices::ButtonCueRWClick() { w_.CuePanel->ButtonCueRWClick(); }
void TMainPanelServices::OpenKaraokeEditor() { zv::OpenKaraokeEditor(&w_); }

void TMainPanelServices::DBClick() { w_.DBClick(); }

bool TMainPanelServices::PdfSheetShown() { return zv::PdfSheetShown; }
void TMainPanelServices::ReopenPdfSheet() { zv::ReopenPdfSheet(); }
void TMainPanelServices::PdfSheetNextPage() { zv::PdfSheetNextPage(); }
void TMainPanelServices::PdfSheetPrevPage() { zv::PdfSheetPrevPage(); }

void TMainPanelServices::OpenSonglistEditor(int slot) {
  // The slot is handed on unchanged; MenuSongListEditorClick, for example, passes -2.
  auto* editor = TFormSonglistEditor::CreateEx(&w_, ControlsScaleFactor(), slot, true, false);
  // Centred over the main window: at x 100 with width 1200, an editor 800 wide goes to 300. A
  // wider editor gets a negative offset and sticks out on both sides.
  editor->move(w_.x() + (w_.width() - editor->width()) / 2, w_.y() + (w_.height() - editor->height()) / 2);
  // Set before show(), because changing the modality of a visible window has no effect until it is
  // hidden and shown again. The main window is blocked while the editor is open, yet show()
  // returns at once.
  editor->setWindowModality(Qt::WindowModal);
  editor->show();
}

}  // namespace zv
