// The main window clicked as a user clicks it: each control at its own place on a 1280x720 screen,
// through the real start-up, with a song playing. Every visible control answers with something the user
// sees, the full-screen view's shortcuts lead back to the lists, every slot of the chooser answers, the
// options window stops the song only for a MIDI change, the cue leaves the next song alone, and a click
// on a tempo button is one step however short.
#include "demo_songs_fixture.h"

#include "library/lists/current_list.h"
#include "library/lists/song_selection.h"
#include "library/songs/songlist_slots.h"
#include "platform/desktop/url_open.h"
#include "playback/messages/messages.h"
#include "playback/messages/questions.h"
#include "playback/services/shell_services.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "playback/state/shell_state.h"
#include "playback/transport/transport.h"
#include "shell/panels/karaoke_panel.h"
#include "shell/panels/next_song_box.h"
#include "shell/panels/songlist_panel.h"
#include "shell/tick/tick_state.h"
#include "shell/windows/options_window.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <map>
#include <set>

namespace zv::test {
namespace {

// What the user can see of the program: every shown window and the state of each control in it, and
// the player's own state, by widget.
std::map<QString, QString> view() {
  std::map<QString, QString> lines;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    lines["window " + top->objectName() + QString::number(quintptr(top), 16)] = top->windowTitle();
    for (QWidget* w : top->findChildren<QWidget*>()) {
      if (!w->isVisibleTo(top) || w->window() != top) continue;
      QString line = w->isEnabled() ? "" : " disabled";
      if (auto* l = qobject_cast<QLabel*>(w)) line += " '" + l->text() + "'";
      if (auto* b = qobject_cast<QAbstractButton*>(w))
        line += " '" + b->text() + "'" + (b->isChecked() ? " checked" : "") + " " + b->toolTip();
      if (auto* s = qobject_cast<QAbstractSlider*>(w)) line += " " + QString::number(s->value());
      if (auto* c = qobject_cast<QComboBox*>(w)) line += " " + c->currentText();
      if (auto* e = qobject_cast<QLineEdit*>(w)) line += " '" + e->text() + "'";
      if (auto* t = qobject_cast<QTableWidget*>(w))
        line += QString(" %1x%2 at %3").arg(t->rowCount()).arg(t->columnCount()).arg(t->currentRow());
      const QFont f = w->font();
      line += QString(" %1%2 %3").arg(f.pointSize()).arg(f.bold() ? "b" : "").arg(w->palette().color(QPalette::ButtonText).name());
      lines[w->objectName() + " " + QString::number(quintptr(w), 16)] = line;
    }
  }
  lines["player"] = QString("%1 %2 key %3 tempo %4 list %5 next %6/%7/%8 cue %9 back songs %10")
                        .arg(CurrentSong.filename)
                        .arg(PlayerActiveState)
                        .arg(KeyShift)
                        .arg(TempoFactor)
                        .arg(CurrentSonglist)
                        .arg(NextSong.filename)
                        .arg(NextSong.OvTempo)
                        .arg(NextSong.OvTone)
                        .arg(CueStream != 0)
                        .arg(BackgroundMusicOn);  // the button paints its own look for it
  return lines;
}

// The entries of `after` that differ from `before`, leaving out those in `noisy`.
QStringList changes(const std::map<QString, QString>& before, const std::map<QString, QString>& after,
                    const std::set<QString>& noisy = {}) {
  QStringList out;
  std::set<QString> keys;
  for (const auto& [k, v] : before) keys.insert(k);
  for (const auto& [k, v] : after) keys.insert(k);
  for (const QString& k : keys) {
    if (noisy.count(k)) continue;
    const auto a = before.find(k), b = after.find(k);
    const QString was = a == before.end() ? "(none)" : a->second, now = b == after.end() ? "(none)" : b->second;
    if (was != now) out << k;
  }
  return out;
}

// The widget a click at `local` in `control` lands on: the topmost one at that place of its window.
QWidget* underPointer(QWidget* control, QPoint local) {
  QWidget* window = control->window();
  QWidget* hit = window->childAt(control->mapTo(window, local));
  return hit ? hit : window;
}

class ClicksOnScreenTest : public DemoSongsTest {
protected:
  void SetUp() override {
    DemoSongsTest::SetUp();
    if (IsSkipped()) return;
    previousHook = SetQuestionHook([this](const TQuestion& q) -> std::optional<TQuestionReply> {
      questions << q.text;
      return TQuestionReply{TAnswer::No, {}, {}};
    });
    previousOpener = desktop::setUrlOpener([this](const QUrl& url) { opened << url.toString(); });
    previousRevealer = desktop::setFileRevealer([this](const QString& file) { opened << file; });
    // A box that runs its own loop would hold the test: it is answered as a user who says no would.
    modalCloser.setInterval(50);
    QObject::connect(&modalCloser, &QTimer::timeout, [this] {
      if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        ++closedModals;
      }
      if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else modal->close();
        ++closedModals;
      }
    });
    modalCloser.start();
  }
  void TearDown() override {
    modalCloser.stop();
    desktop::setUrlOpener(std::move(previousOpener));
    desktop::setFileRevealer(std::move(previousRevealer));
    SetQuestionHook(std::move(previousHook));
    // The views the clicks left behind are the process's own state: the next program finds them fresh.
    FullScreenView = false;
    ExtendedPanelShown = true;
    BackgroundMusicOn = false;
    TempoUpHeld = TempoDownHeld = NextTempoUpHeld = NextTempoDownHeld = HeldStepTaken = false;
    DemoSongsTest::TearDown();
  }

  static void settle() {
    for (int i = 0; i < 5; ++i) {
      QCoreApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }

  // The program started and shown on the screen with the demo songs open and one of them playing.
  void startPlaying() {
    startWithManualEngine();
    TwMainW& w = *wMainW;
    w.showNormal();
    w.activateWindow();
    settle();
    ButtonMYSONGSClick(w);
    settle();
    const int mp3 = rowOf("Demo Sync Text.mp3");
    ASSERT_GE(mp3, 0);
    playRow(mp3);
    for (int i = 0; i < 5; ++i) step();
    ASSERT_EQ(PlayerActiveState, 1);
    settle();
  }

  // A press and release at the middle of `control`, sent to whatever is there on screen; false (and
  // nothing sent) when another widget covers that place.
  bool click(QWidget* control, Qt::MouseButton button = Qt::LeftButton, int holdMs = 0) {
    const QPoint local = control->rect().center();
    QWidget* hit = underPointer(control, local);
    if (hit != control && !control->isAncestorOf(hit)) {
      covered << control->objectName() + " under " + hit->objectName();
      return false;
    }
    const QPoint at = hit->mapFrom(control->window(), control->mapTo(control->window(), local));
    QTest::mousePress(hit, button, {}, at);
    if (holdMs > 0) QTest::qWait(holdMs);
    // The press may have taken the control away (a panel that hides itself); the release goes where it would.
    if (hit->isVisible()) QTest::mouseRelease(hit, button, {}, at);
    settle();
    return true;
  }

  // Boxes and menus the click opened are answered as a user who says no would; true when there was one.
  bool answerOpenBoxes() {
    bool any = false;
    for (int i = 0; i < 10; ++i) {
      QWidget* popup = QApplication::activePopupWidget();
      QWidget* modal = QApplication::activeModalWidget();
      if (!popup && !modal) break;
      if (popup) popup->close();
      if (modal) {
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else modal->close();
      }
      any = true;
      settle();
    }
    return any;
  }

  // Windows that the click opened go again, and the main window comes back when one of them hid it.
  void closeNewWindows(const std::set<QWidget*>& before) {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && top != wMainW && !before.count(top)) top->close();
    settle();
    answerOpenBoxes();
    if (!wMainW->isVisible()) wMainW->show();
    settle();
  }
  static std::set<QWidget*> shownWindows() {
    std::set<QWidget*> shown;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible()) shown.insert(top);
    return shown;
  }

  QuestionHook previousHook;
  desktop::UrlOpener previousOpener;
  desktop::FileRevealer previousRevealer;
  QTimer modalCloser;
  int closedModals = 0;
  QStringList questions, opened, covered;
};

