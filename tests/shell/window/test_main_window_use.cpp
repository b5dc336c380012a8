// The main window as a user meets it, on the real program offscreen: it fits a 1280x720 screen and keeps
// its size when a long title comes, every text shown fits its control and reads on its background, the
// volumes show the saved levels and move with a click, the melody and next-song captions tell the truth,
// the questions and the toast work, the visible seek bar seeks, and the F10 tools take the row under the
// cursor. Screenshots of the window playing a karaoke song go to the build folder.
#include "../demo_songs_fixture.h"

#include "library/lists/current_list.h"
#include "library/lists/f10_lists.h"
#include "library/lists/song_selection.h"
#include "library/songs/songlist_slots.h"
#include "platform/audio/audio.h"
#include "playback/gui/colour_contrast.h"
#include "playback/gui/elided_label.h"
#include "playback/messages/messages.h"
#include "playback/messages/questions.h"
#include "playback/services/shell_services.h"
#include "playback/start/song_type_labels.h"
#include "playback/state/options.h"
#include "playback/state/paths.h"
#include "playback/state/player_state.h"
#include "playback/transport/transport.h"
#include "shell/panels/song_grid.h"
#include "shell/panels/song_grid_state.h"
#include "shell/panels/songlist_panel.h"
#include "shell/tick/tick_state.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QTableWidget>
#include <QTest>

#include <cmath>

namespace zv::test {
namespace {

class MainWindowUseTest : public DemoSongsTest {
protected:
  void SetUp() override {
    DemoSongsTest::SetUp();
    if (IsSkipped()) return;
    previousHook = SetQuestionHook([this](const TQuestion& q) -> std::optional<TQuestionReply> {
      questions << q.text;
      return TQuestionReply{answerYes ? TAnswer::Yes : TAnswer::No, {}, {}};
    });
  }
  void TearDown() override {
    SetQuestionHook(std::move(previousHook));
    DemoSongsTest::TearDown();
  }

  static void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

  // The window shown at a screen's size with the demo songs open in the layout asked for.
  void showAt(QSize size, bool songsAtBottom) {
    SONGLIST_BOTTOM = songsAtBottom;
    wMainW->resize(size);
    ButtonMYSONGSClick(*wMainW);
    settle();
  }

  // Every text the user sees: the whole of it inside its control, and at least 4.5:1 on its background.
  static QStringList unreadableTexts(QWidget* window) {
    QStringList bad;
    for (QWidget* w : window->findChildren<QWidget*>()) {
      if (!w->isVisibleTo(window) || w->window() != window) continue;
      const QFontMetrics fm(w->font());
      QString text;
      int room = 0, needed = 0;
      QColor fg, bg;
      if (auto* label = qobject_cast<QLabel*>(w)) {
        text = label->text();
        if (text.isEmpty() || !label->pixmap().isNull()) continue;
        fg = label->palette().color(label->foregroundRole());
        bg = label->palette().color(label->backgroundRole());
        if (auto* elided = dynamic_cast<TElidedLabel*>(label)) {
          needed = fm.horizontalAdvance(elided->ShownText());
          room = label->contentsRect().width();
        } else if (label->wordWrap()) {
          needed = label->heightForWidth(label->contentsRect().width());
          room = label->contentsRect().height();
        } else {
          for (const QString& line : text.split('\n')) needed = std::max(needed, fm.horizontalAdvance(line));
          room = label->contentsRect().width();
        }
        if (fm.height() > label->contentsRect().height() + 1) bad << label->objectName() + " (too low)";
      } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        text = button->text();
        if (text.isEmpty()) continue;
        fg = button->palette().color(QPalette::ButtonText);
        bg = button->palette().color(QPalette::Button);
        needed = fm.horizontalAdvance(text);
        room = button->width() - 6;
        if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) {
          room -= button->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button) +
                  button->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
          bg = button->palette().color(QPalette::Window);  // the box stands on the panel
          fg = button->palette().color(QPalette::WindowText);
        }
        if (fm.height() > button->height()) bad << button->objectName() + " (too low)";
      } else {
        continue;
      }
      if (needed > room + 1)
        bad << QString("%1 \"%2\" needs %3, has %4").arg(w->objectName(), text).arg(needed).arg(room);
      if (w->isEnabled() && ContrastRatio(fg, bg) < 4.5)
        bad << QString("%1 \"%2\" %3 on %4").arg(w->objectName(), text, fg.name(), bg.name());
    }
    return bad;
  }

  // A picture of the window in the build's screenshots folder.
  static void saveShot(QWidget& w, const QString& what) {
    const QString shots = QDir(QCoreApplication::applicationDirPath()).filePath("../screenshots");
    QDir().mkpath(shots);
    const QString file = QDir(shots).filePath(QString("main-window-%1x%2%3.png")
                                                  .arg(w.width())
                                                  .arg(w.height())
                                                  .arg(what.isEmpty() ? QString() : "-" + what));
    EXPECT_TRUE(w.grab().save(file)) << file.toStdString();
  }

  QuestionHook previousHook;
  QStringList questions;
  bool answerYes = true;
};

