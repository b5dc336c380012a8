// The file browser's import of a folder's songs (all its files or the marked ones) into a songlist of
// the database: the songlist's name and flags, the question, batches of 1,000 songs per transaction with
// progress and STOP, and the reports of invalid and known files.
#include "library/database/data_module.h"
#include "library/files/song_import.h"
#include "library/lists/current_list.h"
#include "library/lists/song_selection.h"
#include "library/songs/grid_rows.h"
#include "library/songs/song_store.h"
#include "library/songs/songlist_slots.h"
#include "media/browser/browser_window.h"
#include "playback/messages/log.h"
#include "playback/messages/messages.h"
#include "playback/messages/questions.h"
#include "playback/services/shell_services.h"
#include "playback/state/shell_state.h"
#include "playback/transport/transport.h"
#include "platform/db/native_statement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace zv {
namespace {

constexpr int kBatch = 1000;
constexpr int kSlotCount = 40;
constexpr int kNamedInReport = 16;
constexpr qint64 kYieldMs = 40;

bool databaseOpen() { return SongStore && DMMain && DMMain->Connected(); }

// Every list read again after an import. The all-songs list, most of the work for a big folder, is read
// on a thread of its own while the window answers; it is read here once more when anything changed the
// database or the caches meanwhile, and the slot's list when the reload fails. False when the program's
// end closed the database meanwhile.
bool reloadLists(int slot) {
  const auto state = db::DatabaseState(DMMain->DB);
  const quint64 cacheChanges = TZonvaleSongs::CacheChanges();
  std::optional<TListSongs> all = ReadAllSongsWhileEventsRun(DMMain->DB.path(), SongStore->DefaultOrder());
  if (!databaseOpen()) return false;
  const bool fresh = all && state && state == db::DatabaseState(DMMain->DB) &&
                     cacheChanges == TZonvaleSongs::CacheChanges();
  if (!(fresh ? SongStore->InvalidateAllWith(std::move(*all)) : SongStore->InvalidateAll(false)))
    SongStore->LoadLists(slot + 1, slot + 1);
  return true;
}

QString report(const QStringList& paths, const QString& what) {
  const QString crlf = QStringLiteral("\n\r");
  QString text = QString::number(paths.size()) + what + crlf;
  for (qsizetype i = 0; i < paths.size() && i < kNamedInReport; ++i) text += paths[i] + crlf;
  if (paths.size() > kNamedInReport)
    text += QStringLiteral("and other ") + QString::number(paths.size() - kNamedInReport) + QStringLiteral(" songs") + crlf;
  return text;
}

}  // namespace

void TFormBrowserIos::FillSonglistCombo() {
  const QSignalBlocker quiet(ComboSongList);
  const int chosen = ComboSongList->currentIndex();
  ComboSongList->clear();
  for (int i = 0; i < kSlotCount; ++i) {
    // The songs the store holds for the list (its stored count column is kept by nothing).
    const qsizetype count = SongStore ? SongStore->Songs(i + 1).size() : 0;
    ComboSongList->addItem(SonglistNames[i] + QStringLiteral(" - ") + QString::number(i + 1) + QStringLiteral(" (") +
                           QString::number(count) + QStringLiteral(") songs"));
  }
  ComboSongList->setCurrentIndex(chosen);
}

void TFormBrowserIos::ComboSonglistChange(int index) {
  if (BrowserShowing || index < 0 || importing_) return;
  if (index == SlotF10List) {
    BrowserShowInfo(Messages[33]);
    const QSignalBlocker quiet(ComboSongList);
    ComboSongList->setCurrentIndex(std::clamp(CurrentSonglist, 0, kSlotCount - 1));
    return;
  }
  CurrentSonglist = index;
  LabelSonglist->setText(Messages[32] + QString::number(index + 1));
}

