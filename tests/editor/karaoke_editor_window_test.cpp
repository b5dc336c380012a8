// The karaoke editor window: opening on each kind of song, the pitch warning, the position feed, saving
// with its questions (an MP3 whose tag cannot take the lyrics reported as not saved), closing, the
// timer's mirror of the main window, the focus rule of the key map, and the timeline's painting checked
// at known pixels.
#include "karaoke_editor_fixture.h"

#include "event_wait.h"

#include "lyrics/songbook.h"
#include "playback/state/paths.h"
#include "smf_writer.h"
#include "test_support.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTextEdit>

#include <filesystem>

namespace zv {
namespace {

using test::Brk;
using test::Chd;
using test::Syl;

// The helpers fill the global song state that the editor reads as it opens, so a test calls them
// before open(). The base fixture clears those globals before and after each test.
class KaraokeEditorWindow : public test::KaraokeEditorTest {
protected:
  // Both melody notes lie on channel index 3 and the third note on index 0, so a filter on channel
  // 4 leaves two marks. At 500000 microseconds per quarter and 480 ticks per quarter, a 480-tick
  // note lasts 500 ms.
  QString midiSong() {
    test::SmfTrack conductor, melody;
    conductor.tempo(0, 500000);
    melody.note(0, 480, 3, 60).note(480, 480, 3, 67).note(960, 240, 0, 40);
    const std::string path = dir.file("song.mid");
    test::writeSmf(path, 1, 480, {conductor, melody});
    return QString::fromStdString(path);
  }
  // The length goes in as frames: 3.0 seconds gives 132300 frames at 44100 Hz. The file name is
  // fixed, so a second call in one test overwrites the first file.
  QString wavSong(double seconds = 3.0) {
    const std::string path = dir.file("song.wav");
    test::writeWav16(path, test::sine16(220, 0.5, std::int64_t(seconds * 44100), 44100, 2), 44100, 2);
    return QString::fromStdString(path);
  }
  // Sets the globals without looking at the file, so a test may pass a path that does not exist.
  // SongLengthSec is independent of the real length of the file.
  void song(TMediaFileType kind, const QString& file, int seconds = 3) {
    CurrentSong.tipo = kind;
    CurrentSong.filename = file;
    SongLengthSec = seconds;
  }
  // Gives six blocks: three syllables and one line break from the lyrics, plus Am and G. The
  // spaces around " Am " test the trimming, and its 400 ms puts it ahead of the first syllable at
  // 500 ms.
  void lyrics() {
    SyncLyrics = {{500, "la"}, {900, "la "}, {1200, "\n"}, {1500, "li"}};
    ChordTimeline[0] = {400, " Am "};
    ChordTimeline[1] = {800, ""};  // an empty name gives no block
    ChordTimeline[2] = {1000, "G"};
    ChordCount = ChordNameCount = 3;
  }
};

TEST_F(KaraokeEditorWindow, OpensOnEachKindOfSong) {
  struct Case {
    const char* name;
    TMediaFileType kind;
    bool withLyrics;
    int blocks;
    bool peaks, notes;
  };
  const QString midi = midiSong(), wav = wavSong();
  const Case cases[] = {
      {"a MIDI song: blocks and the melody channel's notes", mftMidi, true, 6, false, true},
      {"an audio song: blocks over the envelope", mftAudio, true, 6, true, false},
      {"a package: blocks only", mftZMT, true, 6, false, false},
      {"a song without lyrics or chords: an empty timeline and preview", mftAudio, false, 0, true, false},
  };
  // The arrays are cleared on each pass because the last case expects none of the lyrics set by
  // the cases before it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::resetSongArrays();
    if (c.withLyrics) lyrics();
    song(c.kind, c.kind == mftMidi ? midi : wav);
    TFormKaraokeEditor* e = open();
    ASSERT_EQ(FormKaraokeEditor, e);
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Karaoke Editor"));
    EXPECT_EQ(e->parentWidget(), &owner);
    EXPECT_EQ(e->windowModality(), Qt::WindowModal);
    EXPECT_EQ(e->FModel.FBlockCount, c.blocks);
    EXPECT_EQ(!e->FWaveformPeaks.empty(), c.peaks);
    EXPECT_EQ(!e->FMidiNoteMarks.empty(), c.notes);
    if (c.notes) {
      EXPECT_EQ(e->FMidiNoteMarks.size(), 2u);  // channel 4 only
    }
    EXPECT_EQ(e->FPreviewSongbook->Lines().empty(), !c.withLyrics);
    EXPECT_EQ(e->LblStatus->text(),
              QStringLiteral("Blocks: %1  |  Cursor: 0:00.000").arg(c.blocks));
    if (c.withLyrics) {
      EXPECT_EQ(e->FModel.FBlocks.front().Text, QStringLiteral("Am"));
    }
    closeEditor();
    // closeEditor() also delivers the pending deferred deletion. Without that step the global
    // pointer could still hold the closed window here, and the next case would not start from a
    // fresh one.
    EXPECT_TRUE(FormKaraokeEditor.isNull());
  }
}

TEST_F(KaraokeEditorWindow, PitchWarningOnceWithChordsAndAKeyShift) {
  lyrics();
  song(mftZMT, wavSong());
  ChordTimeline[0].text = QStringLiteral("Am");  // as the readers leave names: clean
  ChordNotation = -1;
  KeyShift = 2;
  // The reply has to be queued before open(), since the question comes up during the opening. With
  // an empty queue the hook returns a default reply and the pitch would not be reset.
  answer(TAnswer::Yes);
  TFormKaraokeEditor* e = open();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, QStringLiteral("The pitch has been changed: chords may not match after saving. Reset pitch to 0?"));
  EXPECT_EQ(asked[0].defaultAnswer, TAnswer::No);
  EXPECT_EQ(KeyShift, 0);
  EXPECT_EQ(ChordTimeline[0].text.trimmed(), QStringLiteral("Gm"));  // Am two semitones down
  EXPECT_EQ(e->FModel.FBlocks.front().Text, QStringLiteral("Gm"));  // reloaded
  // The shift is non-zero again and the chords are still there, so a second show meets the
  // conditions for the warning. The unchanged count proves that the window remembers having asked.
  KeyShift = 3;
  e->hide();
  e->show();
  QCoreApplication::processEvents();
  EXPECT_EQ(asked.size(), 1u);  // once per opening
  closeEditor();

