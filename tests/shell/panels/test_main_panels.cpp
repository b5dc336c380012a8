// The karaoke panel, the next-song box, the search bar and the function-key row on the real window:
// the view toggles, drops, BOOK, the text sheet and its zoom, the random picture, the next song's
// overrides and modes, "Locate file on disk", the live filter, find-next and letters, the marker and
// F10-list rows.
#include "../main_panels_fixture.h"

#include "library/lists/song_selection.h"
#include "library/songs/songlist_slots.h"
#include "lyrics/picture_view.h"
#include "platform/desktop/url_open.h"
#include "playback/start/song_start.h"
#include "playback/start/song_type_labels.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "playback/state/run_mode.h"
#include "playback/state/song_markers.h"
#include "shell/panels/function_keys.h"
#include "shell/panels/karaoke_panel.h"
#include "shell/panels/next_song_box.h"
#include "shell/panels/song_search.h"
#include "shell/panels/song_sheets.h"
#include "shell/tick/tick_state.h"
#include "smf_writer.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>

namespace zv::test {
namespace {

// These tests drive the real main window through its karaoke panel, next-song box, search bar and
// function keys, by calling handlers, clicking buttons or sending made-up events, and then read
// back captions, visibility and global state. The panels work on shared globals such as
// CurrentSong, NextSong and FnButtonsMode, which outlive a test, so a test sets the ones it
// depends on before acting and TearDown puts a group of them back. Songs come from addSong and are
// listed by open(0) before rows are selected or played.
class PanelsTest : public MainPanelsTest {
protected:
  // Runs even when an ASSERT ended the test early, so state that must not leak into the next test
  // is better reset here than at the end of a test body. The globals are reset before the base
  // class tears down its part.
  void TearDown() override {
    HostedMode = false;
    FullScreenView = false;
    ExtendedPanelShown = true;
    LettersPanelShown = false;
    FnButtonsMode = fnMarkers;
    FnDeleteMode = false;
    MarkerSyncMode = false;
    PendingMarkerJump = 0;
    FadeRunning = false;
    // Slots left at position 0 with no name show as "-" on the marker row, and the marker test
    // counts on finding slots 3 to 15 that way.
    for (auto& m : SongMarkers) {
      m.Position = 0;
      m.Name.clear();
    }
    MainPanelsTest::TearDown();
  }
  // Both helpers hand out references to objects reached through the window, so they hold only as
  // long as the window does.
  TKaraokePanel& panel() { return *w().KaraokePanel; }
  TNextSongBox& box() { return *w().NextBox; }