void TFormBrowserIos::ButtonSaveClick() {
  if (importing_ || (BrowserMode != BMT_Folder && BrowserMode != BMT_Play)) return;
  if (CurrentSonglist == SlotF10List) {
    BrowserShowInfo(Messages[33]);
    return;
  }
  if (!databaseOpen()) {
    BrowserShowInfo(QStringLiteral("No song database is open: nothing can be imported."));
    return;
  }
  const int slot = std::clamp(CurrentSonglist, 0, kSlotCount - 1);
  if (!PanelEditNameList->isVisible()) {
    EditSlistName->setText(SonglistNames[slot]);
    CheckBoxStop->setChecked(SonglistStopAfter[slot]);
    CheckBoxRandom->setChecked(SonglistRandom[slot]);
    CheckBoxMelody->setChecked(SonglistMelodyOff[slot]);
    CheckBoxLoop->setChecked(SonglistLoop[slot]);
    if (BrowserMode == BMT_Folder) CheckBoxSkipDuplicates->setChecked(SkipDuplicates);
    FormResize();
    PanelEditNameList->show();
    PanelEditNameList->raise();
    EditSlistName->setFocus();
    return;
  }
  const QString typed = EditSlistName->text();
  SonglistNames[slot] = typed.isEmpty() ? QStringLiteral("F") + QString::number(slot + 1) : typed;
  ComboSongList->setItemText(slot, SonglistNames[slot]);
  SonglistStopAfter[slot] = CheckBoxStop->isChecked();
  SonglistRandom[slot] = CheckBoxRandom->isChecked();
  SonglistMelodyOff[slot] = CheckBoxMelody->isChecked();
  SonglistLoop[slot] = CheckBoxLoop->isChecked();
  SAVE_SONGLISTS();
  QueryStartImport([this] {
    PanelImport->hide();
    PanelSaveto->hide();
    PanelEditNameList->hide();
    Shell().ResetInterface(false);
    if (BrowserMode == BMT_Folder) HideSongList();
    LastOpenedSonglist = -255;
    BrowserToggleSelection(-1);
    RedrawControl();
  });
}

void TFormBrowserIos::ButtonCancelClick() {
  PanelEditNameList->hide();
  PanelSaveto->hide();
}

void TFormBrowserIos::ButtonCloseEditNameListClick() { PanelEditNameList->hide(); }

void TFormBrowserIos::CheckBoxSkipDuplicatesChange() { SkipDuplicates = CheckBoxSkipDuplicates->isChecked(); }

void TFormBrowserIos::QueryStartImport(std::function<void()> after) {
  if (BrowserSelectionMode) {
    ImportFilesToDatabase();
    after();
    return;
  }
  AskYesNoLater(this,
                Messages[118] + QStringLiteral("\r\n") + QStringLiteral("(") + QString::number(BrowserFileCount) +
                    QStringLiteral(") files"),
                [this, after = std::move(after)](bool yes) {
                  if (yes) ImportFilesToDatabase();
                  after();
                });
}

