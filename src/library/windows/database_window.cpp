/*
 * Runs the life of the song database window: it wires widgets to handlers, restores grid columns
 * and sorting, keeps the status line and busy panel current, and takes the window down again.
 * FormCreate builds the TSongView that feeds the grid and publishes global callbacks for
 * refreshing it; FormDestroy saves the settings and withdraws those callbacks. Closing normally
 * only hides the window, after a pending edit is settled and the songs are reloaded on later event
 * loop turns. The clause builders at the top turn filter choices into a text clause and a matching
 * list of row conditions. Search and web export share one busy panel, one Cancel button and one
 * timer for progress text.
 */
#include "library/windows/database_window.h"

#include "library/database/data_module.h"
#include "library/database/database_lifecycle.h"
#include "library/database/settings_config.h"
#include "library/files/dbex_import.h"
#include "library/songs/song_store.h"
#include "library/songs/songlist_slots.h"
#include "library/songs/songlist_store.h"
#include "library/web/database_web_hooks.h"
#include "library/windows/column_prop.h"
#include "playback/gui/delayed_call.h"
#include "playback/messages/log.h"
#include "playback/messages/questions.h"
#include "playback/services/shell_services.h"
#include "playback/state/options.h"
#include "playback/state/paths.h"
#include "playback/state/shell_state.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace zv {

// ---- filter tables and clause builders ----

const std::vector<TFilterRow>& KindFilters() {
  // Rows with an empty clause, "All" and "-", add no condition. The others must keep the form
  // COLUMN=|value| with a single pair, since AddRawClause splits at the first "=" and strips the
  // bars. MP4 and VID carry the same clause, so the clause alone can't tell which of the two was
  // picked.
  static const std::vector<TFilterRow> rows = {
      {"All", ""},          {"-", ""},           {"MID", "MIME=|MID|"},     {"KAR", "MIME=|KAR|"},
      {"CDG", "MIME=|CDG|"}, {"-", ""},           {"MP3", "MIME=|MP3|"},     {"WAV", "MIME=|WAV|"},
      {"-", ""},            {"MP4", "MIME=|VID|"}, {"VID", "MIME=|VID|"},     {"-", ""},
      {"Midi", "IS_MIDI=|Y|"}, {"Audio", "IS_AUDIO=|Y|"}, {"Video", "IS_VIDEO=|Y|"},
      {"Multitrack (ZMT)", "MIME=|ZMT|"}, {"Document", "IS_DOCUMENT=|Y|"}};
  return rows;
}

const std::vector<TFilterRow>& KaraokeFilters() {
  static const std::vector<TFilterRow> rows = {{"All", ""}, {"-", ""}, {"Yes", "KARAOKE=|Y|"}, {"No", "KARAOKE=|N|"}};
  return rows;
}

namespace {
// Called only once a builder is sure to add something, so an empty input can't leave a dangling
// AND behind.
void andJoin(QString& clause) {
  if (!clause.isEmpty()) clause += QStringLiteral(" AND ");
}
}  // namespace

// Zero and negative numbers mean no restriction and leave both outputs untouched. With n = 3 and
// column ID_SONGLIST the clause gains "ID_SONGLIST = 3" and the condition holds the value as the
// text "3".
void AddEqualsClause(QString& clause, std::vector<TFilterCondition>& conditions, const QString& column, int n) {
  if (n <= 0) return;
  andJoin(clause);
  clause += column + QStringLiteral(" = ") + QString::number(n);
  conditions.push_back({column, QString::number(n), false});
}

void AddLikeClause(QString& clause, std::vector<TFilterCondition>& conditions, const QString& column,
                   const QString& text) {
  // Trimming only decides whether there is anything to search for; leading and trailing spaces of
  // a non-blank text stay in the pattern.
  if (text.trimmed().isEmpty()) return;
  andJoin(clause);
  QString quoted = text;
  // Doubling the quote keeps the SQL literal closed where it should be: "it's" becomes LIKE
  // '%it''s%'. The condition below gets the undoubled text, because it is a plain value and not
  // SQL.
  quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
  clause += column + QStringLiteral(" LIKE '%") + quoted + QStringLiteral("%'");
  conditions.push_back({column, text, true});
}

