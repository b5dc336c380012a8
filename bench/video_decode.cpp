// The video renderer against ffmpeg on a 60 s 1280x720 H.264 clip: decode, scale to 1024x576 RGBA and
// copy with pacing off, with the same decoder options; and the time from play to the first picture.
#include "bench_support.h"
#include "media/video/video_renderer.h"
#include "platform/ffmpeg/ffmpeg_library.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace zv::media;

constexpr const char* kClip = "clip-720p-60s.mp4";

// A clock whose waits end at once: the renderer decodes as fast as it can.
class NoWaitClock final : public RendererClock {
public:
  std::int64_t NowMs() override { return now_ += 1; }
  void Sleep(int ms, const std::function<bool()>&) override {
    if (ms >= 20) std::this_thread::yield();
  }
  void Wake() override {}

private:
  std::atomic<std::int64_t> now_{1};
};

template <class Pred>
void spinUntil(Pred done) {
  while (!done()) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

void rendererDecode(benchmark::State& state) {
  const std::string path = zv::bench::fixture(state, kClip);
  if (path.empty() || !zv::ffmpeg::LoadFFmpeg()) return;
  std::atomic<int> frames{0};
  for (auto _ : state) {
    TVideoRenderer renderer(std::make_shared<NoWaitClock>());
    renderer.SetFrameObserver([&](double, const std::uint8_t*, int, int, int) { ++frames; });
    frames = 0;
    renderer.Load(path, 0, 0, true);
    spinUntil([&] { return renderer.ReachedEOF(); });
    state.counters["frames"] = frames.load();
  }
}

void ffmpegDecode(benchmark::State& state) {
  zv::bench::runToolOn(state, kClip,
                       "ffmpeg -nostdin -loglevel error -threads 0 -skip_loop_filter nokey -idct simple -i",
                       "-an -vf scale=1024:576:flags=bilinear,format=rgba -f null -");
}

// From ResumePlay of a freshly loaded clip to its first picture in the shared buffer (real clock).
void playToFirstPicture(benchmark::State& state) {
  const std::string path = zv::bench::fixture(state, kClip);
  if (path.empty() || !zv::ffmpeg::LoadFFmpeg()) return;
  TVideoRenderer renderer;
  for (auto _ : state) {
    state.PauseTiming();
    renderer.Load(path, 0, 0, false);
    state.ResumeTiming();
    renderer.ResumePlay();
    spinUntil([&] { return renderer.NewFrameReady(); });
    state.PauseTiming();
    renderer.Stop();
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(rendererDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(ffmpegDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(playToFirstPicture)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

int main(int argc, char** argv) {
  zv::ffmpeg::SetConsoleSink([](const std::string&) {});
  return zv::bench::runWithSummary(argc, argv, {{"video decode+scale vs ffmpeg", "rendererDecode", "ffmpegDecode", 0.9}},
                                   {{"play to first picture", "playToFirstPicture", 0.150}});
}
