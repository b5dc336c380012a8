// The YouTube player against a fake browser: the answers, the poll and the end of a video, stop and
// seeks, the start address, the version check (against the fake HTTPS service) and the ".YTB" files.
#include "library/web/web_service_settings.h"
#include "media/media_host.h"
#include "media/media_layer.h"
#include "media/youtube/youtube_address.h"
#include "media/youtube/youtube_link.h"
#include "media/youtube/youtube_player.h"
#include "media/youtube/youtube_state.h"
#include "media/youtube/youtube_window.h"
#include "playback/gui/widget_scale.h"
#include "playback/messages/log.h"
#include "playback/messages/questions.h"
#include "playback/midi/sound_banks.h"
#include "playback/services/shell_services.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "playback/state/shell_state.h"
#include "playback/text/text_helpers.h"
#include "../playback/log_capture.h"

#include "fake_https_server.h"
#include "fake_web_browser.h"
#include "qt_file_fixtures.h"
#include "test_support.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace zv::test {
namespace {

// Answers the player's calls to the main window and records them. playImage is -1 while untouched,
// `resets` keeps the argument of each ResetInterface call in order, and a caption set with
// SetNextCaption comes back from NextCaption.
class RecordingYoutubeShell : public ShellServices {
public:
  void SetPlayButtonImage(int index) override { playImage = index; }
  QString CurrentCaption() const override { return current; }
  QString NextCaption() const override { return next; }
  void ResetInterface(bool keep) override { resets << keep; }
  void SetNextCaption(const QString& t) override { next = t; }
  QWidget* DialogParent() const override { return nullptr; }
  int playImage = -1;
  QString current = QStringLiteral("Current Song");
  QString next = QStringLiteral("Next Song");
  QList<bool> resets;
};

// Hands the fake browser to the form and records what the player shows in the main window. It
// holds a reference, so the browser has to outlive it; the fixture declares the browser first. A
// progress of -1 means that nothing was written.
class RecordingHost : public MediaHost {
public:
  explicit RecordingHost(WebBrowser& b) : browser(b) {}
  WebBrowser* MainWebBrowser() override { return &browser; }
  void SetLabelTime(const QString& t) override { labelTime = t; }
  void SetProgressSeekBottom(double p) override { progress = p; }
  void CloseWithoutQuestion() override { ++closes; }
  WebBrowser& browser;
  QString labelTime;
  double progress = -1;
  int closes = 0;
};

// Runs the real form and player functions against two fake browsers, one for the player page and
// one for the catalogue. The tests play the page's part: they pass answers in, call the timer's
// handler by hand and read the commands sent. Each install call returns what was there before, and
// TearDown puts it back.
class YoutubeTest : public ::testing::Test {
protected:
  void SetUp() override {
    SET_DEFAULT_OPTIONS();
    resetGlobals();
    oldShell_ = InstallShellServices(&shell);
    oldHost_ = InstallMediaHost(&host);
    oldPresenter_ = SetInfoMessagePresenter([this](const QString& t) { boxes << t; });
    oldMedia_ = InstallMediaServices(nullptr);
    InstallMediaLayer();
    // The form takes its browser from the media host, so the host must be installed before it is
    // built; the next line checks that it got the fake.
    form = std::make_unique<TFormYoutube>();
    ASSERT_EQ(form->TMSFNCWebBrowser, &browser);
    form->CatalogueBrowser = &catalogue;
  }
  void TearDown() override {
    // The form goes first, while the shell, the host and the media services it uses are still
    // installed.
    form.reset();
    InstallMediaServices(oldMedia_);
    SetInfoMessagePresenter(std::move(oldPresenter_));
    InstallMediaHost(oldHost_);
    InstallShellServices(oldShell_);
    // A test's hook may refer to that test's local variables, so it must not stay installed.
    SetQuestionHook({});
    resetGlobals();
  }
  // The player's state lives in globals. Clearing them both before and after a test keeps one
  // test's song, flags or seconds out of the next.
  static void resetGlobals() {
    YtbVersionOk = YtbVersionCheckFailed = YtbTermsAccepted = YtbPlayAfterTerms = YtbScriptInjected = false;
    YtbPlayerUrl.clear();
    YtbLastCode.clear();
    YtbStartSeconds = YtbDuration = YtbCurrentTime = 0;
    // Not 0, which is the state of a video that has ended.
    YtbPlayerState = -1;
    CurrentSong = {};
    NextSong = {};
    NextSongIsStop = true;
    CurrentSlotLoop = false;
    PlaybackEnded = PlayNextRequested = false;
    StartPositionMs = 0;
    KeyShift = 0;
    SongVolume = 100;
    InitDone = CloseOnShow = false;
    ShowRemainingTime = SeekBarHover = false;
  }
  // A page loaded for a YouTube song, as ShowYoutube leaves it.
  void playing() {
    CurrentSong.tipo = mftYTB;
    YtbPlayerUrl = QStringLiteral("https://example.invalid/page");
    ShowYoutube();
    // Drops the commands sent while the page was being shown, so a test sees only those it causes.
    browser.takeCommands();
  }