  // A drag of `file` over `target` and, when asked, its drop: true when the drag was accepted.
  static bool dragOver(QWidget* target, const QString& file, bool drop = false) {
    // The mime data lives on the stack, which is enough because sendEvent returns only after the
    // handlers have run, for the drag and for the drop.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    const QPoint at(10, 10);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The event starts out ignored, so a true result can only come from a handler that accepted
    // this file.
    enter.ignore();
    QApplication::sendEvent(target, &enter);
    const bool accepted = enter.isAccepted();
    // The drop follows the drag enter, the order in which Qt delivers them, and it is sent
    // whatever the enter's answer was. The return value speaks of the enter alone, so a test
    // checks the drop by its effect, such as CurrentSong.filename.
    if (drop) {
      QDropEvent d(QPointF(at), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(target, &d);
    }
    return accepted;
  }
  void mouse(QWidget* target, QEvent::Type type, Qt::MouseButton button) {
    // The event goes straight to the target at its local point (5, 5) without passing through the
    // window system, and it is handled before the next line runs.
    QMouseEvent e(type, QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), button, button, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
  }
  // What the two views show.
  QString viewState() {
    // Names are collected in the fixed order of the list below, so two views can be compared as
    // plain strings. isVisibleTo asks whether a widget would show if the window did, so the result
    // does not depend on the window being on screen.
    QStringList shown;
    for (QWidget* c : std::initializer_list<QWidget*>{w().StatusBar1, w().PanelTop, w().PanelExtended,
                                                      panel().ImageExt, panel().ImageSongList, panel().ImageSlistChng,
                                                      w().ImageMelody, panel().LabelNextFullScreen,
                                                      w().LabelFullScreenTime, w().LabelFullScreenName})
      if (c->isVisibleTo(&w())) shown << c->objectName();
    return shown.join(' ');
  }
};

TEST_F(PanelsTest, TheViewTogglesBackToTheViewBeforeAndTheExtendedBarOnlyIfLeftOpen) {
  // The starting view is recorded rather than spelled out, so the way back is compared with
  // whatever the window showed at first.
  const QString normal = viewState();
  panel().PanelKaraokeDblClick();
  EXPECT_TRUE(FullScreenView);
  EXPECT_EQ(viewState(), QStringLiteral("ImageSongList ImageSlistChng ImageMelody LabelNextFullScreen "
                                        "LabelFullScreenTime LabelFullScreenName"));
  panel().PanelKaraokeDblClick();
  EXPECT_FALSE(FullScreenView);
  EXPECT_EQ(viewState().toStdString(), normal.toStdString());

  panel().ImageExtClick();  // the user closes the extended bar: the normal view keeps it closed
  EXPECT_FALSE(ExtendedPanelShown);
  // One click enters the full-screen view and the second leaves it. The extended bar has to stay
  // closed, since leaving restores the user's last choice and not simply every bar.
  panel().ImageFullscrClick();
  panel().ImageFullscrClick();
  EXPECT_FALSE(w().PanelExtended->isVisibleTo(&w()));

  CurrentSong.tipo = mftVideo;  // a video shows no corner images
  // With this option off the next-song label drops out of the full-screen view, which leaves just
  // the time and the name. BOOK, pressed below while still in that view, must not bring the label
  // back.
  SHOW_NEXTFLSCR = false;
  panel().PanelKaraokeDblClick();
  EXPECT_EQ(viewState(), QStringLiteral("LabelFullScreenTime LabelFullScreenName"));
  panel().ButtonBookClick();
  EXPECT_FALSE(panel().LabelNextFullScreen->isVisibleTo(&w()));
  panel().PanelKaraokeDblClick();
  ClearCurrentSong();

  HostedMode = true;  // the hosted window keeps its view
  // The same double click that switched the view above must now leave FullScreenView false.
  panel().PanelKaraokeDblClick();
  EXPECT_FALSE(FullScreenView);
}

TEST_F(PanelsTest, PointerAndDropsOnThePanel) {
  addSong(1, 1, QStringLiteral("Abba"));
  open(0);
  ASSERT_TRUE(w().StringGrid1->isVisible());
  mouse(w().PanelKaraoke, QEvent::MouseButtonPress, Qt::RightButton);
  EXPECT_TRUE(w().StringGrid1->isVisible());  // the right button does nothing
  // A left press on the panel closes the open song list. The right press came first because it
  // could prove nothing once the list was hidden.
  mouse(w().PanelKaraoke, QEvent::MouseButtonPress, Qt::LeftButton);
  EXPECT_FALSE(w().StringGrid1->isVisible());

  const QString doc = path("letter.doc");
  // The temporary QFile creates an empty document and closes it at the end of the statement, so
  // the refusal below concerns a file that does exist.
  QFile(doc).open(QIODevice::WriteOnly);
  const QString kar = path("song.kar");
  writeSmf(kar.toStdString(), 0, 96, {SmfTrack().note(0, 96, 0, 60)});
  const QString wav = path("drop.wav");
  writeWav16(wav.toStdString(), sine16(300.0, 0.3, 22050, 44100, 2), 44100, 2);
  EXPECT_FALSE(dragOver(w().PanelKaraoke, doc));
  EXPECT_TRUE(dragOver(w().PanelKaraoke, kar));
  // This one is dropped as well as dragged, and the drop makes it the current song, so playback
  // has to be stopped before the test goes on.
  dragOver(w().PanelKaraoke, wav, true);
  EXPECT_EQ(CurrentSong.filename, wav);
  stop();
  HostedMode = true;
  // The same .kar file was accepted a few lines above, so the refusal comes from the hosted mode
  // and not from the file.
  EXPECT_FALSE(dragOver(w().PanelKaraoke, kar));
}

TEST_F(PanelsTest, BookPastTheListsEndGivesStopAndAnEmptyFullScreenLabel) {
  addSong(1, 1, QStringLiteral("Abba"));
  addSong(2, 1, QStringLiteral("Bongo"));
  open(0);
  // Rows 0 and 1 hold the two songs and row 2 is the closing row. BOOK returns true when it books
  // a song, and false when the row holds none and the next song becomes STOP.
  w().StringGrid1->setCurrentCell(1, 0);
  EXPECT_TRUE(panel().ButtonBookClick());
  EXPECT_EQ(w().LabelNext->text(), QStringLiteral("Bongo"));
  EXPECT_EQ(panel().LabelNextFullScreen->text(), QStringLiteral(">>NEXT: Bongo"));
  w().StringGrid1->setCurrentCell(2, 0);  // the closing row
  EXPECT_FALSE(panel().ButtonBookClick());
  EXPECT_EQ(w().LabelNext->text(), QStringLiteral("STOP"));
  EXPECT_TRUE(panel().LabelNextFullScreen->text().isEmpty());
}

TEST_F(PanelsTest, TextSheetsInEitherEncodingAndTheRandomPicture) {
  const QString latin = path("latin.txt"), utf8 = path("utf8.txt");
  {
    QFile f(latin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Each accented byte is followed by a space or an "m", which can't continue a UTF-8 sequence,
    // so the text is invalid as UTF-8 and the two encodings can be told apart. When changing it,
    // mind that a \x escape swallows any hex digit right after it.
    f.write("Caf\xe9 \xe0 la cr\xe8me\n");  // Windows-1252
  }
  {
    QFile f(utf8);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Caf\xc3\xa9 \xc3\xa0 la cr\xc3\xa8me\n");
  }
  for (const QString& file : {latin, utf8}) {
    EXPECT_TRUE(OpenTextSheet(w(), file));
    EXPECT_EQ(panel().Memo1->toPlainText(), QStringLiteral("Café à la crème\n").trimmed() + "\n") << file.toStdString();
  }
  // A missing file returns false and also empties the memo, which still held the UTF-8 sheet from
  // the loop, so no old text stays on screen.
  EXPECT_FALSE(OpenTextSheet(w(), path("missing.txt")));
  EXPECT_TRUE(panel().Memo1->toPlainText().isEmpty());

  const QString empty = path("pictures-none"), one = path("pictures-one");
  QDir().mkpath(empty);
  QDir().mkpath(one);
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(one + "/only.png"));
  // A folder with a single picture makes the random choice predictable. Alternating it with the
  // empty folder shows that a picture is set each time and that an empty folder takes the earlier
  // one away.
  for (int i = 0; i < 3; ++i) {
    ShowRandomPicture(w(), one);
    EXPECT_FALSE(w().ImageBackground->Picture().isNull());
    ShowRandomPicture(w(), empty);
    EXPECT_TRUE(w().ImageBackground->Picture().isNull());
  }
}

TEST_F(PanelsTest, TheZoomKeepsItsBoundsIsSavedAndReadsRounded) {
  // One step down from 0.8f gives a float just under 0.7, which a cut to whole percents would show
  // as 69.
  TEXT_ZOOM = 0.8f;
  panel().LabelZoomMClick();
  EXPECT_EQ(panel().LabelZoomText->text(), QStringLiteral("Zoom 70%"));  // not 69 %
  // Ten more steps of 0.1 from 0.7 would end at -0.3 without a lower bound. The limits checked are
  // a little wide because repeated float steps drift.
  for (int i = 0; i < 10; ++i) panel().LabelZoomMClick();
  EXPECT_GE(TEXT_ZOOM, 0.19f);
  EXPECT_LE(TEXT_ZOOM, 0.31f);
  // Thirty steps up from the lower bound would pass 3, so ending near 2 proves the upper bound.
  for (int i = 0; i < 30; ++i) panel().LabelZoomPClick();
  EXPECT_LE(TEXT_ZOOM, 2.1f);
  EXPECT_GE(TEXT_ZOOM, 1.99f);
  // Nothing in this test saves the options itself, so the setting can only have reached the file
  // through the zoom clicks.
  EXPECT_TRUE(OptionsFileText().contains("TEXT_ZOOM"));
  EXPECT_TRUE(QFileInfo::exists(OptionsFilePath));

  TEXT_ZOOM = 1.25f;
  NO_AUTOSTART = true;
  // Besides the captions, this call applies the zoom to the text sheet: the memo's font becomes 18
  // points times 1.25, which is 22.5, and the zoom label is refreshed too.
  w().SetMainButtonCaptions();
  EXPECT_EQ(w().ButtonStartPlay->text(), QStringLiteral("LOAD"));
  EXPECT_EQ(box().ButtonStatusStart->text(), QStringLiteral("LOAD"));
  EXPECT_DOUBLE_EQ(panel().Memo1->font().pointSizeF(), 22.5);
  EXPECT_EQ(panel().LabelZoomText->text(), QStringLiteral("Zoom 125%"));
  NO_AUTOSTART = false;
  w().SetMainButtonCaptions();
  EXPECT_EQ(w().ButtonStartPlay->text(), QStringLiteral("START / NEXT"));
  EXPECT_EQ(box().ButtonStatusStart->text(), QStringLiteral("START"));
  EXPECT_EQ(ZoomCaption(0.7), QStringLiteral("Zoom 70%"));
  // 1.125 is exact in binary, so 112.5 is a true tie, and rounding it to the even neighbour gives
  // 112 and not 113.
  EXPECT_EQ(ZoomCaption(1.125), QStringLiteral("Zoom 112%"));  // halves to even
}

TEST_F(PanelsTest, AfterASongStartTheBoxShowsTheNextTitleInItsKindsColour) {
  addSong(1, 1, QStringLiteral("Abba"));
  addSong(2, 1, QStringLiteral("Bongo"));
  open(0);
  w().StringGrid1->setCurrentCell(0, 0);
  // With an empty file name the song is taken from the list at index 0. The song in the row after
  // it then becomes the next one.
  PlaySongAt(0, QString());
  EXPECT_EQ(CurrentSong.title, QStringLiteral("Abba"));
  EXPECT_EQ(w().LabelNext->text(), QStringLiteral("Bongo"));
  EXPECT_EQ(w().LabelNext->palette().color(QPalette::WindowText), SongTypeColor(NextSong));
  EXPECT_EQ(w().LabelNextMime->text(), SongTypeName(NextSong.tipo));
  stop();
}

TEST_F(PanelsTest, TheNextModeCyclesAndAFadeBlocksIt) {
  // Starting from the last mode makes the first click wrap round to START. The five captions below
  // then go through one whole cycle and end on START again.
  PLAYNEXT_MODE = pnMix3;
  w().ButtonModeNext->click();
  EXPECT_EQ(w().ButtonModeNext->text(), QStringLiteral("NextMode : START"));
  const QStringList captions{"NextMode : FADE OUT", "NextMode : MIX1 (STD)", "NextMode : MIX2 (FAST)",
                             "NextMode : MIX3 (LONG)", "NextMode : START"};
  for (const QString& caption : captions) {
    w().ButtonModeNext->click();
    EXPECT_EQ(w().ButtonModeNext->text(), caption);
  }
  FadeRunning = true;
  w().ButtonModeNext->click();
  // During a fade neither the button nor a direct call with a valid index may change the mode, so
  // it is still pnStart from the end of the cycle.
  w().CycleMixTypes(3);
  EXPECT_EQ(int(PLAYNEXT_MODE), int(pnStart));
  FadeRunning = false;
  w().CycleMixTypes(7);  // outside the table: the caption stays
  EXPECT_EQ(w().ButtonModeNext->text(), QStringLiteral("NextMode : START"));
}

TEST_F(PanelsTest, TheNextSongsKeyAndTempoOverrides) {
  NextSong = MEDIA_FILE{};
  NextSong.tipo = mftMidi;
  EXPECT_EQ(NextSong.OvTone, 255);  // no override yet: one press gives -1
  box().ButtonNextToneMenoClick();
  EXPECT_EQ(NextSong.OvTone, -1);
  // 255 stands for "no override" and must count as 0 before the step, so one press up gives 1 and
  // not 256 or the upper limit.
  NextSong.OvTone = 255;
  box().ButtonNextTonePiuClick();
  EXPECT_EQ(NextSong.OvTone, 1);
  NextSong.OvTone = 0;
  // Thirteen presses from 0 would give 13, but the key stops at 12. The lower end stops at -12 in
  // the same way.
  for (int i = 0; i < 13; ++i) box().ButtonNextTonePiu->click();
  EXPECT_EQ(NextSong.OvTone, 12);
  NextSong.OvTone = -12;
  box().ButtonNextToneMenoClick();
  EXPECT_EQ(NextSong.OvTone, -12);
  // Kinds without a key to change ignore the button, so the override stays exactly as it was set.
  for (const TMediaFileType kind : {mftPdf, mftTxt, mftImg, mftnone}) {
    NextSong.tipo = kind;
    NextSong.OvTone = 0;
    box().ButtonNextTonePiuClick();
    EXPECT_EQ(NextSong.OvTone, 0) << int(kind);
  }

  NextSong.tipo = mftVideo;  // the tempo holds only for MIDI and audio songs
  NextSong.OvTempo = 0;
  box().ButtonNextTempoPiuMouseDown();
  EXPECT_FALSE(NextTempoUpHeld);
  NextSong.tipo = mftAudio;
  // The press marks the button as held and takes the first step at once, from 100 to 101. The
  // first timer tick after it is skipped, so a short press can't count twice, and the second tick
  // gives 102.
  mouse(box().ButtonNextTempoPiu, QEvent::MouseButtonPress, Qt::LeftButton);
  EXPECT_TRUE(NextTempoUpHeld);
  EXPECT_EQ(NextSong.OvTempo, 101);  // from no override: the song's own tempo, not 0, and one step at once
  InitDone = true;
  w().TimerEventTimer();
  EXPECT_EQ(NextSong.OvTempo, 101) << "the press took the step of the tick right after it";
  w().TimerEventTimer();
  EXPECT_EQ(NextSong.OvTempo, 102);
  mouse(box().ButtonNextTempoPiu, QEvent::MouseButtonRelease, Qt::LeftButton);
  EXPECT_FALSE(NextTempoUpHeld);
  NextSong = MEDIA_FILE{};
}

TEST_F(PanelsTest, DropsOnTheNextBoxAndLocatingTheFileOnDisk) {
  const QString doc = path("letter.doc");
  QFile(doc).open(QIODevice::WriteOnly);
  // The name is full of characters that mean something to a shell, such as quotes, $( ) and
  // backticks. It has to come through the drop and the locate command unchanged.
  const QString song = path("it's a \"song\" $(x) & `y`.wav");
  writeWav16(song.toStdString(), sine16(300.0, 0.3, 22050, 44100, 2), 44100, 2);
  EXPECT_FALSE(dragOver(box().RectangleNext, doc));
  EXPECT_TRUE(dragOver(box().RectangleNext, song, true));
  EXPECT_EQ(NextSong.filename, song);
  EXPECT_EQ(w().LabelNext->text(), QFileInfo(song).completeBaseName());

  QStringList revealed;
  auto old = desktop::setFileRevealer([&revealed](const QString& p) { revealed << p; });
  box().MenuNextLocate->trigger();
  EXPECT_EQ(revealed, QStringList{song});
  CurrentSong.filename = path("gone.wav");  // a missing file reveals nothing
  box().MenuPlayerLocate->trigger();
  EXPECT_EQ(revealed.size(), 1);
  desktop::setFileRevealer(std::move(old));
  CurrentSong.filename.clear();

  mouse(box().RectangleNext, QEvent::MouseButtonRelease, Qt::LeftButton);  // a click clears the next song
  EXPECT_TRUE(NextSong.filename.isEmpty());
  EXPECT_EQ(w().LabelNext->text(), QStringLiteral("STOP"));
  EXPECT_EQ(w().LabelNextSinger->text(), QStringLiteral("-"));
  // Clearing again when no song is booked is harmless and leaves the label at STOP.
  w().RectangleNextClick();
  EXPECT_EQ(w().LabelNext->text(), QStringLiteral("STOP"));
}

TEST_F(PanelsTest, TheLiveFilterFindNextCommandsAndLetters) {
  addSong(1, 1, QStringLiteral("Abba Medley"));
  addSong(2, 1, QStringLiteral("Crab"));
  addSong(3, 1, QStringLiteral("Zebra"));
  addSong(4, 1, QStringLiteral("Metronome"));
  addSong(5, 1, QStringLiteral("Bolero"));
  addSong(6, 1, QStringLiteral("bingo"));
  open(0);
  TSongSearch& search = *w().SongSearch;
  w().EditSearch->setText(QStringLiteral("ab"));
  search.EditSearchTyping();
  // Abba Medley and Crab contain "ab", with case ignored. Zebra does not, which matters again for
  // the wrap-around below.
  EXPECT_EQ(CurrentListSongs.size(), 2u);
  EXPECT_TRUE(w().LabelSongListInfo->text().endsWith(QStringLiteral(" - 1 (2 songs)")));
  if (!SONGLIST_BOTTOM) EXPECT_EQ(w().StringGrid1->rowCount(), 3);  // the songs found and the closing row
  w().EditSearch->clear();
  search.EditSearchTyping();
  EXPECT_EQ(CurrentListSongs.size(), 6u);
  if (!SONGLIST_BOTTOM) EXPECT_EQ(w().StringGrid1->rowCount(), 7);

  // Find-next over the whole list, wrapping.
  const auto selected = [] { return CurrentListSongs[std::size_t(GetCurrentSongIndex())].Title; };
  // The row is looked up by title, so the test does not depend on where the list's sorting puts
  // the song.
  int abba = -1;
  for (std::size_t i = 0; i < CurrentListSongs.size(); ++i)
    if (CurrentListSongs[i].Title == QLatin1String("Abba Medley")) abba = int(i);
  w().StringGrid1->setCurrentCell(abba, 0);
  w().EditSearch->setText(QStringLiteral("ab"));
  // Unlike the live filter, this moves the selection to the next match after the current row and
  // leaves the list whole. From Abba Medley the next match is Crab.
  search.SearchSongOrCommand();
  EXPECT_EQ(selected(), QStringLiteral("Crab"));
  search.SearchSongOrCommand();
  search.SearchSongOrCommand();
  EXPECT_EQ(selected(), QStringLiteral("Crab"));  // Abba Medley, then Crab again: Zebra has no "ab"
  w().EditSearch->setText(QStringLiteral("Metronome"));  // a title, not the command
  search.SearchSongOrCommand();
  EXPECT_EQ(selected(), QStringLiteral("Metronome"));

  // Letters: "B" twice steps through the titles that begin with b or B.
  search.ButtonABZExpandClick();
  EXPECT_TRUE(LettersPanelShown);
  EXPECT_TRUE(search.PanelLecters->isVisible());
  EXPECT_FALSE(w().SongListSearchBar->isVisible());
  w().StringGrid1->setCurrentCell(0, 0);
  // The buttons follow the alphabet from index 0, so 1 is "B", and index 26, just after the
  // letters, is the way back to the search bar.
  QPushButton* b = search.LecterSpButton[1];
  mouse(b, QEvent::MouseButtonPress, Qt::LeftButton);
  const QString first = selected();
  mouse(b, QEvent::MouseButtonPress, Qt::LeftButton);
  EXPECT_NE(selected(), first);
  EXPECT_TRUE(selected().startsWith(QLatin1Char('b'), Qt::CaseInsensitive));
  EXPECT_TRUE(first.startsWith(QLatin1Char('b'), Qt::CaseInsensitive));
  mouse(search.LecterSpButton[26], QEvent::MouseButtonPress, Qt::LeftButton);  // "<--"
  EXPECT_FALSE(LettersPanelShown);
  EXPECT_TRUE(w().SongListSearchBar->isVisible());

  // The long tap opens the list again with the text as its filter; all songs when the box is ticked.
  w().EditSearch->setText(QStringLiteral("  zeb "));
  // The spaces around "zeb" are not part of the filter, so Zebra is found, and it alone.
  search.ButtonSearchGesture();
  EXPECT_EQ(CurrentListSongs.size(), 1u);
  EXPECT_FALSE(w().StopGesture);
  w().CheckAllSonglist->show();
  w().CheckAllSonglist->setChecked(true);
  search.EditSearchTyping();
  EXPECT_EQ(CurrentSonglist, SlotAllSonglists);
}

TEST_F(PanelsTest, TheMarkerRowByKindAndMarkers) {
  TFunctionKeys& fn = *w().FnKeys;
  SongMarkers[0].Position = 1000;
  SongMarkers[0].Name = QStringLiteral("Intro");
  SongMarkers[1].Position = 5000;
  SongMarkers[1].Name = QStringLiteral("Verse");
  SongMarkers[2].Position = 9000;
  SongMarkers[2].Name = QStringLiteral("Chorus");
  struct Case {
    TMediaFileType kind;
    bool sync;
    QString button17;
    bool enabled17;
  };
  // The 17th button offers the choice between instant and synchronised jumps for MIDI only. For
  // audio it reads INSTANT and is disabled even though the sync mode is on.
  for (const Case& c : {Case{mftMidi, false, "INSTANT", true}, Case{mftMidi, true, "SYNC MET.", true},
                        Case{mftAudio, true, "INSTANT", false}}) {
    CurrentSong.tipo = c.kind;
    MarkerSyncMode = c.sync;
    // click() does nothing on a disabled button, so the markers button is enabled first, whatever
    // state the window left it in.
    w().ButtonMarkers->setEnabled(true);
    w().ButtonMarkers->click();
    EXPECT_TRUE(w().PanelGridFn->isVisible());
    EXPECT_EQ(fn.ButtFN[0]->text(), QStringLiteral("1: Intro"));
    EXPECT_EQ(fn.ButtFN[2]->text(), QStringLiteral("3: Chorus"));
    for (int n = 3; n < 16; ++n) EXPECT_EQ(fn.ButtFN[std::size_t(n)]->text(), QStringLiteral("-"));
    EXPECT_EQ(fn.ButtFN[16]->text(), c.button17) << int(c.kind);
    EXPECT_EQ(fn.ButtFN[16]->isEnabled(), c.enabled17) << int(c.kind);
    EXPECT_EQ(fn.ButtFN[17]->text(), QStringLiteral("x [Ctrl + L]"));
  }
  // The bar-synchronised jump waits and turns the button orange; a song start cancels it.
  CurrentSong.tipo = mftMidi;
  MarkerSyncMode = true;
  fn.ButtFN[1]->click();
  // The pending jump counts markers from 1, because 0 means that none is waiting. The button at
  // index 1 therefore gives 2.
  EXPECT_EQ(PendingMarkerJump, 2);
  EXPECT_EQ(fn.ButtFN[1]->palette().color(QPalette::ButtonText), QColor(0xFF, 0x8C, 0x00));
  const QString wav = path("next.wav");
  writeWav16(wav.toStdString(), sine16(300.0, 0.3, 22050, 44100, 2), 44100, 2);
  PlaySongAt(0, wav);
  EXPECT_EQ(PendingMarkerJump, 0);
  stop();
  // The current marker in yellow (the song start read the new song's markers: none).
  SongMarkers[0].Position = 1000;
  SongMarkers[1].Position = 5000;
  // 6000 ms lies past the second marker at 5000, so that one is current and turns yellow, while
  // the first, already passed, keeps the normal grey.
  PositionMs = 6000;
  w().PanelGridFn->show();
  fn.UpdateFunctionKeys(1);
  EXPECT_EQ(fn.ButtFN[1]->palette().color(QPalette::ButtonText), QColor(0xFF, 0xFF, 0x00));
  EXPECT_EQ(fn.ButtFN[0]->palette().color(QPalette::ButtonText), QColor(0xDC, 0xDC, 0xDC));
  // TearDown above does not reset the position, so the test puts it back itself.
  PositionMs = 0;
}

TEST_F(PanelsTest, TheF10ListRowOpensAsksAndDeletesSavedLists) {
  TFunctionKeys& fn = *w().FnKeys;
  const QString song = addSong(1, 1, QStringLiteral("Abba"));
  // Each list is saved with one song, so the size of the opened list below tells whether it was
  // really loaded.
  for (const QString& name : {"Gala", "Party", "Rock", "Wedding"}) {
    F10List = {Tf10list{song, 1}};
    ASSERT_TRUE(SaveF10List(NamedF10ListPath(name)));
  }
  F10List.clear();
  // The mode decides what the fill puts on the buttons, so it is set first. Button 0 stands for
  // the current list, the saved ones follow by name from button 1, and the rest up to index 15 are
  // disabled.
  FnButtonsMode = fnF10Open;
  fn.FillFunctionKeyButtons(false);
  EXPECT_EQ(fn.ButtFN[0]->text(), QStringLiteral("F10 CURRENT:\r\n") + F10_CURRENTNAME);
  EXPECT_EQ(fn.ButtFN[1]->text(), QStringLiteral("Gala"));
  EXPECT_EQ(fn.ButtFN[4]->text(), QStringLiteral("Wedding"));
  for (int n = 5; n < 16; ++n) {
    EXPECT_EQ(fn.ButtFN[std::size_t(n)]->text(), QStringLiteral("-"));
    EXPECT_FALSE(fn.ButtFN[std::size_t(n)]->isEnabled());
  }
  // "DELETE A LIST" twice leaves the delete mode and fills the row again.
  fn.ButtFN[16]->click();
  EXPECT_TRUE(FnDeleteMode);
  fn.ButtFN[16]->click();
  EXPECT_FALSE(FnDeleteMode);

  // A changed F10 list asks first: No keeps it, Yes opens the saved one.
  F10List.clear();
  F10ListChanged = true;
  fn.ButtFN[2]->click();
  // No leaves the changed flag set, so the next click on the same button has to ask again, and
  // this time Yes loads Party with its one song.
  ASSERT_TRUE(answer(false));
  EXPECT_TRUE(F10List.empty());
  fn.ButtFN[2]->click();
  ASSERT_TRUE(answer(true));
  EXPECT_EQ(F10List.size(), 1u);
  EXPECT_EQ(F10_CURRENTNAME, QStringLiteral("Party"));
  EXPECT_EQ(CurrentSonglist, SlotF10List);

  // Deleting a list: the file goes and the row is filled without it.
  FnButtonsMode = fnF10Open;
  fn.FillFunctionKeyButtons(false);
  fn.ButtFN[16]->click();
  // In delete mode a list button asks to delete its list instead of opening it. Button 3 is Rock,
  // after Gala and Party, and once it is gone Wedding moves up from button 4 to 3.
  fn.ButtFN[3]->click();  // "Rock"
  ASSERT_TRUE(answer(true));
  EXPECT_FALSE(QFileInfo::exists(NamedF10ListPath("Rock")));
  EXPECT_FALSE(FnDeleteMode);
  EXPECT_EQ(fn.ButtFN[3]->text(), QStringLiteral("Wedding"));
  EXPECT_TRUE(QFileInfo::exists(NamedF10ListPath("Gala")));
  // Cleared here because TearDown above does not do it, and a set flag makes opening a list ask
  // first.
  F10ListChanged = false;
}

}  // namespace
}  // namespace zv::test
