// The database window's grid: filter lists and filter, sort by header, selection mode, column styles,
// fonts, and the drawing of cells and headers.
#include "library/windows/database_window.h"

#include "library/database/data_module.h"
#include "library/database/settings_config.h"
#include "library/songs/songlist_store.h"
#include "library/windows/column_prop.h"
#include "playback/messages/log.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>

namespace zv {

namespace {

// The two sort arrows, 30 x 30: first downward, then upward.
QPixmap sortArrow(bool up) {
  // A new pixmap holds undefined pixels, so it is made transparent before drawing. Y grows
  // downward: the first triangle has its base at 9 and its tip at 22, the second its base at 21
  // and its tip at 8.
  QPixmap pm(30, 30);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xd4, 0xaf, 0x37));
  const QPolygonF down{{5, 9}, {25, 9}, {15, 22}};
  const QPolygonF upward{{5, 21}, {25, 21}, {15, 8}};
  p.drawPolygon(up ? upward : down);
  return pm;
}

// The header: the sections as the style draws them, the sort arrow over the sorted one.
class TSortHeader : public QHeaderView {
public:
  TSortHeader(TFormDB& form, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), form_(form) {
    // A header view built by hand does not react to clicks by default, unlike the one a table view
    // makes for itself; sorting by header needs this.
    setSectionsClickable(true);
    setHighlightSections(false);
  }

protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
    // The style may leave the painter changed, so its state is restored before the arrow is drawn
    // on top.
    painter->save();
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
    // A section's logical index is also its position in LinkColumns, which is how the sorted
    // member is recognised. The range is checked before the list is indexed.
    const auto& lc = TSongView::LinkColumns();
    if (logicalIndex < 0 || logicalIndex >= static_cast<int>(lc.size()) || lc[logicalIndex].Member != form_.FSortField)
      return;
    // The arrow is 6 pixels narrower than the font size but at least 4: font 14 gives 8, font 8
    // gives 4. It is stretched to the section's full height at the right edge.
    const int s = std::max(4, form_.GridFontSize() - 6);
    const QRect target(rect.right() - s, rect.top(), s, rect.height());
    // Built once, on the first paint of a sorted section, then reused. Ascending shows the
    // downward arrow.
    static const QPixmap asc = sortArrow(false), desc = sortArrow(true);
    painter->drawPixmap(target, form_.FSortOrder == TZVSortOrder::soAsc ? asc : desc);
  }

private:
  TFormDB& form_;
};

// Cells: a marked row under the selection colour; otherwise the column's colours when it has them.
class TGridDelegate : public QStyledItemDelegate {
public:
  TGridDelegate(TFormDB& form, QObject* parent) : QStyledItemDelegate(parent), form_(form) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int row = index.row();
    // FSelectedRows grows only as far as the highest row clicked, so a row beyond its end counts
    // as unmarked.
    const bool marked = row >= 0 && row < static_cast<int>(form_.FSelectedRows.size()) && form_.FSelectedRows[row];
    if (marked) {
      QColor c = option.palette.color(QPalette::Highlight);
      c.setAlphaF(0.5);
      painter->fillRect(option.rect.adjusted(-4, -4, 4, 4) & option.rect, c);
    }
    // Marked, selected and focused cells are left to the standard painting so that the highlight
    // stays readable; the column's own colours apply to the remaining cells.
    if (marked || (option.state & (QStyle::State_Selected | QStyle::State_HasFocus))) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    const TColumnProp* prop = nullptr;
    // The loop runs to the end, so if two entries carry the same Index the later one decides.
    for (const TColumnProp& p : form_.ColumnProps())
      if (p.Index == index.column()) prop = &p;
    if (!prop) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    // No background colour (alpha 0): the grid's own rows show through.
    if (qAlpha(prop->BackColor) != 0) painter->fillRect(option.rect, QColor::fromRgba(prop->BackColor));
    painter->setPen(QColor::fromRgba(prop->ForeColor));
    QFont f = option.font;
    f.setPixelSize(form_.GridFontSize());
    painter->setFont(f);
    painter->drawText(option.rect.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      index.data(Qt::DisplayRole).toString());
  }

private:
  TFormDB& form_;
};

// Fills a combo so that entry i stands for rows[i]; ApplyFilter relies on this when it uses the
// current index to find the clause. Rows captioned "-" are separators: they cannot be chosen but
// still take up an index.
void fillRows(QComboBox* combo, const std::vector<TFilterRow>& rows) {
  combo->clear();
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) combo->addItem(rows[i].Caption, i);
  auto* model = qobject_cast<QStandardItemModel*>(combo->model());
  for (int i = 0; i < static_cast<int>(rows.size()); ++i)
    if (rows[i].Caption == u"-" && model) model->item(i)->setEnabled(false);
}

