// The start-point editor, the cue panel (a video next song's sound in it, closed by opening a list), the
// window buttons and the web search on the real window offscreen, with recording fakes where a window of
// another module would open.
#include "../../media/video_fixtures.h"
#include "../shell_fixture.h"
#include "test_support.h"

#include "library/database/settings_config.h"
#include "library/lists/current_list.h"
#include "library/lists/f10_lists.h"
#include "library/lists/song_selection.h"
#include "lyrics/karaoke_screen_widget.h"
#include "media/youtube/youtube_state.h"
#include "media/youtube/youtube_window.h"
#include "platform/desktop/url_open.h"
#include "playback/messages/messages.h"
#include "playback/messages/questions.h"
#include "playback/players/back_songs_player.h"
#include "playback/players/backsongs_window.h"
#include "playback/players/cue_player.h"
#include "playback/transport/transport.h"
#include "shell/mixer/mixer_panel.h"
#include "shell/mixer/start_point_editor.h"
#include "shell/panels/cue_panel.h"
#include "shell/panels/panel_services.h"
#include "shell/panels/web_search.h"
#include "shell/tick/tick_services.h"
#include "shell/tick/tick_state.h"
#include "shell/window/window_buttons.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QUrlQuery>

namespace zv::test {
namespace {

// The windows of other modules, as the buttons ask for them.
class RecordingPanels : public PanelServices {
public:
  QStringList calls;
  void ShowOptionsWindow() override { calls << "options"; }
  void ShowSaveWindow() override { calls << "save"; }
  void ShowEventsEditor() override { calls << "events"; }
  void OpenKaraokeEditor() override { calls << "editor"; }
};

class YoutubeClock : public TickServices {
public:
  int YtbDuration() override { return 300; }
  double YtbCurrentTime() override { return 12.5; }
};

class WindowButtonsTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    startWithManualEngine();
    w = wMainW;
    edit = w->EditStartPoint;
    sp = w->Mixer->StartPoint;
  }
  TwMainW* w = nullptr;
  QLineEdit* edit = nullptr;
  TStartPointEditor* sp = nullptr;
};

TEST_F(WindowButtonsTest, TheStartPointEditor) {
  EXPECT_EQ(edit->parentWidget(), sp->LayoutMixerExtra) << "moved from the top bar into the mixer";
  CurrentSong.tipo = mftAudio;
  SongLengthSec = 200;
  struct Typed {
    QString text, shown;
  };
  for (const Typed& t : {Typed{"250000", "199000"}, Typed{"-5", "0"}, Typed{"abc", "0"}, Typed{"1500", "1500"},
                         Typed{"99999999999999", "0"}, Typed{"", ""}}) {
    edit->setText(t.text);
    sp->EditStartPointTyping();
    EXPECT_EQ(edit->text(), t.shown) << t.text.toStdString();
  }
  SongLengthSec = 0;  // under a second: every start point is 0
  edit->setText("500");
  sp->EditStartPointTyping();
  EXPECT_EQ(edit->text(), "0");

  // Nudges at both ends.
  SongLengthSec = 200;
  StartPositionMs = 199000;
  sp->ButtonPointFW->click();
  EXPECT_EQ(StartPositionMs, 199000);
  StartPositionMs = 30;
  sp->ButtonPointRw->click();
  EXPECT_EQ(StartPositionMs, 0);
  EXPECT_EQ(edit->text(), "0");

  // The wheel: 10 ms a notch on a MIDI song, 1000 on a YouTube song; away from the user lowers it.
  struct Wheel {
    TMediaFileType kind;
    int delta, expected;
  };
  YoutubeClock youtube;
  TickServices* old = InstallTickServices(&youtube);
  for (const Wheel& c : {Wheel{mftMidi, 120, 490}, Wheel{mftMidi, -120, 510}, Wheel{mftYTB, 120, 0},
                         Wheel{mftYTB, -120, 1500}}) {
    CurrentSong.tipo = c.kind;
    edit->setText(c.kind == mftYTB && c.delta > 0 ? "400" : c.kind == mftYTB ? "500" : "500");
    sp->EditStartPointMouseWheel(c.delta);
    EXPECT_EQ(StartPositionMs, c.expected) << int(c.kind) << " " << c.delta;
  }
  // The play position of a YouTube song comes from its player.
  sp->ButtonRecordStartPointMouseDown();
  EXPECT_EQ(StartPositionMs, 12500);
  InstallTickServices(old);

  // Keys: Esc restores the last value set, Enter sets the typed one, "t" sets and tests; other letters
  // and the space bar never reach the box.
  CurrentSong.tipo = mftAudio;
  w->show();
  w->Mixer->ButtonMixerClick();
  // Setting ends the editing (the box loses the focus); each key here is typed into the box again.
  const auto typeInto = [&](const QString& text) {
    edit->setFocus();
    ASSERT_TRUE(processUntil([&] { return edit->hasFocus(); }));
    edit->setText(text);
    edit->end(false);
  };
  StartPositionMs = 1000;
  typeInto("2500");
  QTest::keyClick(edit, Qt::Key_Escape);
  EXPECT_EQ(edit->text(), "1000");
  EXPECT_EQ(StartPositionMs, 1000);
  typeInto("2500");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(StartPositionMs, 2500);
  typeInto("3000");
  QTest::keyClick(edit, 't');
  EXPECT_EQ(StartPositionMs, 3000);
  EXPECT_EQ(edit->text(), "3000");
  typeInto("40");
  QTest::keyClicks(edit, "x7Q");
  EXPECT_EQ(edit->text(), "407");
  PositionMs = 5000;
  typeInto("40");
  QTest::keyClick(edit, Qt::Key_Space);
  EXPECT_EQ(StartPositionMs, 5000);
  EXPECT_EQ(edit->text(), "5000");
  sp->ButtonCancStart->click();
  EXPECT_EQ(StartPositionMs, 0);
}

