// The karaoke editor's timeline painting per frame, for a 2,000-syllable song with 300 line breaks, 200
// chords and the envelope of a 4-minute MP3, into an image of the visible timeline: at zoom 0.15 (a few
// seconds in view), at 0.005 (the whole song, every block drawn), and the first frame after a change
// (every block measured and put in its lane). Limit 16 ms each (one frame at 60 Hz).
#include "bench_support.h"
#include "editor/karaoke_editor_window.h"
#include "playback/files/waveform_peaks.h"
#include "playback/state/player_state.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollArea>

#include <random>

namespace {

zv::TFormKaraokeEditor* gEditor = nullptr;
std::vector<float> gPeaks;

void makeSong(zv::TEditorModel& m) {
  m.FBlocks.clear();
  // 2,000 syllables over 4 minutes, a line break after every 6 or 7, a chord every 10.
  for (int i = 0; i < 2000; ++i) {
    const std::uint32_t pos = 2000 + std::uint32_t(i) * 115;
    m.AddBlock(pos, i % 3 == 0 ? QStringLiteral("can ") : QStringLiteral("ta"), zv::bkSyllable, m.FLaneHeight - 6);
    if (i % 20 == 6 || i % 20 == 13 || i % 20 == 19)
      m.AddBlock(pos + 60, QStringLiteral("$"), zv::bkNewLine, m.FLaneHeight - 6);
    if (i % 10 == 0) m.AddBlock(pos, QStringLiteral("Am7"), zv::bkChord, m.FChordLaneH - 6);
  }
  m.SortBlocksByPos();
  m.AssignLineGroups();
}

void frame(benchmark::State& state, float zoom, bool measure) {
  zv::TFormKaraokeEditor& e = *gEditor;
  e.SetZoom(zoom);
  e.SetViewportX(zoom > 0.1f ? e.FModel.TimeToX(120000) : 0);
  const QSize size = e.FScrollBox->viewport()->size();
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  int blocks = 0;
  for (auto _ : state) {
    if (measure) e.FModel.FMeasured = false;
    QPainter p(&image);
    p.translate(-e.ViewportX(), 0);  // only the visible stretch lands in the image
    e.TimelinePaint(p);
    p.end();
    blocks = e.FModel.FBlockCount;
  }
  state.counters["blocks"] = blocks;
  state.counters["lanes"] = e.FModel.FLaneCount;
}

void BM_TimelineFrameZoom015(benchmark::State& state) { frame(state, 0.15f, false); }
void BM_TimelineFrameZoom0005(benchmark::State& state) { frame(state, 0.005f, false); }
void BM_TimelineFirstFrameAfterChange(benchmark::State& state) { frame(state, 0.15f, true); }

}  // namespace

BENCHMARK(BM_TimelineFrameZoom015)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TimelineFrameZoom0005)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TimelineFirstFrameAfterChange)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  zv::audio::init(0, zv::audio::kSampleRate, zv::audio::kDeviceManual);
  zv::SongLengthSec = 240;
  zv::CurrentSong.tipo = zv::mftZMT;
  zv::TFormKaraokeEditor editor(nullptr);
  editor.setAttribute(Qt::WA_DeleteOnClose, false);
  editor.show();
  gEditor = &editor;
  makeSong(editor.FModel);
  // The envelope of the 4-minute MP3 fixture; made up when bench.sh has not made the fixture.
  const char* dir = std::getenv("ZV_BENCH_FIXTURES");
  gPeaks = zv::GetWaveformPeaks(QString::fromUtf8(dir ? dir : ".") + QStringLiteral("/song-4min.mp3"), 30, 240.0);
  if (gPeaks.empty()) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> peak(0.f, 1.f);
    gPeaks.resize(8000);
    for (float& p : gPeaks) p = peak(random);
    std::printf("song-4min.mp3 missing: a made-up envelope of 8000 buckets\n");
  }
  editor.FWaveformPeaks = gPeaks;
  const int status = zv::bench::runWithSummary(
      argc, argv, {},
      {{"timeline frame at zoom 0.15", "BM_TimelineFrameZoom015", 0.016},
       {"timeline frame at zoom 0.005", "BM_TimelineFrameZoom0005", 0.016},
       {"first frame after a change", "BM_TimelineFirstFrameAfterChange", 0.016}});
  gEditor = nullptr;
  return status;
}