  FakeWebBrowser browser;
  FakeWebBrowser catalogue;
  RecordingYoutubeShell shell;
  RecordingHost host{browser};
  QStringList boxes;
  std::unique_ptr<TFormYoutube> form;

private:
  ShellServices* oldShell_ = nullptr;
  MediaHost* oldHost_ = nullptr;
  InfoMessagePresenter oldPresenter_;
  MediaServices* oldMedia_ = nullptr;
};

// The information boxes arrive through the event queue.
void boxesArrive() { QCoreApplication::processEvents(); }

TEST_F(YoutubeTest, AnswersAsATable) {
  playing();
  KeyShift = 2;
  struct Case {
    const char* answer;
    int state;  // YtbPlayerState after it
    int image;  // the main window's play image, -1: untouched
    const char* button;
  } cases[] = {
      {"ytb_stat|1", 1, 1, "Pause"}, {"\"2\"", 2, 0, "Play"}, {"1", 1, 1, "Pause"}, {"ytb_stat:2", 2, 0, "Play"},
      {"garbage", 2, -1, "Play"},    {"", 2, -1, "Play"},
  };
  // The rows build on each other: "garbage" and the empty answer keep state 2 and the "Play" text
  // of the row before them, and leave the main window's image alone.
  for (const Case& c : cases) {
    shell.playImage = -1;
    form->JresultAction(QString::fromLatin1(c.answer));
    EXPECT_EQ(YtbPlayerState, c.state) << c.answer;
    EXPECT_EQ(shell.playImage, c.image) << c.answer;
    EXPECT_EQ(form->ButtonPlay->text(), QString::fromLatin1(c.button)) << c.answer;
  }
  // The page loaded the video: key, volume, play, and the duration on the next tick only.
  form->JresultAction(QStringLiteral("ytb_stat|-1"));
  EXPECT_EQ(YtbPlayerState, -1);
  const QStringList sent = browser.takeCommands();
  ASSERT_EQ(sent.size(), 3);
  EXPECT_EQ(sent[0], QStringLiteral("setPitch(2)"));
  EXPECT_TRUE(sent[1].startsWith(QStringLiteral("setPlayerVolume(")));
  EXPECT_EQ(sent[2], QStringLiteral("playVideo()"));
  // The question for the duration takes the place of one ordinary poll; the tick after it asks
  // something else again.
  form->TimerEventTimer();
  EXPECT_EQ(browser.takeCommands(), QStringList{QStringLiteral("getDuration()")});
  form->TimerEventTimer();
  EXPECT_NE(browser.takeCommands(), QStringList{QStringLiteral("getDuration()")});
  // Without a key shift and with NO_AUTOSTART: the volume only.
  KeyShift = 0;
  NO_AUTOSTART = true;
  // A bare "-1" counts like "ytb_stat|-1". Key shift 0 leaves out setPitch, and NO_AUTOSTART
  // leaves out playVideo.
  form->JresultAction(QStringLiteral("-1"));
  const QStringList quiet = browser.takeCommands();
  ASSERT_EQ(quiet.size(), 1);
  EXPECT_TRUE(quiet[0].startsWith(QStringLiteral("setPlayerVolume(")));
  // Durations and positions: whole numbers only.
  const struct {
    const char* answer;
    int duration, time;
  } numbers[] = {{"ytb_cdur|215", 215, 0}, {"ytb_ctme|37", 215, 37}, {"ytb_cdur|215.5", 0, 37}, {"ytb_ctme|x", 0, 0}};
  // These rows are cumulative too. A number that is not whole sets its own value to 0 and leaves
  // the other: "215.5" clears the duration while the time stays 37.
  for (const auto& n : numbers) {
    form->JresultAction(QString::fromLatin1(n.answer));
    EXPECT_EQ(YtbDuration, n.duration) << n.answer;
    EXPECT_EQ(YtbCurrentTime, n.time) << n.answer;
  }
}

TEST_F(YoutubeTest, ThePollAsksTheStateFourTimesInFiveAndThePositionOnTheFifth) {
  playing();
  QStringList sent;
  for (int i = 0; i < 10; ++i) {
    form->TimerEventTimer();
    sent << browser.takeCommands();
  }
  const QString s = QStringLiteral("getStatus()"), t = QStringLiteral("getCurrentTime()");
  // The fifth tick asks for the position instead of the state, so a tick sends one question, not
  // two.
  EXPECT_EQ(sent, (QStringList{s, s, s, s, t, s, s, s, s, t}));
  // The display: remaining time, the main window's time every fifth tick, the seek bar.
  YtbDuration = 215;
  YtbCurrentTime = 200;
  ShowRemainingTime = true;
  while (form->TimerCycles % 5 != 4) form->TimerEventTimer();
  // The loop above stops just before a fifth tick, so this one also writes the main window's time.
  // 215 - 200 leaves 15 seconds, and 215 seconds are 03:35.
  form->TimerEventTimer();
  EXPECT_EQ(form->LabelTime->text(), QStringLiteral("-00:15"));
  EXPECT_EQ(form->LabelDuration->text(), QStringLiteral("03:35"));
  EXPECT_EQ(host.labelTime, QStringLiteral("-00:15"));
  EXPECT_NEAR(host.progress, 200.0 / 215 * 100, 1e-9);
  // While the pointer is on a seek bar the main one stays still.
  SeekBarHover = true;
  host.progress = -1;
  YtbCurrentTime = 100;
  form->TimerEventTimer();
  // Still the -1 set above; an update at second 100 would have written about 46.5.
  EXPECT_EQ(host.progress, -1);
  // The list at its end: no start button.
  NextSongIsStop = true;
  // The tick itself brings the button in line with NextSongIsStop, in both directions.
  form->TimerEventTimer();
  EXPECT_FALSE(form->ButtonStartPlay->isEnabled());
  NextSongIsStop = false;
  form->TimerEventTimer();
  EXPECT_TRUE(form->ButtonStartPlay->isEnabled());
}

TEST_F(YoutubeTest, TheSeekBarDisablesItself2000MsAfterTheLastMove) {
  playing();
  form->PanelBottomMouseEnter();
  EXPECT_TRUE(form->ProgressSeek->isEnabled());
  form->ProgressSeekMouseMove(10);
  // Twenty ticks make the 2000 ms, so one tick stands for 100 ms: after 19 the bar is still
  // enabled, and the next one disables it.
  for (int i = 0; i < 19; ++i) form->TimerEventTimer();
  EXPECT_TRUE(form->ProgressSeek->isEnabled());
  form->TimerEventTimer();
  EXPECT_FALSE(form->ProgressSeek->isEnabled());
  // Coming back from the bar itself does not enable it again.
  form->ProgressSeekMouseEnter();
  EXPECT_TRUE(SeekBarHover);
  form->ProgressSeekMouseLeave();
  form->ProgressSeekMouseEnter();
  // The same call enabled the bar at the start of the test. Coming after the bar's own enter, it
  // leaves it disabled.
  form->PanelBottomMouseEnter();
  EXPECT_FALSE(form->ProgressSeek->isEnabled());
}

TEST_F(YoutubeTest, TheEndStopsThePageOnceAndHandsOverToTheNextSong) {
  playing();
  NextSongIsStop = false;
  NextSong.tipo = mftAudio;
  NextSong.filename = QStringLiteral("next.wav");
  form->TimerEventTimer();
  // The tick's question stays pending after takeCommands, which empties only the list of commands,
  // so the answer below still reaches the form.
  ASSERT_EQ(browser.pending.size(), 1);
  browser.takeCommands();
  browser.answer(QStringLiteral("0"));
  EXPECT_EQ(YtbPlayerState, 0);
  // An end only requests the stop; the next tick carries it out. This second "0" falls between the
  // two and must not cause a second stopVideo().
  form->JresultAction(QStringLiteral("0"));  // a second "0" while the stop is pending
  form->TimerEventTimer();
  // The tick that stops the page sends no poll along with it.
  EXPECT_EQ(browser.takeCommands(), QStringList{QStringLiteral("stopVideo()")});
  EXPECT_TRUE(PlaybackEnded);
  EXPECT_TRUE(PlayNextRequested);
  EXPECT_EQ(CurrentSong.filename, QStringLiteral("next.wav"));
  EXPECT_EQ(shell.resets, QList<bool>{false});
  EXPECT_FALSE(form->TimerEvent->isActive());  // the next song is not YouTube
  // The stop's own "0" answer ends nothing more.
  PlayNextRequested = false;
  browser.answer(QStringLiteral("0"));
  form->TimerEventTimer();
  EXPECT_FALSE(PlayNextRequested);
  EXPECT_FALSE(browser.takeCommands().contains(QStringLiteral("stopVideo()")));
}

TEST_F(YoutubeTest, AnAnswerOfAnOlderPageIsIgnored) {
  playing();
  form->TimerEventTimer();  // asked of the first page
  ShowYoutube();            // the next video's page
  // The answer belongs to a question put before ShowYoutube ran again. Taken for the new page's,
  // it would end a video that has only just been opened.
  browser.answer(QStringLiteral("0"));
  EXPECT_FALSE(form->RequestStop);
  EXPECT_NE(YtbPlayerState, 0);
}

TEST_F(YoutubeTest, EndsAsATable) {
  const struct {
    const char* name;
    bool loop, stopNext, saveOpen, waitAlways;
    TMediaFileType next;
    bool plays, timerRuns;
    QStringList sent;
  } cases[] = {
      {"loop", true, false, false, false, mftAudio, false, true, {"stopVideo()", "seekVideo(0)", "playVideo()"}},
      {"list end", false, true, false, false, mftAudio, false, false, {"stopVideo()"}},
      {"save window", false, false, true, false, mftYTB, false, true, {"stopVideo()"}},
      {"wait always", false, false, false, true, mftYTB, false, true, {"stopVideo()"}},
      {"next youtube", false, false, false, false, mftYTBS, true, true, {"stopVideo()"}},
  };
  for (const auto& c : cases) {
    playing();
    CurrentSlotLoop = c.loop;
    NextSongIsStop = c.stopNext;
    SaveWindowOpen = c.saveOpen;
    WAIT_ALWAYS = c.waitAlways;
    NextSong = {};
    NextSong.tipo = c.next;
    PlayNextRequested = false;
    shell.resets.clear();
    // The answer requests the stop and the tick below performs it, so both are needed before the
    // commands are read.
    form->JresultAction(QStringLiteral("0"));
    form->TimerEventTimer();
    EXPECT_EQ(browser.takeCommands(), c.sent) << c.name;
    EXPECT_EQ(bool(PlayNextRequested), c.plays) << c.name;
    // The timer does not follow `plays`: it keeps running for a loop or a YouTube song next, even
    // when the save window or WAIT_ALWAYS holds that song back.
    EXPECT_EQ(form->TimerEvent->isActive(), c.timerRuns) << c.name;
    if (!c.loop) {
      // ResetInterface gets true at the list's end and with WAIT_ALWAYS. An open save window also
      // holds the next song back but gives false. A loop is left out because the same song goes
      // on.
      EXPECT_EQ(shell.resets, QList<bool>{c.stopNext || c.waitAlways}) << c.name;
    }
  }
  // resetGlobals does not touch these two, so they are put back here.
  SaveWindowOpen = false;
  WAIT_ALWAYS = false;
}

TEST_F(YoutubeTest, StopPausesAtTheStartSecondForYoutubeAndStopsOtherwise) {
  playing();
  YtbStartSeconds = 30;
  YoutubeStop();
  EXPECT_EQ(browser.takeCommands(), (QStringList{"pauseVideo()", "seekVideo(30)"}));
  // The player sets state 0 itself; the page has answered nothing here.
  EXPECT_EQ(YtbPlayerState, 0);
  EXPECT_EQ(shell.playImage, 0);
  EXPECT_EQ(host.progress, 0);
  EXPECT_FALSE(form->TimerEvent->isActive());
  EXPECT_FALSE(browser.BrowserVisible());
  EXPECT_TRUE(catalogue.navigations.isEmpty());  // an idle browser is not started
  CurrentSong.tipo = mftMidi;
  YoutubeStop();
  // With a song of another type there is no start second to wait at, so the page is stopped
  // outright.
  EXPECT_EQ(browser.takeCommands(), QStringList{"stopVideo()"});
  // Seeks and the play button.
  YtbCurrentTime = 40;
  YtbDuration = 200;
  // Relative to second 40, -50 gives -10, which goes to the page as it stands. The 50 percent
  // below are taken of the duration: 100 of 200 seconds.
  YoutubeSeekBy(-50);
  YoutubeSeekTo(12);
  form->Seek_YTBPERC(50);
  form->ButtonPlayClick();
  YtbPlayerState = 1;
  // In state 0 the button sent playVideo(); in state 1 it sends pauseresumeVideo(), which leaves
  // the choice to the page.
  form->ButtonPlayClick();
  EXPECT_EQ(browser.takeCommands(), (QStringList{"seekVideo(-10)", "seekVideo(12)", "seekVideo(100)", "playVideo()",
                                                 "pauseresumeVideo()"}));
  EXPECT_TRUE(form->TimerEvent->isActive());
}

TEST(YoutubeAddress, StartAndAddressAsATable) {
  ASSERT_TRUE(SetWebService({}));
  const QString page = WebServiceUrl(QStringLiteral("/youtube_android_view.php?id="));
  const struct {
    const char* code;
    int startMs;
    int seconds;
    const char* url;  // after the page's address
  } cases[] = {
      {"abc", 0, 0, "abc"},
      {"abc?start=30", 0, 30, "abc&start=30"},
      {"abc?start=30&t=1", 90500, 90, "abc&start=90&t=1"},
      {"abc?t=5", 0, 0, "abc&t=5"},
      {"abc?t=5", 90500, 90, "abc&t=5&start=90"},
      {"abc", 2000, 2, "abc&start=2"},
      {"a&b/c", 0, 0, "a%26b%2Fc"},
      {"a?b?start=1", 0, 0, "a&b%3Fstart=1"},
  };
  for (const auto& c : cases) {
    // The code is cut at its first "?": before it is the id, percent-encoded, and after it the
    // parameters. A start in milliseconds wins over "start=", is cut to whole seconds (90500 gives
    // 90), and replaces the parameter or is appended. 0 means none given. In "a?b?start=1" the
    // parameter's name is "b?start", so no start is found.
    const TYtbStart s = SplitYtbCode(QString::fromLatin1(c.code), c.startMs);
    EXPECT_EQ(s.startSeconds, c.seconds) << c.code;
    EXPECT_EQ(YtbPageUrl(s), page + QString::fromLatin1(c.url)) << c.code;
  }
}

TEST_F(YoutubeTest, VersionAnswersAsATable) {
  // The version is read after the first 38 characters, and what follows its five characters is
  // ignored.
  auto answer = [](const char* digits) { return QString(38, u'x') + QString::fromLatin1(digits) + QStringLiteral("tail"); };
  EXPECT_TRUE(CheckServerVersion(answer("01210")));
  EXPECT_FALSE(YtbVersionCheckFailed);
  EXPECT_TRUE(CheckServerVersion(answer("1.2.9")));
  EXPECT_FALSE(CheckServerVersion(answer("01211")));
  // A version that is refused is still a valid answer: no failure flag and no box. Only "-2", a
  // failed check, gives both.
  EXPECT_FALSE(YtbVersionCheckFailed);
  EXPECT_TRUE(boxes.isEmpty());
  EXPECT_FALSE(CheckServerVersion(QStringLiteral("-2")));
  EXPECT_TRUE(YtbVersionCheckFailed);
  boxesArrive();
  // Exactly one box, so the earlier answers did not leave one waiting in the queue either.
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("INTERNET ERROR")));
}

