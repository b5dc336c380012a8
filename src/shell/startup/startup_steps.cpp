// Call points of start-up, show and exit. An empty body names the module that fills it.
#include "shell/startup/startup_steps.h"

#include "editor/zmt_window.h"
#include "library/database/data_module.h"
#include "library/database/database_lifecycle.h"
#include "library/files/song_titles.h"
#include "library/lists/current_list.h"
#include "library/lists/f10_lists.h"
#include "library/lists/history.h"
#include "library/songs/songlist_slots.h"
#include "lyrics/cdg_decoder.h"
#include "lyrics/karaoke_monitor.h"
#include "lyrics/karaoke_screen.h"
#include "lyrics/karaoke_screen_widget.h"
#include "lyrics/songbook.h"
#include "lyrics/visual_options.h"
#include "media/browser/browser_window.h"
#include "media/youtube/youtube_player.h"
#include "media/youtube/youtube_window.h"
#include "platform/audio/audio.h"
#include "platform/webview/web_view.h"
#include "playback/messages/log.h"
#include "playback/midi/instrument_names.h"
#include "playback/midi/midi_file_utility.h"
#include "playback/midi/midi_out.h"
#include "playback/midi/sound_banks.h"
#include "playback/midi/synth_effects.h"
#include "playback/players/backsongs_window.h"
#include "playback/players/metronome_window.h"
#include "playback/services/media_services.h"
#include "playback/start/song_start.h"
#include "playback/state/options.h"
#include "playback/state/run_mode.h"
#include "playback/transport/transport.h"
#include "shell/input/remote_link.h"
#include "shell/mixer/mixer_panel.h"
#include "shell/panels/function_keys.h"
#include "shell/panels/karaoke_panel.h"
#include "shell/panels/song_grid.h"
#include "shell/panels/transport_buttons.h"
#include "shell/window/karaoke_monitor_button.h"
#include "shell/tick/song_screen.h"
#include "shell/window/main_menus.h"
#include "shell/window/main_window.h"
#include "shell/window/visual_presets.h"
#include "shell/windows/options_window.h"
#include "shell/windows/save_form.h"

#include <QAction>
#include <QListWidgetItem>
#include <QPushButton>
#include <QLabel>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QSlider>

