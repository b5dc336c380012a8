// The file browser's listing: the rows of one folder (folders first, then the accepted files), the
// background search of a folder tree, and the painting of a row.
#include "library/files/file_search.h"
#include "media/browser/browser_grid.h"
#include "media/browser/browser_window.h"
#include "platform/threads/handoff.h"
#include "playback/files/file_masks.h"
#include "playback/messages/log.h"
#include "playback/messages/messages.h"
#include "playback/state/options.h"
#include "playback/state/shell_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace zv {
namespace {

// `argb` holds alpha in its top byte, so 0xFFFFD700 is an opaque colour. Working on a copy of the
// label's palette leaves its other roles as they were.
void setLabelColour(QLabel* label, quint32 argb) {
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, QColor::fromRgba(argb));
  label->setPalette(p);
}

// The comparison is case-sensitive and the endings are capitals, so callers must pass a name
// already upper-cased. No dot is required: "HOLIDAYJPG" matches "JPG" just as "HOLIDAY.JPG" does.
bool endsWithAny(const QString& upper, std::initializer_list<const char*> endings) {
  for (const char* e : endings)
    if (upper.endsWith(QLatin1String(e))) return true;
  return false;
}

// Sorted as CompareFileNames (or CompareFilesSearchExt on the names) orders them, each key upper-cased
// once instead of at every comparison: the sort of a large folder costs a fraction of its listing.
void sortByUpperKey(QStringList& items, bool byName) {
  std::vector<std::pair<QString, qsizetype>> keyed;
  keyed.reserve(std::size_t(items.size()));
  for (qsizetype i = 0; i < items.size(); ++i) {
    const QString& item = items[i];
    // With byName the key is what follows the last slash, so "/a/Zed.mp3" sorts as "ZED.MP3"; a
    // name without a slash gives -1 + 1 = 0 and is used whole. The index leads back to the
    // untouched string after the sort.
    keyed.emplace_back((byName ? item.mid(item.lastIndexOf(QLatin1Char('/')) + 1) : item).toUpper(), i);
  }
  // std::sort is not stable: files with equal keys, such as "/a/Song.mp3" and "/b/SONG.MP3" by
  // name, come out in no guaranteed order.
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  QStringList sorted;
  sorted.reserve(items.size());
  for (const auto& k : keyed) sorted << items[k.second];
  items = std::move(sorted);
}

// The background search: the tree under `path`, names matching "*" + text, into the job's results.
void RunFolderSearch(TFolderSearch* job, QString path, QString masks, QString text) {
  QStringList found = GetFilesFiltered(path, masks, QStringLiteral("*") + text, TSearchOption::soAllDirectories,
                                       &job->stop);
  // The results must be in place before `finished` is stored. The release here pairs with the
  // acquire load in TimerDrawInterfaceTimer, so a thread that sees the flag set also sees the
  // complete list.
  job->results = std::move(found);
  job->finished.store(true, std::memory_order_release);
}

}  // namespace

// Picks the type from the end of the upper-cased title without looking at the file: "cover.Jpeg"
// becomes "COVER.JPEG" and gives ibImg. AddEntriesToGrid then adapts the result to the browser's
// mode.
TimageBrowser TFormBrowserIos::ClassifyByName(const QString& title) {
  const QString upper = title.toUpper();
  if (upper.endsWith(QLatin1String("PDF"))) return ibPdf;
  if (upper.endsWith(QLatin1String("TXT"))) return ibTxt;
  if (endsWithAny(upper, {"JPG", "BMP", "PNG", "GIF", "JPEG"})) return ibImg;
  if (upper.endsWith(QLatin1String("YTB"))) return ibYtb;
  if (endsWithAny(upper, {"MP4", "AVI"})) return ibVideo;
  if (endsWithAny(upper, {"CDG", "LRC"})) return ibCdgLrc;
  return ibFile;  // the caller's own default
}