  KeyShift = 0;  // no key shift: no warning
  open();
  EXPECT_EQ(asked.size(), 1u);
  closeEditor();
  // The key shift is set here as well, so the missing chords are the one reason left for not
  // asking. The window stays open and TearDown closes it.
  test::resetSongArrays();  // no chords: no warning
  KeyShift = 2;
  open();
  EXPECT_EQ(asked.size(), 1u);
}

TEST_F(KaraokeEditorWindow, PositionFeedWithTheSameValueChangesNothing) {
  lyrics();
  song(mftZMT, wavSong());
  TFormKaraokeEditor* e = open();
  e->SetCurrentPos(1500);
  EXPECT_EQ(e->FModel.FCurrentPos, 1500u);
  EXPECT_EQ(e->FPreviewSongbook->CurrentPos(), 1500u);
  EXPECT_EQ(e->LblStatus->text(), QStringLiteral("Blocks: 6  |  Cursor: 0:01.500"));
  const int repaints = e->FPreviewSongbook->RepaintCount();
  // A rewritten status would have the same text as before and go unnoticed. The marker makes such
  // a rewrite visible, because it would be replaced.
  e->LblStatus->setText(QStringLiteral("marker"));
  e->SetCurrentPos(1500);
  EXPECT_EQ(e->FPreviewSongbook->RepaintCount(), repaints);
  EXPECT_EQ(e->LblStatus->text(), QStringLiteral("marker"));
}

