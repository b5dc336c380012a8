// A video's AAC sound pulled out with FFmpeg into memory as ADTS frames (a form the audio engine
// decodes from memory): packets copied as they are, each behind its own 7-byte header.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace zv::media {

struct AudioSpecificConfig {
  int objectType = 2;  // AAC LC
  int freqIndex = 4;   // 44,100 Hz
  int channelConfig = 2;
};

int AacFreqIndex(int sampleRate);  // 4 when the rate is not in the table
AudioSpecificConfig ParseAudioSpecificConfig(const std::uint8_t* extradata, int size);
void WriteAdtsHeader(std::vector<std::uint8_t>& dest, int payloadLength, int objectType, int freqIndex,
                     int channelConfig);
// True when the destination holds frames; on every failure before reading it is left untouched.
// ADTS cannot say that the first decoded samples are the encoder's priming: `skipSamples` (when given)
// gets how many the file says to skip. Loads FFmpeg through the one loader when it is not loaded yet.
bool ExtractAacToStream(const QString& fileName, std::vector<std::uint8_t>& dest, int* skipSamples = nullptr);

}  // namespace zv::media
