// The karaoke editor's life cycle and data: creation, loading from the song's arrays, the pitch warning,
// the position feed, the status line and preview, the toolbar's editing buttons, saving and closing.
#include "editor/karaoke_editor_window.h"

#include "editor/editor_icons.h"
#include "editor/editor_services.h"
#include "editor/song_savers.h"
#include "editor/sync_text_view.h"
#include "editor/sync_text_writer.h"
#include "lyrics/chord_names.h"
#include "lyrics/songbook.h"
#include "playback/files/file_blocks.h"
#include "playback/files/waveform_peaks.h"
#include "playback/messages/log.h"
#include "playback/messages/messages.h"
#include "playback/messages/questions.h"
#include "playback/start/song_format.h"
#include "playback/state/options.h"
#include "playback/state/paths.h"
#include "playback/state/player_state.h"
#include "playback/state/shell_state.h"
#include "playback/transport/transport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace zv {

namespace {

// The information boxes stand over the editor while it is open, so they go with it.
void showOver(QWidget* parent, const QString& text) {
  // The box is shown and not waited for, so the caller goes on at once; it deletes itself when
  // closed. As a child of the editor it is also destroyed with it, and window modality blocks just
  // the windows it belongs to.
  auto* box = new QMessageBox(QMessageBox::Information, QCoreApplication::applicationName(), text, QMessageBox::Ok,
                              parent);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  box->setDefaultButton(QMessageBox::Ok);
  box->show();
}

// The presenter that was in place before the first editor, given back by the last one to be
// destroyed.
InfoMessagePresenter previousPresenter;
// A count is needed because two editors can exist for a moment: a closed window is deleted later
// by Qt, and a new one may be opened before that.
int presenterUsers = 0;

}  // namespace

TFormKaraokeEditor::TFormKaraokeEditor(QWidget* AOwner) : QWidget(AOwner, Qt::Window) {
  setAttribute(Qt::WA_DeleteOnClose);
  FModel.SetListener(this);
  // The stored sizes are brought into range before use, so an option of 40 gives block text of 18
  // and one of 0 gives 10. The fonts are made from them before the controls are built.
  FBlockFontSize = std::clamp(int(KAREDITORFBLOCKSIZE), 10, 18);
  FSyncroFontSize = std::clamp(int(KAREDITORFSYNCROSIZE), 12, 32);
  FBlockFont = EditorFont(QStringLiteral("Segoe UI"), float(FBlockFontSize));
  FChordFont = EditorFont(QStringLiteral("Segoe UI"), float(FBlockFontSize), true);
  FRulerFont = EditorFont(QStringLiteral("Consolas"), 10);
  buildUi();
  CreateTimelineControls();
  CreatePopupMenu();
  ApplySyncroFontSize();
  ApplyLanguageTexts();
  FSyncView = std::make_unique<TSyncTextView>();
  FSync.FSyncArmed = false;
  qApp->installEventFilter(this);  // the key map sees a key before the control with the focus
  // Just the first editor swaps the presenter. A second swap would save the editor's own function
  // as the previous one, and with no editor open it would then call itself without end.
  if (presenterUsers++ == 0)
    previousPresenter = SetInfoMessagePresenter([](const QString& text) {
      // Between the closing and the deletion of the window there is no current editor, and
      // messages go to the earlier presenter.
      if (FormKaraokeEditor) showOver(FormKaraokeEditor, text);
      else if (previousPresenter) previousPresenter(text);
    });
  TimerKaraokeEditor->start();
}

TFormKaraokeEditor::~TFormKaraokeEditor() {
  // The timer and the model's listener are cut off first, so neither can call into the window
  // while its views are being taken down.
  TimerKaraokeEditor->stop();
  FModel.SetListener(nullptr);
  FSyncView.reset();
  FPreviewSongbook.reset();
  // Runs when the last editor goes, which keeps the swap and its reversal in pairs.
  if (--presenterUsers == 0) SetInfoMessagePresenter(std::move(previousPresenter));
}

