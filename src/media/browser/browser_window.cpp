// The file browser's window: its shows and close with the hand-back, the modes, the navigation and the
// action on a row.
#include "media/browser/browser_window.h"

#include "library/files/zvs_store_copy.h"
#include "library/lists/current_list.h"
#include "library/songs/song_store.h"
#include "library/songs/songlist_slots.h"
#include "media/browser/browser_grid.h"
#include "media/media_host.h"
#include "playback/gui/widget_scale.h"
#include "playback/messages/log.h"
#include "playback/messages/messages.h"
#include "playback/services/shell_services.h"
#include "playback/start/song_start.h"
#include "playback/state/options.h"
#include "playback/state/paths.h"
#include "playback/state/player_state.h"
#include "playback/transport/transport.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>

#include <pwd.h>
#include <unistd.h>

static void initBrowserIcons() { Q_INIT_RESOURCE(zv_browser_icons); }

namespace zv {
namespace {

const QString kZvsFolder = QStringLiteral("/ZONVALE.ZVS");

bool searchBarModes(int mode) {
  return mode == BMT_Folder || mode == BMT_Play || mode == BMT_PicCustom || mode == BMT_ExtraFile ||
         mode == BMT_ZmtCreation;
}

}  // namespace

bool BrowserSelectionModes(int mode) { return mode == BMT_Folder || mode == BMT_Play; }

QString BrowserSongMask() {
  return QStringLiteral("*.mp3;*.wav;*.mid;*.midi;*.kar;*.txt;*.pdf;*.jpg;*.jpeg;*.gif;*.bmp;*.png;*.ytb;*.mp4;"
                        "*.zip;*.zmt;*.avi");
}

QString BrowserModeMask(int mode) {
  switch (mode) {
    case BMT_PicFolder:
    case BMT_PicCustom: return QStringLiteral("*.jpg;*.jpeg;*.gif;*.bmp;*.png");
    case BMT_ZvsSaveFolder:
    case BMT_ZvsLoadFolder: return QStringLiteral("*.zvs");
    case BMT_ExtraFile: return QStringLiteral("*.txt;*.jpeg;*.jpg;*.gif;*.bmp;*.png;*.pdf");
    case BMT_ZmtCreation: return QStringLiteral("*.mp3;*.wav");
    default: return {};
  }
}

TFormBrowserIos::TFormBrowserIos(QWidget* parent) : QDialog(parent) {
  initBrowserIcons();
  setObjectName(QStringLiteral("FormBrowserIos"));
  buildControls();
  connectControls();
  // FormCreate: the grid is the window's key handler and carries its popup menu (connectControls).
  FormBrowserIos = this;
}

TFormBrowserIos::~TFormBrowserIos() {
  if (FormBrowserIos == this) FormBrowserIos = nullptr;
  reapSearches(true);  // the only place a search is waited for: each ends within one folder entry
}

void TFormBrowserIos::ShowModal(QWidget* over, std::function<void()> closed) {
  if (isVisible()) close();
  closed_ = std::move(closed);
  create();
  QWindow* owner = over ? over->window()->windowHandle() : nullptr;
  windowHandle()->setTransientParent(owner);
  setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
  show();
  raise();
  activateWindow();
}

void TFormBrowserIos::ShowNonModal() {
  if (isVisible() && windowModality() != Qt::NonModal) close();
  if (!isVisible()) {
    create();
    windowHandle()->setTransientParent(nullptr);
    setWindowModality(Qt::NonModal);
    show();
  } else {
    FormShow();  // already open: the new mode's texts and listing
  }
  raise();
  activateWindow();
}

void TFormBrowserIos::SetPath(const QString& nPath) { BrowserPath = nPath; }

void TFormBrowserIos::SelFilename(const QString& nFileName) {
  BrowserSelectionMode = true;
  ButtonSelect->setText(Messages[117]);
  ButtonAddF10->show();
  for (std::size_t i = 0; i < browserItem.size(); ++i) {
    if (browserItem[i].filename != nFileName) continue;
    browserItem[i].isSelected = true;
    SetCurrentRow(int(i));
  }
  RedrawControl();
}

QPixmap TFormBrowserIos::GetImage(const QString& AImageName) const {
  QPixmap image(QStringLiteral(":/browser/") + AImageName + QStringLiteral(".png"));
  return image;  // a null pixmap when the style book has no such image
}

QString TFormBrowserIos::HomeFolder() {
  const QString home = qEnvironmentVariable("HOME");
  if (!home.isEmpty()) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return QString::fromLocal8Bit(pw->pw_dir);
  return QDir::homePath();
}

void TFormBrowserIos::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous() || BrowserShowing) return;
  FormShow();
  TimerDrawInterface->start();
}

