// The audio engine: handle-based streams, output devices, attributes with slides, and syncs.
// Every stream reports in one format (44,100 Hz, stereo, float: 8 bytes a frame); see README.md here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zv::audio {

using Handle = std::uint32_t;  // 0 means failure; handles are never reused

inline constexpr int kSampleRate = 44100;
inline constexpr int kChannels = 2;
inline constexpr int kFrameBytes = 8;  // two 32-bit floats

// Error codes of the calling thread's last call (errorCode()).
enum Error : int {
  kOk = 0,
  kErrMem = 1,
  kErrFileOpen = 2,
  kErrDriver = 3,
  kErrHandle = 5,
  kErrFormat = 6,
  kErrPosition = 7,
  kErrInit = 8,
  kErrStart = 9,
  kErrAlready = 14,
  kErrNoChannel = 18,
  kErrIllegalType = 19,
  kErrIllegalParam = 20,
  kErrDevice = 23,
  kErrNoPlay = 24,
  kErrNotFile = 27,
  kErrNotAvailable = 37,
  kErrDecode = 38,
  kErrFileForm = 41,
  kErrEnded = 45,
  kErrUnknown = -1,
};
int errorCode();

// Where the engine's own warnings go (the file readers' with the file's name, ALSA, PortAudio, mpg123,
// FFmpeg); by default nowhere.
void setLogHandler(std::function<void(const std::string& line)> handler);

// Flags of init, stream creation and channelFlags.
enum Flag : std::uint32_t {
  kDeviceMono = 0x2,          // init: each stream is downmixed before its pan
  kSampleLoop = 0x4,          // restart at 0 at the end (END still fires every time round)
  kSample16 = 0x8,            // decode stream of 16-bit samples at the file's own rate and channels
  kMidiDecayEnd = 0x1000,     // a MIDI stream ends after the release tail of its last notes
  kMidiNoFx = 0x2000,         // a MIDI stream without reverb and chorus
  kMidiNoSynth = 0x4000,      // a MIDI stream that only reads its file: events, marks, length; it sounds nothing
  kFxFreeSource = 0x10000,    // tempoCreate: freeing the tempo stream frees its source
  kStreamNoReadAhead = 0x20000,  // a file stream read by its owner at once (a probe of its facts): no decoding ahead
  kStreamAutoFree = 0x40000,  // freed after it ends (and its END syncs ran)
  kStreamDecode = 0x200000,   // pulled by its owner with channelGetData, never played
  kDeviceManual = 0x1000000,  // init: no hardware, no clock; rendered only by renderDevice (tests)
};

// ---- devices -------------------------------------------------------------------------------
// Device 0 is "no sound" (a clock that pulls the mix in real time); 1 is the default output;
// 2.. are the other outputs in the order the system lists them.
struct DeviceInfo {
  std::string name;
  bool isDefault = false;
  bool isOpen = false;
};
bool init(int device, int freq = kSampleRate, std::uint32_t flags = 0);
bool freeDevice(int device);
bool freeAll();  // closes every device and frees every stream and sync (sound fonts stay loaded)
bool getDeviceInfo(int device, DeviceInfo& info);
bool channelSetDevice(Handle channel, int device);
int channelGetDevice(Handle channel);  // -1 on error

enum class Config { UpdatePeriodMs, BufferMs };
bool setConfig(Config option, int value);
int getConfig(Config option);

// Pulls `frames` frames of a device opened with kDeviceManual into `out` (may be null): the mix of
// every playing stream on it, with every sync fired before it returns. Returns the frames rendered.
std::int64_t renderDevice(int device, float* out, std::int64_t frames);

// ---- streams -------------------------------------------------------------------------------
Handle streamCreateFile(const std::string& path, std::uint32_t flags);
Handle streamCreateMemory(const void* data, std::size_t bytes, std::uint32_t flags);  // copies the data

// Read and seek callbacks over the caller's data; close runs when the stream is freed (or refused).
struct FileProcs {
  std::function<void()> close;
  std::function<std::uint64_t()> length;
  std::function<std::uint32_t(void* buffer, std::uint32_t bytes)> read;
  std::function<bool(std::uint64_t offset)> seek;
};
// Decoded with FFmpeg (AAC and others). `skipFrames` decoded frames at the start are not sound (an encoder's
// priming that the data cannot tell itself): the stream begins after them.
Handle streamCreateFileUser(FileProcs procs, std::uint32_t flags, std::int64_t skipFrames = 0);

// Tempo (percent change) and pitch (semitones) over a decode stream.
Handle tempoCreate(Handle source, std::uint32_t flags);
bool streamFree(Handle stream);