// Opens a listing: it stops a running search, fills the folder rows and then takes one of two
// ways. Without Search the files are read here and PutFilesInGrid closes the listing; with Search
// a thread looks for them and TimerDrawInterfaceTimer calls PutFilesInGrid once it has finished.
void TFormBrowserIos::TotalWork(const QString& Path, bool Search) {
  if (busy()) return;
  BrowserStopSearch();
  LabelInfo->setText(Messages[13]);
  AniIndicator1->setEnabled(true);
  AniIndicator1->show();
  // From here until PutFilesInGrid clears the flag, the cell painter draws nothing, because
  // browserItem and the grid's row count do not match while the rows are being replaced.
  BrowserListing = true;
  // Paint only: a click cannot start a second listing inside this one.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

  if (!QFileInfo(Path).isDir()) {
    BrowserShowInfo(QStringLiteral("Directory \"") + Path + QStringLiteral("\" doesn 't exist"));
    // BrowserPath is changed as well as the folder listed, since a later search or its cancelling
    // starts again from BrowserPath.
    BrowserPath = QStringLiteral("/");
    TotalWork(BrowserPath, false);
    return;
  }
  LabelPath->setText(Path);
  LogMsg(QStringLiteral("get folders srtart"));
  const QDir dir(Path);
  // An unreadable folder is logged and the listing goes on, so that it still gets closed and the
  // busy indicator is switched off.
  if (!dir.isReadable()) LogTag(QStringLiteral("TotalWork"), QStringLiteral("cannot read ") + Path);
  QStringList folders;
  for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) folders << dir.filePath(name);
  LogMsg(QStringLiteral("get folders end"));
  // These paths all share the same parent, so ordering the whole paths orders the folders by name.
  sortByUpperKey(folders, false);
  LogMsg(QStringLiteral("start_add to array folders"));
  AddEntriesToGrid(folders, true, true);
  LogMsg(QStringLiteral("stop_add to array folders"));

  // A mode with a mask of its own lists by that mask; an empty one means the song masks apply,
  // here and in the search below.
  const QString ownMask = BrowserModeMask(BrowserMode);
  if (Search) {
    // The listing stays open: the timer completes it with the search's results.
    auto job = std::make_unique<TFolderSearch>();
    // The raw pointer stays valid when the unique_ptr moves into searches_, because the job itself
    // stays where it is on the heap. It is shared by the worker and SearchThread, and searches_
    // keeps the job alive until its thread has been joined.
    TFolderSearch* search = job.get();
    reapSearches(false);
    // The search text is read from the widget here, on the window's thread; the worker gets copies
    // of the strings and touches no widget.
    search->thread = std::thread(RunFolderSearch, search, UnsharedCopy(Path),
                                 UnsharedCopy(ownMask.isEmpty() ? BrowserSongMask() : ownMask),
                                 UnsharedCopy(EditSearch->text()));
    searches_.push_back(std::move(job));
    SearchThread = search;
    SearchIdle = false;
    ResetGridRows();  // the folder rows, unpainted until the listing ends
    return;
  }
  const QStringList files = ownMask.isEmpty()
                                ? GetFilesFiltered(Path, BrowserSongMask(), QString(), TSearchOption::soTopDirectoryOnly)
                                : GetFilesByMask(Path, ownMask);
  PutFilesInGrid(files, false, false);
}