// The start through the fake service: the version, the terms, the page; an outdated program's question.
TEST_F(YoutubeTest, AStartChecksTheVersionWaitsForTheTermsAndLoadsThePage) {
  ASSERT_TRUE(Certificates().ok);
  TrustTestCa();
  FakeHttpsServer server;
  QString announced = QStringLiteral("01210");
  // `announced` is captured by reference, so assigning to it later changes the server's next
  // answers. The fake browser only records addresses, so the player page needs no reply here.
  server.setHandler([&announced](const FakeRequest& r) {
    FakeReply reply;
    if (r.path() == QStringLiteral("/zvversfr.php")) reply.body = (QString(38, u'v') + announced + "!").toUtf8();
    else reply.status = 404;
    return reply;
  });
  TWebServiceSettings settings;
  settings.BaseUrl = server.baseUrl();
  ASSERT_TRUE(SetWebService(settings));
  CurrentSong.tipo = mftYTB;
  {
    LogCapture log;
    Youtube_PLAY(QStringLiteral("vid1?start=30"));
    EXPECT_TRUE(log.lines().contains(QStringLiteral("YTB_code log: vid1?start=30")));
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return YtbVersionOk; }, 5000));
  // The version was accepted but the terms were not, so the start is held back in this flag until
  // the button is clicked.
  EXPECT_TRUE(YtbPlayAfterTerms);
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(form->PanelYoutubeTerms->isVisible());
  EXPECT_TRUE(browser.navigations.isEmpty());
  EXPECT_EQ(browser.scripts.size(), 1);
  EXPECT_TRUE(browser.scripts[0].second.contains(QStringLiteral("setPitch")));
  form->ButtonAgreeClick();
  ASSERT_EQ(browser.navigations.size(), 1);
  EXPECT_EQ(browser.navigations[0], server.baseUrl() + "/youtube_android_view.php?id=vid1&start=30");
  EXPECT_EQ(YtbStartSeconds, 30);
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(form->TimerEvent->isActive());
  // The next start skips the check and the terms, and the script is not added twice.
  Youtube_PLAY(QStringLiteral("vid2"));
  // Checked without waiting: with the version and the terms settled, the page loads within the
  // call.
  EXPECT_EQ(browser.navigations.size(), 2);
  EXPECT_EQ(browser.scripts.size(), 1);

  // An outdated program asks; Yes ends it (before the start-up's end: when first shown).
  YtbVersionOk = false;
  announced = QStringLiteral("01211");
  QStringList asked;
  SetQuestionHook([&asked](const TQuestion& q) -> std::optional<TQuestionReply> {
    asked << q.text;
    return TQuestionReply{TAnswer::Yes, {}, {}};
  });
  Youtube_PLAY(QStringLiteral("vid3"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !asked.isEmpty(); }, 5000));
  EXPECT_TRUE(asked[0].contains(QStringLiteral("necessary to update")));
  // While InitDone is false the program cannot close yet, so Yes only sets CloseOnShow. With
  // InitDone true the same answer reaches the host's CloseWithoutQuestion.
  EXPECT_TRUE(CloseOnShow);
  EXPECT_EQ(browser.navigations.size(), 2);
  InitDone = true;
  Youtube_PLAY(QStringLiteral("vid3"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return host.closes == 1; }, 5000));
  // A stop before the answer drops the start.
  announced = QStringLiteral("01210");
  Youtube_PLAY(QStringLiteral("vid4"));
  YoutubeStop();
  // Gives the reply time to arrive. 01210 was accepted above, so YtbVersionOk staying false shows
  // that the stop discarded the check.
  QTest::qWait(300);
  EXPECT_FALSE(YtbVersionOk);
  ASSERT_TRUE(SetWebService({}));
}

