#include "library/songs/song_store.h"

#include "library/database/data_module.h"
#include "library/songs/grid_rows.h"
#include "library/songs/song_list_order.h"
#include "library/windows/interface_utils.h"
#include "platform/db/cursor.h"
#include "platform/db/generator.h"
#include "platform/db/native_statement.h"
#include "playback/gui/parallel_for.h"
#include "playback/messages/log.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <atomic>
#include <type_traits>

namespace zv {

namespace {

bool validList(int k) { return k >= 0 && k < TZonvaleSongs::ListCount; }

// The sort settings of one SONGLISTS row; all empty when the row is missing.
TSonglistSort readSort(db::Database& db, int id) {
  TSonglistSort sort;
  db::Cursor c = db.query(QStringLiteral("SELECT SORT_FIELD_1, SORT_FIELD_2, SORT_FIELD_3, SORT_ORDER_1, "
                                         "SORT_ORDER_2, SORT_ORDER_3 FROM SONGLISTS WHERE ID = ?"),
                          {id});
  if (c.next())
    for (int n = 0; n < 3; ++n) {
      sort.Fields[n] = c.value(n).toString();
      sort.Orders[n] = c.value(3 + n).toString();
    }
  return sort;
}

}  // namespace

// One insert statement prepared for a whole import: a row costs one bound execution. The statement on
// SQLite's own handle is used where the driver gives it: Qt's binding (a placeholder name made and
// looked up per value) costs more than the insert itself.
struct TImportBatch {
  static constexpr int kIdBlock = 1000;
  explicit TImportBatch(QSqlDatabase& db) : insert(db) {}
  db::NativeStatement native;
  QSqlQuery insert;
  qint64 nextId = 0, lastReserved = -1;  // the block of IDs taken from the song counter
};

namespace {

// Hands the import insert's values to bind(position, value) in the order of its "?" marks; a value is
// a qint64 or a QString.
template <typename Bind>
void bindImportRow(qint64 id, const TZonvaleSong& Song, Bind&& bind) {
  const QString no = BoolToYN(false);
  int i = 0;
  for (qint64 v : {id, id * 10, qint64(Song.SonglistId)}) bind(i++, v);
  for (const QString& v : {Song.Filename, Song.Title, Song.Author, Song.Singer, SongMimeText(Song.Mime),
                           BoolToYN(Song.Karaoke), BoolToYN(Song.Chords)})
    bind(i++, v);
  for (qint64 v : {Song.TempoOld, Song.TempoNew, Song.GeneralVolume, Song.Transpose}) bind(i++, v);
  bind(i++, Song.Media1);
  for (const QString& v : {Song.Volume, Song.Patch, Song.Balance, Song.Reverb, Song.Chorus, Song.MSB, Song.LSB,
                           Song.MaskChannels})
    bind(i++, v);
  for (qint64 v : {Song.StartPos, Song.EndPos}) bind(i++, v);
  for (const QString& v : {Song.MD5, no, no, no, no, no}) bind(i++, v);
}

}  // namespace

TZonvaleSongs::TZonvaleSongs(TDMMain& dm) : dm_(dm) {}

TZonvaleSongs::~TZonvaleSongs() {
  if (FImporting) AbortImport();
  for (int k = 0; k < ListCount; ++k) ClearSongCache(k);
}

bool TZonvaleSongs::fail(const QString& text) {
  lastError_ = text;
  LogTag(QStringLiteral("Song store"), text);
  return false;
}

const TListSongs& TZonvaleSongs::Songs(int List) const {
  static const TListSongs none;
  return validList(List) ? FSongs[List] : none;
}

void TZonvaleSongs::ClearSongCache(int k) {
  FSongs[k].clear();
  changed(k);
}

namespace {

std::atomic<quint64> cacheChanges{0};

}  // namespace

quint64 TZonvaleSongs::CacheChanges() { return cacheChanges.load(); }

void TZonvaleSongs::changed(int k) {
  ++cacheChanges;
  FSearch[k].Clear();
  FMarks[k].clear();
  FSnapshot[k].reset();
  FMarkOrder.clear();
  FRecent.clear();
}

QString TZonvaleSongs::DefaultOrder() {
  const QString order = SongOrderByText(readSort(dm_.DB, 0));
  return order.isEmpty() ? QStringLiteral("ID") : order;
}

bool TZonvaleSongs::LoadLists(int LoIndex, int HiIndex) { return loadLists(LoIndex, HiIndex, nullptr); }

bool TZonvaleSongs::InvalidateAllWith(TListSongs AllSongs) { return loadLists(0, ListCount - 1, &AllSongs); }

bool TZonvaleSongs::loadLists(int LoIndex, int HiIndex, TListSongs* allSongs) {
  LoIndex = std::max(LoIndex, 0);
  HiIndex = std::min(HiIndex, ListCount - 1);
  FInitializing = true;
  db::Database& db = dm_.DB;
  const QString defaultOrder = DefaultOrder();
  std::array<QString, ListCount> orders;
  for (int k = LoIndex; k <= HiIndex; ++k) {
    orders[k] = k > 0 ? SongOrderByText(readSort(db, k)) : QString();
    if (orders[k].isEmpty()) orders[k] = defaultOrder;
  }

  bool ok = true;
  // Lists in the default order are the all-songs list's songs of that list, in the same order: they are
  // taken from it rather than read and sorted again.
  std::array<bool, ListCount> derived{};
  if (LoIndex == 0) {
    if (allSongs) {
      ClearSongCache(0);
      FSongs[0] = std::move(*allSongs);
    } else {
      ok = LoadList(0, defaultOrder);
    }
    for (int k = 1; k <= HiIndex && ok; ++k)
      if (orders[k] == defaultOrder) {
        derived[k] = true;
        ClearSongCache(k);
      }
    if (ok) {
      std::array<std::size_t, ListCount> counts{};
      const TListSongs::Rows& all = FSongs[0].SharedRows();
      for (const TListSongs::Row& s : all)
        if (validList(s->SonglistId)) ++counts[s->SonglistId];
      for (int k = 1; k <= HiIndex; ++k)
        if (derived[k]) FSongs[k].reserve(counts[k]);
      // The lists share the all-songs list's records.
      for (const TListSongs::Row& s : all)
        if (validList(s->SonglistId) && derived[s->SonglistId]) FSongs[s->SonglistId].SharedRows().push_back(s);
    }
  }
  for (int k = std::max(LoIndex, 1); k <= HiIndex && ok; ++k)
    if (!derived[k]) ok = LoadList(k, orders[k]);
  // Made now (side by side), so that the first letter the user types is answered as fast as the next ones.
  const int first = std::max(LoIndex, 1);
  if (ok && first <= HiIndex)
    ParallelFor(std::size_t(HiIndex - first + 1), 1, [&](std::size_t begin, std::size_t end) {
      for (int k = first + int(begin); k < first + int(end); ++k) FSearch[k].Build(FSongs[k]);
    });
  // Records read just now carry no mark; what the first filter needs besides is made now as well.
  for (int k = first; k <= HiIndex && ok; ++k) {
    FMarks[k].assign(FSongs[k].size(), 0);
    FSnapshot[k] = TListSongs::Snapshot(FSongs[k].SharedRows());
  }
  if (ok && first == 1 && HiIndex == ListCount - 1) MakeMarkOrder();
  FInitializing = false;
  return ok;
}

bool TZonvaleSongs::InvalidateAll(bool AlwaysTotal) {
  if (AlwaysTotal) FAfterImported = false;
  return LoadLists(0, ListCount - 1);
}

bool TZonvaleSongs::LoadList(int k, const QString& order) {
  ClearSongCache(k);
  QString error;
  if (!ReadGridRows(dm_.DB, k, order, FSongs[k], error))
    return fail(QStringLiteral("Cannot read songlist %1: %2").arg(k).arg(error));
  return true;
}

void TZonvaleSongs::MakeMarkOrder() {
  FMarkOrder.clear();
  for (int k = 1; k < ListCount; ++k) {
    const TListSongs::Rows& cache = FSongs[k].SharedRows();
    for (std::size_t i = 0; i < cache.size(); ++i) FMarkOrder.push_back({cache[i].get(), k, std::uint32_t(i)});
  }
  std::sort(FMarkOrder.begin(), FMarkOrder.end(),
            [](const TMarkAt& a, const TMarkAt& b) { return std::less<>()(a.record, b.record); });
}

int TZonvaleSongs::ReadSongs(int SonglistId, const QString& FilterBy, bool FilterExt, TListSongs& Songs) {
  if (SonglistId >= ListCount) {
    Songs.clear();
    return -1;
  }
  const int lo = SonglistId < 1 ? 1 : SonglistId, hi = SonglistId < 1 ? ListCount - 1 : SonglistId;
  const QString filter = TSongSearchText::Fold(TrimControlChars(FilterBy));

  // One thread does it all: the match is one scan of a text, and on a busy machine the hand-off to
  // helper threads costs more time than it saves. A filter met a few keystrokes ago (a letter deleted
  // again) is not searched again.
  const auto recent = std::find_if(FRecent.begin(), FRecent.end(), [&](const TRecentMatch& r) {
    return r.filter == filter && r.ext == FilterExt && r.lo == lo && r.hi == hi;
  });
  if (recent != FRecent.end()) {
    for (int k = lo; k <= hi; ++k) FMatched[k] = recent->matched[k];
    std::rotate(FRecent.begin(), recent, recent + 1);
  } else {
    for (int k = lo; k <= hi; ++k) {
      std::vector<char>& matched = FMatched[k];
      if (filter.isEmpty()) {
        matched.assign(FSongs[k].size(), 1);
      } else {
        if (!FSearch[k].Ready()) FSearch[k].Build(FSongs[k]);
        FSearch[k].Match(filter, FilterExt, matched);
      }
    }
    if (!filter.isEmpty()) {
      if (FRecent.size() >= kRecentMatches) FRecent.pop_back();
      FRecent.push_front({filter, FilterExt, lo, hi, {}});
      for (int k = lo; k <= hi; ++k) FRecent.front().matched[k] = FMatched[k];
    }
  }
  std::size_t n = 0;
  for (int k = lo; k <= hi; ++k)
    n += std::size_t(std::count(FMatched[k].begin(), FMatched[k].end(), char(1)));

  // The marks first, each record touched only where its mark changes: plain writes, kept apart from the
  // use counts below. A read over every list writes them in the records' memory order, which the
  // processor streams, rather than list by list, which would visit the memory of all songs forty times.
  bool marksKnown = true;
  for (int k = lo; k <= hi; ++k) marksKnown = marksKnown && FMarks[k].size() == FSongs[k].size();
  if (marksKnown && lo == 1 && hi == ListCount - 1) {
    if (FMarkOrder.empty()) MakeMarkOrder();
    for (const TMarkAt& m : FMarkOrder)
      if (const char now = FMatched[m.list][m.index]; FMarks[m.list][m.index] != now) m.record->Add = now != 0;
  } else {
    for (int k = lo; k <= hi; ++k) {
      const TListSongs::Rows& cache = FSongs[k].SharedRows();
      const std::vector<char>& matched = FMatched[k];
      const std::vector<char>& marks = FMarks[k];
      for (std::size_t i = 0; i < cache.size(); ++i)
        if (!marksKnown || marks[i] != matched[i]) cache[i]->Add = matched[i] != 0;
    }
  }
  for (int k = lo; k <= hi; ++k) FMarks[k] = FMatched[k];

  // The result's rows own the records through the cache's snapshot, so that handing out a record
  // counts on one hot counter rather than on each record's own. The old result is walked alongside
  // the caches (it holds their records in their order when it came from here): a record it already
  // holds moves over without counting at all.
  TListSongs::Rows& old = Songs.SharedRows();
  TListSongs::Rows rows;
  rows.reserve(n);
  std::size_t j = 0;
  for (int k = lo; k <= hi; ++k) {
    const TListSongs::Rows& cache = FSongs[k].SharedRows();
    const std::vector<char>& matched = FMatched[k];
    if (!FSnapshot[k]) FSnapshot[k] = TListSongs::Snapshot(cache);
    const std::shared_ptr<const TListSongs::Rows>& owner = FSnapshot[k];
    for (std::size_t i = 0; i < cache.size(); ++i) {
      TZonvaleSong* record = cache[i].get();
      const bool held = j < old.size() && old[j].get() == record;
      if (matched[i]) {
        if (held) rows.push_back(std::move(old[j]));
        else rows.emplace_back(owner, record);
      }
      if (held) ++j;
    }
  }
  old = std::move(rows);  // the records the old result held and this one does not are let go here
  return int(n);
}

qint64 TZonvaleSongs::StartImport(bool SkipDuplicates) {
  lastError_.clear();
  if (FImporting) {
    fail(QStringLiteral("An import is already running"));
    return -1;
  }
  db::Database& db = dm_.DB;
  bool ok = false;
  const qint64 highest = db.scalar(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM SONGS"), {}, &ok).toLongLong();
  if (!ok) {
    fail(QStringLiteral("Cannot start the import: ") + db.lastError());
    return -1;
  }
  FCurrentID = std::max(highest, db::GenId(db, QStringLiteral("GEN_SONGS"), 0).value_or(0));
  FSkipDuplicates = SkipDuplicates;
  // The paths the last import's batch knew are the stored ones while nothing wrote since: a folder's
  // next batch does not read them all again.
  const bool kept = SkipDuplicates && FKeptPaths && *FKeptPaths == db::DatabaseState(db);
  FKeptPaths.reset();
  if (!kept) FExistingPaths.clear();
  if (SkipDuplicates && !kept) {
    db::Cursor c = db.query(QStringLiteral("SELECT FILENAME FROM SONGS"));
    if (!c.ok()) {
      fail(QStringLiteral("Cannot start the import: ") + c.error());
      return -1;
    }
    while (c.next()) FExistingPaths.insert(AsciiUpperCase(c.value(0).toString()));
  }
  if (!dm_.TRMain.StartTransaction()) {
    fail(QStringLiteral("Cannot start the import: ") + db.lastError());
    return -1;
  }
  auto batch = std::make_unique<TImportBatch>(db.handle());
  const QString insert =
      QStringLiteral("INSERT INTO SONGS (ID, PROG, ID_SONGLIST, FILENAME, TITLE, AUTHOR, SINGER, MIME, KARAOKE, "
                     "CHORDS, TEMPO_OLD, TEMPO_NEW, GENERAL_VOLUME, TRANSPOSE, MEDIA1, VOLUME, PATCH, BALANCE, "
                     "REVERB, CHORUS, MSB, LSB, MASK_CHANNELS, START_POS, END_POS, MD5, IS_MIDI, IS_AUDIO, "
                     "IS_VIDEO, IS_DOCUMENT, EDITED) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                     "?, ?)");
  if (!batch->native.prepare(db, insert)) LogMsg(QStringLiteral("StartImport: ") + batch->native.error());
  if (!batch->native.prepared() && !batch->insert.prepare(insert)) {
    fail(QStringLiteral("Cannot start the import: ") + batch->insert.lastError().text());
    dm_.TRMain.Rollback();
    return -1;
  }
  FBatch = std::move(batch);
  FImporting = true;
  return FCurrentID;
}

bool TZonvaleSongs::CheckDuplicate(const QString& Filename) const {
  return FSkipDuplicates && FExistingPaths.contains(AsciiUpperCase(Filename));
}

bool TZonvaleSongs::ImportSong(const TZonvaleSong& Song) {
  if (!FImporting) return fail(QStringLiteral("No import is running"));
  if (CheckDuplicate(Song.Filename)) return false;
  // IDs come from the same counter as those of copies, a block at a time, so neither takes the other's.
  if (FBatch->nextId > FBatch->lastReserved) {
    const std::optional<qint64> first = dm_.ReserveSongIds(TImportBatch::kIdBlock);
    if (!first) return fail(QStringLiteral("No song ID for ") + Song.Filename + QStringLiteral(": ") + dm_.DB.lastError());
    FBatch->nextId = *first;
    FBatch->lastReserved = *first + TImportBatch::kIdBlock - 1;
  }
  const qint64 id = FBatch->nextId;
  if (db::NativeStatement& native = FBatch->native; native.prepared()) {
    bindImportRow(id, Song, [&](int i, const auto& v) {
      if constexpr (std::is_same_v<std::decay_t<decltype(v)>, qint64>)
        native.bindInt(i, v);
      else
        native.bindText(i, v);
    });
    if (!native.exec() || native.changes() != 1)
      return fail(QStringLiteral("Cannot import ") + Song.Filename + QStringLiteral(": ") + native.error());
  } else {
    QSqlQuery& insert = FBatch->insert;
    bindImportRow(id, Song, [&](int i, const auto& v) { insert.bindValue(i, v); });
    if (!insert.exec() || insert.numRowsAffected() != 1)
      return fail(QStringLiteral("Cannot import ") + Song.Filename + QStringLiteral(": ") + insert.lastError().text());
  }
  FCurrentID = id;
  ++FBatch->nextId;
  // A second file of the same name within this import is a duplicate too.
  if (FSkipDuplicates) FExistingPaths.insert(AsciiUpperCase(Song.Filename));
  return true;
}

bool TZonvaleSongs::EndImport(bool Refresh, bool SkipInvalidate) {
  if (!FImporting) return fail(QStringLiteral("No import is running"));
  FImporting = false;
  // The unused rest of the last block goes back unless a copy took IDs after it meanwhile.
  if (FBatch && FBatch->nextId <= FBatch->lastReserved)
    dm_.DB.exec(QStringLiteral("UPDATE ZV_GENERATORS SET VALUE = ? WHERE NAME = 'GEN_SONGS' AND VALUE = ?"),
                {FBatch->nextId - 1, FBatch->lastReserved});
  FBatch.reset();
  if (!dm_.TRMain.Commit()) {
    const QString why = dm_.DB.lastError();
    dm_.TRMain.Rollback();
    FExistingPaths.clear();
    return fail(QStringLiteral("Cannot save the imported songs: ") + why);
  }
  if (FSkipDuplicates) FKeptPaths = db::DatabaseState(dm_.DB);
  if (!FKeptPaths) FExistingPaths.clear();
  if (!SkipInvalidate) {
    FAfterImported = true;
    InvalidateAll(false);  // a failed reload is logged; the songs are stored all the same
    FAfterImported = false;
  }
  if (Refresh && RefreshDatabaseGrid) RefreshDatabaseGrid();
  return true;
}

void TZonvaleSongs::AbortImport() {
  FBatch.reset();
  if (FImporting && dm_.TRMain.Active()) dm_.TRMain.Rollback();
  FImporting = false;
  FExistingPaths.clear();
  FKeptPaths.reset();
}

TZonvaleSong TZonvaleSongs::LoadSong(int Id) {
  TZonvaleSong s;
  db::Cursor c = dm_.DB.query(QStringLiteral("SELECT * FROM SONGS WHERE ID = ?"), {Id});
  if (!c.next()) return s;
  s.ID = int(c.integer("ID"));
  s.SonglistId = int(c.integer("ID_SONGLIST"));
  s.Filename = c.text("FILENAME");
  s.Title = c.text("TITLE");
  s.Singer = c.text("SINGER");
  s.Author = c.text("AUTHOR");
  s.Karaoke = YNToBool(c.text("KARAOKE"));
  s.Chords = YNToBool(c.text("CHORDS"));
  s.GeneralVolume = int(c.integer("GENERAL_VOLUME"));
  s.Transpose = int(c.integer("TRANSPOSE"));
  s.TempoOld = int(c.integer("TEMPO_OLD"));
  s.TempoNew = int(c.integer("TEMPO_NEW"));
  s.StartPos = int(c.integer("START_POS"));
  s.EndPos = int(c.integer("END_POS"));
  s.MaskChannels = c.text("MASK_CHANNELS");
  s.Patch = c.text("PATCH");
  s.Volume = c.text("VOLUME");
  s.Balance = c.text("BALANCE");
  s.Reverb = c.text("REVERB");
  s.Chorus = c.text("CHORUS");
  s.KeyShift = c.text("KEY_SHIFT");
  s.Velocity = c.text("VELOCITY");
  s.LSB = c.text("LSB");
  s.MSB = c.text("MSB");
  s.Media1 = c.text("MEDIA1");
  s.Media2 = c.text("MEDIA2");
  s.Edited = YNToBool(c.text("EDITED"));
  return s;
}

bool TZonvaleSongs::SaveSong(const TZonvaleSong& Song) {
  const QString what = QStringLiteral("Cannot save song %1: ").arg(Song.ID);
  db::TransactionGuard tr(dm_.DB);
  if (!tr.started()) return fail(what + dm_.DB.lastError());
  const int n = dm_.DB.exec(
      QStringLiteral("UPDATE SONGS SET GENERAL_VOLUME = ?, TRANSPOSE = ?, TEMPO_OLD = ?, TEMPO_NEW = ?, "
                     "START_POS = ?, END_POS = ?, MASK_CHANNELS = ?, PATCH = ?, VOLUME = ?, BALANCE = ?, "
                     "REVERB = ?, CHORUS = ?, KEY_SHIFT = ?, VELOCITY = ?, LSB = ?, MSB = ?, MEDIA1 = ?, "
                     "MEDIA2 = ?, EDITED = ? WHERE ID = ?"),
      {Song.GeneralVolume, Song.Transpose, Song.TempoOld, Song.TempoNew, Song.StartPos, Song.EndPos,
       Song.MaskChannels, Song.Patch, Song.Volume, Song.Balance, Song.Reverb, Song.Chorus, Song.KeyShift,
       Song.Velocity, Song.LSB, Song.MSB, Song.Media1, Song.Media2, BoolToYN(true), Song.ID});
  if (n < 0) return fail(what + dm_.DB.lastError());
  if (n == 0) return fail(what + QStringLiteral("there is no such song"));
  if (!tr.commit()) return fail(what + dm_.DB.lastError());
  // On the shared records: the lists handed out that hold the song show its new mark too.
  for (TListSongs& cache : FSongs)
    for (const TListSongs::Row& s : cache.SharedRows())
      if (s->ID == Song.ID) s->Edited = true;
  return true;
}

bool TZonvaleSongs::DeleteSong(int Id, int Songlist) {
  const QString what = QStringLiteral("Cannot delete song %1: ").arg(Id);
  db::TransactionGuard tr(dm_.DB);
  if (!tr.started()) return fail(what + dm_.DB.lastError());
  bool ok = false;
  const QVariant list = dm_.DB.scalar(QStringLiteral("SELECT ID_SONGLIST FROM SONGS WHERE ID = ?"), {Id}, &ok);
  if (!ok) return fail(what + dm_.DB.lastError());
  if (!list.isValid()) return true;
  if (dm_.DB.exec(QStringLiteral("DELETE FROM SONGS WHERE ID = ?"), {Id}) < 0 || !tr.commit())
    return fail(what + dm_.DB.lastError());

  for (int k = 0; k < ListCount; ++k) {
    TListSongs::Rows& rows = FSongs[k].SharedRows();
    auto gone = std::remove_if(rows.begin(), rows.end(), [Id](const TListSongs::Row& s) { return s->ID == Id; });
    if (gone != rows.end()) {
      rows.erase(gone, rows.end());
      changed(k);
    }
  }
  if (Songlist < 1) return LoadLists(0, ListCount - 1);
  bool loaded = LoadLists(Songlist, Songlist);
  const int own = list.toInt();
  if (own != Songlist && validList(own) && own > 0) loaded = LoadLists(own, own) && loaded;
  return loaded;
}

bool TZonvaleSongs::SaveOrder(int SonglistId, const QList<int>& RangeIds, const QList<int>& RangeProgs,
                              const QList<int>& FullIds) {
  if (!validList(SonglistId)) return fail(QStringLiteral("Cannot order songlist %1: no such list").arg(SonglistId));
  if (RangeIds.size() != RangeProgs.size())
    return fail(QStringLiteral("Cannot order songlist %1: %2 songs but %3 positions")
                    .arg(SonglistId)
                    .arg(RangeIds.size())
                    .arg(RangeProgs.size()));
  {
    const QString what = QStringLiteral("Cannot order songlist %1: ").arg(SonglistId);
    db::TransactionGuard tr(dm_.DB);
    if (!tr.started()) return fail(what + dm_.DB.lastError());
    QSqlQuery q(dm_.DB.handle());
    if (!q.prepare(QStringLiteral("UPDATE SONGS SET PROG = :prog WHERE ID = :id")))
      return fail(what + q.lastError().text());
    for (qsizetype i = 0; i < RangeIds.size(); ++i) {
      q.bindValue(QStringLiteral(":prog"), RangeProgs[i]);
      q.bindValue(QStringLiteral(":id"), RangeIds[i]);
      if (!q.exec()) return fail(what + q.lastError().text());
    }
    q.finish();
    if (!tr.commit()) return fail(what + dm_.DB.lastError());
  }

  TListSongs::Rows& cache = FSongs[SonglistId].SharedRows();
  QHash<int, std::size_t> at;
  for (std::size_t i = 0; i < cache.size(); ++i) at.insert(cache[i]->ID, i);
  std::vector<bool> placed(cache.size(), false);
  TListSongs::Rows ordered;
  ordered.reserve(cache.size());
  for (int id : FullIds) {
    auto it = at.constFind(id);
    if (it == at.constEnd() || placed[*it]) continue;
    placed[*it] = true;
    ordered.push_back(std::move(cache[*it]));
  }
  // Songs the caller did not name (a list shown filtered) stay in the list rather than vanish from it.
  for (std::size_t i = 0; i < cache.size(); ++i)
    if (!placed[i]) ordered.push_back(std::move(cache[i]));
  cache = std::move(ordered);
  changed(SonglistId);
  return true;
}

}  // namespace zv