// There is one current editor. A second call reuses it but loads the song again, so the window
// shows the present song and not the one it was opened with.
TFormKaraokeEditor* OpenKaraokeEditor(QWidget* Owner) {
  if (!FormKaraokeEditor) FormKaraokeEditor = new TFormKaraokeEditor(Owner);
  TFormKaraokeEditor* editor = FormKaraokeEditor;
  editor->LoadData();
  // Modality must be set before show, as Qt does not apply it to a window already visible.
  editor->setWindowModality(Qt::WindowModal);
  editor->show();
  editor->raise();
  editor->activateWindow();
  return editor;
}

void TFormKaraokeEditor::LoadData() {
  FModel.LoadData();  // the undo reset, the blocks, nothing selected, cursor 0
  FWaveformBucketMs = 30;
  FMidiMelodyChannel = 4;
  // Both are emptied first, so an audio song keeps no notes from a MIDI song before it and the
  // other way round. For other types both stay empty and their painters return at once.
  FWaveformPeaks.clear();
  FMidiNoteMarks.clear();
  if (CurrentSong.tipo == mftAudio)
    FWaveformPeaks = GetWaveformPeaks(CurrentSong.filename, FWaveformBucketMs, SongLengthSec);
  else if (CurrentSong.tipo == mftMidi)
    FMidiNoteMarks = GetMidiNoteMarks(CurrentSong.filename, FMidiMelodyChannel);
  RepaintTimeline();
  RefreshPreview();
  UpdateStatus();
}

void TFormKaraokeEditor::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Show events sent by the window system, such as a return from minimized, are spontaneous and do
  // not count as opening.
  if (!event->spontaneous()) FormShow();
}

void TFormKaraokeEditor::FormShow() {
  // The warning matters just when the song has chords and its key is shifted, and it comes once
  // per window even if the window is shown again.
  if (ChordNameCount <= 0 || KeyShift == 0 || FPitchWarningShown) return;
  FPitchWarningShown = true;
  // Queued, so the question appears after the show event has finished and has a visible window to
  // stand over.
  QMetaObject::invokeMethod(
      this,
      [this] {
        AskYesNoLater(
            this, MessageOr(247, "The pitch has been changed: chords may not match after saving. Reset pitch to 0?"),
            [self = QPointer<TFormKaraokeEditor>(this)](bool yes) {
              if (!yes || !self) return;
              // The chords are moved back before KeyShift is cleared, because the amount is read
              // from it: a shift of 2 transposes them by -2. The load afterwards brings the new
              // names into the editor.
              TransposeChords(-KeyShift);
              KeyShift = 0;
              SetKeyShift(0);
              self->LoadData();
            },
            false);
      },
      Qt::QueuedConnection);
}

void TFormKaraokeEditor::SetCurrentPos(std::uint32_t APos) {
  // An unchanged position does nothing, so repeated calls while the song is paused cost no
  // repaint.
  if (APos == FModel.FCurrentPos) return;
  FModel.FCurrentPos = APos;
  FollowCursor();
  RepaintTimeline();
  FPreviewSongbook->SetCurrentPos(APos);
  UpdateStatus();
}

void TFormKaraokeEditor::UpdateStatus() { LblStatus->setText(FModel.StatusText()); }

void TFormKaraokeEditor::ShowStatusText(const QString& Text) { LblStatus->setText(Text); }

void TFormKaraokeEditor::RefreshPreview() {
  // The marks are rebuilt from the blocks first, as the two temporary arrays below are what the
  // preview shows.
  FModel.BuildPreviewMarks();
  // Without lyrics the preview is emptied, even if there are chords.
  if (FModel.FTempKaraoke.empty()) {
    FPreviewSongbook->Clear();
    return;
  }
  FPreviewSongbook->LoadData(FModel.FTempKaraoke.data(), int(FModel.FTempKaraoke.size()),
                             FModel.FTempChords.empty() ? nullptr : FModel.FTempChords.data(),
                             int(FModel.FTempChords.size()));
}