TEST_F(YoutubeTest, TermsDeclinedCloseTheWindowAndAreAskedAgain) {
  form->show();
  EXPECT_TRUE(form->PanelYoutubeTerms->isVisible());
  form->ButtonCancel->click();
  EXPECT_FALSE(form->isVisible());
  // Cancel stores nothing, so the terms come back with the window. After Agree they stay away,
  // even when the window is hidden and shown again.
  form->show();
  EXPECT_TRUE(form->PanelYoutubeTerms->isVisible());
  form->ButtonAgree->click();
  EXPECT_FALSE(form->PanelYoutubeTerms->isVisible());
  form->hide();
  form->show();
  EXPECT_FALSE(form->PanelYoutubeTerms->isVisible());
  // The search panel appears some time after the window, so it is waited for rather than checked
  // at once.
  EXPECT_TRUE(QTest::qWaitFor([&] { return form->PanelSearch->isVisible(); }, 1000));
  EXPECT_TRUE(form->PanelSearch->isEnabled());
  EXPECT_EQ(form->LabelNext->text(), QStringLiteral("Next Song"));
}

TEST_F(YoutubeTest, ControlsSizeScalesTheFourControls) {
  const QSize built = form->PanelBottom->size();
  CONTROLS_SIZE = 7;
  form->SET_SIZE();
  // Size 7 leaves the controls as they were built, which makes it the reference for the factor
  // below.
  EXPECT_EQ(form->PanelBottom->size(), built);
  CONTROLS_SIZE = 2;
  form->SET_SIZE();
  // The casts give the braced list one element type, which the loop needs.
  for (QWidget* w : {form->PanelTop, static_cast<QWidget*>(form->ButtonYTBcreate), form->PanelBottom,
                     static_cast<QWidget*>(form->ButtonSTOPSimple)})
    EXPECT_DOUBLE_EQ(ScaleFactorsOf(w).vertical, 1.125) << w->objectName().toStdString();
  EXPECT_EQ(form->PanelBottom->height(), 102);  // 91 x 1.125
}