void TFormBrowserIos::FormShow() {
  ButtonClose->show();
  if (CurrentSonglist == -1) CurrentSonglist = 0;
  PickedFilePath.clear();
  BrowserShowing = true;
  BitmapFolder = GetImage(QStringLiteral("folder"));
  BitmapFile = GetImage(QStringLiteral("file"));
  BitmapFilePlayable = GetImage(QStringLiteral("fileplayable"));
  BitmapFileImage = GetImage(QStringLiteral("imgfile"));
  BtimapFilePdf = GetImage(QStringLiteral("pdffile"));
  BtimapFileTxt = GetImage(QStringLiteral("txtfile"));
  BtimapFileYTB = GetImage(QStringLiteral("ytbfile"));
  BtimapFileVideo = GetImage(QStringLiteral("videofile"));
  BtimapFileZip = GetImage(QStringLiteral("zipfile"));
  BtimapFileCdgLrc = GetImage(QStringLiteral("cdglrcfile"));
  ApplyModeTable();
  FillSonglistCombo();
  SetBrowserTexts();
  PanelSaveto->hide();
  {
    const QSignalBlocker quiet(ComboSongList);
    ComboSongList->setCurrentIndex(std::clamp(CurrentSonglist, 0, 39));
  }
  PanelEditNameList->hide();
  PanelImport->hide();
  ButtonDownload->show();
  // The Documents folder the start-up found (the data folder lives in it).
  if (BrowserPath.isEmpty())
    BrowserPath = DataFolder.isEmpty() ? HomeFolder() + QStringLiteral("/Documents") : QFileInfo(DataFolder).absolutePath();
  LabelSonglist->setText(Messages[32] + SonglistNames[CurrentSonglist]);
  if (ListingNotFromPlay || BrowserMode != BMT_Play) {
    ListingNotFromPlay = BrowserMode != BMT_Play;
    TotalWork(BrowserPath, false);
  }
  ApplyBrowserScale();
  resize(width(), height());
  FormResize();
  StringGrid1->setFocus();
  FileBrowserOpen = true;
  BrowserShowing = false;
}

void TFormBrowserIos::ApplyModeTable() {
  const int mode = BrowserMode;
  const bool selecting = BrowserSelectionModes(mode);
  if (!selecting) BrowserSelectionMode = false;
  QString select, music;
  switch (mode) {
    case BMT_Folder:
    case BMT_Play: select = Messages[BrowserSelectionMode ? 117 : 118]; break;
    case BMT_PicCustom:
    case BMT_ExtraFile:
    case BMT_ZmtCreation: select = Messages[169]; break;
    default: select = Messages[27]; break;
  }
  switch (mode) {
    case BMT_Folder:
    case BMT_Play: music = Messages[25]; break;
    case BMT_ZvsSaveFolder:
    case BMT_ZvsLoadFolder: music = Messages[77]; break;
    default: music = Messages[24]; break;
  }
  ButtonSelect->setText(select);
  ButtonMusicFolder->setText(music);
  PanelTopSub->setVisible(searchBarModes(mode));
  ButtonSelection->setVisible(selecting);
  ButtonAddF10->setVisible(selecting && BrowserSelectionMode);
}

void TFormBrowserIos::ShowSelectionState() {
  ButtonSelect->setText(Messages[BrowserSelectionMode ? 117 : 118]);
  ButtonAddF10->setVisible(BrowserSelectionMode);
  ButtonSelection->update();
}

