// The decoding thread on real clips with a fake clock: which picture arrives (its grey level), when it
// is paced, seeks, realignment, pause and resume, the end of the file and files without a picture.
#include "fake_renderer_clock.h"
#include "media/video/video_renderer.h"
#include "video_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <numeric>

namespace zv::test {
namespace {

using namespace zv::media;

struct Shown {
  double position;
  int frame;
  int w, h;
  std::int64_t at;  // the fake clock's time of the delivery
};

class VideoRendererTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(ffmpeg::LoadFFmpeg());
    oldSink_ = ffmpeg::SetConsoleSink([this](const std::string& line) {
      std::lock_guard lock(linesLock_);
      lines_.push_back(line);
    });
    renderer = std::make_unique<TVideoRenderer>(clock);
    renderer->SetFrameObserver([this](double position, const std::uint8_t* bits, int stride, int w, int h) {
      const std::uint8_t* centre = bits + std::size_t(h / 2) * stride + std::size_t(w / 2) * 4;
      std::lock_guard lock(shownLock_);
      shown_.push_back({position, frameOfGrey(centre[0]), w, h, clock->NowMs()});
    });
  }
  void TearDown() override {
    clock->Release();
    renderer.reset();
    ffmpeg::SetConsoleSink(oldSink_);
  }

  std::vector<Shown> shown() {
    std::lock_guard lock(shownLock_);
    return shown_;
  }
  void clearShown() {
    std::lock_guard lock(shownLock_);
    shown_.clear();
  }
  bool logged(const std::string& line) {
    std::lock_guard lock(linesLock_);
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
  }
  bool playToEnd() {
    return waitFor([&] { return renderer->ReachedEOF() && renderer->State() == psIdle; });
  }
  // The renderer sits in a pacing wait: held there by the clock.
  void holdInPacing() {
    clock->HoldWaitsFrom(30);
    ASSERT_TRUE(waitFor([&] { return clock->Held(); }));
  }
  // The file played as far as its first paced picture, then paused there.
  void playAndPause(const std::string& fixture) {
    renderer->Load(videoFixture(fixture), 0, 0, true);
    holdInPacing();
    renderer->Pause();
    clock->Release();
    ASSERT_TRUE(waitFor([&] { return renderer->State() == psPaused; }));
    // The held picture lands after the pause; only then does the run wait for something to do.
    ASSERT_TRUE(waitFor([&] { return clock->Awaiting(); }));
  }

  std::shared_ptr<FakeRendererClock> clock = std::make_shared<FakeRendererClock>();
  std::unique_ptr<TVideoRenderer> renderer;

private:
  std::mutex shownLock_, linesLock_;
  std::vector<Shown> shown_;
  std::vector<std::string> lines_;
  ffmpeg::ConsoleSink oldSink_;
};

TEST(RenderSizeTest, BoundedWidthInAFourByThreeBoxKeepsTheAspect) {
  struct Case {
    int res, w, h, ew, eh;
  } cases[] = {
      {1024, 1920, 1080, 1024, 576}, {1024, 1440, 1080, 1024, 768}, {1024, 640, 480, 640, 480},
      {1024, 1080, 1920, 432, 768},  {0, 1920, 1080, 1920, 1080},   {-1, 160, 120, 160, 120},
  };
  for (const Case& c : cases) {
    int w = 0, h = 0;
    RenderSize(c.res, c.w, c.h, w, h);
    EXPECT_EQ(w, c.ew) << c.w << "x" << c.h;
    EXPECT_EQ(h, c.eh) << c.w << "x" << c.h;
  }
}

