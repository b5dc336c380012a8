/*
 * Keeps the song rows in records_ and shows them through view_, a list of record indexes that
 * rebuildView derives from the sort and the filter. The table model's cells are read through
 * Field, which lays the edit buffer and any open batch over the stored record. A single edit goes
 * from setData or SetField through Post to writeChanges; a batch gathers changes by record index,
 * and ApplyBatch writes them together. Code that removes or reorders records must drop the sort
 * orders and rebuild view_, because both refer to records by index.
 */
#include "library/songs/song_view.h"

#include "library/database/data_module.h"
#include "library/songs/song_grid_checks.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "platform/db/native_statement.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <numeric>

namespace zv {

namespace {

// Columns whose values are numbers: they sort and compare as numbers.
bool numericField(const QString& f) {
  static const QStringList n = {"ID", "ID_SONGLIST", "TRANSPOSE", "TEMPO_OLD", "TEMPO_NEW", "GENERAL_VOLUME",
                                "PROG", "START_POS", "END_POS"};
  return n.contains(f);
}

}  // namespace

// The position of a name here is its index in every Record and its column in the select that Open
// builds. ID must stay first: IdAt, RowOfId, Post and the deletes read element 0 directly.
const QStringList& TSongView::RecordFields() {
  static const QStringList f = {"ID",        "ID_SONGLIST", "SONGLIST",  "TITLE",          "SINGER",
                                "AUTHOR",    "FILENAME",    "MIME",      "KARAOKE",        "TRANSPOSE",
                                "TEMPO_OLD", "TEMPO_NEW",   "GENERAL_VOLUME", "MEDIA1",    "PROG",
                                "IS_MIDI",   "IS_AUDIO",    "IS_VIDEO",  "IS_DOCUMENT",    "IS_ORPHAN"};
  return f;
}

// The position in this list is the model's column number. Each member must also be in
// RecordFields, or Field would return an empty value for the whole column.
const std::vector<TLinkColumn>& TSongView::LinkColumns() {
  static const std::vector<TLinkColumn> c = {
      {"ID", "ID", 50, true, true, false},
      {"SONGLIST", "Songlist", 100, true, true, false},
      {"TITLE", "Title", 100, true, false, false},
      {"SINGER", "Singer", 100, true, false, false},
      {"AUTHOR", "Author", 100, false, false, false},
      {"FILENAME", "Filename", 200, false, false, false},
      {"MIME", "Type", 40, true, false, false},
      {"KARAOKE", "K", 30, true, true, false},
      {"TRANSPOSE", "Tr", 40, true, false, true},
      {"TEMPO_OLD", "Tempo", 40, true, false, false},
      {"TEMPO_NEW", "Tempo (%)", 60, true, false, true},
      {"GENERAL_VOLUME", "Vol", 40, true, false, true},
      {"MEDIA1", "Media", 150, true, true, false},
      {"PROG", "Order", 50, true, false, true},
  };
  return c;
}

// Only flags consults this, so it limits typing in the grid; SetField and BatchSet still accept
// these members from code.
bool TSongView::ReadOnlyField(const QString& member) {
  return member == u"FILENAME" || member == u"MIME" || member == u"TEMPO_OLD" || member == u"ID";
}

TSongView::TSongView(db::Database& db, QObject* parent) : QAbstractTableModel(parent), db_(db) {}
TSongView::~TSongView() = default;

// Looks the name up in a hash built once from RecordFields. The match is case-sensitive and gives
// -1 for an unknown name, which callers must test before indexing a Record.
int TSongView::fieldIndex(const QString& member) const {
  static const QHash<QString, int> index = [] {
    QHash<QString, int> h;
    for (int i = 0; i < RecordFields().size(); ++i) h.insert(RecordFields()[i], i);
    return h;
  }();
  return index.value(member, -1);
}

// Gives BatchSet a small map for the checks, so a change over many rows need not copy every field
// of each one.
QVariantMap TSongView::checkedFields(const Record& r) const {
  // The range checks read these three fields only.
  QVariantMap m;
  for (const char* f : {"TRANSPOSE", "TEMPO_NEW", "GENERAL_VOLUME"}) m.insert(QLatin1String(f), r[fieldIndex(QLatin1String(f))]);
  return m;
}

bool TSongView::fail(const QString& text) {
  lastError_ = text;
  return false;
}

// Rows are read into a local vector first, so a failed query leaves the previous records and view
// in place. An edit in progress is cancelled either way, since its position and copies belong to
// the old rows.
bool TSongView::Open() {
  if (editRow_ >= 0) Cancel();
  prepared_.clear();  // the connection may have been closed and opened again since
  std::vector<Record> rows;
  const QStringList& fields = RecordFields();
  QStringList cols;
  for (const QString& f : fields) cols << (f == u"SONGLIST" ? QStringLiteral("songlist") : f);
  // The order by ID fixes the order of records_, which is what shows when no sort is set and what
  // decides between equal sort keys.
  const QString sql = QStringLiteral("select %1 from (%2) order by ID").arg(cols.join(','), TDMMain::QSongsSql);
  // Read on SQLite's own handle where the driver gives it: Qt's result keeps a copy of every value first.
  if (db::NativeStatement q; q.prepare(db_, sql)) {
    while (q.next()) {
      Record r(fields.size());
      for (int i = 0; i < fields.size(); ++i) r[i] = q.value(i);
      rows.push_back(std::move(r));
    }
    // The loop stops on an error just as it does after the last row, so this check keeps a partial
    // read from replacing the records.
    if (!q.error().isEmpty()) return fail(q.error());
  } else {
    db::Cursor c = db_.query(sql);
    if (!c.ok()) return fail(db_.lastError());
    while (c.next()) {
      Record r(fields.size());
      for (int i = 0; i < fields.size(); ++i) r[i] = c.value(i);
      rows.push_back(std::move(r));
    }
  }
  beginResetModel();
  records_ = std::move(rows);
  sortIndexes_.clear();
  // Held changes are keyed by index into the old records, so a reload drops them unwritten.
  batchChanges_.clear();
  batchDeletes_.clear();
  inBatch_ = false;
  active_ = true;
  rebuildView();
  endResetModel();
  return true;
}

// The filter and sort are kept, so a later Open shows the rows the same way.
void TSongView::Close() {
  prepared_.clear();
  beginResetModel();
  records_.clear();
  view_.clear();
  sortIndexes_.clear();
  editRow_ = -1;
  active_ = false;
  endResetModel();
}

// Wraps the same grid query as Open, so the record has the same fields in the same order. When no
// row is found, out is left untouched.
bool TSongView::readRecord(int id, Record& out) {
  const QStringList& fields = RecordFields();
  QStringList cols;
  for (const QString& f : fields) cols << (f == u"SONGLIST" ? QStringLiteral("songlist") : f);
  db::Cursor c = db_.query(QStringLiteral("select %1 from (%2) where ID = ?").arg(cols.join(','), TDMMain::QSongsSql),
                           {id});
  if (!c.ok() || !c.next()) return false;
  out.assign(fields.size(), {});
  for (int i = 0; i < fields.size(); ++i) out[i] = c.value(i);
  return true;
}

// Replaces the record in place without rebuilding the view: the row keeps its position, even if
// its new values no longer fit the sort or filter, until the next rebuild.
bool TSongView::RefreshRowByID(int id) {
  const int idIdx = fieldIndex("ID");
  for (size_t k = 0; k < records_.size(); ++k) {
    if (records_[k][idIdx].toInt() != id) continue;
    Record r;
    if (!readRecord(id, r)) return false;
    records_[k] = std::move(r);
    // Any column may have changed, so every kept order goes, not just the current one.
    sortIndexes_.clear();
    // A song hidden by the filter has no view position; its record is still updated and the result
    // is true.
    const int row = RowOfId(id);
    if (row >= 0) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    return true;
  }
  return false;
}

// Goes from view position to record index to ID. With view_ = {4, 0}, row 0 is the song in
// records_[4].
int TSongView::IdAt(int row) const {
  if (row < 0 || row >= RowCount()) return -1;
  return records_[view_[row]][0].toInt();
}

int TSongView::RowOfId(int id) const {
  for (int r = 0; r < RowCount(); ++r)
    if (records_[view_[r]][0].toInt() == id) return r;
  return -1;
}

// The edit buffer wins over a held batch change, and that wins over the stored record. With
// TRANSPOSE stored as 0 and held as 2, this gives 2 during the batch and 0 again after
// CancelBatch.
QVariant TSongView::Field(int row, const QString& member) const {
  const int f = fieldIndex(member);
  if (row < 0 || row >= RowCount() || f < 0) return {};
  if (row == editRow_) return editBuffer_[f];
  const int rec = view_[row];
  if (inBatch_) {
    auto it = batchChanges_.find(rec);
    if (it != batchChanges_.end()) {
      auto c = it->second.find(member);
      if (c != it->second.end()) return c->second;
    }
  }
  return records_[rec][f];
}

QVariantMap TSongView::recordMap(const Record& r) const {
  QVariantMap m;
  const QStringList& fields = RecordFields();
  for (int i = 0; i < fields.size(); ++i) m.insert(fields[i], r[i]);
  return m;
}

// All conditions must hold, so an empty list matches everything. A column missing from values is
// tested as empty text. rebuildView applies the same test to records; keep the two in step.
bool TSongView::Matches(const std::vector<TFilterCondition>& conditions, const QVariantMap& values) {
  for (const TFilterCondition& c : conditions) {
    const QString v = values.value(c.Column).toString();
    if (c.Like ? !v.contains(c.Value, Qt::CaseInsensitive) : v.compare(c.Value, Qt::CaseInsensitive) != 0)
      return false;
  }
  return true;
}

// The edit is posted before the rebuild because editRow_ is a view position, which the new filter
// may give to another song.
void TSongView::SetFilter(const std::vector<TFilterCondition>& conditions) {
  Post();
  beginResetModel();
  filter_ = conditions;
  rebuildView();
  endResetModel();
}

// Returns record indexes in sorted order, made at first use and kept per member and direction. The
// member must be a known field, as f indexes the records unchecked; SetSort refuses others
// beforehand.
const std::vector<int>& TSongView::sortIndex(const QString& member, TZVSortOrder order) {
  const auto key = std::make_pair(member, static_cast<int>(order));
  auto it = sortIndexes_.find(key);
  if (it != sortIndexes_.end()) return it->second;
  std::vector<int> idx(records_.size());
  std::iota(idx.begin(), idx.end(), 0);
  const int f = fieldIndex(member);
  const bool desc = order == TZVSortOrder::soDesc;
  // Compared as text, "10" would come before "9". A value that is no number counts as 0 here.
  if (numericField(member)) {
    std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) {
      const qint64 x = records_[a][f].toLongLong(), y = records_[b][f].toLongLong();
      // Descending swaps the operands instead of reversing the result, so equal values keep their
      // record order. Values 2, 0, 2 give records 1, 0, 2 ascending and 0, 2, 1 descending; a
      // reversal would give 2, 0, 1.
      return desc ? y < x : x < y;
    });
  } else {
    // Case ignored, as the filter does; the text is read once per row.
    std::vector<QString> keys(records_.size());
    for (size_t i = 0; i < records_.size(); ++i) keys[i] = records_[i][f].toString().toCaseFolded();
    std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) {
      return desc ? keys[b] < keys[a] : keys[a] < keys[b];
    });
  }
  return sortIndexes_.emplace(key, std::move(idx)).first->second;
}