// ---- transport and position ----------------------------------------------------------------
enum Activity : int { kStopped = 0, kPlaying = 1, kStalled = 2, kPaused = 3 };
bool channelPlay(Handle channel, bool restart);
bool channelPause(Handle channel);
bool channelStop(Handle channel);
int channelIsActive(Handle channel);

enum PosMode : std::uint32_t {
  kPosByte = 0,
  kPosMidiTick = 1,
  kPosScan = 0x40000000,  // exact seek (VBR files scanned first); without it a seek may be approximate
};
std::int64_t channelGetLength(Handle channel, std::uint32_t mode = kPosByte);  // -1 on error
std::int64_t channelGetPosition(Handle channel, std::uint32_t mode = kPosByte);
bool channelSetPosition(Handle channel, std::int64_t pos, std::uint32_t mode = kPosByte);
double channelBytes2Seconds(Handle channel, std::int64_t bytes);  // negative on error
// The position being heard, in seconds, in one call (a frame of the lyrics asks for it at every step);
// negative on error.
double channelGetPositionSeconds(Handle channel);
std::int64_t channelSeconds2Bytes(Handle channel, double seconds);

// ---- attributes and slides -----------------------------------------------------------------
enum class Attrib {
  Volume,      // 0..1 (above 1 amplifies)
  Pan,         // -1 left .. +1 right
  Tempo,       // percent change, -95..+5000 (tempo streams)
  TempoPitch,  // semitones, -60..+60 (tempo streams)
  MidiPpqn,    // read only (MIDI streams)
};
bool channelSetAttribute(Handle channel, Attrib attrib, float value);
bool channelGetAttribute(Handle channel, Attrib attrib, float& value);
// Moves the attribute to `value` over `ms` on the device clock; a SLIDE sync fires at the end.
bool channelSlideAttribute(Handle channel, Attrib attrib, float value, int ms);
bool channelIsSliding(Handle channel, Attrib attrib);

// Loop and auto-free: sets the bits of `mask` to those of `flags`; returns the new flags (-1 error).
std::int64_t channelFlags(Handle channel, std::uint32_t flags, std::uint32_t mask);

// The rate and channel count a stream reports in: the engine's format, or the file's own for kSample16.
struct ChannelInfo {
  int freq = 0;
  int chans = 0;
  std::uint32_t flags = 0;
};
bool channelGetInfo(Handle channel, ChannelInfo& info);

// ---- syncs ---------------------------------------------------------------------------------
enum SyncType : std::uint32_t {
  kSyncPos = 0,        // param: byte position
  kSyncEnd = 2,        // end of the stream (every time round on a loop)
  kSyncSlide = 5,      // end of an attribute slide
  kSyncFree = 8,       // the stream was freed
  kSyncMidiMark = 0x10000,   // param: mark type; data: mark index
  kSyncMidiEvent = 0x10004,  // param: event type (0 = every event); data: param | channel<<16 | type<<24
  kSyncMidiTick = 0x10005,   // param: tick
  kSyncOneTime = 0x80000000,  // removed after it fired once
  kSyncMixTime = 0x40000000,  // runs inside the mix, at once: keep it tiny
};
using SyncProc = std::function<void(Handle sync, Handle channel, std::uint32_t data)>;
Handle channelSetSync(Handle channel, std::uint32_t type, std::uint64_t param, SyncProc proc);
bool channelRemoveSync(Handle channel, Handle sync);

// ---- data ----------------------------------------------------------------------------------
// A decode stream: decodes up to `bytes` into `buffer` and returns the bytes written (-1 error,
// 0 at the end). A playing stream: the newest `bytes` of what it last rendered.
std::int64_t channelGetData(Handle channel, void* buffer, std::int64_t bytes);
// Peak levels of the last rendered block: left in the low 16 bits, right in the high, 0..32768.
std::int64_t channelGetLevel(Handle channel);

// ---- recording -----------------------------------------------------------------------------
// Default input device; fails with kErrDevice where there is none. With kDeviceManual no PortAudio and
// no thread: the caller hands the frames over with recordFeed, and the procedure runs on its thread.
// channelStop on the recording's handle stops it (the procedure is called no more).
using RecordProc = std::function<bool(Handle record, const float* samples, int frames)>;
bool recordInit(int device = -1, std::uint32_t flags = 0);
Handle recordStart(int freq, int channels, RecordProc proc);
bool recordFree();
// Manual capture device: `frames` interleaved frames of the recording's channel count to its procedure.
// False when no manual recording runs (not started, stopped, or its procedure asked to end).
bool recordFeed(const float* samples, int frames);

}  // namespace zv::audio