// Appends one row per name, in the order given. The folder call passes Reset and the file call
// does not, which is what keeps folders ahead of files. The cell painter derives icon and colour
// from title and mode by itself, so a new mode needs a case there too.
void TFormBrowserIos::AddEntriesToGrid(const QStringList& Names, bool IsFolder, bool Reset) {
  if (Reset) browserItem.clear();
  browserItem.reserve(browserItem.size() + std::size_t(Names.size()));
  const int mode = BrowserMode;
  for (const QString& name : Names) {
    TbrowserElement row;
    // Trailing slashes are dropped for the title alone: "/music/rock/" shows as "rock" while
    // filename keeps the path as given. The size test leaves a bare "/" intact.
    QString trimmed = name;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/'))) trimmed.chop(1);
    row.title = trimmed.mid(trimmed.lastIndexOf(QLatin1Char('/')) + 1);
    row.filename = name;
    row.isFolder = IsFolder;
    if (IsFolder) {
      row.imagetype = ibFolder;
      row.fontcolor = 0xFF000000;
      row.selectable = true;
    } else {
      const TimageBrowser byName = ClassifyByName(row.title);
      switch (mode) {
        case BMT_Folder:
          row.fontcolor = 0xFF808080;
          row.imagetype = byName;
          break;
        case BMT_Play:
          row.fontcolor = 0xFF2F4F4F;
          row.imagetype = byName == ibFile ? ibFilePlayable : byName;
          row.selectable = true;
          break;
        case BMT_PicFolder:
          row.fontcolor = 0xFF808080;
          row.imagetype = ibImg;
          break;
        case BMT_PicCustom:
          row.fontcolor = 0xFF2F4F4F;
          row.imagetype = ibImg;
          row.selectable = true;
          break;
        case BMT_ExtraFile:
          row.fontcolor = 0xFF2F4F4F;
          row.imagetype = byName == ibTxt ? ibTxt : byName == ibImg ? ibImg : ibFolder;
          row.selectable = true;
          break;
        default: row.imagetype = ibFolder; break;
      }
      if (mode == BMT_Folder || mode == BMT_Play || mode == BMT_PicFolder || mode == BMT_PicCustom ||
          mode == BMT_ExtraFile)
        row.left = 20;
    }
    browserItem.push_back(std::move(row));
  }
}

// Completes the listing TotalWork opened; the folder rows must already be in browserItem. Files is
// taken by value because it is sorted in place.
void TFormBrowserIos::PutFilesInGrid(QStringList Files, bool SortByName, bool SelectFirstFile) {
  LogMsg(QStringLiteral("start_add to array files"));
  // Search results come from many folders and are ordered by file name. Files of one folder share
  // their path, so the plain sort gives the same order for them.
  if (SortByName) {
    LogMsg(QStringLiteral("Starting SORTING"));
    sortByUpperKey(Files, true);
    LogMsg(QStringLiteral("end to array files"));
  } else {
    sortByUpperKey(Files, false);
  }
  // Taken before the files are appended, this is the row of the first file: with 5 folders in rows
  // 0 to 4 it is 5.
  const int folderRows = int(browserItem.size());
  AddEntriesToGrid(Files, false, false);
  LogMsg(QStringLiteral("Start_strg"));
  ResetGridRows();
  LogMsg(QStringLiteral("end_strg"));
  // Folders are not counted. The import uses this number in its question and, when nothing is
  // marked, as the total of its progress.
  BrowserFileCount = int(Files.size());
  AniIndicator1->setEnabled(false);
  AniIndicator1->hide();
  // Cleared after the rows and the grid's row count agree again; the repaint at the end then shows
  // what the painter skipped until now.
  BrowserListing = false;
  if (BrowserFileCount > 0) {
    setLabelColour(LabelInfo, 0xFFFFFFFF);
    LabelInfo->setText(Messages[11] + QString::number(BrowserFileCount) + QStringLiteral(" media files"));
    LogInt(QStringLiteral("total files"), BrowserFileCount);
  } else {
    setLabelColour(LabelInfo, 0xFFFFD700);
    LabelInfo->setText(Messages[12]);
    LogMsg(QStringLiteral("no found"));
  }
  if (!browserItem.empty()) {
    // A search puts its first hit at the top of the view. If it found nothing, no row becomes
    // current, although folder rows may be there.
    if (SelectFirstFile) {
      if (BrowserFileCount > 0) SetCurrentRow(folderRows, true);
    } else {
      SetCurrentRow(0);
    }
  }
  StringGrid1->viewport()->update();
  if (StringGrid1->isVisible()) StringGrid1->setFocus();
}

// Brings the grid in line with browserItem, so it has to run after the rows are filled. The row
// height must hold the painter's icons: with CONTROLS_SIZE 10 a row is 88 high, and a file's icon
// starts at 20, is 60 high and ends at 80.
void TFormBrowserIos::ResetGridRows() {
  LogInt(QStringLiteral("po strlen"), int(browserItem.size()));
  StringGrid1->verticalHeader()->setDefaultSectionSize(int(CONTROLS_SIZE * 6 + 28));
  rows_->SetRowCount(int(browserItem.size()));  // no current row, the top row 0
  StringGrid1->scrollToTop();
}

