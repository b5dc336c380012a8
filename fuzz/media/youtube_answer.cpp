// The video service's search answer (JSON text scanned for its keys): the count and the results with the
// address of each one's thumbnail.
#include "media/youtube/youtube_search.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zv;
  QStringList thumbs;
  const bool read = ParseYtbSearchAnswer(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)), thumbs);
  if (read && (YtbResultCount < 0 || YtbResultCount > kYtbMaxResults || thumbs.size() != YtbResultCount))
    __builtin_trap();
  if (!read && !thumbs.isEmpty()) __builtin_trap();
  return 0;
}
