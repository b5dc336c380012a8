// The program's one FFmpeg loader: opens FFmpeg's libraries at run time (dlopen) for the audio decoder
// and the video engine and keeps one table of the functions they call. The headers give the types only.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
#include <libavutil/time.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <array>
#include <functional>
#include <string>

namespace zv::ffmpeg {

struct FfmpegLibrary {
  // libavformat
  decltype(&::avformat_alloc_context) avformat_alloc_context = nullptr;
  decltype(&::avformat_open_input) avformat_open_input = nullptr;
  decltype(&::avformat_find_stream_info) avformat_find_stream_info = nullptr;
  decltype(&::avformat_close_input) avformat_close_input = nullptr;
  decltype(&::avformat_seek_file) avformat_seek_file = nullptr;
  decltype(&::av_seek_frame) av_seek_frame = nullptr;
  decltype(&::avformat_network_init) avformat_network_init = nullptr;
  decltype(&::av_find_best_stream) av_find_best_stream = nullptr;
  decltype(&::av_read_frame) av_read_frame = nullptr;
  decltype(&::avio_alloc_context) avio_alloc_context = nullptr;
  decltype(&::avio_context_free) avio_context_free = nullptr;
  // libavcodec
  decltype(&::avcodec_find_decoder) avcodec_find_decoder = nullptr;
  decltype(&::avcodec_find_decoder_by_name) avcodec_find_decoder_by_name = nullptr;
  decltype(&::avcodec_alloc_context3) avcodec_alloc_context3 = nullptr;
  decltype(&::avcodec_parameters_to_context) avcodec_parameters_to_context = nullptr;
  decltype(&::avcodec_open2) avcodec_open2 = nullptr;
  decltype(&::avcodec_free_context) avcodec_free_context = nullptr;
  decltype(&::avcodec_send_packet) avcodec_send_packet = nullptr;
  decltype(&::avcodec_receive_frame) avcodec_receive_frame = nullptr;
  decltype(&::avcodec_flush_buffers) avcodec_flush_buffers = nullptr;
  decltype(&::av_packet_alloc) av_packet_alloc = nullptr;
  decltype(&::av_packet_free) av_packet_free = nullptr;
  decltype(&::av_packet_unref) av_packet_unref = nullptr;
  // libavutil
  decltype(&::av_malloc) av_malloc = nullptr;
  decltype(&::av_freep) av_freep = nullptr;
  decltype(&::av_frame_alloc) av_frame_alloc = nullptr;
  decltype(&::av_frame_free) av_frame_free = nullptr;
  decltype(&::av_frame_unref) av_frame_unref = nullptr;
  decltype(&::av_buffer_create) av_buffer_create = nullptr;
  decltype(&::av_opt_set_int) av_opt_set_int = nullptr;
  decltype(&::av_usleep) av_usleep = nullptr;
  decltype(&::av_dict_set) av_dict_set = nullptr;
  decltype(&::av_dict_free) av_dict_free = nullptr;
  decltype(&::av_channel_layout_default) av_channel_layout_default = nullptr;
  decltype(&::av_channel_layout_copy) av_channel_layout_copy = nullptr;
  decltype(&::av_channel_layout_compare) av_channel_layout_compare = nullptr;
  decltype(&::av_channel_layout_uninit) av_channel_layout_uninit = nullptr;
  decltype(&::av_log_set_callback) av_log_set_callback = nullptr;
  decltype(&::av_log_format_line2) av_log_format_line2 = nullptr;
  // libswscale
  decltype(&::sws_getContext) sws_getContext = nullptr;
  decltype(&::sws_scale) sws_scale = nullptr;
  decltype(&::sws_freeContext) sws_freeContext = nullptr;
  // The threaded scaler (optional: without them the single-threaded sws_getContext/sws_scale serve).
  decltype(&::sws_alloc_context) sws_alloc_context = nullptr;
  decltype(&::sws_init_context) sws_init_context = nullptr;
  decltype(&::sws_scale_frame) sws_scale_frame = nullptr;
  // libswresample (optional for the video engine; the audio decoder checks these itself)
  decltype(&::swr_alloc_set_opts2) swr_alloc_set_opts2 = nullptr;
  decltype(&::swr_init) swr_init = nullptr;
  decltype(&::swr_convert) swr_convert = nullptr;
  decltype(&::swr_get_out_samples) swr_get_out_samples = nullptr;
  decltype(&::swr_free) swr_free = nullptr;
};

// Opens the libraries (dependencies first), resolves the table and starts FFmpeg's network layer, under
// a lock. A success is kept; a failure is tried again, log lines included, at the next call.
bool LoadFFmpeg();
// folder + name, else the bare name; both failing logs "[FFmpeg] FAIL load " + folder + name.
void* FFmpegLoadLib(const std::string& folder, const std::string& name);
void* FFmpegOpenLib(const std::string& path);  // RTLD_NOW
void* FFmpegGetProc(void* handle, const char* name);
bool VerifyFFmpegStructs();
void FFmpegLog(const std::string& text);  // one line on standard output

// avutil, swresample, swscale, avcodec, avformat; null where not opened.
extern std::array<void*, 5> FFmpegLibHandles;

// The table after a successful load, else null (never loads).
const FfmpegLibrary* FFmpegTable();

// Where the libraries are looked for first (default: the executable's folder, with its trailing '/'),
// and their file names in the order of FFmpegLibHandles: for tests.
void SetFFmpegFolder(const std::string& folder);
void SetFFmpegLibNames(const std::array<std::string, 5>& names);

// Where FFmpeg's own error messages go, one line each, once it is loaded (without a sink: stderr).
void SetFFmpegMessageSink(std::function<void(const std::string&)> sink);

// The engine's lines on standard output ("[FFmpeg]", "[FFPlayer]"): one sink, which tests replace.
using ConsoleSink = std::function<void(const std::string&)>;
void ConsoleLine(const std::string& text);
ConsoleSink SetConsoleSink(ConsoleSink sink);  // returns the old one; an empty sink restores stdout

}  // namespace zv::ffmpeg