TEST_F(YoutubeTest, StoppingASearchResultLeavesTheWindowClosedWithItsList) {
  playing();
  CurrentSong.tipo = mftYTBS;
  form->FillYTBGrid(0, true);
  form->show();
  LogCapture log;
  form->ButtonYtbStop->click();
  EXPECT_TRUE(browser.takeCommands().contains(QStringLiteral("pauseVideo()")));
  // The stop is finished later, from the event loop; its log line tells that it has run. The short
  // wait after it gives a window that wrongly reopens time to do so.
  EXPECT_TRUE(QTest::qWaitFor([&] { return log.lines().contains(QStringLiteral(" log: stop mftYTBS")); }, 2000));
  QTest::qWait(50);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->ListBox1->count(), 1);
  // isHidden() asks for the panel's own state. isVisible() would be false in a closed window in
  // either case.
  EXPECT_TRUE(form->PanelYTB->isHidden());
}

TEST_F(YoutubeTest, LabelNextClickEndsTheListAndTimeLabelsToggle) {
  NextSongIsStop = false;
  form->LabelNextClick();
  EXPECT_TRUE(NextSongIsStop);
  // The click also writes the shell's caption, so the main window shows the end of the list as
  // well.
  EXPECT_EQ(shell.next, QStringLiteral("STOP"));
  form->LabelTimeClick();
  EXPECT_TRUE(ShowRemainingTime);
  form->LabelTimeClick();
  EXPECT_FALSE(ShowRemainingTime);
}