void TFormBrowserIos::SetBrowserTexts() {
  ButtonSave->setText(Messages[6]);
  ButtonCancel->setText(Messages[8]);
  LabelSlname->setText(Messages[23]);
  ButtonRoot->setText(Messages[29]);
  ButtonDownload->setText(Messages[28]);
  LabelAssignto->setText(Messages[117]);
  ButtonImport->setText(Messages[117]);
  ButtonSearch->setText(Messages[170]);
  MenuItem4_Book->setText(Messages[3]);
  MenuItem1_SelAll->setText(Messages[182]);
  MenuItem2_SelNone->setText(Messages[183]);
  CheckBoxSkipDuplicates->setText(Messages[260]);
}

void TFormBrowserIos::ApplyBrowserScale() {
  static constexpr double kScales[] = {0.8, 1.0, 1.125, 1.25, 1.5};
  const std::uint32_t size = CONTROLS_SIZE;
  if (size < std::size(kScales)) ScaleWidget(TopBar, kScales[size], kScales[size]);
  const TScaleFactors bar = ScaleFactorsOf(TopBar);
  for (QWidget* panel : {PanelTop, BottomBar, PanelTopSub}) ScaleWidget(panel, bar.horizontal, bar.vertical);
  StringGrid1->verticalHeader()->setDefaultSectionSize(int(CONTROLS_SIZE * 6 + 28));
  if (layout()) layout()->activate();
}

void TFormBrowserIos::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FormResize();
}

void TFormBrowserIos::FormResize() {
  StringGrid1->setColumnWidth(StringColumn1, std::max(0, StringGrid1->width() - 20));
  // The overlays: over the top bar, a band over the top of the window, and centred.
  PanelSaveto->setGeometry(TopBar->geometry());
  PanelEditNameList->setGeometry(0, 0, width(), std::max(PanelEditNameList->sizeHint().height(), 140));
  PanelImport->move((width() - PanelImport->width()) / 2, (height() - PanelImport->height()) / 2);
  for (QWidget* overlay : {PanelSaveto, PanelEditNameList, PanelImport}) overlay->raise();
}

void TFormBrowserIos::BrowserShowInfo(const QString& text) { ShowInfoMessage(text, true); }

// ---- navigation -------------------------------------------------------------------------------------

void TFormBrowserIos::listFolder(const QString& path) {
  if (busy()) return;
  BrowserPath = path;
  TotalWork(path, false);
}

void TFormBrowserIos::ButtonParentClick() {
  if (busy()) return;
  QString path = BrowserPath;
  while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
  const int cut = path.lastIndexOf(QLatin1Char('/'));
  const QString left = cut >= 0 ? path.mid(cut + 1) : QString();
  const QString parent = cut <= 0 ? QStringLiteral("/") : path.left(cut);
  listFolder(parent);
  if (!left.isEmpty()) SelectRowByName(left);
}

void TFormBrowserIos::ButtonRootClick() { listFolder(QStringLiteral("/")); }
void TFormBrowserIos::ButtonDestkopClick() { listFolder(HomeFolder() + QStringLiteral("/Desktop")); }
void TFormBrowserIos::ButtonDocumentsClick() { listFolder(HomeFolder() + QStringLiteral("/Documents")); }
void TFormBrowserIos::ButtonDownloadClick() { listFolder(HomeFolder() + QStringLiteral("/Downloads")); }
void TFormBrowserIos::ButtonMusicFolderClick() {
  listFolder(QStandardPaths::writableLocation(QStandardPaths::MusicLocation));
}
void TFormBrowserIos::MenuItem3_RefreshClick() { listFolder(BrowserPath); }

// ---- the action on a row ----------------------------------------------------------------------------