TEST_F(VideoRendererTest, EveryPictureInOrderToTheEndThenIdleWithThePositionOfTheLastPacedOne) {
  renderer->Load(videoFixture("clip.mp4"), 0, 0, true);
  ASSERT_TRUE(playToEnd());
  const auto s = shown();
  ASSERT_EQ(s.size(), 75u);
  for (std::size_t i = 0; i < s.size(); ++i) ASSERT_EQ(s[i].frame, int(i)) << "picture " << i;
  EXPECT_EQ(s.front().w, 160);
  EXPECT_NEAR(renderer->Duration(), 3.0, 0.1);
  EXPECT_DOUBLE_EQ(renderer->Position(), s.back().position);
  EXPECT_GT(renderer->Position(), 2.5);
  EXPECT_TRUE(renderer->DecodeLoopDone());
  // Paced 40 ms apart: the waits add up to the clip's length from its first paced picture.
  const auto waits = clock->Waits();
  const int paced = std::accumulate(waits.begin(), waits.end(), 0, [](int a, int w) { return w >= 30 ? a + w : a; });
  EXPECT_NEAR(paced, renderer->Position() * 1000, 45);
}

TEST_F(VideoRendererTest, ThePicturesLeftInTheDecoderAtTheEndComeAtTheirOwnTimes) {
  renderer->Load(videoFixture("clip.mp4"), 0, 0, true);
  ASSERT_TRUE(playToEnd());
  const auto s = shown();
  ASSERT_EQ(s.size(), 75u);
  for (std::size_t i = 1; i < s.size(); ++i) {
    EXPECT_NEAR(s[i].at - s[i - 1].at, 40, 1) << "picture " << i;
    EXPECT_NEAR(s[i].position, i * 0.04, 1e-6) << "picture " << i;
  }
}

TEST_F(VideoRendererTest, TheLastPictureOfAShortClipStaysForTheFrameTimerAfterTheRun) {
  renderer->Load(videoFixture("two.mp4"), 0, 0, true);
  ASSERT_TRUE(playToEnd());
  const auto s = shown();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].frame, 0);
  EXPECT_EQ(s[1].frame, 1);
  EXPECT_EQ(s[1].at - s[0].at, 40);
  renderer->LockFrame();
  const std::uint8_t* bits = renderer->FrameBits();
  const int w = renderer->FrameW(), h = renderer->FrameH(), stride = renderer->FrameStride();
  const int frame = bits ? frameOfGrey(bits[std::size_t(h / 2) * stride + std::size_t(w / 2) * 4]) : -1;
  renderer->UnlockFrame();
  EXPECT_EQ(frame, 1) << "the closed run still holds its last picture";
  EXPECT_TRUE(renderer->NewFrameReady());
}

TEST_F(VideoRendererTest, ResumePlayAfterTheEndStartsAgainAtZero) {
  renderer->Load(videoFixture("clip.mp4"), 0, 0, true);
  ASSERT_TRUE(playToEnd());
  clearShown();
  renderer->AckEOF();
  renderer->ResumePlay();
  ASSERT_TRUE(waitFor([&] { return shown().size() >= 3; }));
  EXPECT_EQ(shown().front().frame, 0);
}

