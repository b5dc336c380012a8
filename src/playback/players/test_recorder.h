// The microphone test recorder: the default input into "test.wav" (22,050 Hz mono 16-bit) in the folder
// of songlist slot 0, started and stopped from two buttons of the main window.
#pragma once

#include "platform/audio/audio.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace zv {

// The canonical 44-byte RIFF header, written little-endian field by field.
struct WAVHDR {
  std::array<char, 4> riff{'R', 'I', 'F', 'F'};
  std::uint32_t len = 36;  // file length - 8 once patched
  std::array<char, 8> cWavFmt{'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
  std::uint32_t dwHdrLen = 16;
  std::uint16_t wFormat = 1;  // PCM
  std::uint16_t wNumChannels = 1;
  std::uint32_t dwSampleRate = 22050;
  std::uint32_t dwBytesPerSec = 44100;
  std::uint16_t wBlockAlign = 2;
  std::uint16_t wBitsPerSample = 16;
  std::array<char, 4> cData{'d', 'a', 't', 'a'};
  std::uint32_t dwDataLen = 0;  // file length - 44 once patched
};
inline constexpr int kWavHeaderBytes = 44;

// The WAV file as it is recorded. Between StartRecording and StopRecording only the recording
// procedure touches it (PortAudio's thread); the GUI thread reads it after the stop.
inline QByteArray RecordingStream;
inline audio::Handle RecordingHandle = 0;
inline WAVHDR RecordingHeader;
// Tests: kDeviceManual records from the manual capture device (audio::recordFeed).
inline std::uint32_t RecordingDeviceFlags = 0;

QByteArray WavHeaderBytes(const WAVHDR& header);

void StartRecording();
// Appends the block as 16-bit samples (rounded, clamped); true: go on.
bool RecordProc(audio::Handle handle, const float* samples, int frames);
void StopRecording();
// Writes the recording to "<folder of slot 0>/test.wav" (a temporary file renamed over it); says how it went.
void SaveRecording();
void FreeRecording();

}  // namespace zv