TEST_F(KaraokeEditorWindow, SaveQuestionsTargetsAndResults) {
  lyrics();
  const QString midi = midiSong();
  song(mftMidi, midi);
  TFormKaraokeEditor* e = open();
  // 2000 ms lies after the last block, "li" at 1500 ms, so the inserted chord ends up at the back
  // of the list, where the next lines look for it.
  e->FModel.FCurrentPos = 2000;
  e->BtnInsertChord->click();  // the button with the hint "Insert chord" inserts a chord
  ASSERT_EQ(e->FModel.FBlocks.back().Kind, bkChord);

  // Cancel: no file written, the arrays hold the edit.
  const auto stamp = QFileInfo(midi).lastModified();
  // The bytes are kept for two comparisons: they must be equal after Cancel and different after
  // the save with Yes.
  const QByteArray original = [&] { QFile f(midi); f.open(QIODevice::ReadOnly); return f.readAll(); }();
  answer(TAnswer::Cancel);
  e->BtnSaveClick();
  ASSERT_EQ(asked.back().kind, TQuestionKind::YesNoCancel);
  EXPECT_EQ(asked.back().text, QStringLiteral("Save to the same file? Choose \"No\" to save with a new name."));
  // The count is 3 as before, but for other chords: the empty name at 800 ms gave no block and is
  // gone, leaving Am, G and the new C at index 2.
  EXPECT_EQ(ChordNameCount, 3);
  EXPECT_EQ(ChordTimeline[2].text, QStringLiteral("C"));
  EXPECT_TRUE(boxes(e).isEmpty());
  { QFile f(midi); f.open(QIODevice::ReadOnly); EXPECT_EQ(f.readAll(), original); }

  // No: the save dialog in the exported-songs folder, the chosen path written.
  ExportedSongsFolder = QString::fromStdString(dir.file("Exported"));
  const QString chosen = QString::fromStdString(dir.file("copy.mid"));
  // The replies are used in the order they were queued: No answers the first question, then Ok
  // with the path answers the save dialog that follows.
  answer(TAnswer::No);
  answer(TAnswer::Ok, chosen);
  e->BtnSaveClick();
  ASSERT_EQ(asked.back().kind, TQuestionKind::SaveFile);
  EXPECT_EQ(asked.back().value, QDir(ExportedSongsFolder).filePath(QStringLiteral("song.mid")));
  EXPECT_EQ(asked.back().filter, QStringLiteral("*.mid|*.mid"));
  EXPECT_TRUE(QFileInfo::exists(chosen));
  EXPECT_EQ(boxes(e), QStringList{QStringLiteral("Saved")});

  // Yes: the song's own file.
  answer(TAnswer::Yes);
  e->BtnSaveClick();
  EXPECT_EQ(boxes(e), QStringList{QStringLiteral("Saved")});
  { QFile f(midi); f.open(QIODevice::ReadOnly); EXPECT_NE(f.readAll(), original); }
  (void)stamp;

  // A song that is no MIDI file any more: the code.
  QFile::resize(midi, 0);
  answer(TAnswer::Yes);
  e->BtnSaveClick();
  // boxes() deletes the boxes it reads, so the result is kept in a variable for the two checks.
  // Only the start of the text is compared, leaving the code's value open.
  const QStringList shown = boxes(e);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Errore salvataggio - codice: "))) << shown[0].toStdString();

  // Closing writes the font options and frees the window; reopening shows the saved chord.
  e->BtnBlockFontInc->click();
  e->BtnSyncroFontDec->click();
  closeEditor();
  EXPECT_TRUE(FormKaraokeEditor.isNull());
  EXPECT_EQ(KAREDITORFBLOCKSIZE, 12);
  EXPECT_EQ(KAREDITORFSYNCROSIZE, 16);
  e = open();
  // The song file is empty by now, so this chord can only come from the arrays in memory that the
  // earlier saves filled.
  EXPECT_EQ(e->FModel.FBlocks.back().Text, QStringLiteral("C"));
  EXPECT_EQ(e->FBlockFontSize, 12);
}

