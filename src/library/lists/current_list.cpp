/*
 * Fills CurrentListSongs for the slot in CurrentSonglist and hands the result to the main window.
 * OPEN_SONGLIST settles the grid position, has Read_SongListItems collect the songs, and then
 * describes the list to the shell. Songs come from the song store for database slots, and
 * otherwise are built from YtbCatalog or from the paths in FolderFiles. Grid positions are indexes
 * into CurrentListSongs, so F10ListIndexOfSong has to translate them before they can be used on
 * F10List.
 */
#include "library/lists/current_list.h"

#include "library/lists/f10_lists.h"
#include "library/lists/song_selection.h"
#include "library/songs/song_store.h"
#include "library/songs/songlist_slots.h"
#include "playback/messages/log.h"
#include "playback/messages/messages.h"
#include "playback/messages/questions.h"
#include "playback/services/shell_services.h"
#include "playback/state/options.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace zv {

namespace {

// The folder FolderFiles was last read from, so that a search never filters another folder's files.
QString folderFilesSource;

bool databaseSlot(int slot) { return (slot >= 0 && slot <= 39 && slot != SlotF10List) || slot == SlotAllSonglists; }

// The store numbers its lists from 1 and takes 0 for all songs, so slot 4 reads list 5. A negative
// result from the store is turned into an empty list and 0, which keeps -1 free for the empty F10
// list.
int readDatabaseList(int slot, const QString& filter) {
  if (!SongStore) {
    CurrentListSongs.clear();
    return 0;
  }
  const int list = slot == SlotAllSonglists ? 0 : slot + 1;
  const int n = SongStore->ReadSongs(list, filter, CHECK_EXTDB, CurrentListSongs);
  if (n < 0) CurrentListSongs.clear();
  return n < 0 ? 0 : n;
}

// Takes the files directly in the folder, without its subfolders. The source is recorded even for
// an unset folder, so FolderFiles and folderFilesSource agree after each scan.
void readFolder(const QString& folder) {
  LogTag(QStringLiteral("init getfiles"), folder);
  FolderFiles.clear();
  // An unset folder is no folder: never the program's working directory.
  if (!folder.isEmpty()) {
    QDirIterator it(folder, QDir::Files);
    while (it.hasNext()) FolderFiles << it.next();
  }
  folderFilesSource = folder;
  LogInt(QStringLiteral("end getfiles :"), int(FolderFiles.size()));
}

// An empty filter lets everything through; otherwise the filter may occur anywhere in the text,
// and case does not matter.
bool passes(const QString& text, const QString& filter) {
  return filter.isEmpty() || text.toUpper().contains(filter.toUpper());
}

void listCatalogue(const QString& filter) {
  for (const TYtbCatalogEntry& entry : YtbCatalog) {
    if (!passes(entry.title, filter)) continue;
    TZonvaleSong song;
    song.ID = 0;
    song.Title = entry.title;
    // For catalogue songs Filename holds the entry's id, not a path.
    song.Filename = entry.id;
    song.SonglistId = SlotYouTubeCatalogue;
    song.Mime = TZonvaleSongFormatMime::YTC;
    CurrentListSongs.push_back(std::move(song));
  }
}

void listFiles(const QString& filter) {
  for (qsizetype i = 0; i < FolderFiles.size(); ++i) {
    const QString& path = FolderFiles[i];
    const TZonvaleSongFormatMime kind = FolderFileKind(path);
    const QString name = QFileInfo(path).fileName();
    if (kind == TZonvaleSongFormatMime::NONE || !passes(name, filter)) continue;
    TZonvaleSong song;
    song.ID = 0;
    // FolderFiles was filled from F10List in the same order, so i is the entry's index in both. It
    // counts skipped files too, which is why the id is not looked up by grid position.
    if (CurrentSonglist == SlotF10List && i < qsizetype(F10List.size())) song.ID = F10List[std::size_t(i)].IdOrList;
    song.Title = name;
    song.Filename = path;
    song.SonglistId = CurrentSonglist;
    song.Mime = kind;
    CurrentListSongs.push_back(std::move(song));
  }
}

// Chooses the tools the window shows for a slot; fields not set here keep their defaults. The info
// text counts slots from 1: slot 4 with 12 songs ends in " - 5 (12 songs)".
TSongListView listView(int slot, int rows) {
  TSongListView v;
  v.slot = slot;
  v.songCount = rows;
  if (slot == SlotF10List) {
    v.f10Tools = true;
    v.f10Name = F10_CURRENTNAME;
  } else if (slot != SlotYouTubeCatalogue) {
    v.addF10Button = true;
    v.searchChecks = true;
    v.tickCheckAll = slot == SlotAllSonglists || CHECK_ALLDB;
    v.checkSearchEx = CHECK_EXTDB;
  }
  v.deleteSongButton = slot == SlotDemoSongs;
  v.info = SonglistNames[slot] + QStringLiteral(" - ") + QString::number(slot + 1) + QStringLiteral(" (") +
           QString::number(rows) + QStringLiteral(" songs)");
  return v;
}

}  // namespace

