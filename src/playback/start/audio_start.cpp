/*
 * Decodes a file to 16-bit samples in blocks and looks for the first one louder than a threshold.
 * Both public functions open a decode stream of their own, run the same scan and free the stream
 * before they return.
 */
#include "playback/start/audio_start.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace zv {

namespace {

constexpr std::int64_t kBlockBytes = 20000;

// Fills `block` from the decode stream as far as it goes; the bytes read (0 at the end).
std::int64_t readBlock(audio::Handle stream, std::array<std::int16_t, kBlockBytes / 2>& block) {
  auto* bytes = reinterpret_cast<char*>(block.data());
  std::int64_t got = 0;
  // One call may return less than asked, so reading goes on until the block is full; scanForSound
  // takes a short block as the end.
  while (got < kBlockBytes) {
    const std::int64_t n = audio::channelGetData(stream, bytes + got, kBlockBytes - got);
    if (n <= 0) break;
    got += n;
  }
  return got;
}

std::int64_t scanForSound(audio::Handle stream, int threshold) {
  std::array<std::int16_t, kBlockBytes / 2> block{};
  std::int64_t before = 0;
  for (;;) {
    const std::int64_t got = readBlock(stream, block);
    const std::int64_t samples = got / 2;
    // Starting at 1 keeps the result inside the block: a hit at sample 5 of the first block gives
    // byte 8, where sample 4 begins.
    for (std::int64_t i = 1; i < samples; ++i)
      if (std::abs(int(block[std::size_t(i)])) > threshold) return before + 2 * i - 2;
    before += got;
    if (got < kBlockBytes) return before;
  }
}

audio::Handle openDecode16(const QString& file) {
  return audio::streamCreateFile(QFile::encodeName(file).toStdString(), audio::kSample16 | audio::kStreamDecode);
}

}  // namespace

bool FindAudioStart(const QString& file, int threshold, std::int64_t& pos) {
  const audio::Handle stream = openDecode16(file);
  if (!stream) return false;
  pos = scanForSound(stream, threshold);
  audio::streamFree(stream);
  return true;
}

std::int64_t AudioStartBytes(const QString& file, audio::Handle playing) {
  const audio::Handle stream = openDecode16(file);
  if (!stream) return 0;
  const std::int64_t pos = scanForSound(stream, kAudioStartThreshold);
  // An offset of 1000 becomes 800; one of 150 becomes 0.
  const std::int64_t start = pos > kAudioStartMargin ? pos - kAudioStartMargin : 0;
  const double seconds = audio::channelBytes2Seconds(stream, start);
  audio::streamFree(stream);
  if (seconds <= 0) return 0;
  if (playing) return std::max<std::int64_t>(0, audio::channelSeconds2Bytes(playing, seconds));
  // Rounding to whole frames before the multiplication keeps the position on a frame boundary.
  return std::llround(seconds * audio::kSampleRate) * audio::kFrameBytes;
}

}  // namespace zv