TEST_F(WindowButtonsTest, TheCuePanel) {
  TCuePanel& cue = *w->CuePanel;
  w->StringGrid1->show();
  w->PanelSongList->show();
  cue.ButtonPreClick();
  EXPECT_FALSE(w->PanelPreascolto->isVisible()) << "no panel while the grid shows";
  w->PanelSongList->hide();
  ResumePositionMs = 0;
  cue.ButtonPreClick();
  EXPECT_TRUE(w->PanelPreascolto->isVisible());
  EXPECT_EQ(cue.LabelCueTime->text(), kNoCueText);
  EXPECT_EQ(w->RectangleVideo->contentsMargins().top(), w->PanelPreascolto->height());
  EXPECT_TRUE(cue.Overlay->isVisible());
  EXPECT_TRUE(w->ButtonPre->toolTip().endsWith("[ESC] to close"));
  cue.ButtonPreSetClick();  // the cue player is stopped: no cue point
  EXPECT_EQ(cue.LabelCueTime->text(), kNoCueText);
  EXPECT_EQ(ResumePositionMs, 0);
  cue.ButtonPrePauseClick();
  EXPECT_EQ(cue.ButtonPrePause->property("imageIndex").toInt(), 1);
  cue.ButtonPreClick();
  EXPECT_FALSE(w->PanelPreascolto->isVisible());
  EXPECT_EQ(w->RectangleVideo->contentsMargins().top(), 0) << "the video has its full height again";
  EXPECT_FALSE(cue.Overlay->isVisible());
  EXPECT_TRUE(w->ButtonPre->toolTip().endsWith(" [J]"));
}

TEST_F(WindowButtonsTest, TheCueButtonPlaysAVideoNextSongsSound) {
  w->resize(1280, 720);
  TCuePanel& cue = *w->CuePanel;
  SelectSong(-1, QString::fromStdString(videoFixture("clip.mp4")));
  ASSERT_EQ(NextSong.tipo, mftVideo);
  ASSERT_TRUE(w->ButtonPre->isEnabled());
  ASSERT_TRUE(w->ButtonPre->isVisible());
  QTest::mouseClick(w->ButtonPre, Qt::LeftButton);
  ASSERT_TRUE(w->PanelPreascolto->isVisible());
  ASSERT_NE(CueStream, 0u) << "the video's sound on the cue stream";
  EXPECT_EQ(audio::channelIsActive(CueStream), audio::kPlaying);
  QTest::mouseClick(cue.ButtonCueFW, Qt::LeftButton);  // the point 50 ms on, the stream moved there
  EXPECT_EQ(cue.LabelCueTime->text(), "00:00:050");
  EXPECT_EQ(ResumePositionMs, 50);
  EXPECT_NEAR(StreamPositionSec(CueStream), 0.05, 0.01);

  // An AVI with MP3 sound plays without sound: the open panel has nothing to play for it.
  SelectSong(-1, QString::fromStdString(videoFixture("clip.avi")));
  EXPECT_TRUE(w->PanelPreascolto->isVisible());
  EXPECT_EQ(CueStream, 0u);
  QTest::mouseClick(cue.ButtonCueFW, Qt::LeftButton);
  EXPECT_EQ(cue.LabelCueTime->text(), kNoCueText);
  QTest::mouseClick(w->ButtonPre, Qt::LeftButton);
  EXPECT_FALSE(w->PanelPreascolto->isVisible());
}