// Controls whose click shows nothing by design, with the reason.
const std::map<QString, QString> kQuietControls = {
    {"ButtonMYSONGS", "opens the demo list, which every click of the census starts from"},
};

TEST_F(ClicksOnScreenTest, EveryVisibleControlOfTheMainWindowAnswersAClickAtItsPlace) {
  startPlaying();
  TwMainW& w = *wMainW;
  ASSERT_EQ(w.screen()->geometry().size(), QSize(1280, 720));
  std::vector<QPointer<QWidget>> controls;
  for (QWidget* c : w.findChildren<QWidget*>()) {
    // The program's own controls; the scroll bars of its lists are the toolkit's.
    const bool kind = qobject_cast<QAbstractButton*>(c) || qobject_cast<QComboBox*>(c) ||
                      (qobject_cast<QAbstractSlider*>(c) && !qobject_cast<QScrollBar*>(c));
    if (kind && c->isVisible() && c->isEnabled() && c->window() == &w && c->objectName() != "ButtonCloseApp")
      controls.push_back(c);
  }
  ASSERT_GE(controls.size(), 20u);
  QStringList dead, quietButAnswered;
  for (const QPointer<QWidget>& c : controls) {
    if (!c || !c->isVisible() || !c->isEnabled()) continue;  // an earlier click took it away: nothing to click
    const QString name = c->objectName();
    SCOPED_TRACE(name.toStdString());
    // Each click from the same place: the demo list open and a song playing.
    if (CurrentSonglist != SlotDemoSongs || !w.StringGrid1->isVisible()) {
      ButtonMYSONGSClick(w);
      settle();
    }
    if (PlayerActiveState != 1) {
      playRow(rowOf("Demo Sync Text.mp3"));
      step();
      settle();
    }
    if (!c->isVisible() || !c->isEnabled()) continue;
    // What changes by itself while the song plays (times, bars, meters) tells nothing about the click.
    const auto idle = view();
    for (int i = 0; i < 2; ++i) step();
    settle();
    const auto before = view();
    const auto changingAlone = changes(idle, before);
    const std::set<QString> noisy(changingAlone.begin(), changingAlone.end());
    const auto windows = shownWindows();
    const int answered = closedModals + int(questions.size() + messages.size() + opened.size());
    if (!click(c)) continue;
    const bool boxes = answerOpenBoxes();
    for (int i = 0; i < 2; ++i) step();
    settle();
    const QStringList changed = changes(before, view(), noisy);
    const bool effect = boxes || !changed.isEmpty() || closedModals + int(questions.size() + messages.size() + opened.size()) != answered;
    const bool quiet = kQuietControls.count(name) > 0;
    if (!effect && !quiet) dead << name + " (" + c->metaObject()->className() + " in " + c->parentWidget()->objectName() + ")";
    if (effect && quiet) quietButAnswered << name + ": " + changed.join(", ");
    closeNewWindows(windows);
  }
  EXPECT_EQ(covered.join("\n").toStdString(), "") << "a control another one covers cannot be clicked";
  EXPECT_EQ(dead.join("\n").toStdString(), "") << "controls whose click shows nothing";
  EXPECT_EQ(quietButAnswered.join("\n").toStdString(), "") << "listed as doing nothing, yet they answered";
}

