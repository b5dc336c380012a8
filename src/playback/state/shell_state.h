// The main window's process-wide flags that lower layers read too (the database window reads
// ConfirmExit, the file browser sets FileBrowserOpen and its results). Written on the GUI thread only.
#pragma once

#include <QString>

namespace zv {

inline bool InitDone = false;       // the start-up initialisation has run; the main tick idles before
inline bool ConfirmExit = false;    // closing the main window asks first
inline bool CloseOnShow = false;    // the main window closes itself when first shown
inline bool FileBrowserOpen = false;
inline double PositionSec = 0.0;  // the current song's position, as the main tick last read it
inline bool ShowRemainingTime = false;  // the time labels count down to the end
inline bool SeekBarHover = false;       // the pointer is on a seek bar: the tick leaves the main one alone
inline bool EventsEditorShown = false;  // the song-events editor is open: PDF events open no sheet
// The tempo buttons (or the karaoke editor's Page Up / Page Down) are held: the main tick moves the tempo.
inline bool TempoUpHeld = false;
inline bool TempoDownHeld = false;
inline bool PdfSheetShown = false;      // the PDF sheet window is shown (it sets and clears this)
inline int PdfModeIndex = 0;            // the PDF sheet's display mode 0..3, kept for the whole run

// Why the file browser is shown (set by the window that opens it) and what it hands back.
enum BrowserModeType {
  BMT_Folder,               // browse song folders; import a folder into a songlist
  BMT_Play,                 // browse and play a file; import as in BMT_Folder
  BMT_PicFolder,            // the folder of background pictures
  BMT_PicCustom,            // one background picture
  BMT_SaveFolderYTB,        // reserved
  BMT_ZvsSaveFolder,        // the folder to export the per-song settings store to
  BMT_ZvsLoadFolder,        // the exported settings folder to import from
  BMT_ExtraFile,            // a picture, text or PDF file
  BMT_SyncroFolder,         // reserved
  BMT_GenericSelectFolder,  // any folder for the window that asked
  BMT_ZmtCreation,          // an MP3 or WAV track for the multitrack package creator
};
inline BrowserModeType BrowserMode = BMT_Folder;
inline QString PickedFilePath;      // BMT_ExtraFile, BMT_ZmtCreation: the picked file
inline QString SelectedFolderPath;  // BMT_GenericSelectFolder: the chosen folder
inline bool WarningsSuppressed = false;
inline bool FullScreenView = false;
inline int OSMajorVersion = 0;
inline QString InterfaceLanguageCode;

// The process's short date format (Qt notation) and separator, set by the main window's creation.
inline QString ShortDateFormat = QStringLiteral("yyyy-MM-dd");
inline QChar DateSeparator = QLatin1Char('-');

}  // namespace zv