TEST_F(WindowButtonsTest, OpeningAListClosesTheCuePanelAndTheWebSearch) {
  w->resize(1280, 720);
  TempDir dir;
  const std::string next = dir.file("next.wav");
  writeWav16(next, sine16(330, 0.5, 44100 * 4, 44100, 2), 44100, 2);
  SelectSong(-1, QString::fromStdString(next));
  QTest::mouseClick(w->ButtonPre, Qt::LeftButton);
  ASSERT_TRUE(w->PanelPreascolto->isVisible());
  ASSERT_NE(CueStream, 0u);
  w->WebSearch->PanelWebSearch->show();

  F10List = {{"/songs/alpha.kar", 0}, {"/songs/beta.kar", 0}};
  CurrentSonglist = SlotF10List;
  ASSERT_TRUE(w->ButtonCurrSonglist->isVisible());
  QTest::mouseClick(w->ButtonCurrSonglist, Qt::LeftButton);
  ASSERT_TRUE(w->StringGrid1->isVisible());
  ASSERT_EQ(CurrentListSongs.size(), 2u);
  EXPECT_FALSE(w->PanelPreascolto->isVisible());
  EXPECT_EQ(CueStream, 0u) << "the cue player stops with its panel";
  EXPECT_EQ(w->RectangleVideo->contentsMargins().top(), 0);
  EXPECT_FALSE(w->WebSearch->PanelWebSearch->isVisible());
  F10List.clear();
}

TEST_F(WindowButtonsTest, TheWindowButtonsAndTheWebSearch) {
  RecordingPanels panels;
  PanelServices* old = InstallPanelServices(&panels);
  struct Gate {
    TMediaFileType kind;
    bool accepted, extraFile;
  };
  for (const Gate& g : {Gate{mftMidi, true, true}, Gate{mftAudio, true, true}, Gate{mftZMT, true, true},
                        Gate{mftVideo, false, true}, Gate{mftPdf, false, false}}) {
    CurrentSong.tipo = g.kind;
    panels.calls.clear();
    messages.clear();
    ButtonEventsClick(*w);
    ButtonKarEditorClick(*w);
    ButtonExtraSelClick(*w);
    QCoreApplication::processEvents();
    EXPECT_EQ(panels.calls, g.accepted ? QStringList({"events", "editor"}) : QStringList()) << int(g.kind);
    QStringList refused;
    if (!g.accepted) refused << Messages[120] << Messages[249];
    if (!g.extraFile) refused << Messages[80];
    EXPECT_EQ(messages, refused) << int(g.kind);
  }
  panels.calls.clear();
  w->ButtonOptions->click();
  w->ButtonSave->click();
  w->Mixer->ButtonMixerSave->click();
  EXPECT_EQ(panels.calls, QStringList({"options", "save", "save"}));
  InstallPanelServices(old);

  // No question without a file beside the song; with one, Yes removes it.
  int questions = 0;
  const QuestionHook oldHook = SetQuestionHook([&](const TQuestion&) -> std::optional<TQuestionReply> {
    ++questions;
    return TQuestionReply{TAnswer::Yes, {}, {}};
  });
  ExtraFilePath.clear();
  ButtonRemoveExtraClick(*w);
  EXPECT_EQ(questions, 0);
  ExtraFilePath = "/songs/sheet.pdf";
  ButtonRemoveExtraClick(*w);
  EXPECT_EQ(questions, 1);
  EXPECT_TRUE(ExtraFilePath.isEmpty());
  SetQuestionHook(oldHook);

  // The background songs: the right button opens their window switched on, a left click switches off.
  ASSERT_NE(FormBackSongs, nullptr);
  BackgroundMusicOn = false;
  QTest::mouseClick(w->ButtonBackGround, Qt::RightButton);
  EXPECT_TRUE(BackgroundMusicOn);
  EXPECT_TRUE(FormBackSongs->isVisible());
  FormBackSongs->hide();
  // Its colour blinks by the tick while a background song plays.
  w->show();
  struct Paint {
    bool on, playing;
    int tick;
    QRgb color;
  };
  for (const Paint& p : {Paint{true, true, 3, 0xFFF08080}, Paint{true, true, 7, 0xFFFFD700}, Paint{true, false, 3, 0xFFFFD700},
                         Paint{false, false, 3, 0xFFF5F5F5}}) {
    BackgroundMusicOn = p.on;
    BackSongPlaying = p.playing;
    w->TimerEventTag = p.tick;
    const QImage look = w->ButtonBackGround->grab().toImage();
    EXPECT_EQ(look.pixel(1, 1), p.color) << p.tick;
  }
  BackSongPlaying = false;
  BackgroundMusicOn = true;
  QTest::mouseClick(w->ButtonBackGround, Qt::LeftButton);
  EXPECT_FALSE(BackgroundMusicOn);

  // The metronome's switch and style.
  MetronomeOn = false;
  w->Mixer->ButtonMetronome->click();
  EXPECT_TRUE(MetronomeOn);
  EXPECT_EQ(w->Mixer->ButtonMetronome->property("styleName").toString(), "buttonstyleMetronomeOn");
  w->Mixer->ButtonMetronome->click();
  EXPECT_EQ(w->Mixer->ButtonMetronome->property("styleName").toString(), "buttonstyleMetronome");

  // The web search: the words joined by "+", ".mid" after them, everything else encoded.
  QTemporaryDir dir;
  SettingsConfigPath = dir.filePath("settings.config");
  struct Search {
    QString text, query;
  };
  for (const Search& s : {Search{"two words", "q=two+words.mid&gws_rd=ssl"}, Search{"a&b #1", "q=a%26b+%231.mid&gws_rd=ssl"},
                          Search{"  spaced  ", "q=spaced.mid&gws_rd=ssl"}, Search{"1+1=2", "q=1%2B1%3D2.mid&gws_rd=ssl"}}) {
    const QUrl url = WebSearchUrl(s.text);
    EXPECT_EQ(url.scheme(), "https");
    EXPECT_EQ(url.host(), "www.google.com");
    EXPECT_EQ(url.path(), "/search");
    EXPECT_EQ(url.query(QUrl::FullyEncoded), s.query) << s.text.toStdString();
  }
  ASSERT_TRUE(WriteSetting("WebSearch", "Engine", "http://plain.example"));
  EXPECT_EQ(WebSearchUrl("x").host(), "www.google.com") << "an address without TLS is not used";
  ASSERT_TRUE(WriteSetting("WebSearch", "Engine", "https://search.example"));
  EXPECT_EQ(WebSearchUrl("x").host(), "search.example");
  QList<QUrl> opened;
  const desktop::UrlOpener oldOpener = desktop::setUrlOpener([&](const QUrl& u) { opened << u; });
  messages.clear();
  w->WebSearch->EditWebSearch->clear();
  w->WebSearch->ButtonWebGo->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(messages, QStringList{Messages[18]});
  w->WebSearch->EditWebSearch->setText("my song");
  w->WebSearch->EditWebSearchReturnKey();
  EXPECT_TRUE(w->STOP_KEY);
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0].query(QUrl::FullyEncoded), "q=my+song.mid&gws_rd=ssl");
  desktop::setUrlOpener(oldOpener);
  SettingsConfigPath.clear();
}