bool TSongView::HasSortIndex(const QString& member, TZVSortOrder order) const {
  return sortIndexes_.count(std::make_pair(member, static_cast<int>(order))) > 0;
}

// The name is checked before anything changes, so a refused sort leaves the current one in force.
bool TSongView::SetSort(const QString& member, TZVSortOrder order) {
  if (fieldIndex(member) < 0) return fail(QStringLiteral("No such field: %1").arg(member));
  beginResetModel();
  sortField_ = member;
  sortOrder_ = order;
  rebuildView();
  endResetModel();
  return true;
}

// Emits nothing itself, so callers wrap it in a model reset. It tests stored records only: values
// in the edit buffer or an open batch do not affect which rows show or where.
void TSongView::rebuildView() {
  view_.clear();
  std::vector<int> order;
  if (!sortField_.isEmpty()) {
    // This must be a copy: order is moved into view_ below, which would otherwise empty the kept
    // sort order.
    order = sortIndex(sortField_, sortOrder_);
  } else {
    order.resize(records_.size());
    std::iota(order.begin(), order.end(), 0);
  }
  if (filter_.empty()) {
    view_ = std::move(order);
    return;
  }
  view_.reserve(order.size());
  std::vector<int> fi;
  // Column names are resolved once here rather than for every record. An unknown column stays as
  // -1 and is tested as empty text.
  for (const TFilterCondition& c : filter_) fi.push_back(fieldIndex(c.Column));
  for (int rec : order) {
    bool ok = true;
    for (size_t k = 0; k < filter_.size() && ok; ++k) {
      const TFilterCondition& c = filter_[k];
      const QString v = fi[k] >= 0 ? records_[rec][fi[k]].toString() : QString();
      ok = c.Like ? v.contains(c.Value, Qt::CaseInsensitive) : v.compare(c.Value, Qt::CaseInsensitive) == 0;
    }
    if (ok) view_.push_back(rec);
  }
}