TEST_F(KaraokeEditorWindow, PackageSaveShowsTheZipProgressInTheStatus) {
  // TempFolder is global and TearDown does not reset it. The destructor puts the old value back
  // even when a failed ASSERT leaves the test early.
  const struct KeepTemp {
    QString old = TempFolder;
    ~KeepTemp() { TempFolder = old; }
  } keepTemp;
  TempFolder = QString::fromStdString(dir.file("temp"));
  QDir().mkpath(TempFolder);
  lyrics();
  const QString zmt = test::makeZmtPackage(QString::fromStdString(dir.path().string()), QStringLiteral("song.zmt"));
  SongLengthSec = 3;
  TFormKaraokeEditor* e = open();
  e->resize(1280, 720);
  answer(TAnswer::Yes);  // the same file
  QTest::mouseClick(e->BtnSave, Qt::LeftButton);
  // The click returns before the package is finished, so the button's enabled state serves as the
  // sign that the save has ended. The label and the boxes are read after that wait.
  EXPECT_FALSE(e->BtnSave->isEnabled());  // while the worker zips
  ASSERT_TRUE(test::WaitFor([&] { return e->BtnSave->isEnabled(); }, 20000));
  // The zip's last step reached the label before the end of the save.
  EXPECT_EQ(e->LblStatus->text(), QStringLiteral("Saving and create ZMT ... 100%"));
  EXPECT_EQ(boxes(e), QStringList{QStringLiteral("Saved")});
  QList<zip::Entry> entries;
  QString error;
  ASSERT_TRUE(zip::listEntries(zmt, entries, error)) << error.toStdString();
  EXPECT_EQ(entries.size(), 4);  // the tracks, the header and the new timing
}

TEST_F(KaraokeEditorWindow, AnMp3WhoseTagCannotTakeTheLyricsIsNotSaved) {
  lyrics();
  const QString mp3 = QString::fromStdString(dir.file("old-tag.mp3"));
  // An ID3v2.2 tag (three-letter frames), which the saver does not rewrite.
  const QByteArray original = QByteArray("ID3\x02\x00\x00\x00\x00\x00\x10", 10) + QByteArray(16, 'x') +
                              test::fakeAudio(4000);
  {
    // The inner block closes the file at its end, so the bytes are on disk before the editor opens
    // the song and before it is read back.
    QFile f(mp3);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The tag is consistent in itself: the last four header bytes give a size of 0x10, which is
    // 16, the number of filler bytes before the audio. Its version is therefore what sets it
    // apart.
    f.write(original);
  }
  song(mftAudio, mp3);
  TFormKaraokeEditor* e = open();
  answer(TAnswer::Yes);
  ASSERT_TRUE(e->BtnSave->isVisible());
  QTest::mouseClick(e->BtnSave, Qt::LeftButton);
  // The one question is the choice of the target. The failure is reported in an information box,
  // which does not pass through the question hook.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(boxes(e), QStringList{QStringLiteral("Errore salvataggio - codice: -1")});
  QFile f(mp3);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), original) << "the song as it was";
}

TEST_F(KaraokeEditorWindow, LargeWavGetsTheSideFileQuestion) {
  lyrics();
  const std::string path = dir.file("big.wav");
  test::writeWav16(path, test::sine16(220, 0.5, 4410, 44100, 1), 44100, 1);
  song(mftAudio, QString::fromStdString(path));
  TFormKaraokeEditor* e = open();
  // The file grows while the editor is open, so the size has to be looked up at the save and not
  // at the opening. Exactly 100000000 bytes still gets the usual question; one byte more gets the
  // other.
  for (std::uintmax_t size : {std::uintmax_t(100'000'000), std::uintmax_t(100'000'001)}) {
    std::filesystem::resize_file(path, size);  // sparse
    answer(TAnswer::Cancel);
    e->BtnSaveClick();
    EXPECT_EQ(asked.back().kind, size > 100'000'000 ? TQuestionKind::OkCancel : TQuestionKind::YesNoCancel);
  }
  EXPECT_TRUE(asked.back().text.startsWith(QStringLiteral("This format does not support embedded tags")));
  EXPECT_TRUE(boxes(e).isEmpty());
}

