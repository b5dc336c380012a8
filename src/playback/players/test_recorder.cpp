/*
 * Records the default input as a WAV file in memory and saves it on request. StartRecording lays
 * down a header with provisional lengths, RecordProc appends samples behind it, StopRecording
 * patches the two lengths and SaveRecording writes the buffer to disk. A non-zero RecordingHandle
 * marks a running recording; until it is stopped the buffer belongs to the recording procedure.
 */
#include "playback/players/test_recorder.h"

#include "playback/files/file_error.h"
#include "playback/files/whole_file.h"
#include "playback/messages/log.h"
#include "playback/services/library_services.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zv {

namespace {

// Must agree with dwSampleRate in WAVHDR, or the file would play at the wrong speed.
constexpr int kRecordRate = 22050;
// Room for two minutes up front, so that the recording thread rarely has to grow the buffer.
constexpr int kReservedBytes = kWavHeaderBytes + 2 * 60 * kRecordRate * 2;

void put16(QByteArray& out, std::uint16_t v) {
  out.append(char(v & 0xFF));
  out.append(char(v >> 8));
}

void put32(QByteArray& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 0xFF));
}

// Overwrites in place, so the buffer must already reach offset + 4.
void patch32(QByteArray& out, int offset, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[offset + i] = char((v >> (8 * i)) & 0xFF);
}

bool recording() { return RecordingHandle != 0; }

}  // namespace

QByteArray WavHeaderBytes(const WAVHDR& h) {
  QByteArray out;
  out.append(h.riff.data(), 4);
  put32(out, h.len);
  out.append(h.cWavFmt.data(), 8);
  put32(out, h.dwHdrLen);
  put16(out, h.wFormat);
  put16(out, h.wNumChannels);
  put32(out, h.dwSampleRate);
  put32(out, h.dwBytesPerSec);
  put16(out, h.wBlockAlign);
  put16(out, h.wBitsPerSample);
  out.append(h.cData.data(), 4);
  put32(out, h.dwDataLen);
  return out;
}

bool RecordProc(audio::Handle, const float* samples, int frames) {
  for (int i = 0; i < frames; ++i) {
    // 0.5 becomes 16384; 1.0 gives 32768, which would wrap to -32768 in 16 bits without the clamp.
    const long v = std::lrint(double(samples[i]) * 32768.0);
    const auto s = std::int16_t(std::clamp(v, -32768L, 32767L));
    RecordingStream.append(char(s & 0xFF));
    RecordingStream.append(char((s >> 8) & 0xFF));
  }
  return true;
}

void StartRecording() {
  if (recording()) {
    LogMsg(QStringLiteral("recording: a new start ends the running recording"));
    StopRecording();
  }
  audio::recordFree();
  RecordingStream = QByteArray();
  if (!audio::recordInit(-1, RecordingDeviceFlags)) {
    audio::recordFree();
    ShowInfoMessage(QStringLiteral("Cannot start default recording device!"));
    RecordingStream = QByteArray();
    return;
  }
  RecordingHeader = WAVHDR{};
  // The header goes in before recordStart, because RecordProc may append from its own thread as
  // soon as recording begins.
  RecordingStream = WavHeaderBytes(RecordingHeader);
  RecordingStream.reserve(kReservedBytes);
  RecordingHandle = audio::recordStart(kRecordRate, 1, RecordProc);
  if (!RecordingHandle) {
    ShowInfoMessage(QStringLiteral("Record Failed!"));
    RecordingStream.clear();
    audio::recordFree();
  }
}

void StopRecording() {
  // A second stop returns here and leaves the patched lengths alone.
  if (!recording()) return;
  audio::channelStop(RecordingHandle);  // waits for a running procedure: the stream is ours again
  RecordingHandle = 0;
  const auto length = std::uint32_t(RecordingStream.size());
  if (length < kWavHeaderBytes) return;
  // One second of sound makes a buffer of 44,144 bytes: len becomes 44,136 and dwDataLen 44,100.
  RecordingHeader.len = length - 8;
  RecordingHeader.dwDataLen = length - kWavHeaderBytes;
  // 4 and 40 are the offsets at which WavHeaderBytes puts len and dwDataLen; a change to its field
  // order must change them too.
  patch32(RecordingStream, 4, RecordingHeader.len);
  patch32(RecordingStream, 40, RecordingHeader.dwDataLen);
}

void SaveRecording() {
  // The buffer is shorter than a header before the first recording, after a failed start and after
  // FreeRecording.
  if (RecordingStream.size() < kWavHeaderBytes) {
    ShowInfoMessage(QStringLiteral("Nothing recorded: test.wav not saved"));
    return;
  }
  const QString folder = Library().SonglistFolder(0);
  if (folder.isEmpty()) {
    ShowInfoMessage(QStringLiteral("test.wav not saved: songlist 1 has no folder"));
    return;
  }
  const QString path = QDir(folder).filePath(QStringLiteral("test.wav"));
  try {
    ReplaceFileContents(path, RecordingStream);
  } catch (const FileError& e) {
    ShowInfoMessage(QStringLiteral("test.wav not saved: ") + e.message());
    return;
  }
  ShowInfoMessage(QStringLiteral("saved"));
}

void FreeRecording() {
  // Stops first, so that no procedure still appends while the buffer is dropped.
  StopRecording();
  RecordingStream = QByteArray();
  audio::recordFree();
  ShowInfoMessage(QStringLiteral("flushed"));
}

}  // namespace zv
