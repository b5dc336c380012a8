// Opens FFmpeg's libraries by soname and resolves every function of the table, once.
#include "ffmpeg_library.h"

#include "engine_internal.h"

#include <dlfcn.h>

#include <cstdarg>
#include <string>

namespace zv::audio::detail {
namespace {

// The sonames of the FFmpeg release the headers come from (Debian 12: FFmpeg 5.1).
constexpr const char* kAvutil = "libavutil.so.57";
// The number in a soname is the ABI version. It must match the headers, because the decoder uses
// struct layouts compiled from them.
constexpr const char* kSwresample = "libswresample.so.4";
constexpr const char* kAvcodec = "libavcodec.so.59";
constexpr const char* kAvformat = "libavformat.so.59";

// Opens one library and looks up its functions. Failures are gathered rather than returned one by
// one: `ok_` drops to false at the first and stays so.
class Loader {
public:
  bool open(const char* soname) {
    // RTLD_NOW makes missing dependencies fail here rather than in the middle of decoding;
    // RTLD_LOCAL keeps the symbols out of the lookup of libraries loaded later.
    handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) fault(std::string("cannot open ") + soname + ": " + dlerror());
    return handle_ != nullptr;
  }
  template <class Fn>
  void resolve(Fn& fn, const char* name) {
    if (!handle_) return;
    fn = reinterpret_cast<Fn>(dlsym(handle_, name));
    if (!fn) fault(std::string("missing function ") + name);
  }
  bool ok() const { return ok_; }

private:
  void fault(const std::string& why) {
    // Logs only the first failure of each loader, so a wrong library does not fill the log with
    // every missing name.
    if (ok_) log("FFmpeg not available: " + why);
    ok_ = false;
  }
  void* handle_ = nullptr;  // kept open for the life of the process
  bool ok_ = true;
};

// The field name doubles as the symbol name, so a field must be spelled exactly like its FFmpeg
// function.
#define ZV_RESOLVE(loader, table, name) loader.resolve(table.name, #name)

// Stops at the first library that does not open, but tries every function once all four are open.
// A new function needs a field in the table and a line here, under the library that exports it.
bool load(FfmpegLibrary& t) {
  Loader util, swr, codec, format;
  if (!util.open(kAvutil) || !swr.open(kSwresample) || !codec.open(kAvcodec) || !format.open(kAvformat))
    return false;
  ZV_RESOLVE(format, t, avformat_alloc_context);
  ZV_RESOLVE(format, t, avformat_open_input);
  ZV_RESOLVE(format, t, avformat_find_stream_info);
  ZV_RESOLVE(format, t, avformat_close_input);
  ZV_RESOLVE(format, t, avformat_seek_file);
  ZV_RESOLVE(format, t, av_find_best_stream);
  ZV_RESOLVE(format, t, av_read_frame);
  ZV_RESOLVE(format, t, avio_alloc_context);
  ZV_RESOLVE(format, t, avio_context_free);
  ZV_RESOLVE(codec, t, avcodec_alloc_context3);
  ZV_RESOLVE(codec, t, avcodec_parameters_to_context);
  ZV_RESOLVE(codec, t, avcodec_open2);
  ZV_RESOLVE(codec, t, avcodec_free_context);
  ZV_RESOLVE(codec, t, avcodec_send_packet);
  ZV_RESOLVE(codec, t, avcodec_receive_frame);
  ZV_RESOLVE(codec, t, avcodec_flush_buffers);
  ZV_RESOLVE(codec, t, av_packet_alloc);
  ZV_RESOLVE(codec, t, av_packet_free);
  ZV_RESOLVE(codec, t, av_packet_unref);
  ZV_RESOLVE(util, t, av_malloc);
  ZV_RESOLVE(util, t, av_freep);
  ZV_RESOLVE(util, t, av_frame_alloc);
  ZV_RESOLVE(util, t, av_frame_free);
  ZV_RESOLVE(util, t, av_frame_unref);
  ZV_RESOLVE(util, t, av_channel_layout_default);
  ZV_RESOLVE(util, t, av_channel_layout_copy);
  ZV_RESOLVE(util, t, av_channel_layout_compare);
  ZV_RESOLVE(util, t, av_channel_layout_uninit);
  ZV_RESOLVE(util, t, av_log_set_callback);
  ZV_RESOLVE(util, t, av_log_format_line2);
  ZV_RESOLVE(swr, t, swr_alloc_set_opts2);
  ZV_RESOLVE(swr, t, swr_init);
  ZV_RESOLVE(swr, t, swr_convert);
  ZV_RESOLVE(swr, t, swr_get_out_samples);
  ZV_RESOLVE(swr, t, swr_free);
  return util.ok() && swr.ok() && codec.ok() && format.ok();
}

#undef ZV_RESOLVE

// FFmpeg's errors go to our log instead of stderr; its chatter below errors is dropped.
const FfmpegLibrary* logTable = nullptr;
void logLine(void* avClass, int level, const char* fmt, va_list args) {
  // FFmpeg's levels grow as messages matter less, so anything above AV_LOG_ERROR is less than an
  // error.
  if (level > AV_LOG_ERROR || !logTable) return;
  char line[512];
  // FFmpeg reads and updates this flag to track line starts; set anew on each call, it lets every
  // message carry its prefix.
  int printPrefix = 1;
  logTable->av_log_format_line2(avClass, level, fmt, args, line, sizeof line, &printPrefix);
  // Line ends are stripped because log() takes a single line; a message of nothing else is
  // dropped.
  std::string text(line);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (!text.empty()) log("FFmpeg: " + text);
}

}  // namespace

const FfmpegLibrary* ffmpegLibrary() {
  // The static's initialiser runs once, even with several threads arriving together. A failure is
  // kept as well: null is returned from then on, with no second attempt.
  static const FfmpegLibrary* table = [] {
    static FfmpegLibrary loaded;
    if (!load(loaded)) return static_cast<const FfmpegLibrary*>(nullptr);
    // Set before the callback is installed, since logLine drops messages while it is null.
    logTable = &loaded;
    loaded.av_log_set_callback(logLine);
    return static_cast<const FfmpegLibrary*>(&loaded);
  }();
  return table;
}

}  // namespace zv::audio::detail
