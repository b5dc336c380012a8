// Call points of start-up, show and exit. An empty body names the module that fills it.
#include "shell/startup_steps.h"

#include "library/data_module.h"
#include "editor/zmt_window.h"
#include "playback/backsongs_window.h"
#include "library/current_list.h"
#include "library/database_lifecycle.h"
#include "library/f10_lists.h"
#include "library/history.h"
#include "library/song_titles.h"
#include "library/songlist_slots.h"
#include "lyrics/cdg_decoder.h"
#include "lyrics/karaoke_monitor.h"
#include "lyrics/karaoke_screen.h"
#include "lyrics/karaoke_screen_widget.h"
#include "lyrics/songbook.h"
#include "lyrics/visual_options.h"
#include "platform/audio/audio.h"
#include "media/youtube/youtube_player.h"
#include "media/youtube/youtube_window.h"
#include "platform/webview/web_view.h"
#include "playback/instrument_names.h"
#include "playback/log.h"
#include "playback/media_services.h"
#include "playback/midi_file_utility.h"
#include "playback/metronome_window.h"
#include "playback/midi_out.h"
#include "playback/options.h"
#include "playback/song_start.h"
#include "playback/synth_effects.h"
#include "playback/sound_banks.h"
#include "playback/transport.h"
#include "shell/main_window.h"
#include "shell/song_grid.h"
#include "shell/song_screen.h"
#include "shell/transport_buttons.h"

#include <QSignalBlocker>
#include <QSlider>

namespace zv::startup {

// ---- start-up initialisation ---------------------------------------------------------------
void FillAudioOutputList(TwMainW&) {}  // the menus' output choice
bool LoadSoundBanks() { return zv::LoadSoundBanks(); }
void InitAutoMfxTable() { zv::InitAutoMfxTable(); }
void MidiOutOpen() { zv::MidiOutOpen(); }
void RefreshMidiOutputs() { zv::RefreshMidiOutputs(); }
void InitMidiTitleFilters() { zv::InitMidiTitleFilters(); }
void SetControlsRef(TwMainW&) {}  // mixer strips
void CreateKaraokeScreen(TwMainW& window) { KaraokeScreen = &window.KaraokeView->Screen(); }
void CreateSongBook(TwMainW& window) {
  FreeSongBook();
  SongBookView = new TSongBook;
  SongBookView->SetScrollingMode(1);
  SongBookView->AssignToParent(window.LayoutSongBook);
}
void FreeSongBook() {
  delete SongBookView;
  SongBookView = nullptr;
}
void CreateMidiFileObject() { zv::CreateMidiFileObject(); }
void CdgCreateBitmaps() { zv::CdgCreateBitmaps(); }
void VideoInit() { Media().VideoInit(); }
void SetSeekMode(TwMainW& window, bool active) { zv::SetSeekMode(window, active); }
// The output buffer, the instrument names of the external output, the master volume, the karaoke,
// songbook and monitor steps and the grid's sizes; the panel styles, control sizes and captions come
// with the visual presets.
void APPLY_VISUAL_OPTION(TwMainW& window, int mode) {
  audio::setConfig(audio::Config::BufferMs, MAIN_BUFFER);
  if (!USE_ZSE) {
    FillPatchNames();
    LogMsg(QStringLiteral("fine leggi banco suoni"));
  }
  {
    const QSignalBlocker quiet(window.TrackMainVolume);  // shows the saved level; nothing to apply yet
    window.TrackMainVolume->setValue(int(MAIN_VOLUME));
  }
  ApplySongBookVisualOptions();
  // The monitor's own options before the karaoke steps restart its screen.
  if (KaraokeMonitorOn && KaraokeMonitorScreen && FormKaraokeMonitor) FormKaraokeMonitor->Apply_Visual_Option();
  ApplyKaraokeVisualOptions(mode);
  ApplySongListSize(window);
}
void RESET_INTERFACE(TwMainW& window, int mode) { zv::RESET_INTERFACE(window, mode); }
int LoadF10List(const QString& path, bool olderLayout) {
  LOAD_F10(path, olderLayout);
  return int(F10List.size());
}
void MarkF10ListChanged() { F10ListChanged = true; }

bool init_database() { return zv::init_database(false); }

bool LOAD_SONGLISTS() { return zv::LOAD_SONGLISTS(-1); }

void WriteHistoryReadme() { zv::WriteHistoryReadme(); }
void StartHistorySession() { zv::StartHistorySession(); }

// ---- creation and first show of the main window ----------------------------------------------
void SetInKaraokeScreenMode(TwMainW&) {}  // remote-control link
void CreateMainWebBrowser(TwMainW& window) {
  // The browser takes the placeholder's place; its engine starts with the first YouTube song.
  QWidget* placeholder = window.TMSFNCWebBrowserMain;
  auto* browser = new TWebView(window.PanelKaraoke);
  browser->setObjectName(QStringLiteral("TMSFNCWebBrowserMain"));
  browser->setGeometry(0, 0, 30, placeholder->height());
  browser->hide();
  window.TMSFNCWebBrowserMain = browser;
  delete placeholder;
}
void ResetCurrentSonglist() { CurrentSonglist = 0; }
void CreateMainWindowMenu(TwMainW&) {}    // main menus
bool ConnectRemoteLink(TwMainW&, int port) {  // remote-control link
  LogInt(QStringLiteral("remote link not available, port"), port);
  return false;
}
void StopPlayback() { zv::stop(); }
void PlaySongAt(int mode, const QString& path) { zv::PlaySongAt(mode, path); }

// ---- exit --------------------------------------------------------------------------------------
bool SAVE_SONGLISTS() {
  // Without an open database there is nothing to write the rows to (and nothing was loaded).
  if (!DMMain || !DMMain->Connected()) return false;
  return zv::SAVE_SONGLISTS();
}
void MidiOutClose() { zv::MidiOutClose(); }
void FreeMidiFileObject() { zv::FreeMidiFileObject(); }
bool RemoteLinkConnected() { return false; }  // remote-control link
void SendRemoteLine(const QString&) {}
void CloseFileBrowser() {}  // file browser

// ---- long-lived windows ------------------------------------------------------------------------
QWidget* CreateOptionsWindow() { return nullptr; }
QWidget* CreateFileBrowser() { return nullptr; }
QWidget* CreateMetronomeWindow() { return new TFormMetronome; }
QWidget* CreateSaveWindow() { return nullptr; }
QWidget* CreateSonglistEditor() { return nullptr; }
QWidget* CreateYoutubeWindow() { return &EnsureYoutubeWindow(); }
QWidget* CreateZmtWindow() { return new TFormZmt; }
QWidget* CreateBackSongsWindow() {
  FormBackSongs = new TFormBackSongs;
  return FormBackSongs;
}

}  // namespace zv::startup