void TFormKaraokeEditor::UpdateUndoButtons() {
  BtnUndo->setEnabled(FModel.FUndoCount > 0);
  BtnRedo->setEnabled(FModel.FRedoCount > 0);
}

void TFormKaraokeEditor::Undo() { FModel.Undo(); }
void TFormKaraokeEditor::Redo() { FModel.Redo(); }

void TFormKaraokeEditor::ApplyLanguageTexts() {
  LabelInsMode->setText(MessageOr(234, "Lyrics syncro mode"));
  RadioModeLine->setText(MessageOr(235, "Line by line"));
  RadioModeWord->setText(MessageOr(236, "Word by words"));
  RadioModeSyb->setText(MessageOr(237, "Syllable mode"));
  // The two explanations are shared: the lyrics and chords buttons differ just in the quoted word
  // put in front.
  const QString fresh = MessageOr(238, "Start a new sync\r\n(Delete all and sync)");
  const QString merge = MessageOr(239, "Add to current sync\r\n(Add without deleting existing parts)");
  BtnNewSyncroLyrics->setToolTip(QStringLiteral("\"LYRICS\" ") + fresh);
  BtnNewSyncroChords->setToolTip(QStringLiteral("\"CHORDS\" ") + fresh);
  BtnAddSyncroLyrics->setToolTip(QStringLiteral("\"LYRICS\" ") + merge);
  BtnAddSyncroChords->setToolTip(QStringLiteral("\"CHORDS\" ") + merge);
  BtnInsertSyl->setToolTip(MessageOr(225, "Insert syllable"));
  BtnInsertChord->setToolTip(MessageOr(227, "Insert chord"));
  BtnInsertNL->setToolTip(MessageOr(226, "Insert line break"));
  BtnEdit->setToolTip(MessageOr(228, "Edit text (F2)"));
  BtnLockPosition->setToolTip(MessageOr(244, "Lock movement"));
  BtnLowercase->setToolTip(MessageOr(245, "Convert to lowercase"));
  BtnUppercase->setToolTip(MessageOr(246, "Convert to uppercase"));
}

// ---- timeline geometry ----------------------------------------------------------------------------

float TFormKaraokeEditor::ViewportX() const { return float(FScrollBox->horizontalScrollBar()->value()); }

void TFormKaraokeEditor::SetViewportX(float X) {
  // The scroll bar works in whole pixels and holds the value within its own range, so the view may
  // end up elsewhere than asked. Callers that need the real place read ViewportX again.
  FScrollBox->horizontalScrollBar()->setValue(int(std::lround(std::max(0.0f, X))));
}

float TFormKaraokeEditor::ScrollBoxWidth() const { return float(FScrollBox->width()); }

