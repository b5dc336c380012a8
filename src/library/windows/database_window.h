// The database window: the song table in a grid with its filter, sort, selection marks and in-place
// editing, the database-file and maintenance commands, and the doors to the batch, grid-option and
// songlist-editor windows. Logic here; the widgets are built in database_window_ui.cpp.
#pragma once

#include "library/files/file_search.h"
#include "library/songs/song_view.h"
#include "library/windows/column_prop.h"
#include "library/windows/interface_utils.h"

#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QTimer;
class QToolButton;

namespace zv {

class TColumnProp;
class TDbexImport;
class TOrphanCheck;
class TOrphanRepair;

// One row of a filter list: its caption and the stored clause ("|" for the quote; empty: none).
struct TFilterRow {
  QString Caption;
  QString Clause;
};
const std::vector<TFilterRow>& KindFilters();
const std::vector<TFilterRow>& KaraokeFilters();

enum class TZVFilterBoolean { zfbAll, zfbNone, zfbTrue, zfbFalse };

// The clause builders: each appends " AND " first when the clause is not empty, and the condition the
// view applies to its rows.
void AddEqualsClause(QString& clause, std::vector<TFilterCondition>& conditions, const QString& column, int n);
void AddLikeClause(QString& clause, std::vector<TFilterCondition>& conditions, const QString& column,
                   const QString& text);
void AddRawClause(QString& clause, std::vector<TFilterCondition>& conditions, const QString& stored);

class TFormDB : public QWidget {
  Q_OBJECT

public:
  explicit TFormDB(QWidget* owner, TZVScaleFactor scaleFactor = TZVScaleFactor::zsfM);
  ~TFormDB() override;

  // Public routines of the window.
  void RefreshGrid(bool forceRefresh = false);
  void RefreshRowByID(int SongID);
  void RemoveSelections();
  void ReInitAll(bool NoGridRefresh, bool NoRecordsRefresh);
  void UpdateComboSonglist();
  void ApplyGridStyle();
  QString GetColumnMember(const QString& header) const;
  int GetMemberIndex(const QString& name) const;
  void StopSearchTask();
  // Replaces the song table with the interchange file DataFolder/"ZonvaleGold_DB.dbex" (paths under
  // basePath). It runs in slices behind the busy panel; `done` gets true, or false with the line and the
  // reason, the previous songs then kept. Cancel ends it as a failure.
  using ImportDone = std::function<void(bool ok, const QString& error)>;
  void ImportDbEx(const QString& basePath, ImportDone done);

  // Filter, sort, selection, status.
  void CreateFilterColumns();
  void ApplyFilter();
  void ClearFilter();
  void EnsureSortIndexes(const QString& member);
  void GridDBHeaderClick(int column);
  void LoadSortSettings();
  void UpdateRecordsStatus();
  void ShowOperationPanel(bool Show, bool KeepFilterPanel, bool HideCancel);
  void StoreColumnWidths();
  // The two halves of load and save after their dialogs (a chosen file).
  void LoadDatabaseCopy(const QString& file);
  bool SaveDatabaseCopy(const QString& file);
  // The save-a-copy dialog; `next` runs once the copy is written or the dialog cancelled (not when the
  // copy failed: what it was to protect must not be overwritten then).
  void SaveDatabaseCopyThen(std::function<void()> next);
  QString FilterText() const { return filterText_; }

  // Handlers.
  void SpeedNewDBClick();
  void SpeedLoadDBClick();
  void SpeedSaveDBClick();
  void SpeedImportSongsClick();
  void SpeedWebSendClick();
  void SpeedWebReceiveClick();
  void SpeedWebSettingsClick();
  void SpeedFilterOnClick();
  void SpeedRemoveFilterClick();
  void SpeedSelectAllClick();
  void SpeedSearchClick();
  void SpeedCopySongslistClick();
  void SpeedOrphansClick();
  void SpeedDeleteSongsClick();
  void SpeedFontDecClick();
  void SpeedFontIncClick();
  void SpeedSonglistEditorClick();
  void SpeedCustomizeGridClick();
  void ButtonOrphansClick();
  void ButtonCancelClick();
  void ButtonCloseClick();
  void TimerEventTimer();
  void GridDBCellClick(int column, int row);
  void GridDBCellDblClick(int column, int row);
  void ChangeSonglist();
  void ChangeYesNo();
  void Item1_InsertMediaClick();
  void Item2_DeleteMediaClick();
  void Item3_MoveSonglistClick();
  void DBPopupMenuPopup();
  void QueryDeleteMedia();
  void BindSourceDB1SubDataSourceStateChange(bool editing);
  // The window's keys (also those pressed in the grid); true when the key is consumed.
  bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
  void FlowLayout1Resize();
  // The window's text in the interface language (English, or Italian for "IT").
  static QString Text(const QString& english);
  void FormVirtualKeyboardShown(bool shown);

