// FFmpeg decoding over the caller's callbacks: a custom AVIOContext, the best audio stream,
// float output at the stream's own rate (the engine converts), exact seeks by dropping frames.
#include "ffmpeg_source.h"

#include "engine_internal.h"

#include <algorithm>
#include <string>
#include <cmath>
#include <cstring>

namespace zv::audio::detail {
namespace {
constexpr int kIoBufferBytes = 32 * 1024;

}  // namespace

const FfmpegLibrary* ffmpegLibrary() {
  if (!ffmpeg::LoadFFmpeg()) return nullptr;
  static const FfmpegLibrary* table = []() -> const FfmpegLibrary* {
    const FfmpegLibrary* t = ffmpeg::FFmpegTable();
    if (!t->swr_alloc_set_opts2 || !t->swr_init || !t->swr_convert || !t->swr_get_out_samples || !t->swr_free ||
        !t->avio_alloc_context || !t->avio_context_free || !t->av_malloc || !t->av_freep ||
        !t->av_channel_layout_default || !t->av_channel_layout_copy || !t->av_channel_layout_compare ||
        !t->av_channel_layout_uninit || !t->av_log_set_callback || !t->av_log_format_line2 || !t->avformat_seek_file) {
      log("FFmpeg not available: the audio decoder's functions are missing");
      return nullptr;
    }
    return t;
  }();
  return table;
}

std::unique_ptr<FfmpegSource> FfmpegSource::open(FileProcs procs, int& error, std::int64_t skipFrames) {
  const FfmpegLibrary* av = ffmpegLibrary();
  if (!av) {
    if (procs.close) procs.close();
    error = kErrNotAvailable;
    return nullptr;
  }
  std::unique_ptr<FfmpegSource> source(new FfmpegSource(*av, std::move(procs)));
  error = source->init(skipFrames);
  if (error != kOk) return nullptr;  // the source dies here and closes the caller's data
  return source;
}

FfmpegSource::~FfmpegSource() {
  av_.swr_free(&swr_);
  av_.av_frame_free(&frame_);
  av_.av_packet_free(&packet_);
  av_.avcodec_free_context(&codec_);
  if (format_) av_.avformat_close_input(&format_);  // custom I/O: our AVIOContext stays ours
  if (io_) {
    av_.av_freep(&io_->buffer);
    av_.avio_context_free(&io_);
  }
  av_.av_channel_layout_uninit(&inLayout_);
  av_.av_channel_layout_uninit(&outLayout_);
  if (procs_.close) procs_.close();
}

int FfmpegSource::init(std::int64_t skipFrames) {
  if (!procs_.read) return kErrIllegalParam;
  auto* buffer = static_cast<std::uint8_t*>(av_.av_malloc(kIoBufferBytes));
  if (!buffer) return kErrMem;
  io_ = av_.avio_alloc_context(buffer, kIoBufferBytes, 0, this, &readPacket, nullptr,
                               procs_.seek ? &seekPacket : nullptr);
  if (!io_) {
    av_.av_freep(&buffer);
    return kErrMem;
  }
  format_ = av_.avformat_alloc_context();
  if (!format_) return kErrMem;
  format_->pb = io_;
  format_->flags |= AVFMT_FLAG_CUSTOM_IO;
  if (av_.avformat_open_input(&format_, nullptr, nullptr, nullptr) < 0) return kErrFileForm;  // frees format_
  if (av_.avformat_find_stream_info(format_, nullptr) < 0) return kErrFileForm;

  // FFmpeg opens almost anything (a text becomes a "tty" video): insist on an audio stream.
  const AVCodec* decoder = nullptr;
  stream_ = av_.av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  if (stream_ < 0 || !decoder) return kErrFileForm;
  for (unsigned i = 0; i < format_->nb_streams; ++i)
    if (int(i) != stream_) format_->streams[i]->discard = AVDISCARD_ALL;
  const AVStream* st = format_->streams[stream_];
  if (st->start_time != AV_NOPTS_VALUE) startTs_ = st->start_time;

  codec_ = av_.avcodec_alloc_context3(decoder);
  packet_ = av_.av_packet_alloc();
  frame_ = av_.av_frame_alloc();
  if (!codec_ || !packet_ || !frame_) return kErrMem;
  if (av_.avcodec_parameters_to_context(codec_, st->codecpar) < 0 || av_.avcodec_open2(codec_, decoder, nullptr) < 0)
    return kErrFileForm;

  const std::int64_t durationTs = scanLength();
  // The first decoded frame proves the data is audio and gives the rate and channels really decoded.
  if (!decodeFrame()) return kErrFileForm;
  if (durationTs > 0) length_ = toFrames(durationTs);
  if (skipFrames > 0) skipStart(skipFrames);
  return kOk;
}

// The first `frames` decoded frames go, now and after every seek: the stream's frame 0 moves past them.
void FfmpegSource::skipStart(std::int64_t frames) {
  startTs_ += toStreamTs(frames);
  if (length_ >= 0) length_ = std::max<std::int64_t>(0, length_ - frames);
  std::int64_t left = frames;
  while (left > 0) {
    if (pendingPos_ >= pending_.size()) {
      if (!decodeFrame()) break;
      continue;
    }
    const auto n = std::min(left, std::int64_t((pending_.size() - pendingPos_) / std::size_t(channels_)));
    pendingPos_ += std::size_t(n * channels_);
    left -= n;
  }
}

// The stream's duration in its time base. A duration guessed from the bitrate (raw AAC) is replaced
// by the end of the last packet, found by a demux-only pass over the data when it can seek.
std::int64_t FfmpegSource::scanLength() {
  const AVStream* st = format_->streams[stream_];
  const bool guessed = format_->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE;
  if (st->duration != AV_NOPTS_VALUE && st->duration > 0 && !guessed) return st->duration;
  if (!(io_->seekable & AVIO_SEEKABLE_NORMAL)) return st->duration != AV_NOPTS_VALUE ? st->duration : -1;

  std::int64_t end = -1;
  std::int64_t sum = 0;
  while (av_.av_read_frame(format_, packet_) >= 0) {
    if (packet_->stream_index == stream_) {
      sum += packet_->duration;
      if (packet_->pts != AV_NOPTS_VALUE) end = std::max(end, packet_->pts + packet_->duration);
    }
    av_.av_packet_unref(packet_);
  }
  if (!rewind(startTs_)) return -1;
  return end >= 0 ? end - startTs_ : sum;
}

bool FfmpegSource::rewind(std::int64_t streamTs) {
  if (av_.avformat_seek_file(format_, stream_, INT64_MIN, streamTs, streamTs, 0) < 0) return false;
  av_.avcodec_flush_buffers(codec_);
  pending_.clear();
  pendingPos_ = 0;
  flushed_ = false;
  ended_ = false;
  return true;
}

std::int64_t FfmpegSource::read(float* out, std::int64_t frames, SyncHost&) {
  std::int64_t done = 0;
  while (done < frames) {
    if (pendingPos_ >= pending_.size()) {
      if (!decodeFrame()) break;
      continue;
    }
    const auto available = std::int64_t((pending_.size() - pendingPos_) / std::size_t(channels_));
    const std::int64_t n = std::min(frames - done, available);
    std::memcpy(out + done * channels_, pending_.data() + pendingPos_, std::size_t(n * channels_) * sizeof(float));
    pendingPos_ += std::size_t(n * channels_);
    done += n;
    position_ += n;
  }
  if (done < frames && ended_) length_ = position_;  // the decoded end beats any estimate
  return done;
}

bool FfmpegSource::seek(std::int64_t frame, bool) {
  if (frame < 0 || (length_ >= 0 && frame > length_)) return false;
  if (!(io_->seekable & AVIO_SEEKABLE_NORMAL)) return false;
  if (!rewind(startTs_ + toStreamTs(frame))) return false;
  // The demuxer lands on a packet at or before the target: frames before it are decoded and dropped.
  skipTo_ = frame;
  position_ = frame;
  return true;
}

// Decodes until one frame of samples is pending; false at the end of the data.
bool FfmpegSource::decodeFrame() {
  while (!ended_) {
    const int got = av_.avcodec_receive_frame(codec_, frame_);
    if (got == 0) {
      const bool converted = convertFrame();
      av_.av_frame_unref(frame_);
      if (converted) return true;
      continue;
    }
    if (got != AVERROR(EAGAIN) || flushed_) {
      ended_ = true;
      break;
    }
    if (av_.av_read_frame(format_, packet_) < 0) {
      // End of the data, or an unreadable rest: drain what the decoder still holds.
      av_.avcodec_send_packet(codec_, nullptr);
      flushed_ = true;
      continue;
    }
    if (packet_->stream_index == stream_) av_.avcodec_send_packet(codec_, packet_);  // a broken packet is skipped
    av_.av_packet_unref(packet_);
  }
  return false;
}

// The received frame into pending_ as interleaved float; false when it gives nothing to deliver.
bool FfmpegSource::convertFrame() {
  const int samples = frame_->nb_samples;
  if (samples <= 0) return false;
  if (rate_ == 0) {  // the first frame fixes the format this source reports
    if (frame_->sample_rate <= 0 || frame_->ch_layout.nb_channels <= 0) return false;
    rate_ = frame_->sample_rate;
    channels_ = std::min(frame_->ch_layout.nb_channels, 2);  // more are mixed down to stereo
    av_.av_channel_layout_default(&outLayout_, channels_);
  }
  if (!configureResampler()) return false;

  const int capacity = av_.swr_get_out_samples(swr_, samples);
  if (capacity <= 0) return false;
  pending_.resize(std::size_t(capacity * channels_));
  auto* outPlanes = reinterpret_cast<std::uint8_t*>(pending_.data());
  const int converted = av_.swr_convert(swr_, &outPlanes, capacity,
                                        const_cast<const std::uint8_t**>(frame_->extended_data), samples);
  pending_.resize(std::size_t(std::max(converted, 0) * channels_));
  pendingPos_ = 0;
  if (converted <= 0) return false;

  const std::int64_t ts = frame_->best_effort_timestamp;
  if (skipTo_ >= 0 && ts != AV_NOPTS_VALUE) {
    const std::int64_t framePos = toFrames(ts - startTs_);
    if (framePos + converted <= skipTo_) {  // wholly before the seek target
      pending_.clear();
      return false;
    }
    const std::int64_t drop = std::max<std::int64_t>(0, skipTo_ - framePos);
    pendingPos_ = std::size_t(drop * channels_);
    position_ = framePos + drop;
  }
  skipTo_ = -1;
  return true;
}

bool FfmpegSource::configureResampler() {
  AVChannelLayout in{};
  if (frame_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
    av_.av_channel_layout_default(&in, frame_->ch_layout.nb_channels);
  else if (av_.av_channel_layout_copy(&in, &frame_->ch_layout) < 0)
    return false;
  if (swr_ && inFormat_ == frame_->format && inRate_ == frame_->sample_rate &&
      av_.av_channel_layout_compare(&in, &inLayout_) == 0) {
    av_.av_channel_layout_uninit(&in);
    return true;
  }
  av_.swr_free(&swr_);
  av_.av_channel_layout_uninit(&inLayout_);
  inLayout_ = in;  // takes over what `in` holds
  inFormat_ = frame_->format;
  inRate_ = frame_->sample_rate;
  // A rate change mid-stream is resampled to the rate reported from the first frame.
  if (av_.swr_alloc_set_opts2(&swr_, &outLayout_, AV_SAMPLE_FMT_FLT, rate_, &inLayout_,
                              AVSampleFormat(inFormat_), inRate_, 0, nullptr) < 0 ||
      av_.swr_init(swr_) < 0) {
    av_.swr_free(&swr_);
    inFormat_ = -1;
    return false;
  }
  return true;
}

std::int64_t FfmpegSource::toFrames(std::int64_t streamTs) const {
  const AVRational tb = format_->streams[stream_]->time_base;
  return std::llround(static_cast<long double>(streamTs) * tb.num * rate_ / tb.den);
}

std::int64_t FfmpegSource::toStreamTs(std::int64_t frames) const {
  const AVRational tb = format_->streams[stream_]->time_base;
  return std::llround(static_cast<long double>(frames) * tb.den / (static_cast<long double>(tb.num) * rate_));
}

int FfmpegSource::readPacket(void* opaque, std::uint8_t* buf, int size) {
  auto* self = static_cast<FfmpegSource*>(opaque);
  if (size <= 0) return 0;
  const std::uint32_t got = std::min<std::uint32_t>(self->procs_.read(buf, std::uint32_t(size)), std::uint32_t(size));
  if (got == 0) return AVERROR_EOF;
  self->ioPos_ += got;
  return int(got);
}

std::int64_t FfmpegSource::seekPacket(void* opaque, std::int64_t offset, int whence) {
  auto* self = static_cast<FfmpegSource*>(opaque);
  whence &= ~AVSEEK_FORCE;
  if (whence == AVSEEK_SIZE) return self->procs_.length ? std::int64_t(self->procs_.length()) : -1;
  std::int64_t target = -1;
  switch (whence) {
    case SEEK_SET: target = offset; break;
    case SEEK_CUR: target = std::int64_t(self->ioPos_) + offset; break;
    case SEEK_END:
      if (self->procs_.length) target = std::int64_t(self->procs_.length()) + offset;
      break;
    default: break;
  }
  if (target < 0 || !self->procs_.seek(std::uint64_t(target))) return AVERROR(EINVAL);
  self->ioPos_ = std::uint64_t(target);
  return target;
}

}  // namespace zv::audio::detail