namespace zv::startup {

// ---- start-up initialisation ---------------------------------------------------------------
void FillAudioOutputList(TwMainW& window) { zv::FillAudioOutputList(window); }
void LoadSoundBanks() { zv::StartLoadingSoundBanks(); }
// The zv:: prefix reaches the routine of the same name in the outer namespace. Without it the name
// would find this very function, which would call itself without end; the same holds for the other
// forwarders here that share their target's name.
void InitAutoMfxTable() { zv::InitAutoMfxTable(); }
void MidiOutOpen() { zv::MidiOutOpen(); }
void RefreshMidiOutputs() { zv::RefreshMidiOutputs(); }
void InitMidiTitleFilters() { zv::InitMidiTitleFilters(); }
// The control arrays: the function keys (Tag 1..18), the chord row and the mixer's strips.
void SetControlsRef(TwMainW& window) {
  // Tags and captions count from 1 while the array counts from 0: ButtFN[0] gets Tag 1 and the
  // text "1".
  for (std::size_t i = 0; i < window.FnKeys->ButtFN.size(); ++i) {
    window.FnKeys->ButtFN[i]->setProperty("Tag", int(i) + 1);
    window.FnKeys->ButtFN[i]->setText(QString::number(i + 1));
  }
  // Each chord cell carries its own name as user data, again counted from 1: index 0 holds
  // "ChordBoxItem1".
  for (std::size_t i = 0; i < window.ChordBoxItems.size(); ++i)
    window.ChordBoxItems[i]->setData(Qt::UserRole, QStringLiteral("ChordBoxItem%1").arg(i + 1));
  SetMixerControlsRef(window);
}
void CreateKaraokeScreen(TwMainW& window) {
  // Points into the window's own karaoke view and owns nothing, so it is valid only as long as
  // that view lives.
  KaraokeScreen = &window.KaraokeView->Screen();
  // The monitor is made with the main screen, hidden: the video engine then finds both of its places, so
  // a monitor opened while a video plays shows the picture at once.
  if (!HostedMode) EnsureKaraokeMonitor(window);
}
void CreateSongBook(TwMainW& window) {
  // Drops an earlier view first, so a repeated call replaces the song book instead of leaking the
  // old one.
  FreeSongBook();
  SongBookView = new TSongBook;
  SongBookView->SetScrollingMode(1);
  SongBookView->AssignToParent(window.LayoutSongBook);
}
// May be called without a song book or twice in a row: deleting null does nothing, and the pointer
// is cleared after each deletion. CreateSongBook relies on this for its first call.
void FreeSongBook() {
  delete SongBookView;
  SongBookView = nullptr;
}
void CreateMidiFileObject() { zv::CreateMidiFileObject(); }
void CdgCreateBitmaps() { zv::CdgCreateBitmaps(); }
void VideoInit() { Media().VideoInit(); }
void SetSeekMode(TwMainW& window, bool active) { zv::SetSeekMode(window, active); }
void APPLY_VISUAL_OPTION(TwMainW& window, int mode) { ApplyVisualPresets(window, mode); }
void RESET_INTERFACE(TwMainW& window, int mode) { zv::RESET_INTERFACE(window, mode); }
int LoadF10List(const QString& path, bool olderLayout) {
  LOAD_F10(path, olderLayout);
  // The count is read from the shared F10List after the load; it is not a success flag from
  // LOAD_F10.
  return int(F10List.size());
}
void MarkF10ListChanged() { F10ListChanged = true; }

bool init_database() { return zv::init_database(false); }

// The argument -1 asks for all slots rather than a single one.
bool LOAD_SONGLISTS() { return zv::LOAD_SONGLISTS(-1); }

void WriteHistoryReadme() { zv::WriteHistoryReadme(); }
void StartHistorySession() { zv::StartHistorySession(); }

// ---- creation and first show of the main window ----------------------------------------------
void SetInKaraokeScreenMode(TwMainW& window) {
  // The parts are hidden, not deleted, so code that still reaches them through the window's
  // members finds live widgets.
  for (QWidget* w : std::initializer_list<QWidget*>{window.StatusBar1, window.PanelTop, window.PanelExtended,
                                                    window.KaraokePanel->ImageExt})
    w->hide();
  // The menus are made later and hide themselves in this mode; made already, they go here.
  for (const char* menu : {"MenuItemFile", "MenuItemTools"})
    if (auto* item = window.findChild<QAction*>(QLatin1String(menu))) item->setVisible(false);
  window.ImageLogo->clear();
  window.setWindowTitle(QStringLiteral("ZonvaleSpinra Karaoke window"));
}
void CreateMainWebBrowser(TwMainW& window) {
  // The browser takes the placeholder's place; its engine starts with the first YouTube song.
  QWidget* placeholder = window.TMSFNCWebBrowserMain;
  // PanelKaraoke becomes the parent and so owns the browser; the window's member is only a pointer
  // to it.
  auto* browser = new TWebView(window.PanelKaraoke);
  browser->setObjectName(QStringLiteral("TMSFNCWebBrowserMain"));
  browser->setGeometry(0, 0, 30, placeholder->height());
  browser->hide();
  // The member is switched to the browser before the placeholder is deleted, so it never points to
  // a widget that is gone. The placeholder's height was read above for the same reason: it must
  // still exist then.
  window.TMSFNCWebBrowserMain = browser;
  delete placeholder;
}
void ResetCurrentSonglist() { CurrentSonglist = 0; }
void CreateMainWindowMenu(TwMainW& window) { window.Menus->create_mainWindowMenu(); }
// Can be called again at any time after a failure: the link object is made once, stays in the
// window when connecting fails, and is reused for the next try. When the link is already up the
// call returns true at once and `port` is ignored.
bool ConnectRemoteLink(TwMainW& window, int port) {
  if (!window.RemoteLink) window.RemoteLink = std::make_unique<TRemoteLink>(window);
  if (window.RemoteLink->Connected()) return true;
  const bool connected = window.RemoteLink->Connect(port);
  if (!connected) LogInt(QStringLiteral("remote link: no host on port"), port);
  return connected;
}
void StopPlayback() { zv::stop(); }
void PlaySongAt(int mode, const QString& path) { zv::PlaySongAt(mode, path); }

// ---- exit --------------------------------------------------------------------------------------
bool SAVE_SONGLISTS() { return zv::SAVE_SONGLISTS(); }  // nothing without an open database
void MidiOutClose() { zv::MidiOutClose(); }
void FreeMidiFileObject() { zv::FreeMidiFileObject(); }
// False as well while there is no main window or no link object, which ConnectRemoteLink makes on
// its first call, so callers need no checks of their own.
bool RemoteLinkConnected() { return wMainW && wMainW->RemoteLink && wMainW->RemoteLink->Connected(); }
// Without a main window or a link object the line is dropped silently. Whether the link is
// connected is not checked here; the line is handed to SendLine either way.
void SendRemoteLine(const QString& line) {
  if (wMainW && wMainW->RemoteLink) wMainW->RemoteLink->SendLine(line);
}
void CloseFileBrowser() {
  // Closes the window without deleting it: the splash window took ownership through keep() and
  // destroys it at the end. Without a browser window nothing happens.
  if (FormBrowserIos) FormBrowserIos->close();  // a running import is stopped first
}

// ---- long-lived windows ------------------------------------------------------------------------
QWidget* CreateOptionsWindow() { return new TForm2; }
// Like its neighbours that use new, this returns a window without a parent. The caller must take
// ownership, which the splash window does by storing it in keep().
QWidget* CreateFileBrowser() { return new TFormBrowserIos; }
QWidget* CreateMetronomeWindow() { return new TFormMetronome; }
QWidget* CreateSaveWindow() { return new TFormSave; }
QWidget* CreateSonglistEditor() { return nullptr; }
QWidget* CreateYoutubeWindow() { return &EnsureYoutubeWindow(); }
QWidget* CreateZmtWindow() { return new TFormZmt; }
QWidget* CreateBackSongsWindow() {
  // FormBackSongs keeps a second pointer for use elsewhere, but the ownership goes with the
  // returned one to the splash window, so the window must not be deleted through FormBackSongs.
  FormBackSongs = new TFormBackSongs;
  return FormBackSongs;
}

}  // namespace zv::startup
