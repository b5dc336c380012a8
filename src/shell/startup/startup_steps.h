// The call points of start-up, show and exit for routines that live with other windows and subsystems.
// Each keeps its place in the start-up order; a body that is still empty is filled by the module that
// brings the routine (the name says which routine), so the order never has to change again.
#pragma once

#include <QString>

class QWidget;

namespace zv {

class TwMainW;

namespace startup {

// Start-up initialisation.
void FillAudioOutputList(TwMainW& window);  // the output choice of the menus
void LoadSoundBanks();                      // started on a worker: a song's start waits for it
void InitAutoMfxTable();                    // the synth's default effects per instrument
void MidiOutOpen();                         // external MIDI client and port
void RefreshMidiOutputs();
void InitMidiTitleFilters();                // title texts the song import skips
void SetControlsRef(TwMainW& window);       // the mixer, marker and chord control arrays
void CreateKaraokeScreen(TwMainW& window);  // KaraokeScreen over the karaoke rows of the window
void CreateSongBook(TwMainW& window);       // SongBookView in LayoutSongBook, scrolling mode 1
void FreeSongBook();                         // SongBookView gone with the main window
void CreateMidiFileObject();
void CdgCreateBitmaps();
void VideoInit();
void SetSeekMode(TwMainW& window, bool active);
void APPLY_VISUAL_OPTION(TwMainW& window, int mode);
void RESET_INTERFACE(TwMainW& window, int mode);  // 0: full reset
int LoadF10List(const QString& path, bool olderLayout);  // the entry count; an unreadable file is kept
void MarkF10ListChanged();
bool init_database();                       // false when the database could not be brought into use
bool LOAD_SONGLISTS();                      // every slot
void WriteHistoryReadme();
void StartHistorySession();

// The main window's creation and first show.
void SetInKaraokeScreenMode(TwMainW& window);  // hosted mode: the window becomes the karaoke screen
void CreateMainWebBrowser(TwMainW& window);    // the hidden browser that plays YouTube songs
void ResetCurrentSonglist();                   // CurrentSonglist := 0
void CreateMainWindowMenu(TwMainW& window);
bool ConnectRemoteLink(TwMainW& window, int port);  // hosted mode; false when not connected
void StopPlayback();                                // stop everything that sounds
void PlaySongAt(int mode, const QString& path);

// Exit.
bool SAVE_SONGLISTS();
void MidiOutClose();
void FreeMidiFileObject();
bool RemoteLinkConnected();
void SendRemoteLine(const QString& line);
void CloseFileBrowser();

// The long-lived windows the splash window creates; null until their window exists.
QWidget* CreateOptionsWindow();
QWidget* CreateFileBrowser();
QWidget* CreateMetronomeWindow();
QWidget* CreateSaveWindow();
QWidget* CreateSonglistEditor();
QWidget* CreateYoutubeWindow();
QWidget* CreateZmtWindow();
QWidget* CreateBackSongsWindow();

}  // namespace startup
}  // namespace zv
