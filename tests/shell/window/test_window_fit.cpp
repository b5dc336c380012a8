// Every window a user opens from the main window, through the real start-up and the buttons a user
// clicks, on a screen of a real size (1280x720; ctest runs these again on 1920x1080 and on two screens):
// its frame inside the screen's available area and every caption whole; the karaoke monitor on the
// second screen when there is one; and a pointer resting on a control with a hint shows that hint.
#include "../demo_songs_fixture.h"

#include "editor/karaoke_editor_window.h"
#include "library/songs/songlist_slots.h"
#include "lyrics/karaoke_monitor.h"
#include "media/browser/browser_state.h"
#include "media/browser/browser_window.h"
#include "playback/messages/messages.h"
#include "playback/messages/questions.h"
#include "shell/mixer/mixer_panel.h"
#include "shell/panels/karaoke_panel.h"
#include "shell/panels/song_search.h"
#include "shell/panels/songlist_panel.h"
#include "window_fit_check.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QTest>
#include <QToolTip>
#include <QWindow>

#include <functional>
#include <vector>

namespace zv::test {
namespace {

class WindowFitTest : public DemoSongsTest {
protected:
  void SetUp() override {
    DemoSongsTest::SetUp();
    if (IsSkipped()) return;
    oldHook_ = SetQuestionHook([](const TQuestion&) -> std::optional<TQuestionReply> {
      return TQuestionReply{TAnswer::No, {}, {}};
    });
  }
  void TearDown() override {
    if (!IsSkipped()) {
      QToolTip::hideText();
      if (FormKaraokeEditor) FormKaraokeEditor->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      SetQuestionHook(std::move(oldHook_));
      PlayerStreams = {};
      TrackStreams = {};
    }
    DemoSongsTest::TearDown();
  }

  static QSet<QWidget*> shownWindows() {
    QSet<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup) out.insert(w);
    return out;
  }
  // The window that `click` opens: the one shown that was not before. The program's clock moves on while
  // the test waits, as a user's time passes (the database window is made on the turn after the click).
  QWidget* opened(const std::function<void()>& click) {
    const QSet<QWidget*> before = shownWindows();
    click();
    QWidget* found = nullptr;
    waitFor([&] {  // a window that reads the database opens in a while on a loaded machine
      clock.advance(20);
      for (QWidget* w : shownWindows())
        if (!before.contains(w)) found = w;
      return found != nullptr;
    }, 10000);
    return found;
  }
  static void activate(QWidget* window) {
    window->raise();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    processUntil([window] { return window->isActiveWindow(); });
  }

  // The pointer moves onto `c`. The move goes to the window holding it, as the desktop sends it to the
  // window on top (a move by the cursor's position reaches the first window there on the offscreen
  // screen: the main one). Moves sent to an offscreen window reach the control under the pointer but
  // never tell the control it came from that it was left, as a desktop does: the census tells it, so
  // that a control that reacts to the pointer resting on it (the seek bar) sees the pointer go.
  static void pointAt(QWidget* c, QPoint at) {
    static QPointer<QWidget> under;
    if (under && under != c) {
      QEvent leave(QEvent::Leave);
      QCoreApplication::sendEvent(under, &leave);
    }
    under = c;
    QWidget* window = c->window();
    QTest::mouseMove(window->windowHandle(), c->mapTo(window, at));
  }

  // Runs the event loop until `done` or `ms` passed (a hint wakes after the style's delay).
  template <class Pred>
  static bool waitFor(Pred done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) QTest::qWait(20);
    return done();
  }

  // The pointer rests on every enabled control of `window` that has a hint: the hint shows.
  static QStringList silentHints(QWidget* window) {
    QStringList silent;
    activate(window);
    QList<QPointer<QWidget>> controls;  // a hover may rebuild a panel: its old controls go
    for (QWidget* c : window->findChildren<QWidget*>()) controls << c;
    for (const QPointer<QWidget>& c : controls) {
      QToolTip::hideText();
      waitFor([] { return !QToolTip::isVisible(); }, 2000);
      if (!c || !c->isVisible() || !c->isEnabled() || c->window() != window || c->toolTip().isEmpty()) continue;
      const QPoint middle = c->rect().center();
      if (!c->visibleRegion().contains(middle)) continue;  // scrolled out of its view: the user scrolls first
      if (QWidget* under = QApplication::widgetAt(c->mapToGlobal(middle)); under != c && !c->isAncestorOf(under)) {
        silent << QStringLiteral("%1 lies under %2").arg(c->objectName(), under ? under->objectName() : QStringLiteral("nothing"));
        continue;
      }
      if (!hintShows(c, c->toolTip()) && c)
        silent << QStringLiteral("%1 (\"%2\") shows \"%3\"").arg(c->objectName(), c->toolTip(), QToolTip::isVisible() ? QToolTip::text() : QString());
    }
    QToolTip::hideText();
    return silent;
  }

