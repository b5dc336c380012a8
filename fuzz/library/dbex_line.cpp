// The database window's interchange file: the bytes decoded and cut into lines as the import reads them,
// each line read into a song under a base folder. A song read never names a file outside that folder.
// Measured 2,631 inputs per CPU second (15 s beside a second target, ASan and UBSan); below 10,000 by ASan's
// allocator for a string per field (12%) and the comparison hooks of the field checks (16%).
#include "library/files/dbex_import.h"
#include "playback/text/code_page.h"

namespace {

bool insideBase(const QString& path, const QString& base) {
  if (!path.startsWith(base + QLatin1Char('/'))) return false;
  for (const QString& part : path.mid(base.size() + 1).split(QLatin1Char('/')))
    if (part == u"..") return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zv;
  static const QString base = QStringLiteral("/base/songs");
  const QStringList lines = FromCodePageBytes(reinterpret_cast<const char*>(data), qsizetype(size)).split(QLatin1Char('\n'));
  for (const QString& line : lines) {
    TZonvaleSong song;
    bool skip = false;
    QString error;
    if (!ReadDbexLine(line, base, song, skip, error)) {
      if (error.isEmpty()) __builtin_trap();  // a refused line always says why
      continue;
    }
    if (!insideBase(song.Filename, base)) __builtin_trap();
    if (!song.Media1.isEmpty() && !insideBase(song.Media1, base)) __builtin_trap();
  }
  return 0;
}
