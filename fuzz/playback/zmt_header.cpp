// The package header: the input as a package (the zip reader and the header's checks, as the song import
// reads it), and the input as the header record itself, through the fields and markers song start takes.
// Measured 6,955 inputs per CPU second (15 s beside a second target, ASan and UBSan); below 10,000 by the input
// written out and opened as a zip archive per input.
#include "fuzz_file.h"
#include "playback/players/zmt_package.h"
#include "playback/state/song_markers.h"

#include <algorithm>
#include <cstring>

namespace {

void useHeader(const zv::Tzmt& header) {
  (void)(header.title() + header.artist() + header.author() + header.genre() + header.key());
  zv::ZmtMainTrackPath(header);
  zv::FillMarkersFromZmtHeader(header);
  for (int i = -1; i <= zv::Tzmt::kMarkerSlots; ++i) (void)header.locName(i);
  (void)header.numericExtra(0);
  (void)header.haveTags(1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zv;
  Tzmt header;
  if (readZmtHeader(fuzz::writeInput(".zmt", data, size), header)) useHeader(header);
  Tzmt raw;
  std::memcpy(raw.bytes.data(), data, std::min(size, raw.bytes.size()));
  useHeader(raw);
  return 0;
}
