// The real sound path: the engine plays to the default output of a private sound server (directly, and
// through PortAudio, ALSA and its pulse plugin) and the sink's monitor holds the songs; an output that goes
// away under a playing song leaves a message and the song goes on.
#include "leak_check.h"
#include "platform/audio/audio.h"
#include "platform/audio/midi.h"
#include "platform/audio/output_reports.h"
#include "smf_writer.h"
#include "sound_server.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <portaudio.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

namespace zv::test {
namespace {

using namespace std::chrono_literals;

constexpr std::size_t kRate = 44100;

// UBSan's runtime allocates for good for each library that ALSA loads for the server's plugin, where
// LeakSanitizer can name neither: the listing and opening of the outputs go through outsideLeakCheck.

// Polls `done` every 10 ms for up to `limit`.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// The engine's log lines, gathered from whatever thread writes them.
struct Log {
  std::mutex lock;
  std::vector<std::string> lines;
  bool has(const std::string& part) {
    std::lock_guard guard(lock);
    for (const auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
};

class SoundPathTest : public ::testing::Test {
protected:
  void SetUp() override { audio::freeAll(); }
  void TearDown() override {
    audio::freeAll();
    audio::setLogHandler(nullptr);
  }

  // The engine lists the outputs once a process: with one of these servers running, or the list knows
  // nothing of the server's outputs.
  void startServer() {
    static bool listedWithAServer = false;
    if (Pa_GetDeviceCount() >= 0 && !listedWithAServer)
      GTEST_SKIP() << "Skipped: this process listed the outputs before the sound server ran (run the test by "
                      "itself, as ctest does)";
    if (!server.start()) GTEST_SKIP() << "Skipped: " << server.why();
    listedWithAServer = true;
  }

  // Server, recording and the default output, in that order: the helpers fork before engine threads run.
  void openOutput() {
    startServer();
    if (IsSkipped()) return;
    ASSERT_TRUE(server.startRecording());
    audio::setLogHandler([this](const std::string& line) {
      std::lock_guard guard(log.lock);
      log.lines.push_back(line);
    });
    ASSERT_TRUE(outsideLeakCheck([] { return audio::init(1); })) << "the default output of the sound server did not open, error " << audio::errorCode();
  }

  // Frames recorded so far.
  std::size_t recordedFrames() const { return server.recorded().size() / 2; }
  void waitForRecording(std::size_t frames) {
    ASSERT_TRUE(waitFor([&] { return recordedFrames() >= frames; })) << "the monitor stopped recording";
  }

  static double seconds(audio::Handle h) {
    return audio::channelBytes2Seconds(h, audio::channelGetPosition(h));
  }

  // A stereo WAV whose loudness changes in steps (tones and rests of different lengths): its envelope
  // has one best place in a recording.
  std::string steppedSong(const std::string& name) {
    std::vector<std::int16_t> samples;
    const int ms[] = {300, 150, 500, 100, 200, 400, 700, 250, 150, 250};
    for (std::size_t k = 0; k < std::size(ms); ++k) {
      const auto frames = std::int64_t(ms[k]) * std::int64_t(kRate) / 1000;
      const auto part = sine16(330.0 + 110.0 * double(k), k % 2 ? 0.0 : 0.3 + 0.1 * double(k % 4), frames, 44100, 2);
      samples.insert(samples.end(), part.begin(), part.end());
    }
    const std::string path = dir.file(name);
    writeWav16(path, samples, 44100, 2);
    return path;
  }

  // Notes of different lengths on a piano, 120 BPM.
  std::string midiSong(const std::string& name) {
    SmfTrack track;
    track.tempo(0, 500000).program(0, 0, 0);
    const std::uint32_t lengths[] = {240, 480, 120, 960, 240, 720};
    std::uint32_t tick = 0;
    int key = 60;
    for (std::uint32_t len : lengths) {
      track.note(tick, len, 0, key, 110);
      tick += len + 240;
      key += 3;
    }
    const std::string path = dir.file(name);
    writeSmf(path, 0, 480, {track});
    return path;
  }

  SoundServer server;
  Log log;
  TempDir dir;
};

// The two ways to the server: the engine's own client, and ALSA's plugin (with no client of its own).
enum class Path { Direct, ThroughAlsa };

class SoundPathBothWays : public SoundPathTest, public ::testing::WithParamInterface<Path> {
protected:
  void SetUp() override {
    if (GetParam() == Path::ThroughAlsa) setenv("ZONVALE_PULSE_OVER_ALSA", "1", 1);
    SoundPathTest::SetUp();
  }
  void TearDown() override {
    SoundPathTest::TearDown();
    unsetenv("ZONVALE_PULSE_OVER_ALSA");
  }
  // The output went the way this case asked for.
  void expectTheWayAskedFor() {
    EXPECT_EQ(log.has("plays to the sound server directly"), GetParam() == Path::Direct);
  }
};

std::string pathName(const ::testing::TestParamInfo<Path>& info) {
  return info.param == Path::Direct ? "Direct" : "ThroughAlsa";
}

// A plain decode of an MP3 by another decoder, 44.1 kHz stereo float.
std::vector<float> plainDecode(const std::string& mp3, const std::string& raw) {
  if (!runTool("ffmpeg -v error -y -i '" + mp3 + "' -f f32le -ac 2 -ar 44100 '" + raw + "'")) return {};
  const auto bytes = readBytes(raw);
  std::vector<float> out(bytes.size() / sizeof(float));
  std::memcpy(out.data(), bytes.data(), out.size() * sizeof(float));
  return out;
}

// The engine's own decode of a MIDI file, to its end.
std::vector<float> decodeMidi(const std::string& path) {
  const audio::Handle h = audio::midiStreamCreateFile(path, audio::kStreamDecode | audio::kMidiDecayEnd);
  std::vector<float> out, block(4410 * 2);
  std::int64_t got;
  while ((got = audio::channelGetData(h, block.data(), std::int64_t(block.size() * sizeof(float)))) > 0)
    out.insert(out.end(), block.begin(), block.begin() + got / std::int64_t(sizeof(float)));
  audio::streamFree(h);
  return out;
}

TEST_P(SoundPathBothWays, AnMp3AndAMidiSongReachTheSinkAndAStopLeavesSilence) {
  if (!haveTool("lame") || !haveTool("ffmpeg")) GTEST_SKIP() << "Skipped: lame and ffmpeg make the MP3 and its decode";
  const std::string wav = steppedSong("song.wav"), mp3 = dir.file("song.mp3"), mid = midiSong("song.mid");
  ASSERT_TRUE(runTool("lame --quiet -b 192 '" + wav + "' '" + mp3 + "'"));
  const std::vector<float> mp3Reference = plainDecode(mp3, dir.file("song.raw"));
  ASSERT_FALSE(mp3Reference.empty());
  openOutput();
  if (IsSkipped() || HasFatalFailure()) return;
  const audio::Handle font = audio::midiFontInit(testSoundFont(), 0);
  ASSERT_NE(font, 0u);
  ASSERT_TRUE(audio::midiStreamSetFonts(0, {{font, -1, 0}}));
  audio::DeviceInfo info;
  ASSERT_TRUE(audio::getDeviceInfo(1, info));
  EXPECT_TRUE(info.isDefault && info.isOpen);
  expectTheWayAskedFor();

  const audio::Handle song = audio::streamCreateFile(mp3, 0);
  ASSERT_NE(song, 0u);
  ASSERT_TRUE(audio::channelPlay(song, false));
  ASSERT_TRUE(waitFor([&] { return audio::channelIsActive(song) == audio::kStopped; })) << "the MP3 did not end";

  // The MIDI song plays for 2 s, then stops.
  const std::vector<float> midiReference = decodeMidi(mid);
  const audio::Handle midi = audio::midiStreamCreateFile(mid, 0);
  ASSERT_NE(midi, 0u);
  ASSERT_TRUE(audio::channelPlay(midi, false));
  ASSERT_TRUE(waitFor([&] { return seconds(midi) >= 2.0; })) << "the MIDI song did not play on";
  ASSERT_TRUE(audio::channelStop(midi));
  const std::size_t stoppedAt = recordedFrames();
  waitForRecording(stoppedAt + 2 * kRate);
  audio::freeDevice(1);
  server.stopRecording();
  const std::vector<float> recording = server.recorded();

  const std::vector<double> heard = envelope(recording);
  const Match mp3Match = bestMatch(heard, envelope(mp3Reference));
  EXPECT_GT(mp3Match.correlation, 0.9) << "the MP3's sound is not in the monitor's recording";
  const std::size_t window = kRate / 100;
  const double level = rms(recording, mp3Match.lagWindows * window * 2, (mp3Match.lagWindows * window + mp3Reference.size() / 2) * 2);
  EXPECT_NEAR(level / rms(mp3Reference), 1.0, 0.3) << "the MP3 reached the sink at another level";

  // The first 1.8 s of the MIDI song, heard after the MP3.
  const std::vector<float> midiStart(midiReference.begin(), midiReference.begin() + std::ptrdiff_t(kRate * 18 / 10 * 2));
  const std::size_t afterMp3 = mp3Match.lagWindows + mp3Reference.size() / 2 / window;
  const std::vector<double> heardAfter(heard.begin() + std::ptrdiff_t(std::min(afterMp3, heard.size())), heard.end());
  EXPECT_GT(bestMatch(heardAfter, envelope(midiStart)).correlation, 0.8) << "the MIDI song's sound is not in the recording";

  // From 1 s after the stop (the server's latency long drained), silence.
  EXPECT_LT(rms(recording, (stoppedAt + kRate) * 2, (stoppedAt + 2 * kRate) * 2), 1e-4) << "sound after the stop";
  audio::midiFontFree(font);
}

TEST_P(SoundPathBothWays, AnOutputThatGoesAwayUnderASongLeavesAMessageAndTheSongGoesOn) {
  const std::string wav = dir.file("long.wav");
  writeWav16(wav, sine16(440.0, 0.3, 30 * std::int64_t(kRate), 44100, 2), 44100, 2);
  openOutput();
  if (IsSkipped() || HasFatalFailure()) return;
  expectTheWayAskedFor();
  const audio::Handle song = audio::streamCreateFile(wav, 0);
  ASSERT_TRUE(audio::channelPlay(song, false));
  ASSERT_TRUE(waitFor([&] { return seconds(song) >= 0.5; }));

  server.stop();
  ASSERT_TRUE(waitFor([&] { return log.has("Output lost: \"default\""); })) << "no message for the lost output";
  audio::OutputReports reports;
  ASSERT_TRUE(audio::getOutputReports(1, reports));
  EXPECT_TRUE(reports.lost);
  // The song goes on at its own pace: it neither stops nor races to its end.
  const double lostAt = seconds(song);
  EXPECT_EQ(audio::channelIsActive(song), audio::kPlaying);
  EXPECT_LT(lostAt, 20.0);
  ASSERT_TRUE(waitFor([&] { return seconds(song) >= lostAt + 1.0; })) << "the song stopped with its output";
  EXPECT_EQ(audio::channelIsActive(song), audio::kPlaying);
  EXPECT_LT(seconds(song), lostAt + 10.0) << "the song raced on without its output's pace";

  // The next song starts too, and the device closes at once.
  const audio::Handle next = audio::streamCreateFile(wav, 0);
  ASSERT_TRUE(audio::channelPlay(next, false));
  ASSERT_TRUE(waitFor([&] { return seconds(next) >= 0.5; }));
  EXPECT_TRUE(audio::freeDevice(1));
}

INSTANTIATE_TEST_SUITE_P(Ways, SoundPathBothWays, ::testing::Values(Path::Direct, Path::ThroughAlsa), pathName);

// With the server gone before the output opens, the direct way says why it is not taken, and the open
// fails at once (ALSA's plugin finds no server either): no hang, no crash.
TEST_F(SoundPathTest, AnOutputOpenedWithoutAServerFailsWithAMessage) {
  startServer();
  if (IsSkipped()) return;
  outsideLeakCheck([] { audio::DeviceInfo info; return audio::getDeviceInfo(1, info); });  // listed while it ran
  server.stop();
  audio::setLogHandler([this](const std::string& line) {
    std::lock_guard guard(log.lock);
    log.lines.push_back(line);
  });
  const auto before = std::chrono::steady_clock::now();
  EXPECT_FALSE(outsideLeakCheck([] { return audio::init(1); }));
  EXPECT_LT(std::chrono::steady_clock::now() - before, 10s) << "the open waited for a server that is not there";
  EXPECT_TRUE(log.has("\"default\": no sound server to play to directly"));
}

// The outputs listed are ALSA's own output devices, the default one first.
TEST_F(SoundPathTest, TheOutputsAreListedAsAlsaNamesThem) {
  const std::string names = dir.file("pcms.txt");
  startServer();
  if (IsSkipped()) return;
  ASSERT_TRUE(runTool("aplay -L 2>/dev/null | grep -v '^ ' > '" + names + "'")) << "aplay lists no devices";
  const auto text = readBytes(names);
  std::set<std::string> alsa;
  std::string line;
  for (std::uint8_t c : text) {
    if (c != '\n') {
      line += char(c);
    } else {
      alsa.insert(line);
      line.clear();
    }
  }
  std::vector<std::string> listed;
  audio::DeviceInfo info;
  for (int n = 1; outsideLeakCheck([&] { return audio::getDeviceInfo(n, info); }); ++n) listed.push_back(info.name);
  ASSERT_FALSE(listed.empty());
  EXPECT_EQ(listed.front(), "default");
  for (const auto& name : listed)  // a sound card's own devices carry PortAudio's longer names
    if (name.find("(hw:") == std::string::npos) {
      EXPECT_TRUE(alsa.count(name)) << name << " is not among ALSA's devices";
    }
  EXPECT_TRUE(std::count(listed.begin(), listed.end(), "pulse"));
}

}  // namespace
}  // namespace zv::test
