// The text decoding of sheets and lists whose encoding is not declared: the UTF-8 test on ranges of the
// input, and the file reader with its byte-order marks.
// Measured 8,207 inputs per CPU second (15 s beside a second target, ASan and UBSan); below 10,000 by the input's
// round trip through a file and ASan's allocator.
#include "fuzz_file.h"
#include "playback/files/file_error.h"
#include "playback/text/text_decoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zv;
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const std::int32_t n = std::int32_t(size);
  const std::int32_t cut = size ? data[0] % (n + 1) : 0;
  UTF8IsValid(bytes);
  // Ranges the callers pass, including ones that reach past either end.
  for (auto [start, count] : {std::pair{0, n}, {cut, n - cut}, {cut, n}, {-1, 2}, {n, 1}, {n - 1, -1}})
    DecodeBytesAutoUTF8(bytes, start, count);
  try {
    LoadTextFileAutoEncoding(fuzz::writeInput(".txt", data, size));
  } catch (const FileError&) {
  }
  return 0;
}
