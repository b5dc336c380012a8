// The main window's process-wide flags that lower layers read too (the database window reads
// ConfirmExit, the file browser sets FileBrowserOpen). Written on the GUI thread only.
#pragma once

#include <QString>

namespace zv {

inline bool InitDone = false;       // the start-up initialisation has run; the main tick idles before
inline bool ConfirmExit = false;    // closing the main window asks first
inline bool CloseOnShow = false;    // the main window closes itself when first shown
inline bool FileBrowserOpen = false;
inline bool EventsEditorShown = false;  // the song-events editor is open: PDF events open no sheet
inline bool WarningsSuppressed = false;
inline bool FullScreenView = false;
inline int OSMajorVersion = 0;
inline QString InterfaceLanguageCode;

// The process's short date format (Qt notation) and separator, set by the main window's creation.
inline QString ShortDateFormat = QStringLiteral("yyyy-MM-dd");
inline QChar DateSeparator = QLatin1Char('-');

}  // namespace zv
