// The local YouTube catalogue search over a 20,000-title catalogue written here: one three-word query
// (it runs on the GUI thread while the search window shows). Goal: below 30 ms.
#include "bench_support.h"
#include "media/youtube/youtube_search.h"
#include "playback/state/paths.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Writes a made-up catalogue to a temporary folder, parses it once and then times the search
// alone. The parser finds the file through the global YoutubeCatalogue path, so that is set first.
// Titles come from index arithmetic, not random numbers, so each run searches the same text.
const char* kWords[] = {"love", "night", "dance", "heart", "river", "summer", "angel", "fire", "blue", "dream",
                        "road", "home", "light", "rain", "star", "baby", "time", "world", "song", "forever"};

void catalogueSearch(benchmark::State& state) {
  QTemporaryDir dir;
  QByteArray text;
  for (int i = 0; i < 20000; ++i) {
    text += "id" + QByteArray::number(i) + ",";
    // Steps of 13 modulo 20 keep the four words of a title distinct: for i = 0 the indexes are 0,
    // 13, 6 and 19, giving "love rain angel forever".
    for (int w = 0; w < 4; ++w) text += QByteArray(kWords[(i * 7 + w * 13 + i / 20) % 20]) + ' ';
    text += "Artist " + QByteArray::number(i % 500) + " (karaoke version)\n";
  }
  zv::YoutubeCatalogue[2] = dir.filePath(QStringLiteral("ytbcat.ctg"));
  QFile f(zv::YoutubeCatalogue[2]);
  if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) {
    state.SkipWithError("cannot write the catalogue");
    return;
  }
  // Closing flushes the buffered text, so the parser reads the whole file.
  f.close();
  if (!zv::ParseYtbCatalog()) {
    state.SkipWithError("cannot read the catalogue");
    return;
  }
  std::size_t hits = 0;
  for (auto _ : state) hits = zv::SearchYtbCatalogHits(QStringLiteral("love dance heart")).size();
  state.counters["hits"] = double(hits);
}

}  // namespace

BENCHMARK(catalogueSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  return zv::bench::runWithSummary(argc, argv, {}, {{"catalogue search, 20,000 titles", "catalogueSearch", 0.030}});
}
