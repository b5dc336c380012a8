// The one file browser of the program: lists a folder (its sub-folders, then the files the purpose
// accepts), walks and searches the folder tree, plays files, imports them into a songlist, adds them to
// the F10 list, or hands a picked file or folder back to the window that opened it (BrowserMode).
#pragma once

#include "media/browser/browser_state.h"

#include <QDialog>
#include <QFont>
#include <QPixmap>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPainter;
class QProgressBar;
class QPushButton;
class QTimer;

namespace zv {

class TBrowserGrid;
class TBrowserRows;

enum TimageBrowser { ibFolder, ibFile, ibFilePlayable, ibImg, ibPdf, ibTxt, ibYtb, ibVideo, ibZip, ibCdgLrc };

// One row of the grid.
struct TbrowserElement {
  QString title;     // the last element of the path
  QString filename;  // the full path
  bool isFolder = false;
  bool selectable = false;
  TimageBrowser imagetype = ibFolder;
  quint32 fontcolor = 0;  // ARGB
  quint32 backcolor = 0;
  float left = 0;         // text indent
  bool isSelected = false;
};

// One background search: its own stop flag and results, so an abandoned one can never deliver.
struct TFolderSearch {
  std::atomic<bool> stop{false};
  std::atomic<bool> finished{false};  // released after `results` is written
  QStringList results;
  std::thread thread;
};

class TFormBrowserIos : public QDialog {
public:
  explicit TFormBrowserIos(QWidget* parent = nullptr);
  ~TFormBrowserIos() override;

  // The openers. Modal: window-modal over `over` (no nested event loop); `closed` runs after the
  // hand-back of FormClose. Non-modal: the browser stands on its own.
  void ShowModal(QWidget* over, std::function<void()> closed);
  void ShowNonModal();

  void SetPath(const QString& nPath);
  void SelFilename(const QString& nFileName);
  QPixmap GetImage(const QString& AImageName) const;

  // Window.
  void FormShow();
  void FormResize();
  void SetBrowserTexts();
  void ApplyBrowserScale();
  void BrowserShowInfo(const QString& text);
  void clickOn_StringList(int Row);
  void ButtonSelectClick();
  void ButtonParentClick();
  void ButtonRootClick();
  void ButtonDestkopClick();
  void ButtonDocumentsClick();
  void ButtonDownloadClick();
  void ButtonMusicFolderClick();
  void MenuItem3_RefreshClick();
  // The home folder: HOME, else the account's home directory.
  static QString HomeFolder();

  // Listing and search.
  void TotalWork(const QString& Path, bool Search);
  void AddEntriesToGrid(const QStringList& Names, bool IsFolder, bool Reset);
  void PutFilesInGrid(QStringList Files, bool SortByName, bool SelectFirstFile);
  void ResetGridRows();
  void SelectRowByName(const QString& Name);
  void BrowserStopSearch();
  void ButtonSearchClick();
  void ButtonSearchAbortClick();
  bool EditSearchKeyDown(int key);
  void TimerDrawInterfaceTimer();
  void StringGrid1DrawColumnCell(QPainter& painter, const QRect& cell, int row) const;
  static TimageBrowser ClassifyByName(const QString& title);

  // Selection, keys, F10.
  void RowClicked(int Row);
  void StringGrid1CellClick(int Row);
  void StringGrid1Tap();
  void StringGrid1CellDblClick(int Row);
  void StringGrid1Gesture();  // the long tap
  void ButtonSelectionClick();
  void ButtonSelectionPaint(QPainter& painter, const QRect& rect) const;
  // The selection button's painted caption and its font (made from the button's own).
  static QString SelectionCaption(bool on);
  static QFont SelectionFont(QFont font);
  void PopupMenu1Popup();
  void MenuItem1_SelAllClick();
  void MenuItem2_SelNoneClick();
  void MenuItem4_BookClick() { BookSelectedSong(); }
  void MenuItem5_SelectClick();
  void BookSelectedSong();
  void BrowserToggleSelection(int Row);  // -1: every mark cleared
  int BrowserCountSelected() const;
  void ButtonAddF10Click();
  // True when the key was consumed.
  bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers, const QString& text);

