// The editor's tap-sync panel: the four start buttons, the text loaded or typed, Rec and Tap, the undo
// of a tap and the end of the recording. The tokens and stamps live in TTapSync.
#include "editor/karaoke_editor_window.h"

#include "editor/editor_services.h"
#include "editor/sync_text_view.h"
#include "playback/files/file_error.h"
#include "playback/messages/log.h"
#include "playback/messages/messages.h"
#include "playback/messages/questions.h"
#include "playback/state/player_state.h"
#include "playback/text/text_decoding.h"
#include "playback/transport/transport.h"

#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include <cmath>

namespace zv {

namespace {

constexpr qint64 kMaxTextFileBytes = 1 << 20;  // no lyric is larger

}  // namespace

// A start button's question (default No); Yes prepares the recording.
void TFormKaraokeEditor::askThenPrepare(const QString& Question, bool Chords, bool Append) {
  // The answer arrives later, when the editor may already be closed. The QPointer is then null and
  // nothing happens.
  AskYesNoLater(
      this, Question,
      [self = QPointer<TFormKaraokeEditor>(this), Chords, Append](bool yes) {
        if (yes && self) self->PrepareSync(Chords, Append);
      },
      false);
}

void TFormKaraokeEditor::BtnNewSyncroLyricsClick() {
  askThenPrepare(MessageOr(215, "Do you want to synchronize new lyrics for this song? The current lyrics will be "
                                "overwritten."),
                 false, false);
}

// Starting new chords asks no question: the hint is shown and the panel is prepared at once, with
// the present chords as text to work on.
void TFormKaraokeEditor::BtnNewSyncroChordsClick() {
  ShowInfoMessage(
      MessageOr(216, "Write the chords one below the other, then press Rec to synchronize them one by one."));
  PrepareSync(true, false);
}

void TFormKaraokeEditor::BtnAddSyncroLyricsClick() {
  askThenPrepare(MessageOr(217, "Do you want to add a new piece of text to synchronize? It will be merged with the "
                                "existing lyrics."),
                 false, true);
}

void TFormKaraokeEditor::BtnAddSyncroChordsClick() {
  askThenPrepare(MessageOr(218, "Do you want to add new chords to synchronize? They will be merged with the "
                                "existing chords."),
                 true, true);
}

// Sets up the text stage and records the two choices that the later steps read: chords or lyrics,
// and new or added. Nothing is armed yet, so the next press of Rec reads the text and does not
// count as a tap.
void TFormKaraokeEditor::PrepareSync(bool Chords, bool Append) {
  LayoutPreview->hide();
  LayoutInsertText->show();
  FSyncView->Clear();
  FSyncView->AssignToParent(nullptr);
  // One chord per line: chords carry no line-break tokens.
  FSyncView->SetOnePerLine(Chords);
  FSync.FSyncIsChordMode = Chords;
  FSync.FSyncAppendMode = Append;
  FSync.FSyncArmed = false;
  BtnOpenTxt->setEnabled(true);
  // Line, word and syllable are ways to cut lyrics; chords go one per line, so the choice is
  // switched off for them.
  for (QRadioButton* r : {RadioModeLine, RadioModeWord, RadioModeSyb}) r->setEnabled(!Chords);
  MemoLyricsInput->show();
  // Added material starts from an empty box. A new recording starts from the present chords or
  // lyrics, so the same text can be timed again.
  if (Append)
    MemoLyricsInput->clear();
  else if (Chords)
    MemoLyricsInput->setPlainText(ChordListText(FModel.FBlocks));
  else
    MemoLyricsInput->setPlainText(FModel.FBlockCount > 0 ? LyricsAsText(FModel.FBlocks) : QString());
  BtnRec->setEnabled(true);
  setRecButton(false);
  BtnRecUndo->setEnabled(false);
  BtnEndSync->setEnabled(true);
  // A new recording begins at the start of the song, so playback is stopped. An added part pauses
  // it where it is, and only if it is playing, because the same call would otherwise start it.
  if (!Append)
    ButtonStopClick();
  else if (activityNow() == audio::kPlaying)
    PlayPauseSong();
}

// This changes just the button's look. What a press does depends on FSyncArmed, so the two must be
// changed together.
void TFormKaraokeEditor::setRecButton(bool tap) {
  BtnRec->setText(tap ? MessageOr(223, "Tap") : MessageOr(222, "Rec"));
  BtnRec->setToolTip(tap ? MessageOr(224, "[Enter] key to sync") : QString());
}

TTapMode TFormKaraokeEditor::tapMode() const {
  if (RadioModeLine->isChecked()) return tmLine;
  if (RadioModeWord->isChecked()) return tmWord;
  // Syllable is also the answer when no button is checked.
  return tmSyllable;
}

QStringList TFormKaraokeEditor::memoLines() const {
  QString text = MemoLyricsInput->toPlainText();
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // Splitting an empty text would give one empty line, so the empty case returns no lines at all.
  if (text.isEmpty()) return {};
  return text.split(u'\n');
}

void TFormKaraokeEditor::BtnOpenTxtClick() {
  OpenFileLater(this, QString(), QString(), QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*"), false,
                [self = QPointer<TFormKaraokeEditor>(this)](const QStringList& paths) {
                  if (!self || paths.isEmpty()) return;
                  const QString path = paths.front();
                  QString text;
                  const QFileInfo info(path);
                  // The size is checked before loading, so a huge file is not read into memory. A
                  // file of exactly 1,048,576 bytes still passes.
                  bool ok = info.isFile() && info.size() <= kMaxTextFileBytes;
                  if (ok) {
                    try {
                      text = LoadTextFileAutoEncoding(path);
                    } catch (const FileError& e) {
                      LogTag(QStringLiteral("KaraokeEditor"), e.message());
                      ok = false;
                    }
                  }
                  if (!ok) {
                    ShowInfoMessage(QStringLiteral("Cannot read the text file:\r\n") + path);
                    return;
                  }
                  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                  // Lone carriage returns are changed after the pairs. In the other order each
                  // pair would become two line breaks.
                  text.replace(u'\r', u'\n');
                  self->MemoLyricsInput->setPlainText(text);
                });
}

void TFormKaraokeEditor::RadioModeChange() {
  // Once armed the blocks may already carry stamps, and building them again would lose those. A
  // hidden panel has no text to cut either.
  if (FSync.FSyncArmed || LayoutInsertText->isHidden()) return;
  FSync.BuildSyncBlocks(TrimInputText(memoLines()), tapMode());
  setRecButton(false);
}

// One button with two jobs: unarmed, it turns the text into blocks and starts the recording;
// armed, it stamps the next block with the song's position.
void TFormKaraokeEditor::BtnRecMouseDown() {
  if (!BtnRec->isEnabled()) return;
  if (FSync.FSyncArmed) {
    // The song's position at the press, read now: the tick's copy may be up to 100 ms old.
    const auto t = std::uint32_t(std::max(0.0, std::nearbyint(CurrentPositionSec() * 1000)));
    const int start = FSync.Tap(t);
    // A negative result means there is no block to move to, so the view and the buttons stay as
    // they are.
    if (start < 0) return;
    FSyncView->SetCurrent(start);
    BtnRecUndo->setEnabled(FSync.FSyncArmed && FSync.FSyncIndex > 0);
    // The tap that stamps the last block ends the recording by itself; the End button reaches the
    // same CommitSync earlier.
    if (FSync.AllStamped()) {
      setRecButton(false);
      ShowInfoMessage(MessageOr(221, "Synchronization completed"));
      CommitSync();
    }
    return;
  }
  const QStringList lines = TrimInputText(memoLines());
  // The trimmed lines go back into the box so that the text shown is the text being recorded.
  MemoLyricsInput->setPlainText(lines.join(u'\n'));
  FSync.BuildSyncBlocks(lines, tapMode());
  setRecButton(false);
  // With no text there is nothing to tap, so the panel stays as it is and the button remains Rec.
  if (FSync.FSyncBlocks.empty()) return;
  if (HasLongInputLines(lines)) {
    AskYesNoLater(this,
                  MessageOr(219, "Some lines exceed 50 characters. Do you want to optimize by automatically wrapping "
                                 "the longer lines?"),
                  [self = QPointer<TFormKaraokeEditor>(this)](bool yes) {
                    if (!self) return;
                    // Wrapping has to precede ArmSync, which hands the blocks to the view. Both
                    // answers start the recording; No just leaves the long lines as they are.
                    if (yes) self->FSync.WrapSyncBlocks(50);
                    self->ArmSync();
                  });
    return;
  }
  ArmSync();
}

// Swaps the text box for the view of the blocks and locks the controls that could change the text
// or its cutting, since from here on the taps refer to those blocks.
void TFormKaraokeEditor::ArmSync() {
  FSync.ArmSync();
  MemoLyricsInput->hide();
  FSyncView->AssignToParent(LayoutInsertText);
  FSyncView->LoadBlocks(FSync.FSyncBlocks);
  FSyncView->ScrollToTop();
  for (QRadioButton* r : {RadioModeLine, RadioModeWord, RadioModeSyb}) r->setEnabled(false);
  BtnOpenTxt->setEnabled(false);
  setRecButton(true);
  FPaintBox->setFocus();  // Enter and Backspace now tap and untap
  ShowInfoMessage(MessageOr(220, "Press Enter or click Tap to record"));
  if (!FSync.FSyncAppendMode) ResumePositionMs = 1;
  // A song that is already playing is left alone. Otherwise playback starts, with the flag telling
  // a new recording from an added part.
  if (activityNow() != audio::kPlaying) Editor().PlayPause(!FSync.FSyncAppendMode);
}

void TFormKaraokeEditor::BtnRecUndoMouseDown() {
  // An empty result means there is no tap to take back. Otherwise it names the block to mark again
  // and the time to return to, so the passage can be heard and tapped once more.
  const auto back = FSync.Untap();
  if (!back) return;
  FSyncView->SetCurrent(back->current);
  BtnRecUndo->setEnabled(FSync.FSyncIndex > 0);
  SeekToMs(int(back->seekMs), true);
  if (!BtnRec->isEnabled()) {
    BtnRec->setEnabled(true);
    setRecButton(true);
  }
}

void TFormKaraokeEditor::BtnEndSyncClick() { CommitSync(); }

void TFormKaraokeEditor::CommitSync() {
  // The stamped blocks must reach the model before EndSync closes the session. This may run with
  // part of the blocks stamped, when the End button is pressed early.
  FSync.CommitSync(FModel);
  LayoutInsertText->hide();
  LayoutPreview->show();
  MemoLyricsInput->show();
  for (QRadioButton* r : {RadioModeLine, RadioModeWord, RadioModeSyb}) r->setVisible(true);
  BtnRecUndo->setEnabled(false);
  BtnEndSync->setEnabled(false);
  FSync.EndSync();
  // The old indexes belong to the blocks before the merge, so the selection is dropped. The views
  // are refreshed last, when the model is settled.
  FModel.FSelection.clear();
  FModel.FSelectedIdx = -1;
  FModel.FCurrentPos = 0;
  FModel.RefreshViews();
}

}  // namespace zv