// Compares the last part of each path, ignoring case and trailing slashes. The first match wins,
// so a folder is chosen before a file of the same name; without a match the current row stays.
void TFormBrowserIos::SelectRowByName(const QString& Name) {
  for (std::size_t i = 0; i < browserItem.size(); ++i) {
    QString path = browserItem[i].filename;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    if (path.mid(path.lastIndexOf(QLatin1Char('/')) + 1).compare(Name, Qt::CaseInsensitive) != 0) continue;
    SetCurrentRow(int(i));
    return;
  }
}

int TFormBrowserIos::CurrentRow() const {
  const QModelIndex current = StringGrid1->currentIndex();
  return current.isValid() ? current.row() : -1;
}

// A row outside the model, including the -1 CurrentRow gives for none, is ignored, so callers may
// pass 0 or a search result without checking it against the grid.
void TFormBrowserIos::SetCurrentRow(int row, bool atTop) {
  if (row < 0 || row >= rows_->rowCount()) return;
  const QModelIndex at = rows_->index(row, 0);
  StringGrid1->setCurrentIndex(at);
  StringGrid1->scrollTo(at, atTop ? QAbstractItemView::PositionAtTop : QAbstractItemView::EnsureVisible);
}

void TFormBrowserIos::RedrawControl() {
  StringGrid1->viewport()->update();
  StringGrid1->setFocus();
}

// ---- the background search ---------------------------------------------------------------------------

void TFormBrowserIos::BrowserStopSearch() {
  if (SearchThread) {
    SearchThread->stop.store(true);  // never waited for here; its results are dropped
    SearchThread = nullptr;
  }
  SearchIdle = true;
  SearchResultsReady = false;  // results not yet delivered belong to a listing that is gone
  EditSearch->setEnabled(true);
  ButtonSearch->setEnabled(true);
}

// Without `all` this joins just those threads that have reported their end, so the window hardly
// waits. With `all` it asks each job to stop and then waits for it, which lasts until the worker
// notices the flag.
void TFormBrowserIos::reapSearches(bool all) {
  for (auto it = searches_.begin(); it != searches_.end();) {
    TFolderSearch& s = **it;
    if (all) s.stop.store(true);
    if (all || s.finished.load(std::memory_order_acquire)) {
      // The join must come before the erase: destroying a std::thread that is still joinable ends
      // the program, and the worker writes into the job until its end.
      if (s.thread.joinable()) s.thread.join();
      it = searches_.erase(it);
    } else {
      ++it;
    }
  }
}

void TFormBrowserIos::ButtonSearchClick() {
  if (busy()) return;
  TotalWork(BrowserPath, true);
}

// Listing the folder again also closes the listing that the cancelled search had left open.
void TFormBrowserIos::ButtonSearchAbortClick() {
  if (busy()) return;
  BrowserStopSearch();
  TotalWork(BrowserPath, false);
}

bool TFormBrowserIos::EditSearchKeyDown(int key) {
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    ButtonSearchClick();
    return true;
  }
  if (key == Qt::Key_Escape) {
    StringGrid1->setFocus();
    return true;
  }
  return false;
}

// Polls the current search. While it runs, the search field is locked and the cancel button
// enabled; once it is finished, its results go into the grid. Nothing is delivered while the
// window is hidden, so finished results wait in their job until a tick finds it visible.
void TFormBrowserIos::TimerDrawInterfaceTimer() {
  if (!isVisible()) return;
  if (SearchThread && !SearchThread->finished.load(std::memory_order_acquire)) {
    SearchIdle = false;
    LabelInfo->setText(QStringLiteral("Scanning: ") + LastScannedPath.get());
    EditSearch->setEnabled(false);
    ButtonSearch->setEnabled(false);
    ButtonSearchAbort->setEnabled(true);
    return;
  }
  if (SearchThread) {  // finished and still the current search
    // The results are moved out and SearchThread is cleared before reapSearches below frees the
    // job, so no pointer to a freed job remains.
    SearchResults = std::move(SearchThread->results);
    SearchThread = nullptr;
    SearchIdle = true;
    SearchResultsReady = true;
  }
  EditSearch->setEnabled(true);
  ButtonSearch->setEnabled(true);
  ButtonSearchAbort->setEnabled(false);
  if (SearchResultsReady) {
    SearchResultsReady = false;
    PutFilesInGrid(SearchResults, true, true);
  }
  reapSearches(false);
}