// Turns a stored row such as MIME=|MID| into the clause MIME='MID' and the condition MIME with
// value MID. The flag is false here and in AddEqualsClause, and true only for the LIKE builder.
void AddRawClause(QString& clause, std::vector<TFilterCondition>& conditions, const QString& stored) {
  if (stored.isEmpty()) return;
  andJoin(clause);
  QString raw = stored;
  raw.replace(QLatin1Char('|'), QLatin1Char('\''));
  clause += raw;
  // The stored clauses are all of the form COLUMN=|value|.
  const int eq = stored.indexOf(QLatin1Char('='));
  if (eq > 0) conditions.push_back({stored.left(eq).trimmed(), stored.mid(eq + 1).remove(QLatin1Char('|')), false});
}

// ---- creation and life cycle ----

TFormDB::TFormDB(QWidget* owner, TZVScaleFactor scaleFactor) : QWidget(owner, Qt::Window), FScaleFactor(scaleFactor) {
  // The widgets must exist before FormCreate, which connects and fills them without null checks.
  CreateControls();
  FormCreate();
}

TFormDB::~TFormDB() { FormDestroy(); }

// The order matters: the database is opened before the view is made on it, the model is set before
// the selection model is connected, and the columns are loaded before the grid is styled.
void TFormDB::FormCreate() {
  // The grid's keys reach the window's key table first.
  GridDB->installEventFilter(this);
  InstallGridPainters();
  SpeedSelectAll->setCheckable(true);
  PanelFilter->hide();
  if (DMMain && !DMMain->Connected()) DMMain->OpenDatabase();
  // Stands in when there is no data module, so the view still has a database to refer to. It is
  // static because it must outlive the view.
  static db::Database none;
  songs_ = std::make_unique<TSongView>(DMMain ? DMMain->DB : none, this);
  if (DMMain && DMMain->Connected() && !songs_->Open()) LogTag(QStringLiteral("TFormDB"), songs_->LastError());
  // setModel gives the grid a new selection model, so the connection to currentChanged below has
  // to come after it.
  GridDB->setModel(songs_.get());
  connect(songs_.get(), &TSongView::EditStateChanged, this, &TFormDB::BindSourceDB1SubDataSourceStateChange);
  connect(songs_.get(), &TSongView::PostRefused, this, [](const QString& text) { ShowInfoMessage(text); });
  connect(GridDB->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& cur, const QModelIndex& prev) {
            // Moving to another row posts the row in edit; a refused post keeps the cursor on it.
            ComboInPlaceSonglist->hide();
            ComboInPlaceYesNo->hide();
            // Only leaving the edited row posts it; moving between columns keeps the edit open.
            // Going from edited row 4 to row 7 posts row 4, and if that is refused the cursor
            // returns there. The return is deferred because the selection model is still reporting
            // the current change. It doesn't post again, as the row then being left isn't the one
            // in edit.
            if (cur.row() != prev.row() && songs_->Editing() && songs_->EditRow() == prev.row() && !songs_->Post())
              QTimer::singleShot(0, this, [this, prev] { GridDB->setCurrentIndex(prev); });
          });
  connect(GridDB->horizontalHeader(), &QHeaderView::sectionClicked, this, &TFormDB::GridDBHeaderClick);
  connect(GridDB, &QTableView::clicked, this, [this](const QModelIndex& i) { GridDBCellClick(i.column(), i.row()); });
  connect(GridDB, &QTableView::doubleClicked, this,
          [this](const QModelIndex& i) { GridDBCellDblClick(i.column(), i.row()); });
  connect(GridDB, &QTableView::customContextMenuRequested, this, [this](const QPoint& p) {
    DBPopupMenuPopup();
    DBPopupMenu->popup(GridDB->viewport()->mapToGlobal(p));
  });

  connect(SpeedNewDB, &QToolButton::clicked, this, &TFormDB::SpeedNewDBClick);
  connect(SpeedLoadDB, &QToolButton::clicked, this, &TFormDB::SpeedLoadDBClick);
  connect(SpeedSaveDB, &QToolButton::clicked, this, &TFormDB::SpeedSaveDBClick);
  connect(SpeedImportSongs, &QToolButton::clicked, this, &TFormDB::SpeedImportSongsClick);
  connect(SpeedWebSend, &QToolButton::clicked, this, &TFormDB::SpeedWebSendClick);
  connect(SpeedWebReceive, &QToolButton::clicked, this, &TFormDB::SpeedWebReceiveClick);
  connect(SpeedWebSettings, &QToolButton::clicked, this, &TFormDB::SpeedWebSettingsClick);
  connect(ButtonClose, &QToolButton::clicked, this, &TFormDB::ButtonCloseClick);
  connect(SpeedFilterOn, &QToolButton::clicked, this, &TFormDB::SpeedFilterOnClick);
  connect(SpeedRemoveFilter, &QToolButton::clicked, this, &TFormDB::SpeedRemoveFilterClick);
  connect(SpeedSelectAll, &QToolButton::clicked, this, &TFormDB::SpeedSelectAllClick);
  connect(SpeedSearch, &QToolButton::clicked, this, &TFormDB::SpeedSearchClick);
  connect(SpeedCopySongslist, &QToolButton::clicked, this, &TFormDB::SpeedCopySongslistClick);
  connect(SpeedOrphans, &QToolButton::clicked, this, &TFormDB::SpeedOrphansClick);
  connect(SpeedDeleteSongs, &QToolButton::clicked, this, &TFormDB::SpeedDeleteSongsClick);
  connect(SpeedFontDec, &QToolButton::clicked, this, &TFormDB::SpeedFontDecClick);
  connect(SpeedFontInc, &QToolButton::clicked, this, &TFormDB::SpeedFontIncClick);
  connect(SpeedSonglistEditor, &QToolButton::clicked, this, &TFormDB::SpeedSonglistEditorClick);
  connect(SpeedCustomizeGrid, &QToolButton::clicked, this, &TFormDB::SpeedCustomizeGridClick);
  connect(ButtonOrphans, &QPushButton::clicked, this, &TFormDB::ButtonOrphansClick);
  connect(ButtonFilter, &QPushButton::clicked, this, &TFormDB::ApplyFilter);
  connect(ButtonClearFilter, &QPushButton::clicked, PanelFilter, &QWidget::hide);
  connect(ButtonCloseFilter, &QPushButton::clicked, this, &TFormDB::ClearFilter);
  connect(ButtonCancel, &QPushButton::clicked, this, &TFormDB::ButtonCancelClick);
  // Filtering is live: each change of a text field or a filter list runs ApplyFilter, without
  // waiting for the button.
  for (QLineEdit* e : {EditFilename, EditTitle, EditSinger, EditAuthor})
    connect(e, &QLineEdit::textChanged, this, &TFormDB::ApplyFilter);
  for (QComboBox* c : {ComboSonglist, ComboMime, ComboKaraoke})
    connect(c, &QComboBox::currentIndexChanged, this, &TFormDB::ApplyFilter);
  connect(ComboInPlaceSonglist, &QComboBox::activated, this, [this] {
    ChangeSonglist();
    ComboInPlaceSonglist->hide();
    GridDB->setFocus();
  });
  connect(ComboInPlaceYesNo, &QComboBox::activated, this, [this] {
    ChangeYesNo();
    ComboInPlaceYesNo->hide();
    GridDB->setFocus();
  });
  connect(Item1_InsertMedia, &QAction::triggered, this, &TFormDB::Item1_InsertMediaClick);
  connect(Item2_DeleteMedia, &QAction::triggered, this, &TFormDB::Item2_DeleteMediaClick);
  connect(Item3_MoveSonglist, &QAction::triggered, this, &TFormDB::Item3_MoveSonglistClick);
  connect(TimerEvent, &QTimer::timeout, this, &TFormDB::TimerEventTimer);
  if (QInputMethod* im = QGuiApplication::inputMethod())
    connect(im, &QInputMethod::visibleChanged, this, [this, im] { FormVirtualKeyboardShown(im->isVisible()); });

  CreateFilterColumns();
  LoadSortSettings();
  // When no saved layout can be loaded, the columns are taken from the link's defaults and applied
  // through ResetGridColumns.
  if (!LoadGridColumns(static_cast<int>(TSongView::LinkColumns().size()), columnProps_)) {
    columnProps_ = PresentColumnProps();
    ResetGridColumns(columnProps_);
  }
  ApplyGridStyle();
  UpdateComboSonglist();
  UpdateRecordsStatus();
  if (songs_->RowCount() > 1) GridDB->setFocus();
  if (songs_->RowCount() > 0) GridDB->setCurrentIndex(songs_->index(0, 0));
  ShowOperationPanel(false, false, false);
  // These global callbacks capture this window, so FormDestroy has to reset them before the object
  // goes away. The zv:: prefix is needed because the method of the same name hides the global one.
  RefreshDatabaseGrid = [this] { RefreshGrid(true); };
  zv::RefreshRowByID = [this](int id) { RefreshRowByID(id); };
  DatabaseWindowReInitAll = [this](bool a, bool b) { ReInitAll(a, b); };
  FlowLayout1Resize();
}