// Signals only when editing starts or ends, not when the row in edit is merely replaced by
// another.
void TSongView::setEditing(int row) {
  const bool was = editRow_ >= 0;
  editRow_ = row;
  if (was != (row >= 0)) emit EditStateChanged(row >= 0);
}

bool TSongView::SetField(int row, const QString& member, const QVariant& value) {
  const int f = fieldIndex(member);
  if (row < 0 || row >= RowCount() || f < 0) return false;
  // A refused post keeps the other row in edit and rejects this change. Post does not rebuild the
  // view, so row still means the same song afterwards.
  if (editRow_ >= 0 && editRow_ != row && !Post()) return false;
  if (editRow_ != row) {
    // Two copies are taken: one receives the changes, the other stays as it was so Post can tell
    // which columns differ.
    editBefore_ = records_[view_[row]];
    editBuffer_ = editBefore_;
    setEditing(row);
  }
  editBuffer_[f] = value;
  // Fields without a grid column, such as ID_SONGLIST, give -1 and need no repaint.
  const int col = [&] {
    const auto& lc = LinkColumns();
    for (size_t i = 0; i < lc.size(); ++i)
      if (lc[i].Member == member) return static_cast<int>(i);
    return -1;
  }();
  if (col >= 0) emit dataChanged(index(row, col), index(row, col));
  return true;
}