TZonvaleSongFormatMime FolderFileKind(const QString& fileName) {
  // The folder lists leave out the two extensions the player's own table adds.
  if (fileName.right(4).toUpper() == u"MIDI" || fileName.right(3).toUpper() == u"AVI")
    return TZonvaleSongFormatMime::NONE;
  return GetFileFormatMime(fileName);
}

// Database slots are filtered by the store and leave FolderFiles alone. The other slots fill or
// reuse FolderFiles first and filter afterwards, so a search can work on the files already
// scanned.
int Read_SongListItems(const QString& folder, const QString& filter, bool keepFileList) {
  const int slot = CurrentSonglist;
  if (databaseSlot(slot)) return readDatabaseList(slot, filter);

  CurrentListSongs.clear();
  if (slot == SlotF10List) {
    // Taken from the list each time, so that every song keeps the id of its own entry.
    FolderFiles.clear();
    for (const Tf10list& entry : F10List) FolderFiles << entry.filename;
    if (FolderFiles.isEmpty() && filter.isEmpty()) {
      Shell().Warning(QStringLiteral("Song list F10 (custom) is empty!"));
      return -1;
    }
  } else if (slot == SlotYouTubeCatalogue) {
    FolderFiles.clear();
    for (const TYtbCatalogEntry& entry : YtbCatalog) FolderFiles << entry.title;
    listCatalogue(filter);
    return int(CurrentListSongs.size());
  } else if ((filter.isEmpty() && !keepFileList) || folder != folderFilesSource) {
    readFolder(folder);
  }
  listFiles(filter);
  return int(CurrentListSongs.size());
}

int F10ListIndexOfSong(int index) {
  if (CurrentSonglist != SlotF10List || index < 0 || index >= int(CurrentListSongs.size())) return -1;
  // The shown songs keep the list's order and a file is shown or left out by its name alone, so the
  // k-th showing of a file is its k-th entry.
  const QString& file = CurrentListSongs[std::size_t(index)].Filename;
  // Example: the entries are A, B, A and a search shows A, A. For index 1 one earlier A is
  // counted, so the first match in F10List is passed over and entry 2 is returned.
  int before = 0;
  for (int i = 0; i < index; ++i)
    if (CurrentListSongs[std::size_t(i)].Filename == file) ++before;
  for (std::size_t i = 0; i < F10List.size(); ++i)
    if (F10List[i].filename == file && before-- == 0) return int(i);
  return -1;
}

int SetSongGridRowCount() { return int(CurrentListSongs.size()); }

// Marks are joined with their own spaces, so stop after plus random gives " S  R ".
QString SonglistFlagsText(int slot) {
  QString marks;
  if (SonglistStopAfter[slot]) marks += QStringLiteral(" S ");
  if (SonglistMelodyOff[slot]) marks += QStringLiteral(" M ");
  if (SonglistRandom[slot]) marks += QStringLiteral(" R ");
  if (SonglistLoop[slot]) marks += QStringLiteral(" L ");
  return marks.isEmpty() ? QStringLiteral("(!)") : marks;
}

void ShowSonglistFlags() { Shell().SetSonglistFlags(SonglistFlagsText(CurrentSonglist)); }

void OPEN_SONGLIST(const QString& filter, bool silent) {
  const int slot = CurrentSonglist;
  // Negative slots never count as the same list. LastOpenedSonglist uses -1 to force a new read,
  // and that is also the number of the demo songs.
  const bool sameList = slot == LastOpenedSonglist && slot >= 0;
  if (!sameList) {
    GridSelColumn = GridSelRow = GridSelVisibleColumn = 0;
    Shell().ResetSongGridDrag();
  }
  // A reopened list starts at its saved column; for another list the saved column was just set to
  // 0.
  GridFirstColumn = GridSelVisibleColumn;
  LastOpenedSonglist = slot;
  const QString folder = SonglistFolders[slot];
  LogTag(QStringLiteral("OPEN_SONGLIST"), folder);
  SongListOpened = true;

  const int n = Read_SongListItems(folder, filter, sameList);
  // Only 0 stops here. The -1 of an empty F10 list goes on, so that list is still drawn, with no
  // songs.
  if (n == 0) {
    if (filter.isEmpty() && !silent) {
      const QString question = Messages[122] + folder + QLatin1Char('"') + QStringLiteral("\r\n") + Messages[123];
      // The chooser closes at once; the answer, when it comes, may open the browser to import.
      HideSongList();
      AskYesNoLater(Shell().DialogParent(), question, [](bool yes) {
        if (yes) Shell().OpenFolderBrowser();
      });
    } else {
      // A search without a hit falls back to the unfiltered list. The inner call has an empty
      // filter, so if that list is empty too it asks the question instead of calling itself again.
      Shell().ClearSearchBox();
      if (!silent) OPEN_SONGLIST(QString(), false);
    }
    return;
  }
  ShowSonglistFlags();
  LogMsg(QStringLiteral("1 fill_filelist"));
  const int rows = SetSongGridRowCount();
  LogMsg(QStringLiteral("2 fill_filelist"));
  Shell().ShowSongList(listView(slot, rows));
}

}  // namespace zv