// Describes the columns in link order, with Index and Position both equal to the loop counter, so
// a column order the user has changed is not reflected here.
QList<TColumnProp> TFormDB::PresentColumnProps() const {
  QList<TColumnProp> present;
  const auto& lc = TSongView::LinkColumns();
  const QRgb text = GridDB->palette().color(QPalette::Text).rgba();
  for (int i = 0; i < static_cast<int>(lc.size()); ++i) {
    TColumnProp p;
    p.Index = i;
    p.Position = i;
    p.Header = lc[i].Header;
    p.MemberName = lc[i].Member;
    // Before the first layout the grid's widths are the link's.
    const bool laidOut = GridDB->model() && !columnProps_.isEmpty();
    // Qt reports a width of 0 for a hidden column, so its size comes from the link instead;
    // otherwise it would have no width when shown again.
    p.Size = laidOut && !GridDB->isColumnHidden(i) ? GridDB->columnWidth(i) : lc[i].Width;
    p.Visible = laidOut ? !GridDB->isColumnHidden(i) : lc[i].Shown;
    p.BackColor = 0;
    p.ForeColor = text;
    present.append(p);
  }
  return present;
}

// Runs from the destructor's body, while the view and the child widgets still exist. The guard
// makes a second call harmless to the saved settings. Widths are stored before columnProps_ is
// cleared, and the search is stopped before the view is closed.
void TFormDB::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  LogTag(QStringLiteral("TFormDB.FormDestroy"), QStringLiteral("1"));
  StoreColumnWidths();
  LogTag(QStringLiteral("TFormDB.FormDestroy"), QStringLiteral("2"));
  WriteSetting(QStringLiteral("grid"), QStringLiteral("sort_field"), FSortField);
  WriteSetting(QStringLiteral("grid"), QStringLiteral("sort_order"),
               FSortOrder == TZVSortOrder::soDesc ? QStringLiteral("DESC") : QStringLiteral("ASC"));
  LogTag(QStringLiteral("TFormDB.FormDestroy"), QStringLiteral("3"));
  columnProps_.clear();
  StopSearchTask();
  LogTag(QStringLiteral("TFormDB.FormDestroy"), QStringLiteral("4"));
  if (songs_) {
    // An edit still open at this point is dropped, not posted; FormClose is where a pending row
    // gets its chance to be saved.
    songs_->Cancel();
    songs_->Close();
  }
  LogTag(QStringLiteral("TFormDB.FormDestroy"), QStringLiteral("5"));
  if (ConfirmExit) {
    LOAD_SONGLISTS(-1);
    if (SongStore) SongStore->InvalidateAll(false);
  }
  LogTag(QStringLiteral("TFormDB.FormDestroy"), QStringLiteral("6"));
  RefreshDatabaseGrid = nullptr;
  zv::RefreshRowByID = nullptr;
  DatabaseWindowReInitAll = nullptr;
  // Cleared only if it still points here, so another window registered in the meantime is left
  // alone.
  if (FormDB == this) FormDB = nullptr;
  DatabaseWindowOpen = false;
}

