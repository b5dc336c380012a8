/*
 * Forwards what the panels ask for to whatever does the work: parts held by the main window such
 * as Mixer and CuePanel, free functions of the zv namespace, or separate forms. The object keeps
 * only the window reference, so a call's effect depends on its target's state. The options and
 * save requests do nothing while their form's pointer is null, whereas the events editor is
 * created on demand.
 */
#include "shell/main_panel_services.h"

#include "editor/karaoke_editor_window.h"
#include "library/songlist_editor_window.h"
#include "media/video/video_control.h"
#include "playback/forms.h"
#include "playback/media_services.h"
#include "playback/shell_state.h"
#include "shell/cue_panel.h"
#include "shell/events_form.h"
#include "shell/file_browser_openers.h"
#include "shell/function_keys.h"
#include "shell/karaoke_panel.h"
#include "shell/main_database_button.h"
#include "shell/main_window.h"
#include "shell/mixer_detail.h"
#include "shell/mixer_panel.h"
#include "shell/options_window.h"
#include "shell/save_form.h"
#include "shell/song_sheets_pdf.h"

namespace zv {

int TMainPanelServices::VideoMediaState() { return zv::VideoMediaState; }

void TMainPanelServices::ShowMonitorVideoRectangle(bool visible) { media::ShowMonitorVideoPlace(visible); }

// The main window stays hidden until something shows it again; this does not end the program,
// because main() turns off quitting on the last closed window.
void TMainPanelServices::ShowZmtCreator() {
  w_.hide();
  ShowFormByName(QStringLiteral("FormZmt"), true);
}

bool TMainPanelServices::ButtonBookClick() { return w_.KaraokePanel->ButtonBookClick(); }

void TMainPanelServices::ShowF10ListKeys() {
  FnButtonsMode = fnF10Open;
  w_.FnKeys->FillFunctionKeyButtons(false);
}

// Without zv:: the name would resolve to this member and call itself without end; the other
// forwards named like their target need the prefix too.
void TMainPanelServices::ToggleChannelMute(int channel) { zv::ToggleChannelMute(channel); }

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
    // Nothing here assigns FormEvents, so the calls below rely on the constructor to set it. The
    // flag makes the editor a separate window although w_ is its parent.
    auto* editor = new TFormEvents(&w_);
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
  auto* editor = TFormSonglistEditor::CreateEx(&w_, ControlsScaleFactor(), slot, true, false);
  // Centres the editor over the main window: at x 100 and width 1280, an editor 800 wide lands at
  // 100 + 240 = 340.
  editor->move(w_.x() + (w_.width() - editor->width()) / 2, w_.y() + (w_.height() - editor->height()) / 2);
  // Set before show(), since Qt applies a modality change only to a hidden widget.
  editor->setWindowModality(Qt::WindowModal);
  editor->show();
}

}  // namespace zv