TEST_F(ClicksOnScreenTest, TheFullScreenShortcutsLeadBackToTheListsAndTheChooser) {
  startPlaying();
  TwMainW& w = *wMainW;
  HideSongList();
  settle();
  QTest::mouseDClick(w.PanelKaraoke, Qt::LeftButton, {}, w.PanelKaraoke->rect().center());
  settle();
  ASSERT_TRUE(FullScreenView);
  EXPECT_FALSE(w.StatusBar1->isVisible());
  QLabel* list = w.KaraokePanel->ImageSongList;
  QLabel* lists = w.KaraokePanel->ImageSlistChng;
  ASSERT_TRUE(list->isVisible());
  ASSERT_TRUE(lists->isVisible());

  ASSERT_TRUE(click(lists));
  EXPECT_TRUE(w.PanelLists->isVisible()) << "the chooser, on the player bar it needs";
  EXPECT_TRUE(w.StatusBar1->isVisible());
  SlistSpButtonClick(w, -255);
  settle();

  ASSERT_TRUE(click(list));
  EXPECT_TRUE(w.StringGrid1->isVisible()) << "the open list again";
  EXPECT_EQ(CurrentSonglist, SlotDemoSongs);
  EXPECT_GT(w.StringGrid1->rowCount(), 0);
}