TEST_F(KaraokeEditorWindow, FontOptionsAreClampedWhenTheWindowIsMade) {
  // Set before open() because the window takes its sizes from the options when it is made. 40
  // comes down to 18 and 2 goes up to 12, and the memo's font follows the second value.
  KAREDITORFBLOCKSIZE = 40;
  KAREDITORFSYNCROSIZE = 2;
  TFormKaraokeEditor* e = open();
  EXPECT_EQ(e->FBlockFontSize, 18);
  EXPECT_EQ(e->FSyncroFontSize, 12);
  EXPECT_EQ(e->MemoLyricsInput->font().pixelSize(), 12);
}

TEST_F(KaraokeEditorWindow, TimerMirrorsTheMainWindow) {
  TFormKaraokeEditor* e = open();
  main.image = 1;
  main.time = QStringLiteral("01:23");
  main.met = QStringLiteral("3:2");
  main.seek = 42;
  // The handler is called directly, so the mirrored values can be checked without waiting for a
  // real tick.
  e->TimerKaraokeEditorTimer();
  EXPECT_EQ(e->ButtonPlay->property("imageIndex").toInt(), 1);
  EXPECT_EQ(e->LabelTime->text(), QStringLiteral("01:23"));
  EXPECT_EQ(e->LabelMet->text(), QStringLiteral("3:2"));
  EXPECT_EQ(e->ProgressSeek->value(), 42);
  QEvent enter(QEvent::Enter);
  QCoreApplication::sendEvent(e->ProgressSeek, &enter);
  main.seek = 60;
  e->TimerKaraokeEditorTimer();
  EXPECT_EQ(e->ProgressSeek->value(), 42);  // the pointer is on it
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(e->ProgressSeek, &leave);
  // The bar takes up the new value on the tick after the pointer has left, so 60 replaces the 42
  // that was held during the hover.
  e->TimerKaraokeEditorTimer();
  EXPECT_EQ(e->ProgressSeek->value(), 60);
}

