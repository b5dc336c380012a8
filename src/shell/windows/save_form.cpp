// The save window's show, save, delete and close.
#include "shell/windows/save_form.h"

#include "library/files/song_settings_db.h"
#include "library/files/song_settings_file.h"
#include "library/lists/current_list.h"
#include "library/windows/interface_utils.h"
#include "playback/files/file_error.h"
#include "playback/gui/widget_scale.h"
#include "playback/messages/log.h"
#include "playback/messages/messages.h"
#include "playback/messages/questions.h"
#include "playback/midi/instrument_names.h"
#include "playback/services/shell_services.h"
#include "playback/state/options.h"
#include "playback/state/paths.h"
#include "playback/state/player_state.h"
#include "shell/tick/tick_texts.h"
#include "shell/window/main_window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

namespace zv {

namespace {

// Both FormShow and ButtonSaveClick ask this before anything is kept: a song of another kind gets
// a message instead of a save.
bool savableKind(const MEDIA_FILE& song) {
  switch (song.tipo) {
    case mftMidi:
    case mftAudio:
    case mftVideo:
    case mftYTB:
    case mftZMT: return true;
    default: return false;
  }
}

QString storePath(const QString& name) { return QDir(StoreFolder).filePath(name); }

}  // namespace

// CreateControls must run first, because the button pointers are null until it has built them and
// the connections below need real senders. The global FormSave then points at the window
// constructed last.
TFormSave::TFormSave(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormSave"));
  CreateControls();
  connect(ButtonSave, &QPushButton::clicked, this, [this] { ButtonSaveClick(); });
  connect(ButtonDelete, &QPushButton::clicked, this, [this] { ButtonDeleteClick(); });
  connect(ButtonClose, &QPushButton::clicked, this, [this] { ButtonCloseClick(); });
  FormSave = this;
}

// The global is cleared just when it still points here, so destroying an older window does not cut
// off a newer one that has taken its place.
TFormSave::~TFormSave() {
  if (FormSave == this) FormSave = nullptr;
}

// Tests the disk on each call, so the answer can change once a slot file is created or deleted.
// The folder is stripped here and storePath puts StoreFolder back in front when a full path is
// needed.
QString TFormSave::SongSettingsFileNameFor(const QString& songFile, int slot) {
  const QString slotFile = SlotSongSettingsPath(songFile, slot);
  return QFileInfo(QFileInfo::exists(slotFile) ? slotFile : PlainSongSettingsPath(songFile)).fileName();
}

// Walks the label descendants and compares object names. The row number is part of the name, so
// "LabelVol" with row 0 looks for "LabelVol0" and does not hit the song's own LabelVol. An unknown
// name gives null, and fillValues uses the result unchecked, so names and rows there must match
// those built in CreateControls.
QLabel* TFormSave::RowLabel(const QString& prefix, int row) const {
  const QString name = prefix + QString::number(row);
  for (QLabel* label : findChildren<QLabel*>())
    if (label->objectName().compare(name, Qt::CaseInsensitive) == 0) return label;
  return nullptr;
}

// Spontaneous events come from the window system, for example when a minimised window is restored.
// They skip FormShow, so the values are reloaded when the program itself shows the window.
void TFormSave::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TFormSave::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!event->spontaneous()) FormHide();
}

void TFormSave::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  FormClose();
}

void TFormSave::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

// SaveWindowOpen is set before the refusal below can return; the delayed close then hides the
// window, and FormHide clears the flag again. The settings file name is worked out anew because
// the song or the slot may have changed since the last show.
void TFormSave::FormShow() {
  SaveWindowOpen = true;
  FQuicksave = false;
  SongSettingsFileName = SongSettingsFileNameFor(CurrentSong.filename, CurrentSonglist);
  if (CONTROLS_SIZE <= 4) {
    const double factor = ScaleFactorValue(TZVScaleFactor(CONTROLS_SIZE));
    for (QWidget* bar : {static_cast<QWidget*>(StatusBar1), PanelTop, static_cast<QWidget*>(VertScrollBox1)})
      ScaleWidget(bar, factor, factor);
  }
  if (!savableKind(CurrentSong) || CurrentSong.filename.isEmpty()) {
    ShowInfoMessage(Messages[34]);
    QTimer::singleShot(0, this, [this] { close(); });  // not from inside the show itself
    return;
  }
  fillValues();
}