void TFormDB::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormShow();
}

// Runs at every show event, not just the first, since a closed window is hidden and may be shown
// again. It restarts the timer that FormClose stopped and carries out a reinitialisation that was
// left pending.
void TFormDB::FormShow() {
  DatabaseWindowOpen = true;
  closing_ = false;
  TimerEvent->start();
  if (DatabaseWindowReInitPending) {
    DatabaseWindowReInitPending = false;
    ReInitAll(false, false);
  }
}

void TFormDB::closeEvent(QCloseEvent* event) {
  // The close runs its steps on later turns of the event loop so that the busy texts show; the window
  // hides itself at the end.
  event->ignore();
  // A second close request during the delayed steps is ignored, so they can't be queued twice.
  if (closing_) return;
  FormClose();
}

void TFormDB::ButtonCloseClick() { close(); }

// Settles the open edit, stops background work, then queues the rest. A true result means the
// close is under way, not finished: the window is hidden and Closed is emitted two event loop
// turns later at the earliest.
bool TFormDB::FormClose() {
  closing_ = true;
  LogMsg(QStringLiteral("FormDB.FormClose..1"));
  ShowOperationPanel(true, false, false);
  if (songs_->Editing() && !songs_->Post()) {
    // The reason is copied before Cancel, so the message still has it afterwards.
    const QString why = songs_->LastError();
    LogTag(QStringLiteral("FormClose: Post fallito, annullo edit"), why);
    songs_->Cancel();
    // With LOG_ON a refused post stops the close and shows the reason; without it the edit is
    // discarded and the close goes on. The edit is cancelled in both cases.
    if (LOG_ON) {
      ShowOperationPanel(false, false, false);
      ShowInfoMessage(why);
      closing_ = false;
      return false;
    }
  }
  StopSearchTask();
  if (WebExportRunning && DatabaseWebHooks.AbortExport) DatabaseWebHooks.AbortExport();
  LogMsg(QStringLiteral("Do ReInitAll"));
  LabelOperation->setText(tr("Validate database fields"));
  // Each heavy step waits for a new turn so that the label text set just before it can be painted.
  // CallLater is given this window as its context.
  CallLater(this, 0, [this] {
    ReInitAll(true, true);
    LogMsg(QStringLiteral("Do refresh_DB_SONGS"));
    LabelOperation->setText(tr("Refresh songs"));
    CallLater(this, 0, [this] {
      Refresh_DB_SONGS();
      LOAD_SONGLISTS(-1);
      LogMsg(QStringLiteral("DBForm closed"));
      ShowOperationPanel(false, false, false);
      TimerEvent->stop();
      hide();
      if (QWidget* owner = parentWidget()) owner->show();
      DatabaseWindowOpen = false;
      closing_ = false;
      LogMsg(QStringLiteral("FormDB.FormClose..2"));
      emit Closed();
    });
  });
  return true;
}

