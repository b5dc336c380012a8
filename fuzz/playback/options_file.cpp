// The options file read at start-up ("zvopt.ini", a JSON object), then written back and read again.
// Below 10,000 inputs a second: every input is a whole JSON document of about ninety settings parsed by
// Qt, and a refused one is kept aside and replaced by the defaults written out in full, a few hundred
// allocations and five file operations under ASan.
// Measured 1,801 inputs per CPU second (15 s beside a second target, ASan and UBSan); below 10,000 by a whole JSON
// document parsed, written back and read again per input.
#include "fuzz_file.h"
#include "playback/messages/log.h"
#include "playback/state/options.h"
#include "playback/state/paths.h"

namespace {

// Whatever was read, once written, reads back to the same bytes.
void roundTrip(const QByteArray& text) {
  using namespace zv;
  fuzz::writeInput(".ini", reinterpret_cast<const std::uint8_t*>(text.constData()), std::size_t(text.size()));
  LOAD_OPTIONS();
  if (OptionsFileText() != text) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zv;
  static const QByteArray defaults = [] {
    SetInfoMessagePresenter([](const QString&) {});
    OptionsFilePath = fuzz::inputFile(".ini");
    SET_DEFAULT_OPTIONS();
    const QByteArray text = OptionsFileText();
    roundTrip(text);
    return text;
  }();
  OptionsFilePath = fuzz::writeInput(".ini", data, size);
  LOAD_OPTIONS();
  // A refused file leaves the defaults, whose round trip was checked once above.
  const QByteArray text = OptionsFileText();
  if (text != defaults) roundTrip(text);
  return 0;
}
