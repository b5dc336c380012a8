/*
 * Leads the user from picking a main track to a saved package by showing and hiding panels of one
 * window. PickZmtTrackFolder fills the track lists, the fields and boxes change texts and key
 * locks, and BuildZmtHeader gathers both when createPackage starts the zip. The track lists, their
 * locks and CreatedZmtPath are shared state outside the window. saving_ holds from createPackage
 * to the end of saveEnded and blocks closing and a new save.
 */
#include "editor/zmt_window.h"

#include "editor/editor_services.h"
#include "editor/zmt_creator.h"
#include "library/files/song_import.h"
#include "library/files/song_titles.h"
#include "playback/files/file_masks.h"
#include "playback/files/zipper.h"
#include "playback/messages/log.h"
#include "playback/messages/messages.h"
#include "playback/messages/questions.h"
#include "playback/players/multitrack_mixer.h"
#include "playback/services/shell_services.h"
#include "playback/start/song_start.h"
#include "playback/state/paths.h"
#include "playback/state/player_state.h"
#include "playback/state/shell_state.h"
#include "playback/transport/transport.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace zv {
namespace {

constexpr int kMaxTracks = 16;

QString noTrackHint() { return MessageOr(179, "{select a file in a folder and set as main zmt track}"); }

}  // namespace

TFormZmt::TFormZmt(QWidget* parent) : QWidget(parent) {
  // The widgets must exist before FormCreate and the timer's slot use them.
  buildUi();
  progressTimer_ = new QTimer(this);
  progressTimer_->setInterval(100);
  // The zip's progress is polled from the window's thread, where widgets have to be used.
  connect(progressTimer_, &QTimer::timeout, this, [this] { ProgressBar1->setValue(ZipProgress.load()); });
  FormCreate();
}

void TFormZmt::FormCreate() {
  ButtonRemoveExtraClick();
  ButtonZmtMainTrack->setText(MessageOr(178, "Select main track"));
  LabelFileName->setText(noTrackHint());
  Label8->setText(MessageOr(180, "Zmt file created"));
  ButtonBrowse->setText(MessageOr(181, "BROWSE / IMPORT"));
}

void TFormZmt::FormShow() {
  if (FileBrowserOpen) Editor().CloseFileBrowser();
}

void TFormZmt::FormHide() { Editor().ShowMainWindow(); }

void TFormZmt::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormShow();
}

void TFormZmt::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // A spontaneous hide comes from the window system, such as minimising, and must not bring up the
  // main window.
  if (!event->spontaneous()) FormHide();
}

// A running zip keeps the window: the main window it gives back could start a package, which unpacks
// into the folder being zipped.
void TFormZmt::closeEvent(QCloseEvent* event) {
  if (saving_) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

void TFormZmt::ButtonCloseClick() { close(); }

void TFormZmt::ButtonRemoveExtraClick() {
  PanelClient->hide();
  PanelCreated->hide();
  ProgressBar1->hide();
  CreatedZmtPath.clear();
  LabelFileName->setText(noTrackHint());
  LabelFile->setText(QStringLiteral("-"));
  BottomBar1->setEnabled(false);
}

void TFormZmt::ButtonZmtMainTrackClick() {
  stop();
  Shell().ResetInterface(true);
  // Cleared first, so that an empty path afterwards means the browser was left without a choice.
  PickedFilePath.clear();
  Shell().ShowFileBrowserModal(BMT_ZmtCreation, this, [this] {
    if (PickedFilePath.isEmpty()) return;
    PanelCreated->hide();
    PickZmtTrackFolder(PickedFilePath);
  });
}

// Slot 0 is the main track, on which BuildZmtHeader relies; the others follow in the order of the
// file list. With 20 files in the list, the main track and the first 15 others are taken.
void TFormZmt::PickZmtTrackFolder(const QString& MainTrack) {
  ResetMultitrackMixer();
  const QFileInfo main(MainTrack);
  const QString folder = QDir::toNativeSeparators(main.absolutePath()) + QDir::separator();
  const QStringList files = GetFilesByMask(main.absolutePath(), QStringLiteral("*.wav;*.mp3"));
  TrackCount = int(files.size());
  if (TrackCount < 2) {
    ShowInfoMessage(QStringLiteral("This folder \"%1\" is not valid or not have 2 or more files").arg(folder));
    return;
  }
  if (TrackCount > kMaxTracks) {
    ShowInfoMessage(QStringLiteral("This folder \"%1\" have %2 file.\r\nMax 16 tracks are allowed, will be taken first 16 tracks")
                        .arg(folder)
                        .arg(TrackCount));
    TrackCount = kMaxTracks;
  }
  LabelFile->setText(main.fileName());
  LabelTotTracks->setText(QStringLiteral("ZMT tracks : %1").arg(TrackCount));
  LabelFileName->setText(MainTrack);
  // The folder's name is the first title: /songs/Blue/drums.wav gives "Blue".
  EditTitle->setText(QFileInfo(main.absolutePath()).fileName());
  for (QLineEdit* e : {EditGen, EditKey, EditArtist, EditAuthor}) e->clear();
  ProgressBar1->hide();
  PanelClient->show();
  BottomBar1->setEnabled(true);

  TrackFiles[0] = MainTrack;
  TrackNames[0] = main.fileName();
  int slot = 1;
  const QString mainPath = main.absoluteFilePath();
  for (const QString& f : files) {
    if (slot >= TrackCount) break;
    // The list can hold the main track, which already has slot 0.
    if (QFileInfo(f).absoluteFilePath() == mainPath) continue;
    TrackFiles[std::size_t(slot)] = f;
    TrackNames[std::size_t(slot)] = QFileInfo(f).fileName();
    ++slot;
  }
  ShowZmtTracks();
}

void TFormZmt::ShowZmtTracks() {
  // Widget names count from 1 and the lists from 0, so LabelInst1 shows TrackNames[0].
  for (int i = 1; i <= kMaxTracks; ++i) {
    auto* label = findChild<QLabel*>(QStringLiteral("LabelInst%1").arg(i));
    auto* box = findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(i));
    if (label) label->setText(TrackNames[std::size_t(i - 1)]);
    if (box) {
      // Setting the box from code must not send its change signal, as the lock already has this
      // value.
      const QSignalBlocker quiet(box);
      box->setChecked(TrackKeyLock[std::size_t(i - 1)] != 0);
      box->setVisible(i - 1 < TrackCount);
    }
  }
}

