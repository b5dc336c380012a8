// The song store: one cached song list per songlist (0 = every song, 1..40 the function-key lists), the
// filtered copies the main window shows, the import of new rows, and single-row reads and writes.
#pragma once

#include "library/songs/song_record.h"
#include "library/songs/song_search_text.h"

#include <QList>
#include <QSet>
#include <QString>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace zv {

class TDMMain;
struct TImportBatch;

class TZonvaleSongs {
public:
  static constexpr int ListCount = 41;

  explicit TZonvaleSongs(TDMMain& dm);
  ~TZonvaleSongs();
  TZonvaleSongs(const TZonvaleSongs&) = delete;
  TZonvaleSongs& operator=(const TZonvaleSongs&) = delete;

  // Reloads caches LoIndex..HiIndex in their lists' sort order; false (LastError) when one cannot be read.
  bool LoadLists(int LoIndex, int HiIndex);
  bool InvalidateAll(bool AlwaysTotal);
  // The order the all-songs list is read in: the default list's sort, else ID.
  QString DefaultOrder();
  // As InvalidateAll, with the all-songs list read elsewhere (in DefaultOrder()) from the same rows.
  bool InvalidateAllWith(TListSongs AllSongs);
  // Counts every change of any store's caches in this process: a list read elsewhere meanwhile is stale.
  static quint64 CacheChanges();

  // The songs of cache SonglistId (lists 1..40 one after the other when SonglistId < 1) that pass the
  // filter: the title contains FilterBy, or with FilterExt the file name, title or singer does (any case).
  // A blank filter passes every song. Returns their number, -1 for a list that does not exist. Songs shares
  // the cached records (see TListSongs): nothing is copied.
  int ReadSongs(int SonglistId, const QString& FilterBy, bool FilterExt, TListSongs& Songs);

  // An import: StartImport, then CheckDuplicate/ImportSong per file, then EndImport or AbortImport. Rows
  // stay uncommitted and out of the caches until EndImport. StartImport returns the last song ID given out
  // so far, -1 when the import cannot start.
  qint64 StartImport(bool SkipDuplicates);
  bool CheckDuplicate(const QString& Filename) const;
  bool ImportSong(const TZonvaleSong& Song);
  bool EndImport(bool Refresh, bool SkipInvalidate);
  void AbortImport();
  bool Importing() const { return FImporting; }

  // The whole row (ID -1 when there is none); Mime, MD5 and Add keep their defaults.
  TZonvaleSong LoadSong(int Id);
  // Writes the song's playback settings to its row and marks it edited; false when there is no such row.
  bool SaveSong(const TZonvaleSong& Song);
  // Deletes the row; the song leaves every cache, and the cache of Songlist (all caches when Songlist < 1)
  // is reloaded. A missing row is no error.
  bool DeleteSong(int Id, int Songlist);
  // Writes RangeProgs[i] as the PROG of RangeIds[i] in one transaction, then orders cache SonglistId as
  // FullIds (songs it does not name follow in their old order). On failure the cache stays as it was.
  bool SaveOrder(int SonglistId, const QList<int>& RangeIds, const QList<int>& RangeProgs,
                 const QList<int>& FullIds);

  // Cache List (0..40) as loaded; an empty list for any other index.
  const TListSongs& Songs(int List) const;
  bool Initializing() const { return FInitializing; }
  qint64 CurrentID() const { return FCurrentID; }
  const QString& LastError() const { return lastError_; }

private:
  bool loadLists(int LoIndex, int HiIndex, TListSongs* allSongs);
  bool LoadList(int k, const QString& order);
  void ClearSongCache(int k);
  void changed(int k);
  void MakeMarkOrder();
  bool fail(const QString& text);

  TDMMain& dm_;
  std::array<TListSongs, ListCount> FSongs;
  std::array<TSongSearchText, ListCount> FSearch;
  std::array<std::vector<char>, ListCount> FMatched;  // the last filter's matches, reused between reads
  // The matches of the last few filters read, the newest first; forgotten when a cache changes.
  struct TRecentMatch {
    QString filter;
    bool ext;
    int lo, hi;
    std::array<std::vector<char>, ListCount> matched;
  };
  static constexpr std::size_t kRecentMatches = 16;
  std::deque<TRecentMatch> FRecent;
  // The marks (Add) the records of each cache carry, as the last read set them; empty when unknown.
  std::array<std::vector<char>, ListCount> FMarks;
  // Every record of lists 1..40 with its place, in the order of the records' addresses.
  struct TMarkAt {
    TZonvaleSong* record;
    int list;
    std::uint32_t index;
  };
  std::vector<TMarkAt> FMarkOrder;
  // The records of each cache as the lists handed out hold them (made at the first read after a change).
  std::array<std::shared_ptr<const TListSongs::Rows>, ListCount> FSnapshot;
  bool FInitializing = false;
  qint64 FCurrentID = 0;
  bool FAfterImported = false;
  QSet<QString> FExistingPaths;
  // The database's state (db::DatabaseState) when an import with SkipDuplicates committed its paths.
  std::optional<std::pair<qint64, qint64>> FKeptPaths;
  bool FSkipDuplicates = false;
  bool FImporting = false;
  std::unique_ptr<TImportBatch> FBatch;  // the insert prepared once for the import
  QString lastError_;
};

// Created by init_database, re-created by Refresh_DB_SONGS, freed by close_database.
inline std::unique_ptr<TZonvaleSongs> SongStore;

// Installed by the database window: refreshes its grid after an import that asks for it.
inline std::function<void()> RefreshDatabaseGrid;
// Installed by the database window: redraws the grid row of one song after its settings were saved.
inline std::function<void(int id)> RefreshRowByID;

// True from the database window's show to its close.
inline bool DatabaseWindowOpen = false;
// Set by the file browser's import while the database window is hidden: the window reloads when shown.
inline bool DatabaseWindowReInitPending = false;
// Installed by the database window: its ReInitAll(NoGridRefresh, NoRecordsRefresh), for the file
// browser's import.
inline std::function<void(bool NoGridRefresh, bool NoRecordsRefresh)> DatabaseWindowReInitAll;

}  // namespace zv