// ---- painting --------------------------------------------------------------------------------------

void TFormBrowserIos::StringGrid1DrawColumnCell(QPainter& painter, const QRect& cell, int row) const {
  if (BrowserListing || row < 0 || std::size_t(row) >= browserItem.size()) return;
  const TbrowserElement& item = browserItem[std::size_t(row)];
  const int size = int(CONTROLS_SIZE);
  QFont font = painter.font();
  font.setPointSize(size * 2 + 14);
  font.setBold(false);
  font.setItalic(false);
  painter.setFont(font);
  QColor text;
  const QPixmap* icon = &BitmapFolder;
  QRect textRect, iconRect;
  if (item.isFolder) {
    text = QColor::fromRgba(0xFF000000);
    textRect = cell.adjusted(30 + size * 4, 0, 0, 0);
    iconRect = QRect(cell.topLeft(), QSize(size * 4 + 22, size * 4 + 22));
  } else {
    const QString upper = item.title.toUpper();
    // Stays null for an unknown ending; the mode then decides which general icon stands in.
    const QPixmap* byName = nullptr;
    if (upper.endsWith(QLatin1String("PDF"))) byName = &BtimapFilePdf;
    else if (upper.endsWith(QLatin1String("TXT"))) byName = &BtimapFileTxt;
    else if (endsWithAny(upper, {"JPG", "BMP", "PNG", "GIF", "JPEG"})) byName = &BitmapFileImage;
    else if (upper.endsWith(QLatin1String("YTB"))) byName = &BtimapFileYTB;
    else if (endsWithAny(upper, {"MP4", "AVI"})) byName = &BtimapFileVideo;
    else if (endsWithAny(upper, {"CDG", "LRC"})) byName = &BtimapFileCdgLrc;
    switch (BrowserMode) {
      case BMT_Folder:
        icon = byName ? byName : &BitmapFile;
        text = QColor::fromRgba(0xFF696969);
        break;
      case BMT_Play:
        icon = byName ? byName : &BitmapFilePlayable;
        text = QColor::fromRgba(0xFF8B0000);
        break;
      case BMT_PicFolder:
        icon = &BitmapFileImage;
        text = QColor::fromRgba(0xFF808080);
        break;
      case BMT_PicCustom:
        icon = &BitmapFileImage;
        text = QColor::fromRgba(0xFF2F4F4F);
        break;
      case BMT_ExtraFile:
        // In this mode text, image and PDF files keep their own icons; a video or any other file
        // gets the plain file icon.
        icon = byName == &BtimapFileTxt || byName == &BitmapFileImage || byName == &BtimapFilePdf ? byName : &BitmapFile;
        text = QColor::fromRgba(0xFF2F4F4F);
        break;
      case BMT_ZmtCreation:
        icon = &BitmapFilePlayable;
        text = QColor::fromRgba(0xFF2F4F4F);
        break;
      default:
        icon = &BitmapFileImage;
        text = QColor::fromRgba(0xFF808080);
        break;
    }
    // The text starts 8 pixels after the icon. With a size of 10 the icon covers 20 to 80 and the
    // text begins at 88; a folder's icon ends at 62 and its text begins at 70.
    textRect = cell.adjusted(48 + size * 4, 0, 0, 0);
    iconRect = QRect(cell.left() + 20, cell.top() + size * 2, size * 4 + 20, size * 4 + 20);
  }
  // Without a current index, row() is -1 and matches no row, so nothing is shown as current.
  const TBrowserRowColours colours = BrowserRowColours(text, item.isSelected, StringGrid1->currentIndex().row() == row);
  // The fill covers the text's part of the cell and leaves the icon on the grid's own background;
  // it has to be painted before the text.
  if (colours.back != kBrowserGridBack) painter.fillRect(textRect, colours.back);
  if (!icon->isNull()) painter.drawPixmap(iconRect, *icon);
  painter.setPen(colours.text);
  painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, item.title);
}

}  // namespace zv