void TFormBrowserIos::ImportFilesToDatabase() {
  if (importing_) return;
  if (!databaseOpen()) {
    BrowserShowInfo(QStringLiteral("No song database is open: nothing can be imported."));
    return;
  }
  // The paths are taken now: the rows may not change under the loop, which lets events run.
  QStringList paths;
  int marked = 0;
  for (const TbrowserElement& item : browserItem) {
    if (item.isSelected) ++marked;
    if (!item.isFolder && (BrowserSelectionMode ? item.isSelected : true)) paths << item.filename;
  }
  const int slot = std::clamp(ComboSongList->currentIndex(), 0, kSlotCount - 1);
  PanelImport->show();
  PanelImport->raise();
  FormResize();
  ImportAbortRequested = false;
  int imported = 0, committed = 0;
  QStringList failed, skipped;
  const int total = marked > 0 ? marked : BrowserFileCount;
  importing_ = true;
  QCoreApplication::processEvents();
  WarningsSuppressed = true;
  stop();
  Shell().ResetInterface(true);

  auto finish = [&] {
    FillSonglistCombo();
    WarningsSuppressed = false;
    importing_ = false;
    if (closeAfterImport_) {
      closeAfterImport_ = false;
      close();
    }
  };
  if (SongStore->StartImport(SkipDuplicates) < 0) {
    BrowserShowInfo(QStringLiteral("The import could not start: ") + SongStore->LastError());
    finish();
    return;
  }
  labelFileImport1->setText(QStringLiteral("Import file :0 of ") + QString::number(total));
  ProgressBarImport->setValue(0);
  bool storeFailed = false;
  QElapsedTimer sinceYield;
  sinceYield.start();
  // The window's events run; false when the program's exit closed the database meanwhile.
  const auto yieldToWindow = [&] {
    QCoreApplication::processEvents();
    if (ImportYieldHook) ImportYieldHook(imported);
    sinceYield.restart();
    return databaseOpen();
  };
  for (const QString& path : paths) {
    labelFileImport2->setText(path);
    const TDbImportResult result = ImportSongFile(path, slot + 1);
    if (result == dbImportOk) ++imported;
    else if (result == dbImportSkipped) skipped << path;
    else if (result == dbImportFailed) failed << path;
    labelFileImport1->setText(QStringLiteral("Import file :") + QString::number(imported) + QStringLiteral(" of ") +
                              QString::number(total));
    ProgressBarImport->setValue(total > 0 ? imported * 100 / total : 0);
    if (result == dbImportOk && imported % kBatch == 0) {
      LogInt(QStringLiteral("Close transaction total imported"), imported);
      if (!SongStore->EndImport(false, true)) {
        storeFailed = true;
        break;
      }
      committed = imported;
      if (SongStore->StartImport(SkipDuplicates) < 0) {
        storeFailed = true;
        break;
      }
    }
    // STOP is answered at the counts the user sees move, and at least every 40 ms while they do not (the
    // window answers within a tenth of a second whatever the files are).
    const bool atCount = result == dbImportOk && (imported == 1 || imported % 10 == 0);
    if (atCount || sinceYield.elapsed() >= kYieldMs) {
      if (!yieldToWindow()) break;
    }
    if (ImportAbortRequested) break;
  }
  LogMsg(QStringLiteral("Fine ciclo di import"));
  if (!databaseOpen()) {
    finish();
    return;
  }
  if (!failed.isEmpty()) BrowserShowInfo(report(failed, QStringLiteral(" song not valid or error while importing")));
  if (!skipped.isEmpty()) BrowserShowInfo(report(skipped, QStringLiteral(" song already in database, skipped")));

  if (storeFailed || ImportAbortRequested) {
    if (SongStore->Importing()) SongStore->AbortImport();
    if (storeFailed) {
      BrowserShowInfo(QStringLiteral("The database could not store the songs (") + SongStore->LastError() +
                      QStringLiteral("): ") + QString::number(committed) + QStringLiteral(" songs are stored."));
    } else {
      BrowserShowInfo(imported <= 999 ? QStringLiteral("Operation Aborted") : QStringLiteral("Operation Stopped"));
    }
    // Batches committed before the stop are in the database: the list shows them.
    if (committed > 0) SongStore->LoadLists(slot + 1, slot + 1);
  } else {
    LogMsg(QStringLiteral("start endImport"));
    // Committed first and the caches read again after the window's events: for a big folder each step
    // takes a while.
    const bool stored = SongStore->EndImport(false, true);
    LogMsg(QStringLiteral("end endImport"));
    if (!stored) {
      if (SongStore->Importing()) SongStore->AbortImport();
      BrowserShowInfo(QStringLiteral("The database could not store the songs (") + SongStore->LastError() +
                      QStringLiteral("): ") + QString::number(committed) + QStringLiteral(" songs are stored."));
      SongStore->LoadLists(slot + 1, slot + 1);
    } else {
      if (!yieldToWindow() || !reloadLists(slot) || !yieldToWindow()) return finish();
      LOAD_SONGLISTS(slot);
      if (imported > 0) BrowserShowInfo(QString::number(imported) + QStringLiteral(" files imported"));
    }
  }
  if (DatabaseWindowReInitAll) {
    const bool shown = DatabaseWindowOpen;
    DatabaseWindowReInitAll(!shown, !shown);
    if (!shown) DatabaseWindowReInitPending = true;
  }
  finish();
}

}  // namespace zv
