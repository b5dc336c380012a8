// Playing streams on devices: END, loops, slides, pause, tempo and pitch, mixing, routing, and
// sync procedures that call back into the engine.
#include "engine_fixture.h"

#include <atomic>
#include <functional>
#include <thread>

namespace zv::test {
namespace {

using namespace zv::audio;

// Counts the calls of a sync and remembers the position when it fired.
struct SyncProbe {
  int calls = 0;
  // Stays -1 until the sync fires. channelGetPosition also gives -1 for a freed stream, so a real
  // position proves that the stream still existed during the call.
  std::int64_t position = -1;
  // The returned procedure keeps a pointer to this probe, so the probe must outlive every render
  // that can fire the sync.
  SyncProc proc() {
    return [this](Handle, Handle ch, std::uint32_t) {
      ++calls;
      position = channelGetPosition(ch);
    };
  }
};

TEST_F(EngineTest, EndSyncFiresOnceAtTheLastFrame) {
  const Handle h = streamCreateFile(wav("a.wav", 10000), 0);
  SyncProbe end;
  Handle endFrameSeen = 0;
  std::int64_t mixPos = -1;
  ASSERT_NE(channelSetSync(h, kSyncEnd, 0, end.proc()), 0u);
  ASSERT_NE(channelSetSync(h, kSyncEnd | kSyncMixTime, 0,
                           [&](Handle s, Handle ch, std::uint32_t) {
                             // The first argument is the handle of the sync itself, which is why
                             // it must not be zero.
                             endFrameSeen = s;
                             mixPos = channelGetPosition(ch);
                           }),
            0u);
  ASSERT_TRUE(channelPlay(h, false));
  // Renders twice the length of the file, so the second half shows what follows the end.
  const auto out = render(0, 20000);
  EXPECT_EQ(end.calls, 1);
  EXPECT_NE(endFrameSeen, 0u);
  EXPECT_EQ(mixPos, 10000 * kFrameBytes);
  EXPECT_EQ(channelIsActive(h), kStopped);
  // The bounds of peak count samples, two per frame, hence the factor 2.
  EXPECT_GT(peak(out, 9990 * 2, 10000 * 2), 0.1f);   // sound up to the end
  EXPECT_EQ(peak(out, 10000 * 2), 0.0f);             // silence after it
  render(0, 5000);
  EXPECT_EQ(end.calls, 1);  // a stopped stream fires nothing
}

TEST_F(EngineTest, EndSyncAfterSeekAndOnEveryLoop) {
  const Handle h = streamCreateFile(wav("a.wav", 10000), kSampleLoop);
  SyncProbe end;
  channelSetSync(h, kSyncEnd, 0, end.proc());
  channelSetPosition(h, 8000 * kFrameBytes);
  channelPlay(h, false);
  // From frame 8000 the first END comes after 2000 frames and the next two after 10000 each. The
  // last 500 frames set the position checked below.
  render(0, 2000 + 10000 + 10000 + 500);  // to the end, then twice round
  EXPECT_EQ(end.calls, 3);
  EXPECT_EQ(channelIsActive(h), kPlaying);
  EXPECT_EQ(channelGetPosition(h), 500 * kFrameBytes);
  // Clears the loop flag: the third argument is the mask of flags to change, the second their new
  // value. With 9500 frames left, the next 10000 reach a fourth END, and this time the stream
  // stops.
  channelFlags(h, 0, kSampleLoop);
  render(0, 10000);
  EXPECT_EQ(end.calls, 4);
  EXPECT_EQ(channelIsActive(h), kStopped);
}

TEST_F(EngineTest, PositionSyncFiresAtItsByte) {
  const Handle h = streamCreateFile(wav("a.wav", 10000), 0);
  SyncProbe pos;
  channelSetSync(h, kSyncPos | kSyncMixTime, 3000 * kFrameBytes, pos.proc());
  channelPlay(h, false);
  render(0, 10000);
  EXPECT_EQ(pos.calls, 1);
  // The procedure may see a position beyond the one asked for, but never one before it.
  EXPECT_GE(pos.position, 3000 * kFrameBytes);
}

TEST_F(EngineTest, VolumeSlideReachesItsTargetInTimeAndFiresItsSync) {
  const Handle h = streamCreateFile(wav("a.wav", 44100 * 3), 0);
  SyncProbe slide;
  channelSetSync(h, kSyncSlide, 0, slide.proc());
  channelPlay(h, false);
  ASSERT_TRUE(channelSlideAttribute(h, Attrib::Volume, 0.0f, 1000));
  EXPECT_TRUE(channelIsSliding(h, Attrib::Volume));
  const auto first = render(0, 22050);
  EXPECT_EQ(slide.calls, 0);
  // The slide lasts 1000 ms, or 44100 frames. The two halves add up to exactly that, and the 512
  // extra frames carry the render past the target.
  const auto second = render(0, 22050 + 512);
  EXPECT_EQ(slide.calls, 1);
  float v = -1.0f;
  channelGetAttribute(h, Attrib::Volume, v);
  EXPECT_FLOAT_EQ(v, 0.0f);
  EXPECT_FALSE(channelIsSliding(h, Attrib::Volume));
  // Halfway the sound is about half as loud; after the slide it is silent but still playing.
  EXPECT_NEAR(peak(first, 20000 * 2, 22050 * 2), 0.25f, 0.03f);
  // Starts 300 frames after the end of the slide, which leaves 212 frames to check.
  EXPECT_EQ(peak(second, 22050 * 2 + 600), 0.0f);
  EXPECT_EQ(channelIsActive(h), kPlaying);
}

TEST_F(EngineTest, SlideRunsOnTheClockWhilePaused) {
  const Handle h = streamCreateFile(wav("a.wav", 44100), 0);
  SyncProbe slide;
  channelSetSync(h, kSyncSlide, 0, slide.proc());
  channelPlay(h, false);
  channelPause(h);
  channelSlideAttribute(h, Attrib::Pan, -1.0f, 100);
  // 8820 frames are 200 ms, twice the length of the slide. The paused stream does not advance, so
  // the slide has to follow the rendered time.
  render(0, 44100 / 5);
  EXPECT_EQ(slide.calls, 1);
  float pan = 0.0f;
  channelGetAttribute(h, Attrib::Pan, pan);
  EXPECT_FLOAT_EQ(pan, -1.0f);
}

TEST_F(EngineTest, PauseAndResumeKeepThePosition) {
  const Handle h = streamCreateFile(wav("a.wav", 44100), 0);
  channelPlay(h, false);
  render(0, 5120);
  ASSERT_TRUE(channelPause(h));
  EXPECT_EQ(channelIsActive(h), kPaused);
  const auto paused = render(0, 5000);
  EXPECT_EQ(peak(paused), 0.0f);
  // The 5000 frames rendered during the pause do not count, so after the resume 5120 + 1000 gives
  // 6120.
  EXPECT_EQ(channelGetPosition(h), 5120 * kFrameBytes);
  ASSERT_TRUE(channelPlay(h, false));
  render(0, 1000);
  EXPECT_EQ(channelGetPosition(h), 6120 * kFrameBytes);
  ASSERT_TRUE(channelPlay(h, true));  // restart
  // Read before any further render: the restart itself moves the position to 0.
  EXPECT_EQ(channelGetPosition(h), 0);
}

TEST_F(EngineTest, PanSendsAStreamToOneSide) {
  const Handle h = streamCreateFile(wav("a.wav", 10000), 0);
  channelSetAttribute(h, Attrib::Pan, 1.0f);
  channelPlay(h, false);
  const auto out = render(0, 4000);
  float left = 0.0f, right = 0.0f;
  for (std::size_t i = 0; i < out.size(); i += 2) {
    left = std::max(left, std::fabs(out[i]));
    right = std::max(right, std::fabs(out[i + 1]));
  }
  EXPECT_EQ(left, 0.0f);
  EXPECT_NEAR(right, 0.5f, 0.01f);
  // The low 16 bits hold the left level and the bits above them the right one. Full scale is
  // 32768, so a peak of 0.5 gives 16384.
  const std::int64_t level = channelGetLevel(h);
  EXPECT_EQ(level & 0xffff, 0);
  EXPECT_NEAR(double(level >> 16), 16384.0, 200.0);
}

TEST_F(EngineTest, TempoStretchesDurationAndPitchShiftsFrequency) {
  // Tempo -20 % (0.8 of the speed) lasts 1.25 times as long.
  const Handle slow = tempoCreate(streamCreateFile(wav("a.wav", 44100 * 2), kStreamDecode), kFxFreeSource);
  ASSERT_NE(slow, 0u);
  channelSetAttribute(slow, Attrib::Tempo, -20.0f);
  std::int64_t endedAt = -1, rendered = 0;
  // Records the frames rendered before the current block, so endedAt moves in steps of 4410. The
  // expected 2 s / 0.8 = 2.5 s is 110250 frames, or 25 blocks; the tolerance of 1323 is less than
  // a block, so only that value passes.
  channelSetSync(slow, kSyncEnd, 0, [&](Handle, Handle, std::uint32_t) { endedAt = rendered; });
  channelPlay(slow, false);
  // The limit of 4 seconds ends the loop if END never fires; endedAt then stays -1 and the check
  // fails.
  for (; rendered < 44100 * 4 && endedAt < 0; rendered += 4410) render(0, 4410);
  EXPECT_NEAR(double(endedAt), 2.5 * 44100, 0.03 * 44100);
  streamFree(slow);

  // Pitch +3 semitones turns 440 Hz into about 523 Hz, at the same tempo.
  const Handle high = tempoCreate(streamCreateFile(wav("b.wav", 44100 * 2), kStreamDecode), kFxFreeSource);
  channelSetAttribute(high, Attrib::TempoPitch, 3.0f);
  channelPlay(high, false);
  const auto out = render(0, 44100);
  // Three semitones multiply the frequency by 2^(3/12), about 1.189, and 440 Hz becomes 523.25 Hz.
  // The first 8000 frames are left out of the count.
  EXPECT_NEAR(frequency(out, 8000), 523.25, 4.0);
  float pitch = 0.0f;
  channelGetAttribute(high, Attrib::TempoPitch, pitch);
  EXPECT_FLOAT_EQ(pitch, 3.0f);
}

TEST_F(EngineTest, TempoStreamReportsTheSourcePositionBeingHeard) {
  const Handle src = streamCreateFile(wav("a.wav", 44100 * 3), kStreamDecode);
  const Handle h = tempoCreate(src, kFxFreeSource);
  channelPlay(h, false);
  render(0, 44100);
  EXPECT_NEAR(double(channelGetPosition(h)) / kFrameBytes, 44100.0, 0.01 * 44100);
  // The position is given in bytes of the source, and the next check reads it back without
  // rendering in between.
  ASSERT_TRUE(channelSetPosition(h, 2 * 44100 * kFrameBytes, kPosScan));
  EXPECT_NEAR(double(channelGetPosition(h)) / kFrameBytes, 2.0 * 44100, 0.01 * 44100);
  streamFree(h);
  // A freed handle reports kStopped just as a stream at rest does. Only the error code read
  // straight afterwards tells the two apart.
  EXPECT_EQ(channelIsActive(src), kStopped);
  EXPECT_EQ(errorCode(), kErrHandle);  // freed with the tempo stream
}

TEST_F(EngineTest, TwoStreamsMixOnOneDevice) {
  const Handle a = streamCreateFile(wav("a.wav", 10000, 440.0), 0);
  const Handle b = streamCreateFile(wav("b.wav", 10000, 440.0), 0);
  channelPlay(a, false);
  const auto one = render(0, 2048);
  // Takes the first stream back to the start so that both sines run in phase; only then do their
  // peaks add up to twice one.
  channelSetPosition(a, 0);
  channelPlay(b, false);
  const auto two = render(0, 2048);
  EXPECT_NEAR(peak(two), 2.0f * peak(one), 0.01f);
}

TEST_F(EngineTest, DevicesRenderApartAndStreamsMoveBetweenThem) {
  ASSERT_TRUE(init(2, 44100, kDeviceManual));
  const Handle a = streamCreateFile(wav("a.wav", 20000), 0);
  const Handle b = streamCreateFile(wav("b.wav", 20000), 0);
  ASSERT_TRUE(channelSetDevice(b, 2));
  channelPlay(a, false);
  channelPlay(b, false);
  render(2, 3000);
  EXPECT_EQ(channelGetPosition(a), 0);  // device 0 not rendered yet
  EXPECT_EQ(channelGetPosition(b), 3000 * kFrameBytes);
  ASSERT_TRUE(channelSetDevice(a, 2));
  // One stream alone peaks at 0.5. The second is 3000 frames ahead, about 29.93 periods of 440 Hz,
  // so the two are nearly in phase and together reach about 0.98.
  EXPECT_GT(peak(render(2, 1000)), 0.9f);  // both on device 2 now
  EXPECT_EQ(peak(render(0, 1000)), 0.0f);

  // A device that is not open: the stream plays on the "no sound" clock, so its syncs still fire.
  EXPECT_FALSE(channelSetDevice(a, 3));
  EXPECT_EQ(channelGetDevice(a), 0);
  render(0, 1000);
  EXPECT_EQ(channelGetPosition(a), 2000 * kFrameBytes);
}

TEST_F(EngineTest, MonoDeviceDownmixesBeforePan) {
  // SetUp has already opened device 0, so it is closed before being opened again as mono.
  freeAll();
  ASSERT_TRUE(init(0, 44100, kDeviceManual | kDeviceMono));
  // Left-only source: on a mono device it reaches the side its pan picks.
  std::vector<std::int16_t> samples = sine16(440.0, 0.5, 4000, 44100, 2);
  // Odd indices are the right channel, so only the left one keeps its sound.
  for (std::size_t i = 1; i < samples.size(); i += 2) samples[i] = 0;
  writeWav16(dir.file("l.wav"), samples, 44100, 2);
  const Handle h = streamCreateFile(dir.file("l.wav"), 0);
  channelSetAttribute(h, Attrib::Pan, 1.0f);
  channelPlay(h, false);
  const auto out = render(0, 2000);
  float left = 0.0f, right = 0.0f;
  for (std::size_t i = 0; i < out.size(); i += 2) {
    left = std::max(left, std::fabs(out[i]));
    right = std::max(right, std::fabs(out[i + 1]));
  }
  EXPECT_EQ(left, 0.0f);
  // The downmix gives (0.5 + 0) / 2 = 0.25, which the pan then sends to the right. Panning first
  // would have removed the left channel and left silence.
  EXPECT_NEAR(right, 0.25f, 0.01f);
}

TEST_F(EngineTest, SyncProcedureMayFreeItsOwnStreamAndStartAnother) {
  // Written beforehand, because the END procedure opens this file from inside the render.
  const std::string second = wav("b.wav", 10000);
  const Handle first = streamCreateFile(wav("a.wav", 5000), 0);
  Handle started = 0;
  channelSetSync(first, kSyncEnd, 0, [&](Handle, Handle ch, std::uint32_t) {
    EXPECT_TRUE(streamFree(ch));
    started = streamCreateFile(second, 0);
    channelPlay(started, false);
  });
  // A mix-time procedure re-arms itself from inside the mix.
  int mixCalls = 0;
  Handle rearm = 0;
  // The lambda refers to itself through this variable, so the variable must live as long as a sync
  // can call it.
  std::function<void(Handle, Handle, std::uint32_t)> again = [&](Handle s, Handle ch, std::uint32_t) {
    ++mixCalls;
    channelRemoveSync(ch, s);
    // The first call arms frame 1000 and the second frame 2000; the third arms nothing, so the
    // count ends at 3.
    if (mixCalls < 3) rearm = channelSetSync(ch, kSyncPos | kSyncMixTime, std::uint64_t(mixCalls) * 1000 * kFrameBytes, again);
  };
  channelSetSync(first, kSyncPos | kSyncMixTime, 0, again);
  channelPlay(first, false);
  render(0, 8000);
  EXPECT_EQ(mixCalls, 3);
  EXPECT_EQ(channelIsActive(first), kStopped);
  // The handle was freed by its own END procedure, so it can no longer be played.
  EXPECT_FALSE(channelPlay(first, false));
  ASSERT_NE(started, 0u);
  EXPECT_EQ(channelIsActive(started), kPlaying);
  // The new stream was started during the last render, so another block is rendered before its
  // position is checked.
  render(0, 1000);
  EXPECT_GT(channelGetPosition(started), 0);
}

TEST_F(EngineTest, AutoFreeStreamIsFreedAfterItsEndSyncs) {
  const Handle h = streamCreateFile(wav("a.wav", 3000), kStreamAutoFree);
  SyncProbe end;
  channelSetSync(h, kSyncEnd, 0, end.proc());
  channelPlay(h, false);
  render(0, 5000);
  EXPECT_EQ(end.calls, 1);
  EXPECT_EQ(end.position, 3000 * kFrameBytes);  // the END procedure still saw its stream
  // After the END sync the handle is gone, and a position query gives -1 with kErrHandle.
  EXPECT_EQ(channelGetPosition(h), -1);
  EXPECT_EQ(errorCode(), kErrHandle);
}

TEST_F(EngineTest, RemovedSyncNeverRuns) {
  const Handle h = streamCreateFile(wav("a.wav", 3000), 0);
  SyncProbe end;
  const Handle s = channelSetSync(h, kSyncEnd, 0, end.proc());
  EXPECT_TRUE(channelRemoveSync(h, s));
  // A sync can be removed only once; the second attempt reports false.
  EXPECT_FALSE(channelRemoveSync(h, s));
  channelPlay(h, false);
  render(0, 5000);
  EXPECT_EQ(end.calls, 0);
}

TEST_F(EngineTest, RealTimeClockPlaysWithoutRendering) {
  freeAll();
  ASSERT_TRUE(init(0, 44100, 0));  // the "no sound" clock thread
  // Atomic because the procedure runs on the clock thread while this thread polls the count.
  std::atomic<int> ends{0};
  const Handle h = streamCreateFile(wav("a.wav", 2205), 0);  // 50 ms
  channelSetSync(h, kSyncEnd, 0, [&](Handle, Handle, std::uint32_t) { ++ends; });
  channelPlay(h, false);
  // Waits at most 200 times 10 ms, about 2 seconds, for a stream of 50 ms.
  for (int i = 0; i < 200 && ends == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(channelIsActive(h), kStopped);
}


// With nothing to play the clock sleeps; a stream played, a slide started or a stream moved onto it
// wakes it at once.
TEST_F(EngineTest, IdleClockWakesForAPlayASlideAndAMovedStream) {
  freeAll();
  ASSERT_TRUE(init(0, 44100, 0));
  ASSERT_TRUE(init(2, 44100, kDeviceManual));
  // Polls for up to about 2 seconds and checks once more at the end, so a clock that never wakes
  // fails the test instead of hanging it.
  const auto waitFor = [](const std::function<bool()>& done) {
    for (int i = 0; i < 200 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
  };
  // Three seconds long, so that a stream does not reach its end during the checks.
  const std::string song = wav("a.wav", 44100 * 3);
  std::this_thread::sleep_for(std::chrono::milliseconds(120));  // the clock has gone to sleep
  const Handle played = streamCreateFile(song, 0);
  channelPlay(played, false);
  EXPECT_TRUE(waitFor([&] { return channelGetPosition(played) > 0; }));
  // With this stream stopped, nothing keeps the clock busy and it can fall asleep again before the
  // slide is tried.
  channelStop(played);

  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  const Handle stopped = streamCreateFile(song, 0);  // slides run whatever the activity
  // The stream is never played, so the slide alone has to wake the clock.
  channelSlideAttribute(stopped, Attrib::Volume, 0.0f, 50);
  EXPECT_TRUE(waitFor([&] { return !channelIsSliding(stopped, Attrib::Volume); }));

  const Handle moved = streamCreateFile(song, 0);
  ASSERT_TRUE(channelSetDevice(moved, 2));
  channelPlay(moved, false);
  // The moved stream plays on the manual device, so device 0 has nothing to do and its clock goes
  // idle again. The move below must then wake it without a new channelPlay.
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  EXPECT_EQ(channelGetPosition(moved), 0);  // device 2 is never rendered here
  ASSERT_TRUE(channelSetDevice(moved, 0));
  EXPECT_TRUE(waitFor([&] { return channelGetPosition(moved) > 0; }));
}

}  // namespace
}  // namespace zv::test