// Without an open connection the result is an empty list, which leaves callers with no songlist
// entries rather than an error.
TListSonglists readSonglists() {
  TListSonglists lists;
  if (DMMain && DMMain->Connected()) TZonvaleSonglists(*DMMain).LoadAll(lists);
  return lists;
}

}  // namespace

// setItemDelegate does not take ownership, so the delegate is parented to the grid and is deleted
// with it.
void TFormDB::InstallGridPainters() {
  GridDB->setHorizontalHeader(new TSortHeader(*this, GridDB));
  GridDB->setItemDelegate(new TGridDelegate(*this, GridDB));
}

void TFormDB::CreateFilterColumns() {
  LogMsg(QStringLiteral("CreateFilterColumns -start"));
  // Clearing and filling the combos changes their current index, and ApplyFilter returns at once
  // while this flag is set. The earlier value is put back at the end, so a caller that had already
  // set the flag keeps it.
  const bool was = FInFiltering;
  FInFiltering = true;
  fillRows(ComboMime, KindFilters());
  fillRows(ComboKaraoke, KaraokeFilters());
  ComboSonglist->clear();
  ComboSonglist->addItem(tr("All"), 0);
  ComboInPlaceSonglist->clear();
  const TListSonglists lists = readSonglists();
  for (const TZonvaleSonglist& l : lists) {
    // ID 0 is the value stored for "All", so only positive IDs are offered as real songlists. The
    // in-place combo gets no "All" entry, because it names one songlist.
    if (l.ID <= 0) continue;
    const QString caption = SonglistCaption(l.ID, l.Name, l.Count);
    ComboSonglist->addItem(caption, l.ID);
    ComboInPlaceSonglist->addItem(caption, l.ID);
  }
  ComboInPlaceYesNo->clear();
  ComboInPlaceYesNo->addItem(tr("Yes"), 1);
  ComboInPlaceYesNo->addItem(tr("No"), 0);
  ComboMime->setCurrentIndex(0);
  ComboSonglist->setCurrentIndex(0);
  ComboKaraoke->setCurrentIndex(0);
  FInFiltering = was;
  LogMsg(QStringLiteral("CreateFilterColumns -end"));
}

// Refreshes the captions, which include the song counts. The filter combo has its texts changed in
// place so that its current choice survives, while the in-place combo is rebuilt under
// FInUpdateSonglist.
void TFormDB::UpdateComboSonglist() {
  const TListSonglists lists = readSonglists();
  const bool was = FInUpdateSonglist;
  FInUpdateSonglist = true;
  ComboInPlaceSonglist->clear();
  for (const TZonvaleSonglist& l : lists) {
    if (l.ID <= 0) continue;
    const QString caption = SonglistCaption(l.ID, l.Name, l.Count);
    if (l.ID < ComboSonglist->count()) ComboSonglist->setItemText(l.ID, caption);
    ComboInPlaceSonglist->addItem(caption, l.ID);
  }
  FInUpdateSonglist = was;
}

// Builds the filter from the panel's controls in two forms at once: the clause text kept in
// filterText_, and the condition list given to the song view. Does nothing while FInFiltering is
// set, so that several controls can be changed with a single refresh at the end.
void TFormDB::ApplyFilter() {
  if (FInFiltering) return;
  // Marks are stored by row number, and a new filter puts other songs on those rows.
  RemoveSelections();
  QString clause;
  std::vector<TFilterCondition> conditions;
  const int songlist = ComboSonglist->currentIndex() >= 0 ? ComboSonglist->currentData().toInt() : 0;
  AddEqualsClause(clause, conditions, QStringLiteral("ID_SONGLIST"), songlist);
  AddLikeClause(clause, conditions, QStringLiteral("FILENAME"), EditFilename->text());
  AddLikeClause(clause, conditions, QStringLiteral("TITLE"), EditTitle->text());
  AddLikeClause(clause, conditions, QStringLiteral("SINGER"), EditSinger->text());
  AddLikeClause(clause, conditions, QStringLiteral("AUTHOR"), EditAuthor->text());
  // A combo with no current entry reports -1, which is treated as the first entry.
  const int kind = std::max(0, ComboMime->currentIndex());
  if (kind < static_cast<int>(KindFilters().size())) AddRawClause(clause, conditions, KindFilters()[kind].Clause);
  const int karaoke = std::max(0, ComboKaraoke->currentIndex());
  if (karaoke < static_cast<int>(KaraokeFilters().size()))
    AddRawClause(clause, conditions, KaraokeFilters()[karaoke].Clause);
  AddLikeClause(clause, conditions, QStringLiteral("IS_ORPHAN"),
                ButtonOrphans->isChecked() ? QStringLiteral("Y") : QString());
  filterText_ = clause;
  // A clause that is empty or only spaces passes an empty list, so the view ends up unfiltered.
  songs_->SetFilter(clause.trimmed().isEmpty() ? std::vector<TFilterCondition>{} : conditions);
  UpdateRecordsStatus();
  SpeedFilterOn->setStyleSheet(songs_->Filtered() ? QStringLiteral("QToolButton { background-color: #8b0000; }")
                                                  : QString());
}

