// The karaoke editor in the real program: the main window's button opens it over a playing song, the main
// tick feeds it the position, Page Up in it holds the tempo for the tick, tap-sync stamps the stream's
// position at each press while the engine renders on the manual device, and closing frees it.
#include "../fake_clock.h"
#include "../shell_fixture.h"

#include "editor/karaoke_editor_window.h"
#include "playback/messages/questions.h"
#include "playback/state/player_state.h"
#include "playback/state/shell_state.h"
#include "playback/transport/transport.h"
#include "shell/startup/startup_steps.h"
#include "shell/tick/tick_state.h"
#include "test_support.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include <cmath>
#include <deque>

namespace zv::test {
namespace {

class KaraokeEditorShell : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    startWithManualEngine();
    oldHook_ = SetQuestionHook([this](const TQuestion& q) -> std::optional<TQuestionReply> {
      asked << q.text;
      TQuestionReply r;
      r.answer = yes.empty() ? TAnswer::No : yes.front();
      if (!yes.empty()) yes.pop_front();
      return r;
    });
    const std::string wav = dir.file("song.wav");
    writeWav16(wav, sine16(330.0, 0.3, 44100 * 8, 44100, 2), 44100, 2);
    startup::PlaySongAt(0, QString::fromStdString(wav));
    ASSERT_EQ(ChannelIsActive(CurrentStream()), audio::kPlaying);
  }
  void TearDown() override {
    if (FormKaraokeEditor) FormKaraokeEditor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetQuestionHook(std::move(oldHook_));
    TempoUpHeld = TempoDownHeld = false;
    PlayerStreams = {};
    ShellTest::TearDown();
  }
  void step() {
    stepProgram([this](int ms) { clock.advance(ms); });
  }
  // `ms` of sound rendered, no tick.
  static void render(int ms) {
    std::vector<float> out(std::size_t(44100 * ms / 1000 * 2));
    audio::renderDevice(0, out.data(), 44100 * ms / 1000);
  }
  static void key(TFormKaraokeEditor* e, int k) {
    QWidget* target = e->focusWidget() ? e->focusWidget() : e;
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
  }
  TFormKaraokeEditor* openFromTheButton() {
    wMainW->ButtonKarEditor->click();
    QCoreApplication::processEvents();
    return FormKaraokeEditor;
  }

  TempDir dir;
  FakeClock clock;
  QStringList asked;
  std::deque<TAnswer> yes;

private:
  QuestionHook oldHook_;
};

TEST_F(KaraokeEditorShell, OpensFromTheButtonFollowsTheTickAndGoesOnClose) {
  for (int i = 0; i < 3; ++i) step();
  TFormKaraokeEditor* e = openFromTheButton();
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->isVisible());
  EXPECT_EQ(e->parentWidget(), wMainW);
  EXPECT_EQ(e->windowModality(), Qt::WindowModal);
  EXPECT_FALSE(e->FWaveformPeaks.empty());
  step();
  EXPECT_EQ(e->FModel.FCurrentPos, std::uint32_t(std::trunc(PositionSec * 1000)));
  EXPECT_GT(e->FModel.FCurrentPos, 300u);
  e->TimerKaraokeEditorTimer();
  EXPECT_EQ(e->LabelTime->text(), wMainW->LabelTime->text());

  // Page Up held in the editor: ten main ticks at tempo 1.0 give about 1.1; a release stops it.
  SetTempoFactor(1.0);
  QWidget* target = e->focusWidget() ? e->focusWidget() : e;
  QKeyEvent down(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &down);
  for (int i = 0; i < 10; ++i) step();
  EXPECT_NEAR(TempoFactor, 1.1, 1e-6);
  QKeyEvent up(QEvent::KeyRelease, Qt::Key_PageUp, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &up);
  step();
  EXPECT_NEAR(TempoFactor, 1.1, 1e-6);
  SetTempoFactor(1.0);

  // Closed while the song plays: freed, and the tick goes on without it.
  e->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(FormKaraokeEditor.isNull());
  step();
  EXPECT_EQ(ChannelIsActive(CurrentStream()), audio::kPlaying);
  e = openFromTheButton();  // a new window for every opening
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->isVisible());
}