TEST_F(ClicksOnScreenTest, EverySlotButtonOfTheChooserAnswersAndAnEmptyOneAsksToImport) {
  startPlaying();
  TwMainW& w = *wMainW;
  for (int n : {0, 1, 2, 5}) {  // (the F10 slot shows the F10 lists on the function keys instead)
    SCOPED_TRACE(n);
    click(w.ButtonSongList);
    ASSERT_TRUE(w.PanelLists->isVisible());
    QPushButton* slot = w.SlistSpButton[std::size_t(n)];
    ASSERT_TRUE(slot->isVisible());
    questions.clear();
    ASSERT_TRUE(click(slot));
    EXPECT_EQ(CurrentSonglist, n);
    ASSERT_EQ(questions.size(), 1) << "an empty list of the database asks to import";
    EXPECT_TRUE(questions[0].contains(Messages[123])) << questions[0].toStdString();
  }
}

// A click on an empty slot always asks to import, however the click comes: fifty of them, the pointer
// coming onto the slot from the chooser's button, some of the times resting on the chooser beside the
// slots a while first, each held a little longer or shorter as a hand does, with the songs playing on
// into the next ones meanwhile.
TEST_F(ClicksOnScreenTest, FiftyClicksOnEmptySlotsEachBringTheQuestion) {
  startPlaying();
  TwMainW& w = *wMainW;
  const auto pointAt = [&w](QWidget* c, QPoint at) { QTest::mouseMove(w.windowHandle(), c->mapTo(&w, at)); };
  QStringList missed;
  for (int i = 0; i < 50; ++i) {
    const int n = (i * 7) % 9;  // slots 1 to 9 of the first group (the tenth is the F10 list)
    pointAt(w.ButtonSongList, w.ButtonSongList->rect().center());
    ASSERT_TRUE(click(w.ButtonSongList));
    ASSERT_TRUE(w.PanelLists->isVisible());
    QPushButton* slot = w.SlistSpButton[std::size_t(n)];
    pointAt(slot, slot->rect().center());
    if (i % 5 == 4) {
      // Onto the chooser beside the slots (its group buttons' column), longer than its auto-hide waits.
      pointAt(w.PanelLists, QPoint(w.PanelLists->width() - 30, 4));
      for (int t = 0; t < 30; ++t) step();
      pointAt(slot, slot->rect().center());
    }
    for (int t = 0; t < i % 4; ++t) step();  // the user takes a moment
    questions.clear();
    if (!w.PanelLists->isVisible()) {
      missed << QString("click %1: the chooser closed before it").arg(i);
      continue;
    }
    ASSERT_TRUE(click(slot, Qt::LeftButton, (i * 37) % 300)) << covered.join(", ").toStdString();
    step();
    if (questions.size() != 1 || CurrentSonglist != n)
      missed << QString("click %1 on slot %2: %3 questions, list %4").arg(i).arg(n).arg(questions.size()).arg(CurrentSonglist);
  }
  EXPECT_EQ(missed.join("\n").toStdString(), "");
}

