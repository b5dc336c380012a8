#include "playback/files/waveform_peaks.h"

#include "platform/audio/audio.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace zv {

namespace {

constexpr std::int64_t kReadSamples = 16384;  // one decode call; buckets are cut out of it

// Where bucket k ends, in bytes of the 16-bit decode: the rounded exact end (halves to even), taken down
// to a whole sample, so that no sample is split and the buckets keep their times whatever the rate.
std::int64_t bucketEnd(std::int64_t k, double bytesPerBucket) {
  const auto end = std::int64_t(std::nearbyint(double(k + 1) * bytesPerBucket));
  return end & ~std::int64_t(1);
}

}  // namespace

std::vector<float> GetWaveformPeaks(const QString& FileName, int BucketMs, double DurationSec) {
  std::vector<float> peaks;
  if (BucketMs <= 0 || !(DurationSec > 0)) return peaks;
  const audio::Handle stream =
      audio::streamCreateFile(QFile::encodeName(FileName).toStdString(), audio::kSample16 | audio::kStreamDecode);
  if (!stream) return peaks;
  audio::ChannelInfo info;
  if (!audio::channelGetInfo(stream, info) || info.freq <= 0 || info.chans <= 0) {
    audio::streamFree(stream);
    return peaks;
  }

  const std::int64_t count = std::int64_t(std::trunc(DurationSec * 1000.0 / BucketMs)) + 1;
  const double bytesPerBucket = BucketMs / 1000.0 * info.freq * info.chans * 2;
  peaks.reserve(std::size_t(std::min<std::int64_t>(count, 1 << 20)));

  std::array<std::int16_t, kReadSamples> block;
  std::int64_t pos = 0;  // bytes of the decode taken so far
  std::int64_t end = bucketEnd(0, bytesPerBucket);
  int high = 0, low = 0;
  bool filling = false;  // the current bucket has samples
  while (std::int64_t(peaks.size()) < count) {
    const std::int64_t got = audio::channelGetData(stream, block.data(), kReadSamples * 2);
    if (got <= 0) break;
    const std::int64_t samples = got / 2;
    for (std::int64_t i = 0; i < samples && std::int64_t(peaks.size()) < count;) {
      const std::int64_t take = std::min(samples - i, (end - pos) / 2);
      const std::int16_t* s = block.data() + i;
      for (std::int64_t j = 0; j < take; ++j) {
        high = std::max(high, int(s[j]));
        low = std::min(low, int(s[j]));
      }
      filling = filling || take > 0;
      i += take;
      pos += take * 2;
      if (pos >= end) {
        peaks.push_back(float(std::max(high, -low)) / 32768.0f);
        high = low = 0;
        filling = false;
        const std::int64_t next = bucketEnd(std::int64_t(peaks.size()), bytesPerBucket);
        end = std::max(next, pos + 2);
      }
    }
  }
  if (filling && std::int64_t(peaks.size()) < count) peaks.push_back(float(std::max(high, -low)) / 32768.0f);
  audio::streamFree(stream);
  return peaks;
}

}  // namespace zv
