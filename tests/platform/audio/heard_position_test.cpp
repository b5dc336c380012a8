// A device clock mixes a block ahead, at once: positions asked meanwhile follow the clock through the
// block, and queued syncs carry the time their frame plays. Manual devices stay exact.
#include "platform/audio/channel.h"
#include "platform/audio/engine_state.h"

#include <gtest/gtest.h>

namespace zv::audio::detail {
namespace {

using Clock = std::chrono::steady_clock;

// A source whose positions the test sets.
struct PositionSource : Source {
  std::int64_t frame = 0, tick = -1;
  int sampleRate() const override { return kSampleRate; }
  int channels() const override { return kChannels; }
  std::int64_t read(float*, std::int64_t, SyncHost&) override { return 0; }
  bool seek(std::int64_t f, bool) override { return frame = f, true; }
  std::int64_t length() const override { return -1; }
  std::int64_t position() const override { return frame; }
  std::int64_t tickPosition() const override { return tick; }
};

struct HeardCase {
  const char* name;
  Clock::duration blockStartFromNow;  // zero: a manual device (no clock)
  int activity;
  std::int64_t sourceNow;  // the source's frame when asked (4410 unless moved since the block)
  std::int64_t expected;
};

TEST(HeardPosition, FollowsTheClockThroughTheLastBlockOnly) {
  // The last block moved the source from 2205 to 4410 (a tick from 96 to 192).
  const HeardCase cases[] = {
      {"manual device", Clock::duration::zero(), kPlaying, 4410, 4410},
      {"block not begun", std::chrono::hours(1), kPlaying, 4410, 2205},
      {"block played out", -std::chrono::hours(1), kPlaying, 4410, 4410},
      {"paused", std::chrono::hours(1), kPaused, 4410, 4410},
      {"position set since", std::chrono::hours(1), kPlaying, 100, 100},
  };
  for (const HeardCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto source = std::make_unique<PositionSource>();
    PositionSource& s = *source;
    Channel ch(1, std::move(source), 0);
    ch.activity = c.activity;
    ch.blockTime = c.blockStartFromNow == Clock::duration::zero() ? Clock::time_point{} : Clock::now() + c.blockStartFromNow;
    ch.blockFrames = 2205;
    ch.posBefore = 2205;
    ch.posAfter = 4410;
    ch.tickBefore = 96;
    ch.tickAfter = 192;
    s.frame = c.sourceNow;
    s.tick = c.sourceNow == 4410 ? 192 : 5;
    EXPECT_EQ(ch.heardPosition(), c.expected);
    EXPECT_EQ(ch.heardTick(), c.expected == 2205 ? 96 : s.tick);
  }
}

TEST(HeardPosition, LoopInsideTheBlockReadsAsTheSourceHasIt) {
  auto source = std::make_unique<PositionSource>();
  source->frame = 300;
  Channel ch(1, std::move(source), 0);
  ch.activity = kPlaying;
  ch.blockTime = Clock::now() + std::chrono::hours(1);
  ch.blockFrames = 2205;
  ch.posBefore = 4000;
  ch.posAfter = 300;
  EXPECT_EQ(ch.heardPosition(), 300);
}

TEST(HeardPosition, QueuedSyncWaitsForItsFrameOnAClockOnly) {
  std::lock_guard lock(engineLock());
  const Clock::time_point start = Clock::now();
  for (const bool clock : {true, false}) {
    SCOPED_TRACE(clock ? "clock" : "manual");
    state().pending.clear();
    Channel ch(1, std::make_unique<PositionSource>(), 0);
    ch.syncs.push_back(SyncEntry{7, kSyncEnd, false, false, 0, std::make_shared<SyncProc>(),
                                 std::make_shared<std::atomic<bool>>(false)});
    ch.blockTime = clock ? start : Clock::time_point{};
    ch.fire(kSyncEnd, [](std::uint64_t) { return true; }, 0, 4410);  // 100 ms into the block
    ASSERT_EQ(state().pending.size(), 1u);
    EXPECT_EQ(state().pending[0].due, clock ? start + std::chrono::milliseconds(100) : Clock::time_point{});
  }
  state().pending.clear();
}

}  // namespace
}  // namespace zv::audio::detail
