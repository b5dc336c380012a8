// Streams from a file or from bytes in memory: WAV through libsndfile, MP3 through mpg123; video
// containers are refused (mpg123 would find false frame headers in them).
#include "byte_reader.h"
#include "engine_format.h"
#include "engine_internal.h"
#include "mp3_source.h"
#include "read_ahead.h"
#include "wav_source.h"

#include <cstring>

namespace zv::audio {

namespace {

// An ISO-box file ("ftyp" at byte 4: MP4, 3GP) or an AVI: never MP3 data.
bool looksLikeVideoContainer(detail::ByteReader& bytes) {
  char head[12] = {};
  const std::int64_t n = bytes.read(head, sizeof head);
  bytes.seek(0);
  if (n < 12) return false;
  return !std::memcmp(head + 4, "ftyp", 4) || (!std::memcmp(head, "RIFF", 4) && !std::memcmp(head + 8, "AVI ", 4));
}

Handle streamFromBytes(std::unique_ptr<detail::ByteReader> bytes, std::uint32_t flags) {
  if (bytes->size() <= 0 || looksLikeVideoContainer(*bytes)) return detail::fail(kErrFileForm, Handle(0));
  std::unique_ptr<Source> source =
      detail::looksLikeWav(*bytes) ? detail::openWav(std::move(bytes)) : detail::openMp3(std::move(bytes));
  if (!source) return detail::fail(kErrFileForm, Handle(0));
  if (!(flags & kSample16)) {
    source = detail::toEngineFormat(std::move(source));
    // The ring and its first decode cost more than a probe reads: an import probes thousands of files.
    if (!(flags & kStreamNoReadAhead)) source = detail::readAhead(std::move(source));
  } else {
    flags |= kStreamDecode;  // 16-bit samples at the file's own rate are for reading, not playing
  }
  return detail::createStream(std::move(source), flags);
}

}  // namespace

Handle streamCreateFile(const std::string& path, std::uint32_t flags) {
  auto bytes = detail::ByteReader::openFile(path);
  if (!bytes) return detail::fail(kErrFileOpen, Handle(0));
  return streamFromBytes(std::move(bytes), flags);
}

Handle streamCreateMemory(const void* data, std::size_t size, std::uint32_t flags) {
  if (!data || size == 0) return detail::fail(kErrIllegalParam, Handle(0));
  const auto* p = static_cast<const std::uint8_t*>(data);
  return streamFromBytes(detail::ByteReader::fromMemory(std::vector<std::uint8_t>(p, p + size)), flags);
}

}  // namespace zv::audio