// ---- refresh, selection, status ----

void TFormDB::RefreshGrid(bool forceRefresh) {
  GridDB->setUpdatesEnabled(false);
  if (forceRefresh && songs_->Active()) songs_->Refresh();
  // Refreshing always drops the selection marks, even when the rows are not read again.
  RemoveSelections();
  GridDB->setUpdatesEnabled(true);
}

void TFormDB::RefreshRowByID(int SongID) {
  if (!songs_->Active()) return;
  GridDB->setUpdatesEnabled(false);
  songs_->RefreshRowByID(SongID);
  GridDB->setUpdatesEnabled(true);
}

void TFormDB::RemoveSelections() {
  FNrSelected = 0;
  FSelectedRows.clear();
  // The marks are kept in FSelectedRows and not in the grid's own selection model, so clearing
  // them causes no repaint by itself.
  GridDB->viewport()->update();
  UpdateRecordsStatus();
}

// NoRecordsRefresh skips opening the database and reading the rows; NoGridRefresh skips the status
// line and the grid. The filter is cleared and the column settings reloaded in every case.
// FormClose passes true for both, because it reloads the songs in its next step.
void TFormDB::ReInitAll(bool NoGridRefresh, bool NoRecordsRefresh) {
  ClearFilter();
  PanelFilter->hide();
  if (!NoRecordsRefresh) {
    if (DMMain && !DMMain->Connected()) DMMain->OpenDatabase();
    songs_->Open();
  }
  CreateFilterColumns();
  QList<TColumnProp> loaded;
  // Loading into a local list keeps the present columns when the load fails.
  if (LoadGridColumns(static_cast<int>(TSongView::LinkColumns().size()), loaded)) columnProps_ = loaded;
  if (!NoGridRefresh) {
    UpdateRecordsStatus();
    RefreshGrid(NoRecordsRefresh);  // rows read just above are not read a second time
  }
}

void TFormDB::UpdateRecordsStatus() {
  LogMsg(QStringLiteral("UpdateRecordsStatus"));
  const bool filtered = songs_->Filtered();
  // Under a filter the view's row count covers only the matches, so the total comes from the
  // database. With 1200 songs, 35 matches and 2 marks, the line reads Total 1200, Filtered 35,
  // Selected 2.
  const int total = filtered && DMMain ? DMMain->GetSongCount() : songs_->RowCount();
  QString text = DatabaseName + QStringLiteral("   ") + tr("Songs: Total %1").arg(total);
  if (filtered) text += tr(", Filtered %1").arg(songs_->RowCount());
  if (FNrSelected > 0) text += tr(", Selected %1").arg(FNrSelected);
  PanelStatusMiddle->setText(text);
}