TEST(YoutubeLinks, ReadingFilesOfEveryLength) {
  TempDir dir;
  for (int lines : {0, 1, 3, 4, 5, 6, 9, 10}) {
    QString text;
    for (int i = 0; i < lines; ++i) text += QStringLiteral("line%1\n").arg(i + 1);
    const QString path = writeFileBytes(QString::fromStdString(dir.file("f.YTB")), text.toUtf8());
    // No lines, exactly four, or ten give an empty link; the other lengths tried give the first
    // line.
    const bool read = lines != 0 && lines != 4 && lines < 10;
    EXPECT_EQ(ReadYtbLink(path), read ? QStringLiteral("line1") : QString()) << lines;
  }
  EXPECT_EQ(ReadYtbLink(QString::fromStdString(dir.file("missing.YTB"))), QString());
  EXPECT_EQ(ReadYtbLink(QString::fromStdString(dir.path().string())), QString());  // a folder
}

TEST_F(YoutubeTest, WritingAndSavingLinkFiles) {
  TempDir dir;
  const QString path = QString::fromStdString(dir.file("a.YTB"));
  writeFileBytes(path, "old content\n");
  WriteYtbFile(path, QStringLiteral("dQw4w9WgXcQ?start=30"), QStringLiteral("a.YTB"), {}, {}, QStringLiteral("-"));
  boxesArrive();
  EXPECT_EQ(boxes, QStringList{QStringLiteral("Saved :a.YTB")});
  // The link is read back through SubstituteYtbText, as the first line of the file does not have
  // to hold the code as it was passed in.
  EXPECT_EQ(SubstituteYtbText(ReadYtbLink(path)), QStringLiteral("dQw4w9WgXcQ?start=30"));
  // The old content counts for nothing here: the file is replaced, not appended to.
  EXPECT_EQ(readFileBytes(path).split('\n').size(), 6);  // five lines and the last break
  boxes.clear();
  // The folder does not exist, so the write fails and is reported in a box instead of the "Saved"
  // one.
  WriteYtbFile(QString::fromStdString(dir.file("no/such/folder/b.YTB")), QStringLiteral("x"), QStringLiteral("b"), {},
               {}, {});
  boxesArrive();
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Save error: ")));
}

TEST_F(YoutubeTest, SavingTheVideoThatPlaysNamesTheFileFromTheCaption) {
  TempDir dir;
  AppFolder = QString::fromStdString(dir.path().string());
  QDir().mkpath(AppFolder + QStringLiteral("/SONGS"));
  YtbLastCode = QStringLiteral("abc?start=5");
  shell.current = QStringLiteral("A: B");
  form->ButtonYTBcreate->click();
  // The colon cannot stay in a file name, so "A: B" becomes "A B".
  const QString file = AppFolder + QStringLiteral("/SONGS/A B.YTB");
  EXPECT_EQ(SubstituteYtbText(ReadYtbLink(file)), QStringLiteral("abc?start=5"));
  shell.current = QStringLiteral(":/*");
  SaveCurrentYtb();
  boxesArrive();
  EXPECT_EQ(QDir(AppFolder + QStringLiteral("/SONGS")).entryList(QDir::Files).size(), 1);
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_EQ(boxes[0], QStringLiteral("Saved :A B.YTB"));
  // resetGlobals leaves AppFolder alone, and the temporary folder it names goes away with the
  // test.
  AppFolder.clear();
}

}  // namespace
}  // namespace zv::test