  // State the batch windows and the web sync read.
  TSongView& QSongs() { return *songs_; }
  std::vector<bool> FSelectedRows;
  int FLastSelectedRow = -1;
  int FNrSelected = 0;
  bool FInSelecting = false;
  bool FInFiltering = false;
  bool FImportCancelled = false;
  bool FOrphansCancelled = false;
  bool FInUpdateSonglist = false;
  TZVScaleFactor FScaleFactor = TZVScaleFactor::zsfM;
  QString FSortField;
  TZVSortOrder FSortOrder = TZVSortOrder::soAsc;
  TOrphansArray OrphanList;
  std::vector<int> OrphanIds;  // the song of each OrphanList entry
  bool SearchTaskDone = true;
  bool WebExportRunning = false;  // a web export started by this window runs (set by the web sync)
  int GridFontSize() const { return gridFontSize_; }
  QList<TColumnProp>& ColumnProps() { return columnProps_; }
  // Properties of every column as the grid shows it now: no background, the style's text colour.
  QList<TColumnProp> PresentColumnProps() const;
  // The busy text and the receive window's status line of the interchange import.
  QString ReceiveStatusText;

  // Controls.
  QTableView* GridDB = nullptr;
  QWidget* ToolBarMain = nullptr;
  QToolButton* SpeedNewDB = nullptr;
  QToolButton* SpeedLoadDB = nullptr;
  QToolButton* SpeedSaveDB = nullptr;
  QToolButton* SpeedImportSongs = nullptr;
  QToolButton* SpeedWebReceive = nullptr;
  QToolButton* SpeedWebSend = nullptr;
  QToolButton* SpeedWebSettings = nullptr;
  QToolButton* ButtonClose = nullptr;
  QWidget* FlowLayout1 = nullptr;
  QToolButton* SpeedFilterOn = nullptr;
  QToolButton* SpeedRemoveFilter = nullptr;
  QToolButton* SpeedSelectAll = nullptr;
  QToolButton* SpeedSearch = nullptr;
  QToolButton* SpeedCopySongslist = nullptr;
  QToolButton* SpeedOrphans = nullptr;
  QToolButton* SpeedDeleteSongs = nullptr;
  QToolButton* SpeedFontDec = nullptr;
  QToolButton* SpeedFontInc = nullptr;
  QToolButton* SpeedSonglistEditor = nullptr;
  QToolButton* SpeedCustomizeGrid = nullptr;
  QFrame* PanelFilter = nullptr;
  QComboBox* ComboSonglist = nullptr;
  QLineEdit* EditFilename = nullptr;
  QLineEdit* EditTitle = nullptr;
  QLineEdit* EditSinger = nullptr;
  QLineEdit* EditAuthor = nullptr;
  QComboBox* ComboMime = nullptr;
  QComboBox* ComboKaraoke = nullptr;
  QPushButton* ButtonOrphans = nullptr;
  QPushButton* ButtonFilter = nullptr;
  QPushButton* ButtonClearFilter = nullptr;
  QPushButton* ButtonCloseFilter = nullptr;
  QWidget* StatusDB = nullptr;
  QLabel* PanelStatusMiddle = nullptr;
  QFrame* PanelOperation = nullptr;
  QLabel* LabelOperation = nullptr;
  QPushButton* ButtonCancel = nullptr;
  QComboBox* ComboInPlaceSonglist = nullptr;
  QComboBox* ComboInPlaceYesNo = nullptr;
  QMenu* DBPopupMenu = nullptr;
  QAction* Item1_InsertMedia = nullptr;
  QAction* Item2_DeleteMedia = nullptr;
  QAction* Item3_MoveSonglist = nullptr;
  QTimer* TimerEvent = nullptr;

signals:
  // The window closed (hidden); the main window shows itself again.
  void Closed();

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void CreateControls();  // database_window_ui.cpp
  void InstallGridPainters();
  void ApplyTexts();      // the interface language's texts, database_window_ui.cpp
  void FormCreate();
  void FormShow();
  bool FormClose();  // false: the close stopped (a refused post with LOG_ON)
  void FormDestroy();
  void FormResize();
  void SetFontSize(int size);
  void ApplySortIndex(const QString& member, TZVSortOrder order);
  int CurrentRow() const;
  int CurrentColumn() const;
  QString CurrentMember() const;
  void CenterOver(QWidget* child);
  void OpenDeleteWindow();
  void OpenCopyMoveWindow();
  void SetEditLock(bool editing);
  void SearchFinished(std::shared_ptr<TOrphansArray> found, std::shared_ptr<std::atomic<bool>> stop);
  void RepairOrphans();
  void AskOrphanSearch();
  void StartSearchTask(const QString& folder);
  void CheckSlice(std::shared_ptr<TOrphanCheck> check);
  void RepairSlice(std::shared_ptr<TOrphanRepair> repair);
  void ImportSlice(std::shared_ptr<TDbexImport> import, ImportDone done);

  std::unique_ptr<TSongView> songs_;
  QList<TColumnProp> columnProps_;
  int gridFontSize_ = 14;
  QString filterText_;
  QString yesNoField_ = QStringLiteral("KARAOKE");
  std::shared_ptr<std::atomic<bool>> searchStop_;
  bool closing_ = false;
  const QKeyEvent* gridKey_ = nullptr;  // the grid's key the window's table already saw
  bool destroyed_ = false;
};

// The window, null until first opened; set to null when it is destroyed.
inline TFormDB* FormDB = nullptr;

}  // namespace zv