// Resets the controls under FInFiltering so that their change signals do not filter once per
// control. The flag must be down again before ApplyFilter, which would otherwise return without
// doing anything.
void TFormDB::ClearFilter() {
  FInFiltering = true;
  for (QLineEdit* e : {EditFilename, EditTitle, EditSinger, EditAuthor}) e->clear();
  ComboSonglist->setCurrentIndex(0);
  ComboMime->setCurrentIndex(0);
  ComboKaraoke->setCurrentIndex(0);
  ButtonOrphans->setChecked(false);
  OrphanList.clear();
  FInFiltering = false;
  ApplyFilter();
}

void TFormDB::SpeedFilterOnClick() { PanelFilter->setVisible(!PanelFilter->isVisible()); }

void TFormDB::SpeedRemoveFilterClick() {
  ClearFilter();
  PanelFilter->hide();
}

// ---- sort ----

QString TFormDB::GetColumnMember(const QString& header) const {
  // Looks the member up by the caption the view shows, so the argument must be exactly that text.
  // With equal captions the first column wins; an unknown caption gives an empty string.
  for (const TLinkColumn& c : TSongView::LinkColumns())
    if (songs_->headerData(GetMemberIndex(c.Member), Qt::Horizontal, Qt::DisplayRole).toString() == header)
      return c.Member;
  return {};
}

// The position in LinkColumns doubles as the grid's column number. An unknown name gives -1, which
// callers test before using it as a column.
int TFormDB::GetMemberIndex(const QString& name) const {
  const auto& lc = TSongView::LinkColumns();
  int found = -1;
  for (int i = 0; i < static_cast<int>(lc.size()); ++i)
    if (lc[i].Member == name) found = i;
  return found;
}

void TFormDB::EnsureSortIndexes(const QString& member) {
  // The view makes each order on first use and keeps it until the rows change.
  if (!TSongView::RecordFields().contains(member)) return;
}

void TFormDB::ApplySortIndex(const QString& member, TZVSortOrder order) {
  EnsureSortIndexes(member);
  // Sorting moves rows, so the current song is remembered by ID and looked up again: a song that
  // goes from row 3 to row 40 stays the current one.
  const int id = songs_->IdAt(CurrentRow());
  // On failure FSortField and FSortOrder keep their old values, so the arrow stays on the column
  // still in force. LoadSortSettings detects a refused sort from this.
  if (!songs_->SetSort(member, order)) return;
  FSortField = member;
  FSortOrder = order;
  GridDB->horizontalHeader()->viewport()->update();
  if (id >= 0) GridDB->setCurrentIndex(songs_->index(songs_->RowOfId(id), std::max(0, CurrentColumn())));
}

