// ADTS framing of a video's AAC packets.
#include "aac_extract.h"

#include "platform/ffmpeg/ffmpeg_library.h"

#include <algorithm>
#include <array>
#include <memory>

namespace zv::media {

namespace {
constexpr std::array<int, 13> kRates{96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                     22050, 16000, 12000, 11025, 8000,  7350};
constexpr int kSbr = 5, kPs = 29, kLc = 2;

// The samples a packet's side data says to drop from the start of its decoded sound; 0 when it says none.
int packetSkipSamples(const AVPacket& packet) {
  for (int i = 0; i < packet.side_data_elems; ++i) {
    const AVPacketSideData& d = packet.side_data[i];
    if (d.type == AV_PKT_DATA_SKIP_SAMPLES && d.size >= 4) {
      const std::uint32_t n = std::uint32_t(d.data[0]) | std::uint32_t(d.data[1]) << 8 |
                              std::uint32_t(d.data[2]) << 16 | std::uint32_t(d.data[3]) << 24;
      return n > 0x7FFFFFFFu ? 0 : int(n);
    }
  }
  return 0;
}
}  // namespace

int AacFreqIndex(int sampleRate) {
  for (std::size_t i = 0; i < kRates.size(); ++i)
    if (kRates[i] == sampleRate) return int(i);
  return 4;
}

AudioSpecificConfig ParseAudioSpecificConfig(const std::uint8_t* extradata, int size) {
  AudioSpecificConfig c;
  c.freqIndex = AacFreqIndex(44100);
  if (!extradata || size < 2) return c;
  const int b0 = extradata[0], b1 = extradata[1];
  c.objectType = b0 >> 3;
  const int freq = ((b0 & 7) << 1) | (b1 >> 7);
  if (freq <= 12) c.freqIndex = freq;
  c.channelConfig = (b1 >> 3) & 15;
  return c;
}

void WriteAdtsHeader(std::vector<std::uint8_t>& dest, int payloadLength, int objectType, int freqIndex,
                     int channelConfig) {
  // ADTS has no code for SBR or PS: those streams are written as their AAC LC core, and the decoder
  // finds the extension itself.
  if (objectType == kSbr || objectType == kPs) objectType = kLc;
  const int profile = objectType - 1 < 0 ? 1 : ((objectType - 1) & 3);
  const int frameLength = payloadLength + 7;
  dest.push_back(0xFF);
  dest.push_back(0xF1);
  dest.push_back(std::uint8_t((profile << 6) | ((freqIndex & 15) << 2) | ((channelConfig >> 2) & 1)));
  dest.push_back(std::uint8_t(((channelConfig & 3) << 6) | ((frameLength >> 11) & 3)));
  dest.push_back(std::uint8_t((frameLength >> 3) & 0xFF));
  dest.push_back(std::uint8_t(((frameLength & 7) << 5) | 0x1F));
  dest.push_back(0xFC);
}

bool ExtractAacToStream(const QString& fileName, std::vector<std::uint8_t>& dest, int* skipSamples) {
  if (!ffmpeg::LoadFFmpeg()) return false;
  const ffmpeg::FfmpegLibrary* av = ffmpeg::FFmpegTable();
  AVFormatContext* fmt = av->avformat_alloc_context();
  if (!fmt) return false;
  const QByteArray name = fileName.toUtf8();
  if (av->avformat_open_input(&fmt, name.constData(), nullptr, nullptr) < 0) return false;
  auto closeInput = [&] { av->avformat_close_input(&fmt); };
  if (av->avformat_find_stream_info(fmt, nullptr) < 0) {
    closeInput();
    return false;
  }
  const int stream = av->av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (stream < 0 || fmt->streams[stream]->codecpar->codec_id != AV_CODEC_ID_AAC) {
    closeInput();
    return false;
  }
  const AVCodecParameters* par = fmt->streams[stream]->codecpar;
  const AudioSpecificConfig c = ParseAudioSpecificConfig(par->extradata, par->extradata_size);
  std::vector<std::uint8_t> out;
  // The demuxer tells the priming on the first packet (from the file's edit list); some containers give
  // it in the stream's parameters only.
  int skip = -1;
  AVPacket* packet = av->av_packet_alloc();
  while (packet && av->av_read_frame(fmt, packet) >= 0) {
    if (packet->stream_index == stream && packet->size > 0 && packet->size + 7 < (1 << 13)) {
      if (skip < 0) skip = packetSkipSamples(*packet);
      WriteAdtsHeader(out, packet->size, c.objectType, c.freqIndex, c.channelConfig);
      out.insert(out.end(), packet->data, packet->data + packet->size);
    }
    av->av_packet_unref(packet);
  }
  av->av_packet_free(&packet);
  closeInput();
  if (out.empty()) return false;
  dest = std::move(out);
  if (skipSamples) *skipSamples = skip > 0 ? skip : std::max(0, par->initial_padding);
  return true;
}

}  // namespace zv::media