  // The pointer comes to rest in the middle of `c`: true when `hint` shows there in a while.
  static bool hintShows(const QPointer<QWidget>& c, const QString& hint) {
    const QPoint middle = c->rect().center();
    pointAt(c, middle);
    pointAt(c, middle + QPoint(1, 0));  // a move inside the control wakes the hint
    return waitFor([&] { return c && QToolTip::isVisible() && QToolTip::text() == hint; }, 6000);
  }

  // The program started as a user starts it, the demo list open and its karaoke song playing.
  void startPlaying() {
    startWithManualEngine();
    ASSERT_TRUE(wMainW->isVisible()) << "the start-up shows the main window";
    ButtonMYSONGSClick(*wMainW);
    const int kar = rowOf("Demo Karaoke.kar");
    ASSERT_GE(kar, 0);
    playRow(kar);
    step();
    ASSERT_EQ(CurrentSong.tipo, mftMidi);
  }

  static QString problems(QWidget* window) { return WindowFitProblems(window).join("\n"); }

private:
  QuestionHook oldHook_;
};

TEST_F(WindowFitTest, TheMainWindowOpensInsideTheScreenWhateverItsSize) {
  start();
  ASSERT_NE(wMainW, nullptr);
  ASSERT_TRUE(wMainW->isVisible());
  QCoreApplication::processEvents();
  EXPECT_EQ(problems(wMainW).toStdString(), "");
  EXPECT_TRUE(wMainW->ButtonSongList->isVisible()) << "the bottom bar is on the screen";
  // Shown again after it was made larger than any screen, and placed beyond the screen's corner.
  wMainW->hide();
  wMainW->setGeometry(5000, 5000, 2600, 1600);
  wMainW->show();
  QCoreApplication::processEvents();
  EXPECT_EQ(problems(wMainW).toStdString(), "");
}

