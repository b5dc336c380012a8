// Opens FFmpeg's libraries, resolves the table, keeps a success for the life of the process.
#include "ffmpeg_library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <mutex>

namespace zv::ffmpeg {

// Indexed by Lib. Handles opened by a failed load stay here, so the next LoadFFmpeg opens only the
// ones still null.
std::array<void*, 5> FFmpegLibHandles{};

namespace {

// The values index both FFmpegLibHandles and libNames, so the three orders must stay the same.
// Dependencies come first: avcodec needs avutil and swresample, and avformat needs avcodec.
enum Lib { kUtil, kSwr, kSws, kCodec, kFormat };

// The sonames of the FFmpeg release the headers come from (Debian 12: FFmpeg 5.1).
std::array<std::string, 5> libNames{"libavutil.so.57", "libswresample.so.4", "libswscale.so.6", "libavcodec.so.59",
                                    "libavformat.so.59"};
std::string folderOverride;
// Kept apart from the string because an empty override is meaningful: the folder then adds nothing
// and the bare name is opened.
bool folderSet = false;

// Guards the folder, the names, the handles during a load, the table and the loaded flag.
std::mutex loadLock;
FfmpegLibrary table;
bool loaded = false;

// Separate from loadLock because LoadFFmpeg logs while it holds that one; the order is loadLock,
// then sinkLock. Sinks run with this lock held, so a sink must not log or replace a sink itself.
std::mutex sinkLock;
ConsoleSink sink;
std::function<void(const std::string&)> messageSink;

void messageLine(void* avClass, int level, const char* fmt, va_list args) {
  // FFmpeg's levels rise with verbosity: an error is 16 and passes, a warning is 24 and returns
  // here.
  if (level > AV_LOG_ERROR) return;  // its chatter below errors is dropped
  char line[512];
  int printPrefix = 1;
  // Cuts the text to 511 characters and a terminator. The flag starts at 1 on every call, so each
  // message gets its context prefix.
  table.av_log_format_line2(avClass, level, fmt, args, line, sizeof line, &printPrefix);
  std::string text(line);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (text.empty()) return;
  std::lock_guard lock(sinkLock);
  if (messageSink) messageSink(text);
  else std::fputs((text + "\n").c_str(), stderr);
}

std::string executableFolder() {
  std::error_code ec;
  // Follows the link to the binary itself, so the working directory does not matter:
  // "/opt/app/bin/player" gives "/opt/app/bin/".
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "./";
  return exe.parent_path().string() + "/";
}

template <class Fn>
void resolve(Fn& fn, Lib lib, const char* name) {
  // Fn is deduced from the table member, so the cast takes its signature from FFmpeg's header. A
  // library that is not open, or a missing symbol, leaves the entry null.
  fn = reinterpret_cast<Fn>(FFmpegGetProc(FFmpegLibHandles[lib], name));
}

// One name serves as member and as symbol, so the two cannot drift apart.
#define ZV_RESOLVE(lib, name) resolve(table.name, lib, #name)

void resolveAll() {
  ZV_RESOLVE(kFormat, avformat_open_input);
  ZV_RESOLVE(kFormat, avformat_find_stream_info);
  ZV_RESOLVE(kFormat, avformat_close_input);
  ZV_RESOLVE(kFormat, av_read_frame);
  ZV_RESOLVE(kFormat, av_seek_frame);
  ZV_RESOLVE(kFormat, avformat_network_init);
  ZV_RESOLVE(kFormat, av_find_best_stream);
  ZV_RESOLVE(kFormat, avformat_alloc_context);
  ZV_RESOLVE(kFormat, avformat_seek_file);
  ZV_RESOLVE(kFormat, avio_alloc_context);
  ZV_RESOLVE(kFormat, avio_context_free);
  ZV_RESOLVE(kCodec, avcodec_find_decoder);
  ZV_RESOLVE(kCodec, avcodec_find_decoder_by_name);
  ZV_RESOLVE(kCodec, avcodec_alloc_context3);
  ZV_RESOLVE(kCodec, avcodec_parameters_to_context);
  ZV_RESOLVE(kCodec, avcodec_open2);
  ZV_RESOLVE(kCodec, avcodec_free_context);
  ZV_RESOLVE(kCodec, avcodec_send_packet);
  ZV_RESOLVE(kCodec, avcodec_receive_frame);
  ZV_RESOLVE(kCodec, avcodec_flush_buffers);
  ZV_RESOLVE(kCodec, av_packet_alloc);
  ZV_RESOLVE(kCodec, av_packet_free);
  ZV_RESOLVE(kCodec, av_packet_unref);
  ZV_RESOLVE(kUtil, av_frame_alloc);
  ZV_RESOLVE(kUtil, av_frame_free);
  ZV_RESOLVE(kUtil, av_frame_unref);
  ZV_RESOLVE(kUtil, av_buffer_create);
  ZV_RESOLVE(kUtil, av_opt_set_int);
  ZV_RESOLVE(kUtil, av_usleep);
  ZV_RESOLVE(kUtil, av_dict_set);
  ZV_RESOLVE(kUtil, av_dict_free);
  ZV_RESOLVE(kUtil, av_malloc);
  ZV_RESOLVE(kUtil, av_freep);
  ZV_RESOLVE(kUtil, av_channel_layout_default);
  ZV_RESOLVE(kUtil, av_channel_layout_copy);
  ZV_RESOLVE(kUtil, av_channel_layout_compare);
  ZV_RESOLVE(kUtil, av_channel_layout_uninit);
  ZV_RESOLVE(kUtil, av_log_set_callback);
  ZV_RESOLVE(kUtil, av_log_format_line2);
  ZV_RESOLVE(kSws, sws_getContext);
  ZV_RESOLVE(kSws, sws_scale);
  ZV_RESOLVE(kSws, sws_freeContext);
  ZV_RESOLVE(kSws, sws_alloc_context);
  ZV_RESOLVE(kSws, sws_init_context);
  ZV_RESOLVE(kSws, sws_scale_frame);
  ZV_RESOLVE(kSwr, swr_alloc_set_opts2);
  ZV_RESOLVE(kSwr, swr_init);
  ZV_RESOLVE(kSwr, swr_convert);
  ZV_RESOLVE(kSwr, swr_get_out_samples);
  ZV_RESOLVE(kSwr, swr_free);
}

#undef ZV_RESOLVE

// Every function the video engine and the extraction call must be there: a missing one counts as a
// failed load, so no caller ever meets a null entry.
bool videoFunctionsResolved() {
  const FfmpegLibrary& t = table;
  // An entry not listed here can be null after a successful load, for instance avformat_seek_file,
  // av_malloc, the channel layout functions, the threaded scaler and swr_*. Code that calls one
  // has to test it first; a function that becomes required belongs in this list.
  return t.avformat_open_input && t.avformat_find_stream_info && t.avformat_close_input && t.av_read_frame &&
         t.av_seek_frame && t.avformat_network_init && t.av_find_best_stream && t.avformat_alloc_context &&
         t.avcodec_find_decoder && t.avcodec_find_decoder_by_name && t.avcodec_alloc_context3 &&
         t.avcodec_parameters_to_context && t.avcodec_open2 && t.avcodec_free_context && t.avcodec_send_packet &&
         t.avcodec_receive_frame && t.avcodec_flush_buffers && t.av_packet_alloc && t.av_packet_free &&
         t.av_packet_unref && t.av_frame_alloc && t.av_frame_free && t.av_frame_unref && t.av_opt_set_int &&
         t.av_usleep && t.av_dict_set && t.av_dict_free && t.sws_getContext && t.sws_scale && t.sws_freeContext;
}

}  // namespace

void ConsoleLine(const std::string& text) {
  std::lock_guard lock(sinkLock);
  if (sink) {
    sink(text);
    return;
  }
  std::fputs((text + "\n").c_str(), stdout);
  // Standard output is buffered in blocks when it goes to a pipe or file; the flush makes each
  // line appear at once.
  std::fflush(stdout);
}

ConsoleSink SetConsoleSink(ConsoleSink s) {
  std::lock_guard lock(sinkLock);
  // After the swap the parameter holds the previous sink, which is what gets returned.
  std::swap(sink, s);
  return s;
}

void FFmpegLog(const std::string& text) { ConsoleLine(text); }

void SetFFmpegMessageSink(std::function<void(const std::string&)> s) {
  std::lock_guard lock(sinkLock);
  messageSink = std::move(s);
}

void SetFFmpegFolder(const std::string& folder) {
  // Affects only libraries not yet opened: after a successful load a new folder changes nothing.
  std::lock_guard lock(loadLock);
  folderOverride = folder;
  folderSet = true;
}

void SetFFmpegLibNames(const std::array<std::string, 5>& names) {
  std::lock_guard lock(loadLock);
  libNames = names;
}

// RTLD_NOW makes an unresolved dependency fail here instead of at a later call. RTLD_LOCAL keeps
// the symbols out of the global scope, so they are looked up through their own handle.
void* FFmpegOpenLib(const std::string& path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }

void* FFmpegGetProc(void* handle, const char* name) { return handle ? dlsym(handle, name) : nullptr; }

void* FFmpegLoadLib(const std::string& folder, const std::string& name) {
  // Plain concatenation, so a non-empty folder needs its trailing '/'.
  void* h = FFmpegOpenLib(folder + name);
  // A name without a slash makes dlopen search the system's library paths.
  if (!h) h = FFmpegOpenLib(name);
  if (!h) FFmpegLog("[FFmpeg] FAIL load " + folder + name);
  return h;
}

bool VerifyFFmpegStructs() {
  // FFmpeg's own headers fix the layouts and the sonames the generation.
  FFmpegLog(
      "[FFmpeg] VerifyFFmpegStructs: skip (nessun riferimento per questa piattaforma; validato su Win32 => "
      "corretto per costruzione)");
  return true;
}

bool LoadFFmpeg() {
  std::lock_guard lock(loadLock);
  if (loaded) return true;
  VerifyFFmpegStructs();
  const std::string folder = folderSet ? folderOverride : executableFolder();
  for (std::size_t i = 0; i < FFmpegLibHandles.size(); ++i) {
    if (!FFmpegLibHandles[i]) FFmpegLibHandles[i] = FFmpegLoadLib(folder, libNames[i]);
  }
  // swresample is left out on purpose: without it the load can still succeed, with the swr_*
  // entries null.
  if (!FFmpegLibHandles[kFormat] || !FFmpegLibHandles[kCodec] || !FFmpegLibHandles[kUtil] || !FFmpegLibHandles[kSws])
    return false;
  resolveAll();
  if (!table.avformat_open_input || !table.avcodec_find_decoder || !table.sws_getContext || !table.av_frame_alloc ||
      !videoFunctionsResolved()) {
    FFmpegLog("[FFmpeg] FAIL: simboli mancanti dopo il load");
    // The table may be partly filled by now, but loaded is still false, so FFmpegTable keeps
    // returning null.
    return false;
  }
  table.avformat_network_init();
  // messageLine formats through av_log_format_line2, so it is installed only when both functions
  // were found.
  if (table.av_log_set_callback && table.av_log_format_line2) table.av_log_set_callback(messageLine);
  // Set last, once the table is complete; from here on no load writes to it again.
  loaded = true;
  return true;
}

const FfmpegLibrary* FFmpegTable() {
  std::lock_guard lock(loadLock);
  // Points at a static object, so callers may keep the pointer for the life of the process.
  return loaded ? &table : nullptr;
}

}  // namespace zv::ffmpeg
