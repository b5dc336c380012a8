// The web helpers and the sync against the local fake HTTPS service: MD5 of 1 GB of files against md5sum,
// a 500 MB download against curl, and a repeated export of 10,000 songs with nothing to send.
#include "bench_support.h"

#include "fake_sync_service.h"
#include "library/database/database_template.h"
#include "library/web/account_state.h"
#include "library/web/web_export.h"
#include "library/web/web_receive.h"
#include "platform/db/database.h"
#include "playback/state/paths.h"
#include "playback/text/web_helpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Times three jobs, two of them beside a command-line tool doing the same work on the same bytes.
// The large inputs are written on first use by function-local statics into one temporary folder,
// which goes at exit. The benchmarks share one fake service and swap its override:
// downloadFileSimple installs the reply for /big.bin, curlDownload fetches through that same reply
// and so has to run after it, and repeatedExport clears it. Set-up stays outside the timed loops.
QTemporaryDir& Scratch() {
  static QTemporaryDir dir(QDir::tempPath() + "/zv-bench-web-XXXXXX");
  return dir;
}

// 64 files of 16 MB: 1 GB.
QString Md5Folder() {
  static const QString folder = [] {
    const QString f = Scratch().filePath("md5");
    QDir().mkpath(f);
    QByteArray block(16 << 20, Qt::Uninitialized);
    for (int i = 0; i < block.size(); ++i) block[i] = char((i * 131) ^ (i >> 9));
    for (int n = 0; n < 64; ++n) {
      // Two zero-padded digits (file00.bin to file63.bin) make name order the same as number
      // order.
      QFile out(QString("%1/file%2.bin").arg(f).arg(n, 2, 10, QChar('0')));
      out.open(QIODevice::WriteOnly);
      // The 16 MB block is filled once; changing its first byte alone gives each of the 64 files
      // different contents.
      block[0] = char(n);
      out.write(block);
    }
    return f;
  }();
  return folder;
}

zv::test::FakeSyncService& Service() {
  // Held by pointer and never deleted, so no destructor runs for it after main's QCoreApplication
  // is gone.
  static zv::test::FakeSyncService* s = [] {
    zv::test::TrustTestCa();
    auto* service = new zv::test::FakeSyncService;
    service->install(60);
    return service;
  }();
  return *s;
}

QString BigFile() {
  static const QString path = [] {
    const QString p = Scratch().filePath("big.bin");
    QFile out(p);
    out.open(QIODevice::WriteOnly);
    QByteArray block(1 << 20, 'b');
    for (int i = 0; i < 500; ++i) out.write(block);
    return p;
  }();
  return path;
}

void md5OfFile(benchmark::State& state) {
  const QStringList files = QDir(Md5Folder()).entryList(QDir::Files, QDir::Name);
  for (auto _ : state)
    for (const QString& f : files) benchmark::DoNotOptimize(zv::MD5OfFile(Md5Folder() + "/" + f));
}

void md5sumTool(benchmark::State& state) {
  zv::bench::runCommand(state, "md5sum '" + Md5Folder().toStdString() + "'/*.bin > /dev/null");
}

void downloadFileSimple(benchmark::State& state) {
  auto& service = Service();
  const QString big = BigFile();
  // The path is captured by value because the override stays installed after this function
  // returns. For a path other than /big.bin it gives nullopt.
  service.setOverride([big](const zv::test::FakeRequest& r) -> std::optional<zv::test::FakeReply> {
    zv::test::FakeReply reply;
    reply.bodyFile = big;
    return r.path() == "/big.bin" ? std::optional(reply) : std::nullopt;
  });
  const QString target = Scratch().filePath("got.bin");
  for (auto _ : state)
    if (!zv::DownloadFileSimple(service.server().baseUrl() + "/big.bin", target)) state.SkipWithError("download failed");
}

void curlDownload(benchmark::State& state) {
  auto& service = Service();
  // Called only for its effect: the file has to exist before curl asks for it.
  BigFile();
  zv::bench::runCommand(state, "curl -s --cacert '" + zv::test::Certificates().caCert.toStdString() + "' -o '" +
                                   Scratch().filePath("curl.bin").toStdString() + "' " +
                                   service.server().baseUrl().toStdString() + "/big.bin");
}

void repeatedExport(benchmark::State& state) {
  auto& service = Service();
  service.setOverride(nullptr);
  const QString folder = Scratch().filePath("library");
  QDir().mkpath(folder + "/Database");
  QDir().mkpath(folder + "/songs");
  zv::DatabaseFilePath = folder + "/Database/ZONVALE.ZVMDB";
  zv::TempFolder = folder + "/temp";
  zv::MakeTemplateDatabase(zv::DatabaseFilePath);
  {
    // The database and transaction objects end with this block, before the export starts. One
    // commit covers all 10,000 inserts instead of one for each.
    zv::db::Database db;
    db.open(zv::DatabaseFilePath);
    zv::db::TransactionGuard tr(db);
    for (int i = 1; i <= 10000; ++i) {
      const QString file = QString("%1/songs/song%2.mid").arg(folder).arg(i);
      QFile f(file);
      f.open(QIODevice::WriteOnly);
      f.write(QByteArray(2048, char(i)));
      // ID_SONGLIST is i % 40 + 1, which spreads the songs over lists 1 to 40, 250 in each: song
      // 39 goes to list 40, song 40 to list 1.
      db.exec("INSERT INTO SONGS (ID, ID_SONGLIST, FILENAME, TITLE, MIME, KARAOKE, PROG, START_POS, END_POS, "
              "GENERAL_VOLUME) VALUES (?, ?, ?, ?, 'MID', 'Y', ?, 0, 0, 100)",
              {i, i % 40 + 1, file, QString("Song %1").arg(i), i * 10});
    }
    tr.commit();
  }
  zv::AccountCode.set("100200345");
  if (zv::WebExportDatabase(10000) != "OK") state.SkipWithError("first export failed");  // fills the space
  for (auto _ : state) {
    const QString r = zv::WebExportDatabase(10000);
    if (r != "OK") state.SkipWithError(r.toStdString().c_str());
  }
}

}  // namespace

BENCHMARK(md5OfFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(md5sumTool)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(downloadFileSimple)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(curlDownload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(repeatedExport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // The entries name the benchmarks by their registered function names, so renaming a function
  // means changing its string here too.
  return zv::bench::runWithSummary(argc, argv,
                                   {{"MD5OfFile vs md5sum", "md5OfFile", "md5sumTool", 1.0 / 1.1},
                                    {"DownloadFileSimple vs curl", "downloadFileSimple", "curlDownload", 1.0 / 1.3}},
                                   {{"repeated export, 10,000 songs", "repeatedExport", 10.0}});
}