// Member names go into the SQL text, so they must be known fields; the values are bound. The map
// is ordered by name, so the same set of columns yields the same text and finds its prepared
// statement: PROG and TRANSPOSE always give "PROG = ?, TRANSPOSE = ?".
bool TSongView::writeChanges(int id, const std::map<QString, QVariant>& changes) {
  if (changes.empty()) return true;
  QStringList sets;
  QVariantList values;
  for (const auto& [member, value] : changes) {
    if (member == u"SONGLIST") continue;  // the list's name comes with ID_SONGLIST
    sets << member + QStringLiteral(" = ?");
    values << value;
  }
  // When SONGLIST was the only change there is no column to write, which counts as success.
  if (sets.isEmpty()) return true;
  values << id;
  // A batch writes the same columns row after row: each statement is prepared once.
  const QString sql = QStringLiteral("update SONGS set %1 where ID = ?").arg(sets.join(", "));
  auto it = prepared_.find(sql);
  if (it == prepared_.end()) {
    auto q = std::make_unique<QSqlQuery>(db_.handle());
    if (!q->prepare(sql)) return fail(q->lastError().text());
    it = prepared_.emplace(sql, std::move(q)).first;
  }
  QSqlQuery& q = *it->second;
  // The ID was appended last and so fills the where clause: with two changed columns they take
  // positions 0 and 1, and the ID takes 2.
  for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
  if (!q.exec()) return fail(q.lastError().text());
  return true;
}