TEST_F(ClicksOnScreenTest, TheOptionsWindowStopsTheSongOnlyForAMidiChange) {
  startPlaying();
  TwMainW& w = *wMainW;
  const QString song = CurrentSong.filename;
  ASSERT_NE(Form2, nullptr);
  for (const char* end : {"ButtonClose", "ButtonApply"}) {
    SCOPED_TRACE(end);
    ASSERT_TRUE(click(w.ButtonOptions));
    ASSERT_TRUE(Form2->isVisible());
    // The list's rows and a colour, as the user changed them.
    auto* rows = Form2->findChild<QSpinBox*>("NumberBoxRow");
    auto* colour = Form2->findChild<QComboBox*>("ColorComboBoxFore");
    ASSERT_NE(rows, nullptr);
    ASSERT_NE(colour, nullptr);
    rows->setValue(rows->value() + 1);
    colour->setCurrentIndex((colour->currentIndex() + 1) % colour->count());
    QPushButton* done = Form2->findChild<QPushButton*>(end);
    ASSERT_NE(done, nullptr);
    ASSERT_TRUE(click(done));
    for (int i = 0; i < 3; ++i) step();
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(CurrentSong.filename, song);
    EXPECT_EQ(PlayerActiveState, 1) << "the song plays on";
  }
}

TEST_F(ClicksOnScreenTest, CueOnTheNextSongPlaysItOnTheSideAndLeavesItBooked) {
  startPlaying();
  TwMainW& w = *wMainW;
  const int kar = rowOf("Demo Karaoke.kar");
  ASSERT_GE(kar, 0);
  MoveGridSelection(kar, true);
  w.KaraokePanel->ButtonBookClick();  // the karaoke song booked as the next one
  settle();
  const QString next = w.LabelNext->text();
  ASSERT_NE(next, "STOP");
  ASSERT_TRUE(w.ButtonPre->isEnabled());
  ASSERT_TRUE(click(w.ButtonPre));
  for (int i = 0; i < 3; ++i) step();
  EXPECT_TRUE(w.PanelPreascolto->isVisible());
  EXPECT_NE(CueStream, 0u);
  EXPECT_EQ(w.LabelNext->text(), next);
  EXPECT_FALSE(NextSongIsStop);
  ASSERT_TRUE(click(w.ButtonPre));
  step();
  EXPECT_FALSE(w.PanelPreascolto->isVisible());
  EXPECT_EQ(w.LabelNext->text(), next);
}

TEST_F(ClicksOnScreenTest, AQuickClickOnATempoButtonIsOneStepAndAHoldGoesOn) {
  startPlaying();
  TwMainW& w = *wMainW;
  // Clicks shorter than a tick, and between the ticks: one step each, all alike.
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(click(w.ButtonTempoPiu));
    step();
    EXPECT_NEAR(TempoFactor, 1.0 + 0.01 * i, 1e-9) << "click " << i;
  }
  ASSERT_TRUE(click(w.ButtonTempoMeno));
  step();
  EXPECT_NEAR(TempoFactor, 1.02, 1e-9);
  // A right click puts the song's own tempo back.
  ASSERT_TRUE(click(w.ButtonTempoPiu, Qt::RightButton));
  EXPECT_NEAR(TempoFactor, 1.0, 1e-9);

  // Held for ten ticks: the press, then one step a tick from the second.
  const QPoint at = w.ButtonTempoPiu->rect().center();
  QTest::mousePress(w.ButtonTempoPiu, Qt::LeftButton, {}, at);
  for (int i = 0; i < 10; ++i) step();
  QTest::mouseRelease(w.ButtonTempoPiu, Qt::LeftButton, {}, at);
  step();
  EXPECT_NEAR(TempoFactor, 1.10, 1e-9);
  SetTempoFactor(1.0);
}

}  // namespace
}  // namespace zv::test
