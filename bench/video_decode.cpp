// The video renderer against ffmpeg on a 60 s 1280x720 H.264 clip: decode, scale to 1024x576 RGBA and
// copy with pacing off, with the same decoder options; the time from play to the first picture; and,
// playing the clip in real time with its sound, how far the picture is from the sound at each realignment.
#include "bench_support.h"
#include "media/media_layer.h"
#include "media/video/ff_engine.h"
#include "media/video/video_control.h"
#include "media/video/video_renderer.h"
#include "platform/audio/audio.h"
#include "platform/ffmpeg/ffmpeg_library.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "playback/transport/transport.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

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
  void Await(const std::function<bool()>& until) override {
    while (!until()) std::this_thread::sleep_for(std::chrono::microseconds(200));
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

// The clip played as a video song on the "no sound" device's real-time clock for its 60 s. The sound's
// position is asked for at each realignment only, so the offset is taken there: the picture's position
// less the sound's and VIDEO_AUDIODELAY, the amount the realignment then corrects.
void realignOffset(benchmark::State& state) {
  const std::string path = zv::bench::fixture(state, kClip);
  if (path.empty() || !zv::ffmpeg::LoadFFmpeg()) return;
  if (!zv::audio::init(0)) {
    state.SkipWithError("the no-sound device does not open");
    return;
  }
  zv::SET_DEFAULT_OPTIONS();
  zv::InstallMediaLayer();
  QWidget host;
  host.resize(1024, 576);
  host.show();
  std::vector<int> offsets;
  SetVideoHosts(&host, []() -> QWidget* { return nullptr; });
  SetVideoSoundPositionMs([&offsets] {
    const auto soundMs = std::uint32_t(std::trunc(zv::CurrentPositionSec() * 1000));
    offsets.push_back(int(std::llround(FFGetPosition() * 1000.0)) - int(soundMs) - int(zv::VIDEO_AUDIODELAY));
    return soundMs;
  });
  zv::CurrentSong = {};
  zv::CurrentSong.filename = QString::fromStdString(path);
  zv::CurrentSong.tipo = zv::mftVideo;
  for (auto _ : state) {
    offsets.clear();
    Video_Load();
    Video_Play();
    QEventLoop loop;
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    VideoStop();
  }
  VideoDone();
  zv::audio::freeAll();
  int worst = 0;
  for (int o : offsets) worst = std::max(worst, std::abs(o));
  state.counters["realignments"] = double(offsets.size());
  state.counters["worst_ms"] = worst;
  // Reported in seconds, like the other limits: the worst offset stands for the run.
  state.SetIterationTime(worst / 1000.0);
  std::string line;
  for (int o : offsets) line += std::to_string(o) + " ";
  state.SetLabel("offsets ms: " + line);
}

}  // namespace

BENCHMARK(rendererDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(ffmpegDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(playToFirstPicture)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(realignOffset)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);  // the video song's timers and picture widgets
  zv::ffmpeg::SetConsoleSink([](const std::string&) {});
  return zv::bench::runWithSummary(argc, argv, {{"video decode+scale vs ffmpeg", "rendererDecode", "ffmpegDecode", 0.9}},
                                   {{"play to first picture", "playToFirstPicture", 0.150},
                                    {"worst picture offset at a realignment", "realignOffset", 0.040}});
}