// The grid, toolbar and button strip are disabled exactly while the panel is shown.
void TFormDB::ShowOperationPanel(bool Show, bool KeepFilterPanel, bool HideCancel) {
  PanelOperation->setVisible(Show);
  if (Show) {
    PanelOperation->raise();
    PanelOperation->move((width() - PanelOperation->width()) / 2, (height() - PanelOperation->height()) / 2);
  }
  FlowLayout1->setEnabled(!Show);
  GridDB->setEnabled(!Show);
  ToolBarMain->setEnabled(!Show);
  ButtonCancel->setVisible(!HideCancel);
  if (Show && !KeepFilterPanel) PanelFilter->hide();
  // The text is reset on every call, so a caller has to set its own message after this call, not
  // before.
  LabelOperation->setText(QStringLiteral("-"));
}

void TFormDB::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
  FlowLayout1Resize();
  if (PanelOperation->isVisible())
    PanelOperation->move((width() - PanelOperation->width()) / 2, (height() - PanelOperation->height()) / 2);
}

void TFormDB::FormResize() {
  // With larger controls the margins are left as they are; otherwise a window wider than it is
  // high gets 16 pixels above and 32 below.
  if (CONTROLS_SIZE > 1) return;
  if (width() > height()) layout()->setContentsMargins(0, 16, 0, 32);
  else layout()->setContentsMargins(0, 0, 0, 0);
}

void TFormDB::FlowLayout1Resize() {
  const QList<QToolButton*> kids = FlowLayout1->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
  const int n = kids.size();
  const int w = FlowLayout1->width() > 0 ? FlowLayout1->width() : width();
  // Buttons sit on a 50 pixel grid, and one spare cell is counted when choosing the height. With
  // 13 buttons, 13 * 50 + 50 = 700, so a 600 pixel strip becomes 100 high; the loop then puts 12
  // buttons in the first row and the last one at x = 0, y = 53.
  FlowLayout1->setFixedHeight(n * 50 + 50 > w ? 100 : 50);
  int x = 0, y = 3;
  for (QToolButton* b : kids) {
    if (x + 50 > w && x > 0) {
      x = 0;
      y += 50;
    }
    b->move(x, y);
    x += 50;
  }
}

void TFormDB::FormVirtualKeyboardShown(bool shown) {
  // The grid's cell editor is the focused child of the grid while it is open.
  QWidget* focus = QApplication::focusWidget();
  // Makes room only when a cell editor has the focus. The grid itself being focused doesn't count,
  // so its own focus never hides the filter.
  if (shown && focus && focus != GridDB && GridDB->isAncestorOf(focus)) PanelFilter->hide();
}

// ---- web sync (the work is the web-sync module's) ----

void TFormDB::SpeedWebSendClick() {
  // The hooks may be unset, so each web command tests its own and just logs when there is none.
  if (DatabaseWebHooks.Send) DatabaseWebHooks.Send(*this);
  else LogMsg(QStringLiteral("Web sync is not available: upload"));
}

void TFormDB::SpeedWebReceiveClick() {
  if (DatabaseWebHooks.Receive) DatabaseWebHooks.Receive(*this);
  else LogMsg(QStringLiteral("Web sync is not available: download"));
}

void TFormDB::SpeedWebSettingsClick() {
  if (DatabaseWebHooks.Settings) DatabaseWebHooks.Settings(*this);
  else LogMsg(QStringLiteral("Web sync is not available: options"));
}

void TFormDB::TimerEventTimer() {
  if (!isVisible()) return;
  if (!SearchTaskDone) {
    // The end of the path is kept, as it holds the file name; paths of up to 96 characters appear
    // whole. A running search takes precedence over an export's status.
    LabelOperation->setText(QStringLiteral("Scanning: ..") + LastScannedPath.get().right(96));
  } else if (WebExportRunning && DatabaseWebHooks.ExportStatus) {
    LabelOperation->setText(DatabaseWebHooks.ExportStatus());
  }
}

// Doesn't ask which job is running: it raises both cancel flags, stops the search and aborts an
// export. StopSearchTask returns at once when no search is active.
void TFormDB::ButtonCancelClick() {
  FImportCancelled = true;
  FOrphansCancelled = true;
  StopSearchTask();
  if (WebExportRunning && DatabaseWebHooks.AbortExport) DatabaseWebHooks.AbortExport();
}

// Signals the search and returns without waiting for it. The stop flag is shared, so a search
// holding its own pointer can still read it after the window has released its copy. SearchTaskDone
// is set here at once, which lets the window treat the search as over.
void TFormDB::StopSearchTask() {
  if (SearchTaskDone) return;
  if (searchStop_) searchStop_->store(true);
  searchStop_.reset();
  SearchTaskDone = true;
  ShowOperationPanel(false, false, false);
}

}  // namespace zv