TEST_F(KaraokeEditorWindow, KeysTypedIntoTheMemoChangeOnlyTheMemo) {
  lyrics();
  song(mftZMT, wavSong());
  TFormKaraokeEditor* e = open();
  answer(TAnswer::Yes);
  e->BtnNewSyncroLyricsClick();
  ASSERT_TRUE(e->LayoutInsertText->isVisibleTo(e));
  main.calls.clear();
  e->MemoLyricsInput->clear();
  e->MemoLyricsInput->setFocus();
  ASSERT_EQ(e->focusWidget(), e->MemoLyricsInput);
  // A selected block gives Delete something to remove if the key reached the timeline; the
  // clipboard filled below does the same for Ctrl+V. Without them the unchanged blocks would prove
  // nothing.
  e->FModel.FSelectedIdx = 0;
  const auto before = test::specsOf(e->FModel.FBlocks);
  const float zoom = e->FModel.FZoom;
  TempoFactor = 1.0;
  QTest::keyClicks(e->MemoLyricsInput, QStringLiteral("f r o t + -"));
  key(e, Qt::Key_Delete);
  key(e, Qt::Key_PageUp);
  e->FModel.FClipboard = {e->FModel.FBlocks[0]};
  key(e, Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(e->MemoLyricsInput->toPlainText().startsWith(QStringLiteral("f r o t + -")));
  EXPECT_TRUE(main.calls.isEmpty());
  EXPECT_EQ(e->FModel.FZoom, zoom);
  EXPECT_EQ(test::specsOf(e->FModel.FBlocks), before);
  EXPECT_FALSE(TempoUpHeld);
  EXPECT_DOUBLE_EQ(TempoFactor, 1.0);
  key(e, Qt::Key_Escape);  // the editor's stop still works there
  EXPECT_EQ(main.calls, QStringList{QStringLiteral("stop")});
}

TEST_F(KaraokeEditorWindow, OpeningATextFileFillsTheMemoOrLeavesItAsItWas) {
  TFormKaraokeEditor* e = open();
  answer(TAnswer::Yes);
  e->BtnNewSyncroLyricsClick();
  const auto put = [this](const char* name, const QByteArray& bytes) {
    const QString path = QString::fromStdString(dir.file(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
  };
  QByteArray utf16("\xFF\xFE", 2);
  // Each QChar is copied as its two bytes in the machine's own order, which matches the FF FE mark
  // on a little-endian machine.
  for (QChar c : QStringLiteral("perch\u00E9\r\nno")) utf16 += QByteArray(reinterpret_cast<const char*>(&c), 2);
  struct Case { const char* name; QString path; QString memo; bool message; };
  // The order of the cases matters: the last two expect the text that the Windows-1252 case left
  // in the memo. In that case the byte E9 before a line feed is not valid UTF-8, so the reader
  // needs its other decoding.
  const Case cases[] = {
      {"UTF-16 with its mark", put("a.txt", utf16), QStringLiteral("perch\u00E9\nno"), false},
      {"Windows-1252", put("b.txt", QByteArray("caf\xE9\n")), QStringLiteral("caf\u00E9\n"), false},
      {"larger than 1 MiB: the memo stays", put("c.txt", QByteArray((1 << 20) + 1, 'x')), QStringLiteral("caf\u00E9\n"), true},
      {"missing: the memo stays", QString::fromStdString(dir.file("none.txt")), QStringLiteral("caf\u00E9\n"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    answer(TAnswer::Ok, c.path);
    e->BtnOpenTxt->click();
    EXPECT_EQ(asked.back().filter, QStringLiteral("Text files (*.txt)|*.txt|All files (*.*)|*.*"));
    EXPECT_EQ(e->MemoLyricsInput->toPlainText(), c.memo);
    EXPECT_EQ(boxes(e).size(), c.message ? 1 : 0);
  }
}

// ---- painting ---------------------------------------------------------------------------------------

QRgb px(const QImage& i, float x, float y) { return i.pixel(int(x), int(y)) | 0xFF000000u; }

TEST_F(KaraokeEditorWindow, RulerAndGridStepFollowTheZoom) {
  song(mftZMT, wavSong(), 600);
  TFormKaraokeEditor* e = open();
  load(e, {Syl(0, "a")});
  struct Case { float zoom; std::uint32_t step; };
  // Zoom is in pixels per millisecond, so the steps come out 150, 50 and 25 pixels wide. The step
  // changes with the zoom to keep the lines readable.
  for (const Case& c : {Case{0.15f, 1000}, Case{0.5f, 100}, Case{0.005f, 5000}}) {
    SCOPED_TRACE(c.zoom);
    e->SetZoom(c.zoom);
    EXPECT_EQ(e->GridStepMs(), c.step);
    const QImage img = paint(e);
    const TEditorModel& m = e->FModel;
    const float gridY = m.FRulerHeight + m.FChordLaneH + 2;
    // A grid line at one step and none half a step further.
    const float x1 = m.TimeToX(c.step), xHalf = m.TimeToX(c.step + c.step / 2);
    EXPECT_NE(px(img, x1, gridY), px(img, xHalf, gridY));
    EXPECT_NE(px(img, x1, m.FRulerHeight - 2), QColor::fromRgba(0xFF1E1E2E).rgb());  // a ruler tick
    EXPECT_EQ(px(img, xHalf, m.FRulerHeight - 2), QColor::fromRgba(0xFF1E1E2E).rgb());
  }
}

TEST_F(KaraokeEditorWindow, MelodyNotesAreAtLeastTwoPixelsAndPitchIsLimited) {
  song(mftZMT, wavSong(), 10);
  TFormKaraokeEditor* e = open();
  // The marks hold start, length and pitch and are put in after opening, as a package has none of
  // its own. A 1 ms note would be narrower than a pixel without the minimum width.
  e->FMidiNoteMarks = {{1000, 1, 100}, {3000, 1000, 24}};
  const QImage img = paint(e);
  const TEditorModel& m = e->FModel;
  const float y0 = float(e->FPaintBox->height()) / 2 + 210;
  const QRgb bg = QColor::fromRgba(0xFF14141C).rgb();
  const float x = m.TimeToX(1000);
  // Each semitone is 2.5 pixels high, so pitch 96 starts 182.5 pixels above the base line, and the
  // added 1 lands inside the bar. Without the limit pitch 100 would sit 10 pixels higher and leave
  // this point empty.
  const float yTop = y0 - (96 - 23) * 2.5f + 1;  // pitch 100 is drawn at 96
  EXPECT_NE(px(img, x + 1, yTop), bg);
  EXPECT_EQ(px(img, x + 4, yTop), bg);  // 2 pixels wide, not more
  EXPECT_EQ(px(img, x + 1, yTop - 4), bg);
  EXPECT_NE(px(img, m.TimeToX(3500), y0 - 1), bg);  // pitch 24 on the base line
}

TEST_F(KaraokeEditorWindow, EmptyAudioSongShowsBackgroundRulerAndCursorOnly) {
  song(mftAudio, QString::fromStdString(dir.file("missing.mp3")), 10);
  TFormKaraokeEditor* e = open();
  EXPECT_TRUE(e->FWaveformPeaks.empty());
  e->FModel.FCurrentPos = 2000;
  const QImage img = paint(e);
  const TEditorModel& m = e->FModel;
  const QRgb bg = QColor::fromRgba(0xFF14141C).rgb();
  const int cursorX = int(m.TimeToX(2000));
  // Samples points below the ruler, 7 rows and 13 columns apart, and leaves out one pixel on
  // either side of the cursor line, which has its own check afterwards.
  for (int y = int(m.FRulerHeight) + 2; y < img.height(); y += 7)
    for (int x = 0; x < int(e->ScrollBoxWidth()); x += 13)  // only the visible stretch is drawn
      if (std::abs(x - cursorX) > 1) {
        ASSERT_EQ(px(img, float(x), float(y)), bg) << x << "," << y;
      }
  EXPECT_EQ(px(img, float(cursorX), 100), QColor::fromRgba(0xFFFF3333).rgb());
}

TEST_F(KaraokeEditorWindow, ChordSelectedByTheRubberBandIsFramedInCyan) {
  song(mftZMT, wavSong(), 20);
  TFormKaraokeEditor* e = open();
  load(e, {Chd(1000, "Am"), Syl(1200, "la"), Syl(1600, "li")});
  const TSylBlock& chord = e->FModel.FBlocks[0];
  const float top = e->FModel.BlockTop(chord);
  // The press starts 5 pixels left of the chord and 3 above it, on empty space, so it begins a
  // rubber band and not a drag. load() has already painted once, which gave the block the X and W
  // used here.
  mouse(e->FPaintBox, QEvent::MouseButtonPress, Qt::LeftButton, {chord.X - 5, top - 3}, Qt::ControlModifier);
  mouse(e->FPaintBox, QEvent::MouseMove, Qt::LeftButton, {e->FModel.TimeToX(1700), 120});
  mouse(e->FPaintBox, QEvent::MouseButtonRelease, Qt::LeftButton, {e->FModel.TimeToX(1700), 120});
  ASSERT_EQ(e->FModel.FSelection, QList<int>{0});  // the chord, at the lowest index, decides the kind
  const QImage img = paint(e);
  EXPECT_EQ(px(img, chord.X + chord.W / 2, top - 1), QColor(0, 255, 255).rgb());
  EXPECT_EQ(px(img, chord.X + 2, top + chord.H / 2), QColor::fromRgba(0xFF1A1A4E).rgb());
}

TEST_F(KaraokeEditorWindow, Screenshots) {
  const QString out = QCoreApplication::applicationDirPath();
  lyrics();
  song(mftMidi, midiSong(), 3);
  TFormKaraokeEditor* e = open();
  // At 0.4 pixels per millisecond the three seconds of the song take 1200 pixels. The images are
  // written beside the test program and their content is not compared.
  e->SetZoom(0.4f);
  e->grab().save(out + QStringLiteral("/karaoke_editor_midi.png"));
  closeEditor();
  song(mftAudio, wavSong(), 3);
  e = open();
  e->SetZoom(0.4f);
  e->grab().save(out + QStringLiteral("/karaoke_editor_audio.png"));
  EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/karaoke_editor_audio.png")));
}

}  // namespace
}  // namespace zv