void TFormKaraokeEditor::UpdateTimelineSize() {
  const QSizeF size = FModel.TimelineSize(float(FScrollBox->height()));
  // Rounded up, so the last part of a pixel is not cut off at the end of the song or below the
  // lowest lane.
  FPaintBox->resize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

// This only requests a paint. Several requests within one event are joined by Qt, so callers can
// ask freely.
void TFormKaraokeEditor::RepaintTimeline() { FPaintBox->update(); }

// ---- the toolbar's editing buttons ----------------------------------------------------------------

void TFormKaraokeEditor::BtnInsertSylClick() { FModel.InsertSyllableAtCursor(); }
// The button whose hint is "Insert chord" inserts a chord.
void TFormKaraokeEditor::BtnInsertChordClick() { FModel.InsertChordAtCursor(); }
void TFormKaraokeEditor::BtnInsertNLClick() { FModel.InsertLineBreakAtCursor(); }

void TFormKaraokeEditor::BtnEditClick() {
  if (FModel.FSelectedIdx >= 0) EditSelectedText();
}

void TFormKaraokeEditor::EditSelectedText() {
  const int index = FModel.FSelectedIdx;
  if (!FModel.ValidIndex(index) || FModel.FBlocks[std::size_t(index)].Kind == bkNewLine) return;
  // The block is copied, not referenced, because the answer comes later and the array may have
  // changed by then.
  const TSylBlock asked = FModel.FBlocks[std::size_t(index)];
  AskTextLater(this, MessageOr(232, "Edit"), MessageOr(233, "Text:"), asked.Text,
               [self = QPointer<TFormKaraokeEditor>(this), index, asked](bool ok, const QString& text) {
                 if (!ok || !self) return;
                 TEditorModel& m = self->FModel;
                 // The answer belongs to the block it was asked for: the blocks may have changed since.
                 if (!m.ValidIndex(index)) return;
                 const TSylBlock& b = m.FBlocks[std::size_t(index)];
                 // The index alone could point to another block after an undo or a deletion, so
                 // position, kind and text must all still match. If one differs, the answer is
                 // dropped.
                 if (b.Pos != asked.Pos || b.Kind != asked.Kind || b.Text != asked.Text) return;
                 // The current block may have changed while the box was open, and the model edits
                 // whichever one is current.
                 m.FSelectedIdx = index;
                 m.EditSelectedText(text);
               });
}

void TFormKaraokeEditor::BtnDeleteClick() { FModel.DeleteSelected(); }

void TFormKaraokeEditor::BtnOptimizeClick() {
  AskYesNoLater(this, MessageOr(214, "Do you want to optimize the lyrics and its line breaks?"),
                [self = QPointer<TFormKaraokeEditor>(this)](bool yes) {
                  if (yes && self) self->FModel.OptimizeLineBreaks();
                });
}

void TFormKaraokeEditor::BtnUppercaseClick() { FModel.UpperCaseBlocks(); }
void TFormKaraokeEditor::BtnLowercaseClick() { FModel.LowerCaseBlocks(); }

void TFormKaraokeEditor::BtnLockPositionClick() {
  // TimelineMouseDown reads the lock at the press, so a change affects the next drag and not one
  // under way.
  FLockMoving = !FLockMoving;
  BtnLockPosition->setProperty("imageIndex", FLockMoving ? 37 : 38);
  BtnLockPosition->setIcon(EditorPicture(FLockMoving ? TEditorPicture::Locked : TEditorPicture::Unlocked));
}

// ---- saving -----------------------------------------------------------------------------------------

void TFormKaraokeEditor::SaveMidiText(const QString& DestFile, std::function<void(int)> done) {
  // The saver returns its code directly, so done runs before this function returns. The package
  // save below takes the same callback and hands it on.
  done(::zv::SaveMidiText(DestFile));
}

void TFormKaraokeEditor::SaveAudioText(const QString& DestFile, std::function<void(int)> done) {
  done(::zv::SaveAudioText(DestFile));
}

void TFormKaraokeEditor::SaveZmtText(const QString& DestFile, std::function<void(int)> done) {
  // Progress is reported through a guarded pointer, so a report that comes after the window has
  // gone is ignored.
  QPointer<TFormKaraokeEditor> self(this);
  ::zv::SaveZmtText(DestFile, std::move(done), [self](int percent) {
    if (self) self->ShowStatusText(QStringLiteral("Saving and create ZMT ... %1%").arg(percent));
  });
}

QString TFormKaraokeEditor::BuildZonvaleSaveBlock() const { return ::zv::BuildZonvaleSaveBlock(); }

void TFormKaraokeEditor::BtnSaveClick() {
  if (FSaving) return;
  // The savers receive just a file name, so the edits have to leave the editor's model before one
  // of them runs. This happens ahead of the questions, so it is done even if the user then
  // cancels.
  FModel.WriteBack();
  const QString song = CurrentSong.filename;
  // The tests run from left to right: the size is asked just for an existing WAVE file. If the
  // size does not call for a side file, the usual question follows.
  const bool wav = CurrentSong.tipo == mftAudio && GetFileFormatMime(song) == TZonvaleSongFormatMime::WAVE &&
                   QFileInfo(song).isFile() && UsesWavSideFile(GetFileSizeBytes(song));
  QPointer<TFormKaraokeEditor> self(this);
  if (wav) {
    AskOkCancelLater(this,
                     MessageOr(243, "This format does not support embedded tags: the synchronization will be saved "
                                    "to an external file next to the original audio file. Confirm save?"),
                     [self, song](bool ok) {
                       // This path keeps the song's own name, since the side file lies next to the
                       // audio file; there is no choice of another name.
                       if (ok && self) self->SaveAudioText(song, [self](int code) { if (self) self->saveEnded(code); });
                     });
    return;
  }
  AskYesNoCancelLater(this, MessageOr(242, "Save to the same file? Choose \"No\" to save with a new name."),
                      [self, song](TAnswer answer) {
                        if (!self || answer == TAnswer::Cancel) return;
                        if (answer == TAnswer::Yes) {
                          self->saveTo(song);
                          return;
                        }
                        // The dot is kept with the extension, so song.mid gives ".mid" and the
                        // filter "*.mid|*.mid". A song without one gives an empty string and the
                        // filter "*|*".
                        const QString ext = QFileInfo(song).suffix().isEmpty()
                                                ? QString()
                                                : QLatin1Char('.') + QFileInfo(song).suffix();
                        const QString suggested = QDir(ExportedSongsFolder).filePath(QFileInfo(song).fileName());
                        SaveFileLater(self, QString(), suggested, QLatin1Char('*') + ext + QStringLiteral("|*") + ext,
                                      [self, ext](const QString& path) {
                                        if (!self || path.isEmpty()) return;
                                        QString target = path;
                                        // A name typed without an extension gets the song's, so
                                        // the copy keeps the same type.
                                        if (!ext.isEmpty() && QFileInfo(target).suffix().isEmpty()) target += ext;
                                        self->saveTo(target);
                                      });
                      });
}

void TFormKaraokeEditor::saveTo(const QString& target) {
  QPointer<TFormKaraokeEditor> self(this);
  auto done = [self](int code) {
    if (self) self->saveEnded(code);
  };
  switch (CurrentSong.tipo) {
    case mftZMT:
      // Just the package save marks the editor as busy, because its end may come after this
      // function has returned. The flag is set before the call, so an end that comes at once still
      // clears it. The other two finish within their call.
      FSaving = true;
      BtnSave->setEnabled(false);
      SaveZmtText(target, done);
      break;
    case mftMidi:
      SaveMidiText(target, done);
      break;
    // The remaining song types go the audio way.
    default:
      SaveAudioText(target, done);
      break;
  }
}

// The common end of the saves. Clearing the flag and enabling the button changes nothing for a
// save that did not set them. A code of 0 means success, and another value is shown to the user.
void TFormKaraokeEditor::saveEnded(int code) {
  FSaving = false;
  BtnSave->setEnabled(true);
  ShowInfoMessage(code == 0 ? QStringLiteral("Saved")
                            : QStringLiteral("Errore salvataggio - codice: ") + QString::number(code));
}

// ---- closing ----------------------------------------------------------------------------------------

void TFormKaraokeEditor::closeEvent(QCloseEvent* event) {
  // The package save's end comes back to this window: it stays until then.
  if (FSaving) {
    // Ignoring the event keeps the window open; the user can close it once saveEnded has cleared
    // the flag.
    event->ignore();
    return;
  }
  // Runs before the base class accepts the close, while the window and its sizes are still there
  // to be read.
  FormClose();
  QWidget::closeEvent(event);
}

void TFormKaraokeEditor::FormClose() {
  // The sizes go back to the options, from which the next editor's constructor takes them.
  KAREDITORFBLOCKSIZE = FBlockFontSize;
  KAREDITORFSYNCROSIZE = FSyncroFontSize;
  // A tempo key still down at this point would otherwise stay marked as held after the window has
  // gone.
  TempoUpHeld = TempoDownHeld = false;
  // Qt deletes the window later, so the shared pointer is cleared now and the next opening makes a
  // new editor instead of reviving this one. The comparison keeps an older window from clearing
  // the pointer of a newer one.
  if (FormKaraokeEditor == this) FormKaraokeEditor = nullptr;
}

}  // namespace zv