bool TSongView::Post() {
  if (editRow_ < 0) return true;
  QVariantMap row = recordMap(editBuffer_), before = recordMap(editBefore_);
  const QString refusal = QSongsBeforePost(row, before);
  if (!refusal.isEmpty()) {
    const QStringList& fields = RecordFields();
    // The check works on the map, so what it put back there has to be copied into the buffer for
    // the grid to show it.
    for (int i = 0; i < fields.size(); ++i) editBuffer_[i] = row.value(fields[i]);
    emit dataChanged(index(editRow_, 0), index(editRow_, columnCount() - 1));
    lastError_ = refusal;
    emit PostRefused(refusal);
    return false;
  }
  std::map<QString, QVariant> changes;
  const QStringList& fields = RecordFields();
  for (int i = 0; i < fields.size(); ++i)
    if (editBuffer_[i] != editBefore_[i] || editBuffer_[i].toString() != editBefore_[i].toString())
      changes[fields[i]] = editBuffer_[i];
  const int rec = view_[editRow_];
  if (inBatch_) {
    // During a batch the post is only held; the record and the table stay unchanged until
    // ApplyBatch.
    for (auto& [m, v] : changes) batchChanges_[rec][m] = v;
  } else if (!writeChanges(editBuffer_[0].toInt(), changes)) {
    // The row stays in edit with its buffer intact, so the post can be tried again.
    return false;
  } else {
    records_[rec] = editBuffer_;
    for (const auto& c : changes) {
      // Only orders by a changed member can be out of date; both directions go. view_ is not
      // rebuilt, so the row does not jump away after an edit.
      for (auto it = sortIndexes_.begin(); it != sortIndexes_.end();)
        it = it->first.first == c.first ? sortIndexes_.erase(it) : std::next(it);
    }
  }
  // The position is saved because setEditing clears it, and editing must end before the repaint so
  // that Field reads the record.
  const int posted = editRow_;
  setEditing(-1);
  emit dataChanged(index(posted, 0), index(posted, columnCount() - 1));
  return true;
}

void TSongView::Cancel() {
  if (editRow_ < 0) return;
  const int row = editRow_;
  setEditing(-1);
  emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// The pending edit is posted before inBatch_ is set, so it goes straight to the table instead of
// into the new batch.
void TSongView::StartBatch() {
  Post();
  inBatch_ = true;
  batchChanges_.clear();
  batchDeletes_.clear();
}

// The checks see the row as the batch would leave it: the stored record, then the changes already
// held, then the new value. Nothing is held if they refuse.
bool TSongView::BatchSet(int row, const QString& member, const QVariant& value) {
  if (!inBatch_ || row < 0 || row >= RowCount() || fieldIndex(member) < 0) return false;
  const int rec = view_[row];
  Record cur = records_[rec];
  auto it = batchChanges_.find(rec);
  if (it != batchChanges_.end())
    for (const auto& [m, v] : it->second) cur[fieldIndex(m)] = v;
  QVariantMap after = checkedFields(cur), before = after;
  // A member outside the checked three is not added, so before and after are then equal.
  if (after.contains(member)) after[member] = value;
  const QString refusal = QSongsBeforePost(after, before);
  if (!refusal.isEmpty()) return fail(refusal);
  batchChanges_[rec][member] = value;
  return true;
}

// The record index is held in a set, so marking a row twice deletes it once. The row stays on view
// until ApplyBatch.
void TSongView::BatchDelete(int row) {
  if (inBatch_ && row >= 0 && row < RowCount()) batchDeletes_.insert(view_[row]);
}

// Works in two stages: the table is written inside a transaction, and records_ changes only after
// the commit, so a failed write leaves the rows in memory as they were.
bool TSongView::ApplyBatch() {
  if (!inBatch_) return true;
  db::TransactionGuard tr(db_);
  if (!tr.started()) {
    CancelBatch();
    return fail(db_.lastError());
  }
  for (const auto& [rec, changes] : batchChanges_) {
    // A row that is also marked for deletion needs no update first.
    if (batchDeletes_.count(rec)) continue;
    if (!writeChanges(records_[rec][0].toInt(), changes)) {
      // The return must follow at once, because CancelBatch empties the map this loop is walking.
      CancelBatch();
      return false;
    }
  }
  for (int rec : batchDeletes_) {
    if (db_.exec(QStringLiteral("delete from SONGS where ID = ?"), {records_[rec][0]}) < 0) {
      lastError_ = db_.lastError();
      CancelBatch();
      return false;
    }
  }
  if (!tr.commit()) {
    lastError_ = db_.lastError();
    CancelBatch();
    return false;
  }
  beginResetModel();
  // Changes go in before any record is removed, since their keys are indexes into the full list.
  for (const auto& [rec, changes] : batchChanges_)
    for (const auto& [m, v] : changes) records_[rec][fieldIndex(m)] = v;
  if (!batchDeletes_.empty()) {
    std::vector<Record> kept;
    kept.reserve(records_.size() - batchDeletes_.size());
    // One pass keeps the unmarked records in order, with no index shifting midway: of records 0 to
    // 4 with 1 and 3 marked, 0, 2 and 4 remain as 0, 1 and 2.
    for (size_t k = 0; k < records_.size(); ++k)
      if (!batchDeletes_.count(static_cast<int>(k))) kept.push_back(std::move(records_[k]));
    records_ = std::move(kept);
  }
  inBatch_ = false;
  batchChanges_.clear();
  batchDeletes_.clear();
  sortIndexes_.clear();
  rebuildView();
  endResetModel();
  return true;
}

// Field was showing the held values, so the whole grid is repainted to bring the stored ones back.
void TSongView::CancelBatch() {
  inBatch_ = false;
  batchChanges_.clear();
  batchDeletes_.clear();
  emit dataChanged(index(0, 0), index(std::max(0, RowCount() - 1), columnCount() - 1));
}

// A refused post stops this before the table is touched. The records are then emptied in memory
// instead of being read again, and no repaint is needed because IS_ORPHAN has no grid column.
bool TSongView::ClearOrphanMarks() {
  if (!Post()) return false;
  if (db_.exec(QStringLiteral("Update SONGS set IS_ORPHAN = '' ")) < 0) return fail(db_.lastError());
  const int f = fieldIndex(QStringLiteral("IS_ORPHAN"));
  for (Record& r : records_) r[f] = QString();
  for (auto it = sortIndexes_.begin(); it != sortIndexes_.end();)
    it = it->first.first == u"IS_ORPHAN" ? sortIndexes_.erase(it) : std::next(it);
  return true;
}

bool TSongView::DeleteRow(int row) {
  if (row < 0 || row >= RowCount()) return false;
  // An edit of the row being deleted is pointless and is dropped; an edit of another row is
  // written first, as the rebuild may move its position.
  if (editRow_ == row) Cancel();
  else if (!Post()) return false;
  const int rec = view_[row];
  if (db_.exec(QStringLiteral("delete from SONGS where ID = ?"), {records_[rec][0]}) < 0)
    return fail(db_.lastError());
  beginResetModel();
  // Every later record moves down by one index, so the sort orders and the view must be made anew.
  records_.erase(records_.begin() + rec);
  sortIndexes_.clear();
  rebuildView();
  endResetModel();
  return true;
}

// A table has no child rows, so any valid parent gives 0.
int TSongView::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : RowCount(); }
int TSongView::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(LinkColumns().size());
}