TEST_F(WindowFitTest, EveryWindowAUserOpensFitsTheScreenAndShowsItsHints) {
  startPlaying();
  TwMainW& w = *wMainW;
  activate(&w);
  EXPECT_EQ(problems(&w).toStdString(), "") << "the list closed as the song started";
  EXPECT_EQ(silentHints(&w).join("\n").toStdString(), "");
  QTest::mouseClick(w.ButtonMYSONGS, Qt::LeftButton);
  ASSERT_TRUE(processUntil([&w] { return w.StringGrid1->isVisible(); }));
  EXPECT_EQ(problems(&w).toStdString(), "") << "with the list open";
  QTest::mouseClick(w.ButtonSlistClose, Qt::LeftButton);  // closed again, as the song left it
  processUntil([&w] { return !w.StringGrid1->isVisible(); });
  // The mixer beside the open list, then alone.
  QTest::mouseClick(w.ButtonMixer, Qt::LeftButton);
  ASSERT_TRUE(w.PanelMixer->isVisible());
  EXPECT_EQ(problems(&w).toStdString(), "") << "the mixer with the list open";
  EXPECT_EQ(silentHints(&w).join("\n").toStdString(), "") << "the mixer";
  QTest::mouseClick(w.Mixer->ButtonClose, Qt::LeftButton);

  struct Opener {
    const char* name;
    std::function<void()> click;
  };
  const auto click = [](QWidget* button, Qt::MouseButton which = Qt::LeftButton) {
    return [button, which] {
      EXPECT_TRUE(button->isVisible()) << button->objectName().toStdString();
      pointAt(button, button->rect().center());
      QTest::mouseClick(button, which);
    };
  };
  const Opener openers[] = {
      {"options", click(w.ButtonOptions)},
      {"song settings", click(w.ButtonSave)},
      {"file browser", click(w.ButtonOpen)},
      {"database", click(w.DB)},
      {"events editor", click(w.ButtonEvents)},
      {"karaoke editor", click(w.ButtonKarEditor)},
      {"karaoke monitor", click(w.ButtonKarMon)},
      {"background songs", click(w.ButtonBackGround, Qt::RightButton)},
      {"metronome",
       [&w] {
         // The list closes as a song starts (unless the options keep it): the user opens it again.
         pointAt(w.ButtonMYSONGS, w.ButtonMYSONGS->rect().center());
         QTest::mouseClick(w.ButtonMYSONGS, Qt::LeftButton);
         EXPECT_TRUE(processUntil([&w] { return w.EditSearch->isVisible(); })) << "the list's search bar shows";
         pointAt(w.EditSearch, w.EditSearch->rect().center());
         QTest::mouseClick(w.EditSearch, Qt::LeftButton);
         QTest::keyClicks(w.EditSearch, "metronome");
         pointAt(w.SongSearch->ButtonSearch, w.SongSearch->ButtonSearch->rect().center());
         QTest::mouseClick(w.SongSearch->ButtonSearch, Qt::LeftButton);
       }},
      {"exit question", click(w.ButtonCloseApp)},
  };
  for (const Opener& o : openers) {
    SCOPED_TRACE(o.name);
    activate(&w);
    const QPointer<QWidget> window(opened(o.click));  // the editor deletes itself once closed
    if (!window) {
      ADD_FAILURE() << "no window opened";
      continue;
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(problems(window.data()).toStdString(), "");
    EXPECT_EQ(silentHints(window.data()).join("\n").toStdString(), "");
    if (window == FormKaraokeMonitor) {
      // On a second screen when there is one, else on the main window's.
      const bool two = QGuiApplication::screens().size() > 1;
      EXPECT_EQ(window->screen() != w.screen(), two);
    }
    window->close();
    waitFor([&] {  // the database window closes in steps on later turns
      clock.advance(20);
      return (!window || !window->isVisible()) && w.isVisible();
    }, 10000);
    if (!w.EditSearch->text().isEmpty()) {
      w.EditSearch->clear();
      QCoreApplication::processEvents();
    }
  }
}

// The hints the program gives its controls, each shown as the pointer rests on its control in the real
// window, reached by the clicks a user makes.
TEST_F(WindowFitTest, EachControlShowsItsHint) {
  startPlaying();
  TwMainW& w = *wMainW;
  const int kar = rowOf("Demo Karaoke.kar");
  MoveGridSelection(kar, true);
  w.KaraokePanel->ButtonBookClick();  // a next song, so that the cue button can be used
  ASSERT_TRUE(processUntil([&w] { return w.ButtonPre->isEnabled(); }));
  const auto clickOn = [](QWidget* c) {
    pointAt(c, c->rect().center());
    QTest::mouseClick(c, Qt::LeftButton);
  };
  struct Place {
    const char* name;
    std::function<QWidget*()> open;  // the window that holds the controls, shown
    std::vector<std::pair<const char*, QString>> hints;
  };
  QPointer<QWidget> database;
  const Place places[] = {
      {"main window", [&w] { return &w; },
       {{"ButtonMixer", "Mixer / Edit [X]"}, {"DB", "Database [Ctrl + Alt + D]"}, {"ButtonEvents", "Events"},
        {"ButtonKarEditor", "Lyrics and Chords Editor"}, {"ButtonCreateZmt", "Create audio multi-track (ZMT)"},
        {"ButtonPre", "Headphone Cue [J]"}}},
      {"cue panel", [&] { clickOn(w.ButtonPre); return processUntil([&w] { return w.PanelPreascolto->isVisible(); }) ? &w : nullptr; },
       {{"ButtonPreTest", "Test cue point [H]"}, {"ButtonPreSet", "Set cue point [J]"},
        {"ButtonCueRW", "Cue Rew [CTRL + R]"}, {"ButtonCueFW", "Cue FFw [CTRL + F]"},
        {"ButtonPre", "Headphone Cue [Enter] to close and set, [ESC] to close"}}},
      {"mixer", [&] {
         clickOn(w.ButtonPre);  // the cue panel closed
         clickOn(w.ButtonMixer);
         return processUntil([&w] { return w.PanelMixer->isVisible(); }) ? &w : nullptr;
       },
       {{"EditStartPoint", "Use mouse wheel or keys"}, {"ButtonSet", "Set [Enter]"}, {"ButtonStartTest", "Test start point"},
        {"ButtonPointRw", "-50 ms"}, {"ButtonPointFW", "+ 50 ms"}, {"ButtonRecordStartPoint", "Record start point realtime"},
        {"ButtonCancStart", "Delete start point"}}},
      {"database", [&] {
         clickOn(w.Mixer->ButtonClose);
         database = opened([&] { clickOn(w.DB); });
         return database.data();
       },
       {{"SpeedNewDB", "Create new and empty database"}, {"SpeedLoadDB", "Open an existing database"},
        {"SpeedSaveDB", "Save database with name"}, {"SpeedImportSongs", "Import (add) song/s to database"},
        {"SpeedWebReceive", "Download database online"}, {"SpeedWebSend", "Upload database online"},
        {"SpeedWebSettings", "Database online syncro options"}}},
      {"web sync options", [&]() -> QWidget* {
         if (!database) return nullptr;
         QWidget* options = opened([&] { clickOn(database->findChild<QWidget*>("SpeedWebSettings")); });
         return options;
       },
       {{"ButtonReset", "Set path to default"}, {"ButtonAccountManager", "Web space and online account management"}}},
      {"karaoke editor", [&]() -> QWidget* {
         for (QWidget* open : shownWindows())
           if (open != &w) open->close();
         QCoreApplication::processEvents();
         return opened([&] { clickOn(w.ButtonKarEditor); });
       },
       {{"BtnZoomOut", "Zoom Out"}, {"TrackZoom", "Zoom"}, {"BtnZoomIn", "Zoom In"}, {"BtnDelete", "Delete [Canc]"},
        {"BtnOptimize", "Auto optimize"}, {"BtnUndo", "Undo [Ctrl + Z]"}, {"BtnLockPosition", "Lock movement"},
        {"BtnBlockFontInc", "Increase font (Editor)"}, {"BtnBlockFontDec", "Decrease font (Editor)"},
        {"BtnSyncroFontInc", "Increase font (text/preview)"}, {"BtnSyncroFontDec", "Decrease font (text/preview)"},
        {"BtnSave", "Save song"},
        {"BtnNewSyncroLyrics", "\"LYRICS\" Start a new sync\r\n(Delete all and sync)"},
        {"BtnNewSyncroChords", "\"CHORDS\" Start a new sync\r\n(Delete all and sync)"},
        {"BtnAddSyncroLyrics", "\"LYRICS\" Add to current sync\r\n(Add without deleting existing parts)"},
        {"BtnAddSyncroChords", "\"CHORDS\" Add to current sync\r\n(Add without deleting existing parts)"},
        {"BtnInsertSyl", "Insert syllable"}, {"BtnInsertChord", "Insert chord"}, {"BtnInsertNL", "Insert line break"},
        {"BtnEdit", "Edit text (F2)"}, {"BtnLowercase", "Convert to lowercase"}, {"BtnUppercase", "Convert to uppercase"}}},
      {"file browser", [&]() -> QWidget* {
         if (FormKaraokeEditor) FormKaraokeEditor->close();
         activate(&w);
         return opened([&] { clickOn(w.ButtonOpen); });
       },
       {{"ButtonParent", "Parent folder [CTRL + Backspace]"}, {"ButtonSearch", "Scan folder and sub folders"}}},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(place.name);
    QWidget* window = place.open();
    ASSERT_NE(window, nullptr) << "the window or panel opens";
    activate(window);
    for (const auto& [name, hint] : place.hints) {
      QToolTip::hideText();
      waitFor([] { return !QToolTip::isVisible(); }, 2000);
      const QPointer<QWidget> c = window->findChild<QWidget*>(QLatin1String(name));
      if (!c || !c->isVisible()) {
        ADD_FAILURE() << name << " is not shown";
        continue;
      }
      EXPECT_EQ(c->toolTip().toStdString(), hint.toStdString()) << name;
      // Scrolled out of its view (the mixer's column on a small screen): the user scrolls to it first.
      for (QWidget* p = c->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p)) area->ensureWidgetVisible(c);
      QCoreApplication::processEvents();
      EXPECT_TRUE(hintShows(c, hint)) << name << " shows \"" << (QToolTip::isVisible() ? QToolTip::text() : QString()).toStdString() << "\"";
    }
  }
  QToolTip::hideText();
}

