// streamCreateFileUser: a decode stream over the caller's callbacks, decoded with FFmpeg.
#include "audio.h"
#include "engine_format.h"
#include "engine_internal.h"
#include "ffmpeg_source.h"

namespace zv::audio {

Handle streamCreateFileUser(FileProcs procs, std::uint32_t flags, std::int64_t skipFrames) {
  // Opened outside the engine lock: probing and decoding the first frame may take a while.
  int error = kOk;
  std::unique_ptr<Source> source = detail::FfmpegSource::open(std::move(procs), error, skipFrames);
  if (!source) return detail::fail(error, Handle(0));
  if (flags & kSample16) return detail::createStream(std::move(source), flags | kStreamDecode);  // own format
  return detail::createStream(detail::toEngineFormat(std::move(source)), flags);
}

}  // namespace zv::audio