void TFormZmt::NotTranspOnChange(QCheckBox* box) {
  const int tag = box->property("tag").toInt();
  if (tag >= 0 && tag < kMaxTracks) TrackKeyLock[std::size_t(tag)] = box->isChecked() ? 1 : 0;
}

Tzmt TFormZmt::BuildZmtHeader() const {
  Tzmt h;
  h.setTitle(EditTitle->text());
  h.setArtist(EditArtist->text());
  h.setAuthor(EditAuthor->text());
  h.setGenre(EditGen->text());
  h.setKey(EditKey->text());
  h.setMaintrack(TrackNames[0]);
  std::int32_t mask = 0;
  // Bit i stands for track i: locks on tracks 0 and 3 give 1 + 8 = 9.
  for (int i = 0; i < kMaxTracks; ++i)
    if (TrackKeyLock[std::size_t(i)] != 0) mask |= std::int32_t(1) << i;
  h.setNumericExtra(0, mask);
  h.setHaveTags(0, ProbeSongFile(TrackFiles[0]) ? -1 : 0);
  return h;
}

void TFormZmt::ButtonSaveClick() {
  if (saving_) return;
  const QString suggested = QDir(ExportedSongsFolder).filePath(StripSpecialChars(EditTitle->text()));
  // The choice comes in the callback; with an empty one nothing is saved.
  SaveFileLater(this, ButtonSave->text(), suggested, SaveDialog1Filter, [this](const QString& chosen) {
    if (!chosen.isEmpty()) createPackage(chosen);
  });
}

// createZmtFile can answer before it returns, when the header fails, so what saveEnded undoes is
// set up before the call. The callback holds this, so the window has to outlive the job.
void TFormZmt::createPackage(const QString& chosen) {
  saving_ = true;
  // Override cursors form a stack; saveEnded takes this one off.
  QApplication::setOverrideCursor(Qt::BusyCursor);
  ButtonSave->setEnabled(false);
  const Tzmt header = BuildZmtHeader();
  const QString target = ZmtTargetName(chosen);
  QStringList files;
  for (int i = 0; i < TrackCount && i < kMaxTracks; ++i) files << TrackFiles[std::size_t(i)];
  ProgressBar1->setValue(0);
  ProgressBar1->show();
  progressTimer_->start();
  createZmtFile(header, files, target, [this](const QString& written) { saveEnded(written); });
}

void TFormZmt::saveEnded(const QString& written) {
  progressTimer_->stop();
  // After a failure this is empty, so no older package stays marked as the created one.
  CreatedZmtPath = written;
  if (!written.isEmpty()) {
    ProgressBar1->setValue(100);
    ShowInfoMessage(QStringLiteral("File saved correctly"));
    PanelClient->hide();
    PanelCreated->show();
  } else {
    ShowInfoMessage(QStringLiteral("Error while creating ZMT"));
  }
  ButtonSave->setEnabled(true);
  QApplication::restoreOverrideCursor();
  // Cleared last, so a close request is refused until the result has been handled.
  saving_ = false;
}

void TFormZmt::ButtonLoadClick() {
  START_SONG(0, CreatedZmtPath, true, false, false);
  close();
}

void TFormZmt::ButtonBrowseClick() {
  // The path is copied before closing. The browser comes last because closing hides the window,
  // and hiding it brings back the main window.
  const QString path = CreatedZmtPath;
  close();
  Editor().BrowseToFile(QFileInfo(path).absolutePath(), path);
}

}  // namespace zv