// The YouTube search button shows the window (made at start-up, kept by the splash) with its search panel,
// not the player view; the unbound handler shows it again.
TEST_F(WindowButtonsTest, TheYoutubeSearchButtonShowsTheSearchPanel) {
  ASSERT_NE(FormYoutube, nullptr);
  FormYoutube->hide();
  w->ButtonYTBSEARCH->click();
  ASSERT_NE(FormYoutube, nullptr);
  EXPECT_TRUE(FormYoutube->isVisible());
  EXPECT_TRUE(FormYoutube->PanelYTB->isHidden());
  // The window brings its search panel in as it first paints.
  EXPECT_TRUE(QTest::qWaitFor([] { return !FormYoutube->PanelSearch->isHidden(); }, 2000));
  FormYoutube->hide();
  ButtonYoutubeClick(*w);
  EXPECT_TRUE(FormYoutube->isVisible());
}

TEST_F(WindowButtonsTest, Button6SlidesTheKaraokeRowsAsAChangeOfLineDoes) {
  w->show();
  w->PanelKaraoke->show();
  TKaraokeScreenWidget& panel = *w->KaraokeView;
  ASSERT_TRUE(panel.isVisible());
  panel.Layout().PositionY = 37;
  Button6Click(*w);
  EXPECT_TRUE(panel.Animation().Running());
  // The rows leave 37 for the slide's start; the panel's first frame may already have moved them a little.
  EXPECT_LE(panel.Layout().PositionY, panel.Animation().StartValue);
  EXPECT_GT(panel.Layout().PositionY, (panel.Animation().StartValue + panel.Animation().StopValue) / 2);
  ASSERT_TRUE(processUntil([&] { return !panel.Animation().Running(); })) << "the panel's frames run the slide";
  EXPECT_EQ(panel.Layout().PositionY, panel.Animation().StopValue);
}

}  // namespace
}  // namespace zv::test
