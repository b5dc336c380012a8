// The database window's song view: every row of the grid query held in memory, filtered and sorted
// there, with an edit buffer for the current row and a batch of held changes written in one transaction.
// Rows are view positions (after filter and sort).
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QSqlQuery;

namespace zv {

namespace db {
class Database;
}

// One grid column: the member it shows, its header, width, shown, read-only and integer editor.
struct TLinkColumn {
  QString Member;
  QString Header;
  int Width = 100;
  bool Shown = true;
  bool ReadOnly = false;
  bool IntegerEditor = false;
};

enum class TZVSortOrder { soAsc, soDesc };

// One condition of the view's filter: Like is a contains test, otherwise equality; both ignore case.
struct TFilterCondition {
  QString Column;
  QString Value;
  bool Like = false;
};

class TSongView : public QAbstractTableModel {
  Q_OBJECT

public:
  // The fields every record holds (the grid's, the filter's and the batches').
  static const QStringList& RecordFields();
  // The fourteen grid columns in order.
  static const std::vector<TLinkColumn>& LinkColumns();
  // FILENAME, MIME and TEMPO_OLD besides the link's read-only columns.
  static bool ReadOnlyField(const QString& member);

  explicit TSongView(db::Database& db, QObject* parent = nullptr);
  ~TSongView() override;

  // Reads every row of the grid query; the filter and sort stay. False (LastError) on a database error.
  bool Open();
  bool Refresh() { return Open(); }
  void Close();
  bool Active() const { return active_; }

  // Re-reads one song's row; false when it is not held.
  bool RefreshRowByID(int id);

  int RowCount() const { return static_cast<int>(view_.size()); }
  int TotalCount() const { return static_cast<int>(records_.size()); }
  // A field of the row at a view position (the edit buffer's value for the row in edit).
  QVariant Field(int row, const QString& member) const;
  int IdAt(int row) const;
  // The view position of a song, -1 when it is not on view.
  int RowOfId(int id) const;

  // The filter; an empty list shows every row.
  void SetFilter(const std::vector<TFilterCondition>& conditions);
  bool Filtered() const { return !filter_.empty(); }
  static bool Matches(const std::vector<TFilterCondition>& conditions, const QVariantMap& values);

  // Stable sort by one member; an unknown member is refused (false). The order of each member and
  // direction is kept once made until the rows change.
  bool SetSort(const QString& member, TZVSortOrder order);
  const QString& SortField() const { return sortField_; }
  TZVSortOrder SortOrder() const { return sortOrder_; }
  bool HasSortIndex(const QString& member, TZVSortOrder order) const;

  // The edit buffer of one row. SetField puts the row in edit (posting another row in edit first).
  bool Editing() const { return editRow_ >= 0; }
  int EditRow() const { return editRow_; }
  bool SetField(int row, const QString& member, const QVariant& value);
  // Runs the range checks and writes the changed columns; on a refusal the failing field is restored,
  // the row stays in edit and the check's text is returned in LastError. True when nothing was in edit.
  bool Post();
  void Cancel();

  // A batch: changes held against view positions, which stay valid until it ends.
  void StartBatch();
  bool InBatch() const { return inBatch_; }
  // False (LastError) when the range checks refuse the row.
  bool BatchSet(int row, const QString& member, const QVariant& value);
  void BatchDelete(int row);
  // Writes the held changes in one transaction; false (LastError) leaves the table as it was.
  bool ApplyBatch();
  void CancelBatch();

  // Empties IS_ORPHAN of every row of the table and of the view; false (LastError) on a database error.
  bool ClearOrphanMarks();

  // Deletes the row at once.
  bool DeleteRow(int row);

  const QString& LastError() const { return lastError_; }

  // QAbstractTableModel over the link columns.
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
  // The edit state changed (true: a row is in edit).
  void EditStateChanged(bool editing);
  // A post was refused; the text of the check.
  void PostRefused(const QString& text);

private:
  using Record = std::vector<QVariant>;
  int fieldIndex(const QString& member) const;
  QVariantMap recordMap(const Record& r) const;
  QVariantMap checkedFields(const Record& r) const;
  void rebuildView();
  const std::vector<int>& sortIndex(const QString& member, TZVSortOrder order);
  bool readRecord(int id, Record& out);
  bool writeChanges(int id, const std::map<QString, QVariant>& changes);
  void setEditing(int row);
  bool fail(const QString& text);

  db::Database& db_;
  bool active_ = false;
  std::vector<Record> records_;
  std::vector<int> view_;  // record indexes in view order
  std::vector<TFilterCondition> filter_;
  QString sortField_;
  TZVSortOrder sortOrder_ = TZVSortOrder::soAsc;
  std::map<std::pair<QString, int>, std::vector<int>> sortIndexes_;

  int editRow_ = -1;
  Record editBefore_;
  Record editBuffer_;

  bool inBatch_ = false;
  std::map<int, std::map<QString, QVariant>> batchChanges_;  // record index -> changes
  std::set<int> batchDeletes_;                               // record indexes

  std::map<QString, std::unique_ptr<QSqlQuery>> prepared_;
  QString lastError_;
};

}  // namespace zv