TEST_F(MainWindowUseTest, TheWindowFitsALaptopScreenAndEveryTextFitsAndReadsInBothLayouts) {
  startWithManualEngine();
  TwMainW& w = *wMainW;
  for (bool bottom : {true, false}) {
    SCOPED_TRACE(bottom ? "songs at the bottom" : "songs at the left");
    showAt(QSize(1280, 720), bottom);
    ASSERT_TRUE(w.PanelSongList->isVisible());
    EXPECT_LE(w.minimumSizeHint().width(), 1280);
    EXPECT_LE(w.minimumSizeHint().height(), 720);
    EXPECT_EQ(w.size(), QSize(1280, 720));
    EXPECT_EQ(unreadableTexts(&w).join("\n").toStdString(), "");

    // A long title and singer elide; the window keeps its size.
    const QString longTitle = QString("A very long title of a medley ").repeated(8);
    Shell().SetCurrentCaptions(longTitle, QString("Singer ").repeated(20));
    Shell().SetNextCaption(longTitle);
    settle();
    EXPECT_EQ(w.size(), QSize(1280, 720));
    EXPECT_LE(w.minimumSizeHint().width(), 1280);
    EXPECT_EQ(Shell().NextCaption(), longTitle) << "the caption keeps its whole text for the player";
    EXPECT_EQ(unreadableTexts(&w).join("\n").toStdString(), "");

    // The chooser of songlists too.
    ButtonSongListClick(w);
    settle();
    EXPECT_EQ(unreadableTexts(&w).join("\n").toStdString(), "");
    saveShot(w, bottom ? "songs-bottom" : "songs-left");
    if (!bottom) {
      // At the left the list is as wide as its preset, or as its bars need: no wider.
      EXPECT_LE(w.PanelSongList->width(), std::max(SongGridWidth, w.PanelSongList->minimumSizeHint().width()));
    }
    SlistSpButtonClick(w, -255);
  }
  // The songs at the left, sized for the smallest song-list preset, still show their bars whole.
  SONGLIST_SIZE = 0;
  ApplySongListSize(w);
  showAt(QSize(1280, 720), false);
  EXPECT_EQ(unreadableTexts(&w).join("\n").toStdString(), "");
}

TEST_F(MainWindowUseTest, EveryKindsColourReadsOnTheGridsCells) {
  startWithManualEngine();
  // A cell is black at 0.35 over the grid's row: its base, or the selection's colour on a selected row.
  const QPalette grid = wMainW->StringGrid1->palette();
  for (QPalette::ColorRole under : {QPalette::Base, QPalette::Highlight}) {
    const QColor cell = Blend(grid.color(QPalette::Active, under), Qt::black, 0.35);
    using M = TZonvaleSongFormatMime;
    for (M kind : {M::MID, M::KAR, M::MP3, M::WAVE, M::CDG, M::PDF, M::TXT, M::IMG, M::VID, M::YTB, M::YTC, M::ZIP,
                   M::ZMT, M::NONE}) {
      TZonvaleSong song;
      song.Mime = kind;
      song.Filename = "https://example.invalid/x";
      const QColor text = SongGridTextColor(song, false, false);
      EXPECT_GE(ContrastRatio(text, cell), 4.5) << int(kind) << " " << text.name().toStdString() << " on " << cell.name().toStdString();
    }
    EXPECT_GE(ContrastRatio(QColor(0x80, 0x80, 0x80), cell), 4.5) << "<End of songlist>";
  }
}

