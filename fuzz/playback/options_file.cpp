// The options file read at start-up ("zvopt.ini", a JSON object), then written back and read again.
#include "fuzz_file.h"
#include "playback/log.h"
#include "playback/options.h"
#include "playback/paths.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zv;
  static const bool quiet = (SetInfoMessagePresenter([](const QString&) {}), true);
  (void)quiet;
  OptionsFilePath = fuzz::writeInput(".ini", data, size);
  LOAD_OPTIONS();
  // Whatever was read, once written, reads back to the same bytes.
  const QByteArray text = OptionsFileText();
  fuzz::writeInput(".ini", reinterpret_cast<const std::uint8_t*>(text.constData()), std::size_t(text.size()));
  LOAD_OPTIONS();
  if (OptionsFileText() != text) __builtin_trap();
  return 0;
}