void TFormSave::fillValues() {
  const bool inDatabase = CurrentSong.id != 0;
  // An id of 0 means the song has no database row, so a save goes to the settings file and its
  // name is always displayed. With a row, the name appears just when such a file already exists in
  // the store folder.
  if (inDatabase) {
    LabelID->setText(QStringLiteral("SongID: ") + QString::number(CurrentSong.id));
    LabelFileZVS->setVisible(QFileInfo::exists(storePath(SongSettingsFileName)));
    LabelStartPointVal->setText(QString::number(StartPositionMs));
  } else {
    LabelID->setText(QStringLiteral("SongID: N/A"));
    LabelFileZVS->setVisible(true);
    LabelStartPointVal->setText(QStringLiteral("-"));
  }
  LabelStartPoint->setVisible(StartPositionMs > 0);
  LabelStartPointVal->setVisible(StartPositionMs > 0);

  LabelVol->setText(QString::number(SongVolume.load()));
  LabelKey->setText(QString::number(KeyShift.load()));
  LabelFile->setText(QFileInfo(CurrentSong.filename).fileName());
  LabelFileName->setText(CurrentSong.filename);

  Label2nd->setVisible(CompanionActive);
  Label2ndVol->setVisible(CompanionActive);
  // This changes the player's shared channel volume, not just the window, and it has to come
  // before the table loop, whose row 0 prints ChannelVolume[0].
  if (CompanionActive) {
    Label2ndVol->setText(QString::number(CompanionVolume));
    ChannelVolume[0] = std::uint8_t(CompanionVolume);  // the companion's volume is kept in the first channel's
  }
  LabelExtrafile->setText(ExtraFilePath.isEmpty() ? QStringLiteral("(none)")
                                                  : QStringLiteral("..\\") + QFileInfo(ExtraFilePath).fileName());
  LabelFileZVS->setText(SongSettingsFileName);

  // Tempo is read once so that the figures in one text agree with each other.
  const double tempo = TempoFactor;
  const bool midi = CurrentSong.tipo == mftMidi;
  if (midi) {
    const int bpm = FileBpm;
    // The text gives the file's tempo, the change in percent and the resulting tempo: a factor of
    // 1.25 on 120 gives "120 (25%) :150". For other kinds the same factor reads "125%".
    LabelTempo->setText(QStringLiteral("%1 (%2%) :%3").arg(bpm).arg(Nearest(tempo * 100) - 100).arg(Nearest(tempo * bpm)));
  } else {
    LabelTempo->setText(QString::number(Nearest(tempo * 100)) + u'%');
  }

  const bool multitrack = CurrentSong.tipo == mftZMT;
  const QString none = QStringLiteral("-");
  for (int i = 0; i < 16; ++i) {
    const auto c = std::size_t(i);
    QString name = none;
    if (multitrack) {
      if (i < TrackCount) name = TrackNames[c];
    } else if (ChannelProgramLock[c]) {
      // Index 9 is the drum channel and picks its name by program alone. The other channels use a
      // flat table with 256 banks per program: program 5 with bank 1 is entry 5 * 256 + 1 = 1281.
      name = i == 9 ? DrumKitNames[ChannelProgram[9]] : PatchNames[std::size_t(ChannelProgram[c]) * 256 + ChannelBank[c]];
    }
    RowLabel(QStringLiteral("LabelTr"), i)->setText(name);
    RowLabel(QStringLiteral("LabelVol"), i)->setText(QString::number(ChannelVolume[c]) + QStringLiteral(" %"));
    // Pan, reverb and chorus show a number just for a channel whose lock is set; otherwise the row
    // keeps a dash.
    RowLabel(QStringLiteral("LabelPan"), i)->setText(ChannelPanLock[c] ? QString::number(ChannelPan[c]) : none);
    QLabel* rev = RowLabel(QStringLiteral("LabelRev"), i);
    QLabel* cho = RowLabel(QStringLiteral("LabelCho"), i);
    rev->setText(ChannelReverbLock[c] ? QString::number(ChannelReverb[c]) : none);
    cho->setText(ChannelChorusLock[c] ? QString::number(ChannelChorus[c]) : none);
    rev->setVisible(midi);
    cho->setVisible(midi);
    RowLabel(QStringLiteral("LabelOut"), i)->setText(ChannelOutput[c] != 0 ? QString::number(ChannelOutput[c]) : none);
  }
  Label24->setVisible(midi);
  Label25->setVisible(midi);
}

// A quick save runs without the window, so its result goes to the shell as a warning rather than
// into a message box.
void TFormSave::report(const QString& text) {
  if (FQuicksave)
    Shell().Warning(text);
  else
    ShowInfoMessage(text);
}

// SongSettingsFileName must already belong to the current song; FormShow or QuickSave sets it. A
// database row takes precedence over the file, and the window closes after a failure as well as
// after a success.
void TFormSave::ButtonSaveClick() {
  if (savableKind(CurrentSong)) {
    if (CurrentSong.id != 0) {
      report(SaveSongSettingsToDb(CurrentSong.id) ? Messages[119] : QStringLiteral("Error while saving in database!"));
    } else {
      const QString path = storePath(SongSettingsFileName);
      CaptureSongSettings();
      try {
        SaveSongSettingsFile(path);
        report(Messages[35]);
      } catch (const FileError& e) {
        LogTag(QStringLiteral("FormSave"), e.message());
        report(Messages[34] + u'\n' + path);  // the old file, if any, is still whole
      }
    }
  } else {
    report(Messages[82]);
  }
  close();
}

void TFormSave::QuickSave() {
  FQuicksave = true;
  // The destructor resets the flag on every way out, including an exception other than FileError
  // leaving ButtonSaveClick, so later reports do not stay in quick mode.
  struct Clear {
    bool& flag;
    ~Clear() { flag = false; }
  } clear{FQuicksave};
  // FormShow may not have run for this song, so the name is worked out here as well.
  SongSettingsFileName = SongSettingsFileNameFor(CurrentSong.filename, CurrentSonglist);
  ButtonSaveClick();
}

void TFormSave::ButtonDeleteClick() {
  const QString path = storePath(SongSettingsFileName);
  // The answer comes after this method has returned, so the path is captured by value: Yes removes
  // the file that was current when the question was asked, even if another song has been loaded
  // since. The database row is not touched.
  AskYesNoLater(this, Messages[37] + u'\n' + LabelFile->text(), [path](bool yes) {
    if (!yes) return;
    if (QFileInfo::exists(path))
      QFile::remove(path);
    else
      ShowInfoMessage(Messages[36]);
  });
}

void TFormSave::ButtonCloseClick() { close(); }

void TFormSave::FormHide() { SaveWindowOpen = false; }

// A null or hidden main window is left alone.
void TFormSave::FormClose() {
  if (wMainW && wMainW->isVisible()) wMainW->activateWindow();
}

}  // namespace zv