  // Import into the database.
  void FillSonglistCombo();
  void ComboSonglistChange(int index);
  void ButtonSaveClick();
  void ButtonCancelClick();
  void ButtonCloseEditNameListClick();
  void CheckBoxSkipDuplicatesChange();
  void ButtonStopImportClick() { ImportAbortRequested = true; }
  void QueryStartImport(std::function<void()> after);
  void ImportFilesToDatabase();
  bool Importing() const { return importing_; }
  // Tests: called at each point where the import lets events run, with the count imported so far.
  std::function<void(int imported)> ImportYieldHook;

  int CurrentRow() const;
  void SetCurrentRow(int row, bool atTop = false);
  void RedrawControl();

  std::vector<TbrowserElement> browserItem;

  QWidget* TopBar = nullptr;
  QPushButton* ButtonParent = nullptr;
  QPushButton* ButtonRoot = nullptr;
  QPushButton* ButtonSelection = nullptr;
  QPushButton* ButtonDestkop = nullptr;
  QPushButton* ButtonDocuments = nullptr;
  QPushButton* ButtonMusicFolder = nullptr;
  QPushButton* ButtonDownload = nullptr;
  QPushButton* ButtonAddF10 = nullptr;
  QPushButton* ButtonSelect = nullptr;
  QWidget* PanelSaveto = nullptr;
  QLabel* LabelAssignto = nullptr;
  QComboBox* ComboSongList = nullptr;
  QPushButton* ButtonCancel = nullptr;
  QPushButton* ButtonSave = nullptr;
  QWidget* PanelTop = nullptr;
  QLabel* LabelInfo = nullptr;
  QLabel* LabelPath = nullptr;
  QWidget* PanelTopSub = nullptr;
  QLineEdit* EditSearch = nullptr;
  QPushButton* ButtonSearch = nullptr;
  QPushButton* ButtonSearchAbort = nullptr;
  QWidget* PanelBrowser = nullptr;
  TBrowserGrid* StringGrid1 = nullptr;
  static constexpr int StringColumn1 = 0;
  QProgressBar* AniIndicator1 = nullptr;
  QTimer* TimerDrawInterface = nullptr;
  QWidget* BottomBar = nullptr;
  QLabel* LabelSonglist = nullptr;
  QPushButton* ButtonClose = nullptr;
  QWidget* PanelEditNameList = nullptr;
  QLabel* LabelSlname = nullptr;
  QLineEdit* EditSlistName = nullptr;
  QCheckBox* CheckBoxStop = nullptr;
  QCheckBox* CheckBoxMelody = nullptr;
  QCheckBox* CheckBoxRandom = nullptr;
  QCheckBox* CheckBoxLoop = nullptr;
  QCheckBox* CheckBoxSkipDuplicates = nullptr;
  QPushButton* ButtonImport = nullptr;
  QPushButton* ButtonCloseEditNameList = nullptr;
  QWidget* PanelImport = nullptr;
  QLabel* labelFileImport1 = nullptr;
  QLabel* labelFileImport2 = nullptr;
  QProgressBar* ProgressBarImport = nullptr;
  QPushButton* ButtonStopImport = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QAction* MenuItem1_SelAll = nullptr;
  QAction* MenuItem2_SelNone = nullptr;
  QAction* MenuItem3_Refresh = nullptr;
  QAction* MenuItem4_Book = nullptr;
  QAction* MenuItem5_Select = nullptr;

  QPixmap BitmapFolder, BitmapFile, BitmapFilePlayable, BitmapFileImage, BtimapFilePdf, BtimapFileTxt,
      BtimapFileYTB, BtimapFileVideo, BtimapFileZip, BtimapFileCdgLrc;

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void reject() override { close(); }
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void buildControls();  // browser_window_ui.cpp
  void connectControls();
  void FormClose();
  void ApplyModeTable();
  void ShowSelectionState();  // ButtonSelect's text and ButtonAddF10 by the selection mode
  void listFolder(const QString& path);
  void deliverSearch();
  void reapSearches(bool all);
  bool busy() const { return importing_; }

  TBrowserRows* rows_ = nullptr;
  TFolderSearch* SearchThread = nullptr;  // the current search; null when none or abandoned
  std::vector<std::unique_ptr<TFolderSearch>> searches_;
  std::function<void()> closed_;
  bool importing_ = false;
  bool closeAfterImport_ = false;
  bool skipNextClick_ = false;
};

// Created once at start-up; null before and after.
inline TFormBrowserIos* FormBrowserIos = nullptr;

}  // namespace zv