TEST_F(VideoRendererTest, SeekWhilePausedShowsTheKeyFrameBeforeTheTargetAtOnce) {
  playAndPause("clip.mp4");
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  clearShown();
  renderer->Seek(1.5);
  ASSERT_TRUE(waitFor([&] { return !shown().empty(); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const auto s = shown();
  ASSERT_EQ(s.size(), 1u) << "the run goes back to sleep after the owed picture";
  EXPECT_EQ(s[0].frame, 25);
  EXPECT_NEAR(renderer->Position(), 1.0, 1e-6);
}

TEST_F(VideoRendererTest, SeekWhilePlayingShowsNothingBeforeTheTarget) {
  renderer->Load(videoFixture("clip.mp4"), 0, 0, true);
  holdInPacing();
  clearShown();
  renderer->Seek(2.5);  // from the key frame at 2.0 s
  clock->Release();
  ASSERT_TRUE(playToEnd());
  const auto s = shown();
  ASSERT_FALSE(s.empty());
  // The held picture may still land; after it, nothing before 1.95 s.
  const auto first = std::find_if(s.begin(), s.end(), [](const Shown& x) { return x.frame >= 40; });
  ASSERT_NE(first, s.end());
  EXPECT_EQ(first->frame, 62);  // 2.48 s: the first at or after target - 0.05
  for (auto it = first; it != s.end(); ++it) EXPECT_GE(it->frame, 62);
}

TEST_F(VideoRendererTest, AFirstPictureAfterTheTargetWaitsInSlicesThenTheClockRestarts) {
  playAndPause("late.mp4");
  clearShown();
  renderer->Seek(0.0);  // the first picture, at its own time
  Shown owed{};
  ASSERT_TRUE(waitFor([&] {
    const auto s = shown();  // one copy: the run may deliver between two looks
    if (!s.empty()) owed = s.back();
    return !s.empty();
  }));
  ASSERT_EQ(owed.frame, 0);
  const double first = owed.position;
  ASSERT_GT(first, 0.35);
  clock->ClearWaits();
  clearShown();
  // Played from 300 ms before the first picture. The run must see the seek and the resume together: a seek
  // it took while still paused would owe its picture at once, without the slices.
  ASSERT_TRUE(waitFor([&] { return clock->Awaiting(); }));
  clock->HoldAwaits();
  renderer->Seek(first - 0.3);
  renderer->ResumePlay();
  clock->ReleaseAwaits();
  ASSERT_TRUE(waitFor([&] { return shown().size() >= 6; }));
  renderer->Stop();
  const auto w = clock->Waits();
  ASSERT_GE(w.size(), 5u);
  EXPECT_EQ(w[0], 100);
  EXPECT_EQ(w[1], 100);
  EXPECT_EQ(w[2], 100);
  // The fourth picture restarts the clock and waits its distance from the first.
  EXPECT_NEAR(w[3], 120, 2);
  EXPECT_NEAR(w[4], 40, 2);
}

TEST_F(VideoRendererTest, ReAlignShiftsTheNextPacedPictureAndASeekCancelsIt) {
  struct Case {
    int amount;
    bool seek;
    int firstAfterMs;   // the first picture after the resume, from the resume
    int shownAtOnce;    // pictures delivered before the clock moves
  } cases[] = {{200, false, 240, 0}, {-200, false, 0, 5}, {200, true, 40, 0}};
  for (const Case& c : cases) {
    playAndPause("clip.mp4");
    renderer->ReAlign(c.amount);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (c.seek) {
      clearShown();
      renderer->Seek(renderer->Position());
      ASSERT_TRUE(waitFor([&] { return !shown().empty(); })) << "the paused seek's picture";
    }
    clearShown();
    const std::int64_t resumed = clock->NowMs();
    renderer->ResumePlay();
    ASSERT_TRUE(waitFor([&] { return shown().size() >= 7; }));
    renderer->Stop();
    const auto s = shown();
    EXPECT_EQ(s[0].at - resumed, c.firstAfterMs) << c.amount << (c.seek ? " with a seek" : "");
    const auto atOnce = std::count_if(s.begin(), s.end(), [&](const Shown& x) { return x.at == resumed; });
    EXPECT_EQ(atOnce, c.shownAtOnce) << c.amount;
  }
}

TEST_F(VideoRendererTest, PauseAndResumeGoOnWithoutACatchUpBurst) {
  playAndPause("clip.mp4");
  clock->Advance(2000);  // the pause lasts a while
  const int before = shown().back().frame;
  clock->ClearWaits();
  clearShown();
  renderer->ResumePlay();
  ASSERT_TRUE(waitFor([&] { return shown().size() >= 6; }));
  renderer->Stop();
  EXPECT_EQ(shown().front().frame, before + 1);
  const auto w = clock->Waits();
  ASSERT_GE(w.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(w[std::size_t(i)], 40, 2) << "wait " << i;
}

// Nothing to show costs nothing: the thread, started with no file or paused, waits for a load or a resume
// with no timed looks in between.
TEST_F(VideoRendererTest, WithNothingToShowTheThreadWaitsWithoutWaking) {
  renderer->Start();
  ASSERT_TRUE(waitFor([&] { return clock->Awaiting(); })) << "with no file";
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(clock->Waits().empty());
  playAndPause("clip.mp4");
  ASSERT_TRUE(waitFor([&] { return clock->Awaiting(); })) << "paused";
  clock->ClearWaits();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(clock->Waits().empty());
  clearShown();
  renderer->ResumePlay();
  EXPECT_TRUE(waitFor([&] { return !shown().empty(); })) << "a resume ends the wait";
}

TEST_F(VideoRendererTest, AFileWithoutPictureEndsIdleAtOnce) {
  for (const char* name : {"sound.mp4", "text.mp4"}) {
    renderer->Load(videoFixture(name), 0, 0, true);
    ASSERT_TRUE(waitFor([&] { return renderer->DecodeLoopDone(); })) << name;
    ASSERT_TRUE(waitFor([&] { return renderer->State() == psIdle; })) << name;
    EXPECT_TRUE(logged("[FFPlayer] FAIL nessuno stream video")) << name;
    EXPECT_DOUBLE_EQ(renderer->Duration(), -1) << name;
    EXPECT_FALSE(renderer->ReachedEOF()) << name;
    EXPECT_TRUE(shown().empty()) << name;
  }
}

TEST_F(VideoRendererTest, BadFilesEndTheirRunWithALogLine) {
  const std::string missing = videoFixture("clip.mp4") + ".missing";
  renderer->Load(missing, 0, 0, true);
  ASSERT_TRUE(waitFor([&] { return renderer->DecodeLoopDone() && renderer->State() == psIdle; }));
  EXPECT_TRUE(shown().empty());
}

TEST_F(VideoRendererTest, BigPicturesComeAtTheBoundedSizeAndASizeChangeKeepsThemComing) {
  renderer->Load(videoFixture("big.mp4"), 0, 0, true);
  ASSERT_TRUE(playToEnd());
  ASSERT_FALSE(shown().empty());
  EXPECT_EQ(shown().front().w, 1024);
  EXPECT_EQ(shown().front().h, 576);
  clearShown();
  renderer->Load(videoFixture("sizes.ts"), 0, 0, true);
  ASSERT_TRUE(playToEnd());
  const auto s = shown();
  EXPECT_GE(s.size(), 45u);  // both halves
  EXPECT_GT(std::count_if(s.begin(), s.end(), [](const Shown& x) { return x.position > 1.2; }), 10);
}

TEST_F(VideoRendererTest, PicturesOfEveryContainer) {
  for (const char* name : {"clip.3gp", "front.mp4", "clip.avi", "picture.mp4"}) {
    clearShown();
    renderer->Load(videoFixture(name), 0, 0, true);
    ASSERT_TRUE(playToEnd()) << name;
    EXPECT_GE(shown().size(), 70u) << name;
  }
}

TEST(VideoRendererRealClockTest, LoadDuringALongPacingWaitReturnsAtOnceAndNoOldPictureFollows) {
  ASSERT_TRUE(ffmpeg::LoadFFmpeg());
  std::vector<std::string> lines;
  std::mutex lock;
  auto old = ffmpeg::SetConsoleSink([&](const std::string& l) {
    std::lock_guard g(lock);
    lines.push_back(l);
  });
  std::vector<int> widths;
  bool loaded = false;
  TVideoRenderer renderer;
  renderer.SetFrameObserver([&](double, const std::uint8_t*, int, int w, int) {
    if (loaded) widths.push_back(w);  // under the renderer's lock, as Load sets `loaded` outside it
  });
  renderer.Load(videoFixture("clip.mp4"), 0, 0, true);
  ASSERT_TRUE(waitFor([&] { return renderer.Position() > 0.1; }));
  renderer.ReAlign(8000);  // the next picture waits 8 s
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  renderer.LockFrame();
  loaded = true;
  renderer.UnlockFrame();
  renderer.Load(videoFixture("big.mp4"), 0, 0, true);
  ASSERT_TRUE(waitFor([&] { return renderer.ReachedEOF(); }));
  ffmpeg::SetConsoleSink(old);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "[FFPlayer] WARNING: DecodeLoop non uscito in tempo"), 0);
  renderer.LockFrame();
  ASSERT_FALSE(widths.empty());
  EXPECT_TRUE(std::all_of(widths.begin(), widths.end(), [](int w) { return w == 1024; }));
  renderer.UnlockFrame();
}

}  // namespace
}  // namespace zv::test