TEST_F(MainWindowUseTest, TheVolumesShowTheSavedLevelsAndAClickMovesTheMaster) {
  start();
  MAIN_VOLUME = 55;
  ASSERT_TRUE(SAVE_OPTIONS());
  stopProcess();
  start();
  TwMainW& w = *wMainW;
  w.resize(1280, 720);
  settle();
  EXPECT_EQ(w.TrackMainVolume->value(), 55);
  EXPECT_EQ(w.ButtonMute->text(), "Melody ON") << "the melody plays at start";
  for (QSlider* s : {w.TrackMainVolume, w.SongVolume, w.SecondTrackVolume}) {
    EXPECT_GE(s->width(), 80) << s->objectName().toStdString();
    EXPECT_GE(s->height(), 15) << s->objectName().toStdString();
  }
  EXPECT_EQ(w.SongVolume->value(), 100);
  QTest::mouseClick(w.TrackMainVolume, Qt::LeftButton, {}, QPoint(w.TrackMainVolume->width() - 3, w.TrackMainVolume->height() / 2));
  EXPECT_GT(w.TrackMainVolume->value(), 55);
  EXPECT_EQ(int(MAIN_VOLUME), w.TrackMainVolume->value());
}

TEST_F(MainWindowUseTest, TheCaptionsShowTheNextSongInItsKindsColourAndTheVisibleBarSeeks) {
  startWithManualEngine();
  TwMainW& w = *wMainW;
  showAt(QSize(1280, 720), true);
  ASSERT_GE(CurrentListSongs.size(), 2u);
  const int kar = rowOf("Demo Karaoke.kar");
  ASSERT_GE(kar, 0);
  // A song with one after it: the next title in the colour of its kind, the two kind names.
  const int first = kar == 0 ? 1 : 0;
  playRow(first);
  step();
  ASSERT_NE(CurrentSong.tipo, mftnone);
  EXPECT_EQ(w.LabelNext->text(), CurrentListSongs[std::size_t(first + 1)].Title);
  EXPECT_EQ(w.LabelNext->palette().color(QPalette::WindowText), SongTypeColor(NextSong));
  EXPECT_EQ(w.LabelCurrent->palette().color(QPalette::WindowText), SongTypeColor(CurrentSong));
  EXPECT_EQ(w.LabelCurrentMime->text(), SongTypeName(CurrentSong.tipo));
  EXPECT_EQ(w.LabelNextMime->text(), SongTypeName(NextSong.tipo));

  playRow(kar);
  ASSERT_EQ(CurrentSong.tipo, mftMidi);
  for (int i = 0; i < 5; ++i) step();
  EXPECT_EQ(w.LabelCurrent->palette().color(QPalette::WindowText), QColor(Qt::white));
  EXPECT_EQ(w.LabelCurrentMime->text(), "Midi");
  EXPECT_EQ(w.ButtonMute->text(), "Melody ON");

  // The bar at the bottom is the one shown, and a click at its middle moves the song there.
  QProgressBar* bar = w.ProgressSeek->isVisible() ? w.ProgressSeek : w.ProgressSeekBottom;
  ASSERT_TRUE(bar->isVisible());
  ASSERT_GT(SongLengthSec, 4);
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() / 2));
  step();
  EXPECT_NEAR(PositionSec, SongLengthSec / 2.0, 1.0);

  // Screenshots of the window playing the karaoke song at a laptop's and a stage screen's size.
  for (QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
    w.resize(size);
    for (int i = 0; i < 3; ++i) step();
    settle();
    EXPECT_EQ(w.size(), size);
    saveShot(w, QString());
  }
}

TEST_F(MainWindowUseTest, AnEmptySlotAsksAndYesOpensTheBrowserAndALongPressThatBooksNothingLeavesNothing) {
  start();
  TwMainW& w = *wMainW;
  BrowserMode = BMT_Play;
  CurrentSonglist = 0;
  SlistSpButtonClick(w, 20);  // an empty list of the database
  ASSERT_EQ(questions.size(), 1);
  EXPECT_TRUE(questions[0].endsWith(Messages[123])) << questions[0].toStdString();
  EXPECT_EQ(BrowserMode, BMT_Folder) << "the browser was asked for, to import a folder";

  // No booking yet: the long press leaves the next "Song Lists" click alone.
  StringGrid1LongTap(w);
  EXPECT_FALSE(w.StopGesture);
  ButtonSongListClick(w);
  EXPECT_TRUE(w.PanelLists->isVisible());

  EXPECT_TRUE(YoutubeCatalogue[1].endsWith("/youtubesongs.html"));
  EXPECT_EQ(YoutubeCatalogue[2], LocalPath + "ytbcat.ctg");
}

