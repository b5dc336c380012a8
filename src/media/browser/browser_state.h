// The file browser's process-wide state: the folder listed, the listing's and the search's flags, and the
// import's choices. GUI thread only (the search thread hands its results over through its own job).
#pragma once

#include <QString>
#include <QStringList>

namespace zv {

inline QString BrowserPath;               // the folder listed now; the next listing starts here
inline int BrowserFileCount = 0;          // file rows of the last listing
inline bool BrowserSelectionMode = false; // file rows are marked for the import or the F10 list
inline bool BrowserShowing = false;       // the show is running: row actions and songlist changes wait
inline bool ListingNotFromPlay = true;    // the last show was in a mode other than BMT_Play
inline bool BrowserListing = false;       // a listing is under way: the grid paints nothing
inline bool SearchIdle = true;            // no background search runs
inline bool SearchResultsReady = false;   // a finished search left its results for the timer
inline QStringList SearchResults;         // what the last delivered search found
inline bool SkipDuplicates = false;       // "Don't import if it already exists"
inline bool ImportAbortRequested = false; // STOP was pressed during the import

// The file masks of the listing: the song mask, and the one of a mode with its own (empty: the song mask).
QString BrowserSongMask();
QString BrowserModeMask(int mode);
// The modes whose file rows can be marked (for the import or the F10 list).
bool BrowserSelectionModes(int mode);

}  // namespace zv