TEST_F(KaraokeEditorShell, TapsStampTheStreamPositionAtEachPress) {
  TFormKaraokeEditor* e = openFromTheButton();
  ASSERT_NE(e, nullptr);
  // Merge, then New before ending: a replacing recording; New stops the song.
  yes = {TAnswer::Yes, TAnswer::Yes};
  e->BtnAddSyncroLyricsClick();
  EXPECT_TRUE(e->FSync.FSyncAppendMode);
  e->BtnNewSyncroLyricsClick();
  EXPECT_FALSE(e->FSync.FSyncAppendMode);
  EXPECT_EQ(ChannelIsActive(CurrentStream()), audio::kStopped);
  EXPECT_TRUE(e->MemoLyricsInput->isVisibleTo(e));

  key(e, Qt::Key_Return);  // not armed: Enter does nothing
  EXPECT_FALSE(e->FSync.FSyncArmed);
  e->RadioModeWord->setChecked(true);
  e->MemoLyricsInput->setPlainText(QStringLiteral("  one two\nthree\n\n"));
  e->BtnRec->click();  // acts on the press
  ASSERT_TRUE(e->FSync.FSyncArmed);
  EXPECT_EQ(e->FSync.FSyncBlocks.size(), 4u);  // one, two, break, three
  EXPECT_FALSE(e->MemoLyricsInput->isVisibleTo(e));
  EXPECT_EQ(e->focusWidget(), e->FPaintBox);
  EXPECT_EQ(e->BtnRec->text(), QStringLiteral("Tap"));
  EXPECT_EQ(ChannelIsActive(CurrentStream()), audio::kPlaying) << "Rec starts the song at once";

  render(500);
  const auto now = [] { return std::uint32_t(std::nearbyint(CurrentPositionSec() * 1000)); };
  const std::uint32_t first = now();
  key(e, Qt::Key_Return);
  render(40);  // no main tick between the two taps
  const std::uint32_t second = now();
  key(e, Qt::Key_Return);
  EXPECT_EQ(e->FSync.FSyncTimestamps[0], first);
  EXPECT_EQ(e->FSync.FSyncTimestamps[1], second);
  EXPECT_EQ(e->FSync.FSyncTimestamps[2], second) << "the break after the line's last word";
  EXPECT_NEAR(double(second) - double(first), 40.0, 1.0);
  EXPECT_EQ(e->FSync.FSyncIndex, 3);

  // Backspace: the word is next again and the song goes back to the tap before.
  key(e, Qt::Key_Backspace);
  EXPECT_EQ(e->FSync.FSyncIndex, 1);
  EXPECT_NEAR(CurrentPositionSec() * 1000, double(first), 30);
  render(100);
  key(e, Qt::Key_Return);
  render(100);
  key(e, Qt::Key_Return);  // the last token: completed and committed
  EXPECT_FALSE(e->FSync.FSyncArmed);
  EXPECT_TRUE(e->LayoutPreview->isVisibleTo(e));
  ASSERT_EQ(e->FModel.FBlockCount, 4);
  EXPECT_EQ(e->FModel.FBlocks[0].Text, QStringLiteral("one "));
  EXPECT_EQ(e->FModel.FBlocks[0].Pos, first);
  EXPECT_EQ(e->FModel.FBlocks[3].Text, QStringLiteral("three"));
  EXPECT_EQ(e->FModel.FUndoCount, 1);
  key(e, Qt::Key_Return);  // past the end: nothing
  key(e, Qt::Key_Backspace);
  EXPECT_EQ(e->FModel.FBlockCount, 4);
}

}  // namespace
}  // namespace zv::test