void TFormBrowserIos::clickOn_StringList(int Row) {
  if (Row < 0 || std::size_t(Row) >= browserItem.size() || busy()) return;
  const TbrowserElement item = browserItem[std::size_t(Row)];
  if (item.isFolder) {
    BrowserPath = item.filename;
    if (QFileInfo(item.filename).isDir()) {
      LogTag(QStringLiteral("clickOn_StringList"), item.filename);
      TotalWork(item.filename, false);
    } else {
      BrowserShowInfo(Messages[14]);
    }
    return;
  }
  switch (BrowserMode) {
    case BMT_Play: {
      QString path = item.filename;
      if (path.right(3).toUpper() == QLatin1String("CDG")) {
        // A CD+G plays through its audio companion.
        const QString base = path.left(path.size() - 3);
        if (QFileInfo::exists(base + QStringLiteral("mp3"))) path = base + QStringLiteral("mp3");
        else if (QFileInfo::exists(base + QStringLiteral("MP3"))) path = base + QStringLiteral("MP3");
        else path = base + QStringLiteral("Mp3");
      }
      Shell().ResetInterface(false);
      stop();
      Host().CloseOptionsWindow();
      PlaySongAt(0, path);
      break;
    }
    case BMT_PicCustom:
      IMAGE_PERC = item.filename;
      close();
      BACK_STYLE = 6;
      Host().ReloadOptionsWindow();
      break;
    case BMT_ExtraFile:
    case BMT_ZmtCreation: {
      PickedFilePath = item.filename;
      ExtraFilePath = item.filename;
      if (!EventsEditorShown && !DatabaseWindowOpen) {
        const QString kind = ExtraFilePath.right(3).toUpper();
        if (kind == QLatin1String("JPG") || kind == QLatin1String("BMP") || kind == QLatin1String("PNG") ||
            kind == QLatin1String("GIF")) {
          Shell().ShowPicture(ExtraFilePath, float(PIC_OPACITY) / 100.0f);
          Shell().ShowTextPanel(false);
        } else if (kind == QLatin1String("TXT")) {
          Shell().OpenTextSheet(ExtraFilePath);
          Shell().ShowTextPanel(true);
        } else if (kind == QLatin1String("PDF")) {
          Shell().ClosePdfSheet();
          Shell().OpenPdfSheet(ExtraFilePath);
          Shell().ShowTextPanel(false);
        }
      }
      close();
      break;
    }
    default: break;
  }
}

void TFormBrowserIos::ButtonSelectClick() {
  if (busy()) return;
  switch (BrowserMode) {
    case BMT_Folder:
    case BMT_Play:
      if (BrowserFileCount > 0) {
        FormResize();
        PanelSaveto->show();
        PanelSaveto->raise();
      }
      break;
    case BMT_PicFolder:
      IMAGE_PERC = BrowserPath;
      close();
      BACK_STYLE = 7;
      Host().ReloadOptionsWindow();
      break;
    case BMT_PicCustom:
    case BMT_ExtraFile:
    case BMT_ZmtCreation: RowClicked(CurrentRow()); break;
    case BMT_ZvsSaveFolder:
      IMPORT_EXPORT_ZvS(BrowserPath, false);
      close();
      Host().ReloadOptionsWindow();
      break;
    case BMT_ZvsLoadFolder:
      if (BrowserPath.contains(kZvsFolder)) {
        IMPORT_EXPORT_ZvS(BrowserPath, true);
        close();
        Host().ReloadOptionsWindow();
      } else {
        BrowserShowInfo(QStringLiteral("Select a valid ") + kZvsFolder);
      }
      break;
    case BMT_GenericSelectFolder:
      SelectedFolderPath = BrowserPath;
      close();
      break;
    default: break;
  }
  if (ComboSongList->currentIndex() < 0) {
    const QSignalBlocker quiet(ComboSongList);
    ComboSongList->setCurrentIndex(std::clamp(CurrentSonglist, 0, 39));
  }
}

// ---- close ------------------------------------------------------------------------------------------

void TFormBrowserIos::closeEvent(QCloseEvent* event) {
  if (importing_) {
    // The import ends first (STOP); the window closes when it has.
    ImportAbortRequested = true;
    closeAfterImport_ = true;
    event->ignore();
    return;
  }
  FormClose();
  // Not the dialog's own close handling: it would reject, which here is this close again.
  QWidget::closeEvent(event);
  TimerDrawInterface->stop();
  if (auto closed = std::move(closed_)) {
    closed_ = nullptr;
    closed();
  }
}

void TFormBrowserIos::FormClose() {
  LastOpenedSonglist = -1;
  if (BrowserMode == BMT_ExtraFile && EventsEditorShown) {
    ExtraFilePath.clear();
    Host().EventsReturnPicked();
  } else if ((BrowserMode == BMT_ExtraFile && DatabaseWindowOpen) || BrowserMode == BMT_ZmtCreation) {
    ExtraFilePath.clear();
  } else if (!DatabaseWindowOpen) {
    Host().ShowMainWindow();
  }
  // A search still running is abandoned: its results would belong to a listing no longer shown.
  if (SearchThread || SearchResultsReady) {
    BrowserStopSearch();
    ListingNotFromPlay = true;
  }
  FileBrowserOpen = false;
}