TEST_F(MainWindowUseTest, AThreeLineToastShowsWholeUnderTheTimeRow) {
  start();
  TwMainW& w = *wMainW;
  w.resize(1280, 720);
  settle();
  w.Warning("FILE NOT FOUND! \r\n/a/rather/long/folder/of/songs/that/goes/on/and/on/Song.kar\r\nthird line");
  settle();
  ASSERT_TRUE(w.PanelWarning->isVisible());
  QLabel* label = w.LabelWarning;
  EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "every line shows";
  EXPECT_GE(label->height(), 3 * label->fontMetrics().lineSpacing());
  const QRect time(w.LabelTime->mapTo(&w, QPoint(0, 0)), w.LabelTime->size());
  EXPECT_FALSE(w.PanelWarning->geometry().intersects(time));
  EXPECT_GE(w.PanelWarning->y(), w.PanelExtended->mapTo(&w, QPoint(0, w.PanelExtended->height())).y());
  EXPECT_EQ(unreadableTexts(&w).join("\n").toStdString(), "");
}

TEST_F(MainWindowUseTest, RenameWorksRightAfterSaveAndTheF10ToolsTakeTheRowUnderTheCursorOfASearch) {
  start();
  TwMainW& w = *wMainW;
  w.resize(1280, 720);
  F10List = {{"/songs/alpha.kar", 0}, {"/songs/beta.kar", 0}, {"/songs/gamma.kar", 0}, {"/songs/delta.kar", 0}};
  SaveF10List(F10ListFilePath);
  CurrentSonglist = SlotF10List;
  ImageSongListClick(w);  // the F10 list at once
  settle();
  ASSERT_EQ(CurrentListSongs.size(), 4u);

  // Saved under a name, then renamed.
  w.EditF10Name->setText("Party");
  w.ButtonSaveF10->click();
  EXPECT_EQ(F10_CURRENTNAME, "Party");
  EXPECT_TRUE(QFileInfo::exists(StoreFolder + "/Party.f10"));
  w.EditF10Name->setText("Wedding");
  messages.clear();
  w.ButtonF10Rename->click();
  EXPECT_EQ(F10_CURRENTNAME, "Wedding");
  EXPECT_TRUE(QFileInfo::exists(StoreFolder + "/Wedding.f10"));
  EXPECT_FALSE(QFileInfo::exists(StoreFolder + "/Party.f10"));
  EXPECT_FALSE(messages.contains("List do not exist. Save before"));

  // A search shows beta and delta; Del on the second row takes delta (not the list's second entry), and saves.
  w.EditSearch->setText("ta.");
  OPEN_SONGLIST("ta.", false);
  ASSERT_EQ(CurrentListSongs.size(), 2u);
  MoveGridSelection(1, true);
  ASSERT_EQ(GetCurrentSongIndex(), 1);
  QFile::remove(F10ListFilePath);
  w.ButtonDelF10->click();
  ASSERT_EQ(F10List.size(), 3u);
  EXPECT_EQ(F10List[0].filename, "/songs/alpha.kar");
  EXPECT_EQ(F10List[1].filename, "/songs/beta.kar");
  EXPECT_EQ(F10List[2].filename, "/songs/gamma.kar");
  EXPECT_TRUE(QFileInfo::exists(F10ListFilePath)) << "saved in every case";
  ASSERT_EQ(CurrentListSongs.size(), 1u) << "the search shown stays";
  EXPECT_EQ(CurrentListSongs[0].Filename, "/songs/beta.kar");

  // Add from a searched demo list in pages of columns: the song under the cursor goes in.
  SONGLIST_BOTTOM = true;
  CurrentSonglist = SlotDemoSongs;
  w.EditSearch->setText("LRC");
  OPEN_SONGLIST("LRC", false);
  ASSERT_FALSE(CurrentListSongs.empty());
  const int last = int(CurrentListSongs.size()) - 1;
  MoveGridSelection(last, true);
  w.ButtonAddF10->click();
  EXPECT_EQ(F10List.back().filename, CurrentListSongs[std::size_t(last)].Filename);
}

}  // namespace
}  // namespace zv::test