void TFormDB::GridDBHeaderClick(int column) {
  // No sorting in selection mode, because marks belong to row numbers and would land on other
  // songs, nor during an edit, whose row would move.
  if (FInSelecting || songs_->Editing()) return;
  const QString member =
      GetColumnMember(songs_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
  if (member.isEmpty()) return;
  // Clicking the sorted column flips its order; another column starts ascending. Three clicks on
  // one new column give ascending, descending, ascending.
  const TZVSortOrder order =
      member == FSortField && FSortOrder == TZVSortOrder::soAsc ? TZVSortOrder::soDesc : TZVSortOrder::soAsc;
  ApplySortIndex(member, order);
}

void TFormDB::LoadSortSettings() {
  // A stored field that names no grid member counts as none.
  const QString stored = ReadSetting(QStringLiteral("grid"), QStringLiteral("sort_field"), QString()).trimmed();
  const QString field = GetMemberIndex(stored) >= 0 ? stored : QString();
  // With FSortField cleared, the simulated click cannot match the sorted column, so the fallback
  // is the first column in ascending order.
  if (field.isEmpty()) {
    FSortField.clear();
    GridDBHeaderClick(0);
    return;
  }
  const QString order = ReadSetting(QStringLiteral("grid"), QStringLiteral("sort_order"), QStringLiteral("ASC"));
  ApplySortIndex(field, order == u"DESC" ? TZVSortOrder::soDesc : TZVSortOrder::soAsc);
  // ApplySortIndex returns no result, so a field still different from the wanted one means that
  // the view refused it.
  if (FSortField != field) {
    FSortField.clear();
    GridDBHeaderClick(0);
  }
}

// ---- selection mode ----

void TFormDB::SpeedSelectAllClick() {
  // Leaving the mode drops the marks; this has to be decided before the flag is flipped.
  if (FInSelecting) RemoveSelections();
  FInSelecting = !FInSelecting;
  SpeedSelectAll->setChecked(FInSelecting);
}

void TFormDB::GridDBCellClick(int /*column*/, int row) {
  if (!FInSelecting || row < 0) return;
  FNrSelected = 0;
  // The vector grows on demand: with no marks yet, a click on row 7 makes eight entries, all
  // false, and then flips the last.
  if (static_cast<int>(FSelectedRows.size()) < row + 1) FSelectedRows.resize(row + 1, false);
  FSelectedRows[row] = !FSelectedRows[row];
  FLastSelectedRow = row;
  GridDB->viewport()->update();
  // The count is taken afresh from the whole vector instead of being adjusted, so it cannot drift
  // from the marks.
  for (bool b : FSelectedRows) FNrSelected += b ? 1 : 0;
  UpdateRecordsStatus();
}

// ---- column styles and fonts ----

void TFormDB::ApplyGridStyle() {
  // Stored widths go in before SetFontSize, which then widens visible columns too narrow for their
  // captions. In the other order a stored width could cut a caption off again.
  for (const TColumnProp& p : columnProps_) {
    const int col = GetMemberIndex(p.MemberName);
    if (col < 0) continue;
    GridDB->setColumnWidth(col, p.Size);
    GridDB->setColumnHidden(col, !p.Visible);
  }
  bool ok = false;
  // Text that is not a number, zero and negative sizes fall back to 14 pixels.
  const int size = ReadSetting(QStringLiteral("global"), QStringLiteral("grid_font"), QStringLiteral("14")).toInt(&ok);
  SetFontSize(ok && size > 0 ? size : 14);
}

// Applies one pixel size to cells and header and derives the heights from it: size 14 gives rows
// of 24 pixels and a header of at least 20. It does not store the size; the font buttons do that
// themselves.
void TFormDB::SetFontSize(int size) {
  gridFontSize_ = size;
  QFont f = GridDB->font();
  f.setPixelSize(size);
  GridDB->setFont(f);
  QFont hf = GridDB->horizontalHeader()->font();
  hf.setPixelSize(size);
  GridDB->horizontalHeader()->setFont(hf);
  // Never lower than the header's text with the style's margins, whatever the font.
  const int margin = GridDB->horizontalHeader()->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, GridDB->horizontalHeader());
  GridDB->horizontalHeader()->setFixedHeight(std::max(size + 6, QFontMetrics(hf).height() + 2 * margin));
  GridDB->verticalHeader()->setDefaultSectionSize(size + 10);
  // Nor a column narrower than its caption: a stored width was chosen for a smaller font.
  if (const QAbstractItemModel* model = GridDB->model()) {
    const QFontMetrics captions(hf);
    for (int col = 0; col < model->columnCount(); ++col) {
      const int need = captions.horizontalAdvance(model->headerData(col, Qt::Horizontal).toString()) + 2 * margin;
      if (!GridDB->isColumnHidden(col) && GridDB->columnWidth(col) < need) GridDB->setColumnWidth(col, need);
    }
  }
  GridDB->viewport()->update();
}

void TFormDB::SpeedFontIncClick() {
  SetFontSize(gridFontSize_ + 1);
  WriteSetting(QStringLiteral("global"), QStringLiteral("grid_font"), QString::number(gridFontSize_));
}

void TFormDB::SpeedFontDecClick() {
  // Shrinking stops at 8 pixels, and the limited value is the one stored.
  SetFontSize(std::max(8, gridFontSize_ - 1));
  WriteSetting(QStringLiteral("global"), QStringLiteral("grid_font"), QString::number(gridFontSize_));
}

void TFormDB::StoreColumnWidths() {
  for (TColumnProp& p : columnProps_) {
    const int col = GetMemberIndex(p.MemberName);
    // A hidden column reports a width of 0, so its last known width is kept for when it is shown
    // again.
    if (col >= 0 && !GridDB->isColumnHidden(col)) p.Size = GridDB->columnWidth(col);
  }
  if (!columnProps_.isEmpty()) SaveGridColumns(columnProps_);
}

}  // namespace zv