TEST_F(WindowFitTest, ThePaintedCaptionsFitTheirButtons) {
  startWithManualEngine();
  TwMainW& w = *wMainW;
  QCoreApplication::processEvents();
  // The background songs button paints its caption at 12 points, with "ON" while it is on.
  QFont large = w.ButtonBackGround->font();
  large.setPointSize(12);
  const QFontMetrics fm(large);
  for (const QString& caption : {Messages[186], Messages[186] + " ON"}) {
    EXPECT_LE(fm.horizontalAdvance(caption), w.ButtonBackGround->width()) << caption.toStdString();
    EXPECT_LE(fm.height(), w.ButtonBackGround->height()) << caption.toStdString();
  }
  // The browser's selection button paints two words at 10 points, wrapped.
  QTest::mouseClick(w.ButtonOpen, Qt::LeftButton);
  ASSERT_TRUE(processUntil([] { return FormBrowserIos && FormBrowserIos->isVisible(); }));
  QWidget* selection = FormBrowserIos->ButtonSelection;
  ASSERT_TRUE(selection->isVisible());
  QFont small = selection->font();
  small.setPointSize(10);
  const QRect face = selection->rect().adjusted(2, 2, -2, -2);
  for (const char* caption : {"Selection Mode", "Selection Mode ON"}) {
    const QRect needed = QFontMetrics(small).boundingRect(face, Qt::AlignCenter | Qt::TextWordWrap, caption);
    EXPECT_TRUE(face.contains(needed)) << caption << ": " << needed.width() << "x" << needed.height() << " in "
                                       << face.width() << "x" << face.height();
  }
  FormBrowserIos->close();
}

}  // namespace
}  // namespace zv::test