QVariant TSongView::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  const QString& member = LinkColumns()[index.column()].Member;
  const QVariant v = Field(index.row(), member);
  // Only the displayed text is translated; an editor asking with EditRole gets the stored value.
  if (member == u"KARAOKE" && role == Qt::DisplayRole) return QSongsKARAOKEGetText(v.toString());
  return v;
}

QVariant TSongView::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= static_cast<int>(LinkColumns().size()))
    return QAbstractTableModel::headerData(section, orientation, role);
  return LinkColumns()[section].Header;
}

// A column is editable only if both tests allow it: FILENAME is not marked read-only in
// LinkColumns and is caught by ReadOnlyField.
Qt::ItemFlags TSongView::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (!index.isValid()) return f;
  const TLinkColumn& c = LinkColumns()[index.column()];
  if (!c.ReadOnly && !ReadOnlyField(c.Member)) f |= Qt::ItemIsEditable;
  return f;
}

bool TSongView::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  const TLinkColumn& c = LinkColumns()[index.column()];
  QVariant v = value;
  // Text is trimmed and a blank entry becomes 0: " 5 " stores 5, while "abc" is rejected and
  // leaves the row alone.
  if (c.IntegerEditor) {
    bool ok = false;
    const int n = value.toString().trimmed().toInt(&ok);
    if (!ok && !value.toString().trimmed().isEmpty()) return false;
    v = ok ? QVariant(n) : QVariant(0);
  }
  // Confirming an unchanged cell succeeds without putting its row in edit, so no post follows from
  // it.
  if (Field(index.row(), c.Member).toString() == v.toString() && editRow_ != index.row()) return true;
  return SetField(index.row(), c.Member, v);
}

}  // namespace zv