bool TFormBrowserIos::eventFilter(QObject* watched, QEvent* event) {
  if (watched == EditSearch && event->type() == QEvent::KeyPress)
    return EditSearchKeyDown(static_cast<QKeyEvent*>(event)->key());
  return QDialog::eventFilter(watched, event);
}

// ---- wiring -----------------------------------------------------------------------------------------

void TFormBrowserIos::connectControls() {
  connect(ButtonParent, &QPushButton::clicked, this, [this] { ButtonParentClick(); });
  connect(ButtonRoot, &QPushButton::clicked, this, [this] { ButtonRootClick(); });
  connect(ButtonDestkop, &QPushButton::clicked, this, [this] { ButtonDestkopClick(); });
  connect(ButtonDocuments, &QPushButton::clicked, this, [this] { ButtonDocumentsClick(); });
  connect(ButtonDownload, &QPushButton::clicked, this, [this] { ButtonDownloadClick(); });
  connect(ButtonMusicFolder, &QPushButton::clicked, this, [this] { ButtonMusicFolderClick(); });
  connect(ButtonSelection, &QPushButton::clicked, this, [this] { ButtonSelectionClick(); });
  connect(ButtonAddF10, &QPushButton::clicked, this, [this] { ButtonAddF10Click(); });
  connect(ButtonSelect, &QPushButton::clicked, this, [this] { ButtonSelectClick(); });
  connect(ButtonClose, &QPushButton::clicked, this, [this] { close(); });
  connect(ButtonSearch, &QPushButton::clicked, this, [this] { ButtonSearchClick(); });
  connect(ButtonSearchAbort, &QPushButton::clicked, this, [this] { ButtonSearchAbortClick(); });
  EditSearch->installEventFilter(this);
  connect(TimerDrawInterface, &QTimer::timeout, this, [this] { TimerDrawInterfaceTimer(); });
  connect(StringGrid1, &QAbstractItemView::clicked, this, [this](const QModelIndex& at) {
    if (skipNextClick_) {  // the release that ended a long tap
      skipNextClick_ = false;
      return;
    }
    if (StringGrid1->property("touchRelease").toBool()) {
      StringGrid1->setProperty("touchRelease", false);
      StringGrid1CellClick(at.row());
      StringGrid1Tap();
      return;
    }
    StringGrid1CellClick(at.row());
  });
  connect(StringGrid1, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& at) { StringGrid1CellDblClick(at.row()); });
  connect(StringGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    PopupMenu1Popup();
    PopupMenu1->popup(StringGrid1->viewport()->mapToGlobal(at));
  });
  connect(MenuItem1_SelAll, &QAction::triggered, this, [this] { MenuItem1_SelAllClick(); });
  connect(MenuItem2_SelNone, &QAction::triggered, this, [this] { MenuItem2_SelNoneClick(); });
  connect(MenuItem3_Refresh, &QAction::triggered, this, [this] { MenuItem3_RefreshClick(); });
  connect(MenuItem4_Book, &QAction::triggered, this, [this] { MenuItem4_BookClick(); });
  connect(MenuItem5_Select, &QAction::triggered, this, [this] { MenuItem5_SelectClick(); });
  connect(ComboSongList, &QComboBox::currentIndexChanged, this, [this](int index) { ComboSonglistChange(index); });
  connect(ButtonSave, &QPushButton::clicked, this, [this] { ButtonSaveClick(); });
  connect(ButtonImport, &QPushButton::clicked, this, [this] { ButtonSaveClick(); });
  connect(ButtonCancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });
  connect(ButtonCloseEditNameList, &QPushButton::clicked, this, [this] { ButtonCloseEditNameListClick(); });
  connect(CheckBoxSkipDuplicates, &QCheckBox::toggled, this, [this] { CheckBoxSkipDuplicatesChange(); });
  connect(ButtonStopImport, &QPushButton::clicked, this, [this] { ButtonStopImportClick(); });
}

}  // namespace zv
