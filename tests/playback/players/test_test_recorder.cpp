// The test recorder on the manual capture device: the WAV it builds, where it saves it, its messages.
#include "playback/players/test_recorder.h"

#include "platform/audio/audio.h"
#include "playback/messages/log.h"
#include "playback/services/library_services.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QtEndian>
#include <gtest/gtest.h>
#include <portaudio.h>

#include <cmath>

namespace zv::test {
namespace {

// Drives the recorder through its global state: samples are pushed into a manual capture device,
// stopping leaves a complete WAV in RecordingStream, saving writes that buffer to slot 0's folder,
// and freeing empties it. The folder comes from a substitute library service, and messages are
// collected in a list instead of being shown. Messages arrive through the Qt event queue, so they
// have to be pumped before they can be compared. Slots other than 0 get an empty folder name.
class SlotFolder : public LibraryServices {
public:
  QString folder;
  QString SonglistFolder(int slot) override { return slot == 0 ? folder : QString(); }
};

// Swaps in the process-wide presenter, library services and device flags for each case. The
// presenter captures this fixture, so it must not stay installed after the fixture is gone.
class RecorderTest : public ::testing::Test {
protected:
  void SetUp() override {
    previousPresenter = SetInfoMessagePresenter([this](const QString& t) { messages << t; });
    previousLibrary = InstallLibraryServices(&library);
    RecordingDeviceFlags = audio::kDeviceManual;
  }
  void TearDown() override {
    // Freeing can queue a message of its own, so events are processed while the presenter still
    // points at this live fixture, and only then are the old hooks restored.
    FreeRecording();
    QCoreApplication::processEvents();
    RecordingDeviceFlags = 0;
    InstallLibraryServices(previousLibrary);
    SetInfoMessagePresenter(previousPresenter);
  }
  // Hands over the messages gathered since the last call and clears them, so each comparison sees
  // just the steps before it.
  QStringList shown() {
    QCoreApplication::processEvents();  // the boxes are queued
    QStringList m = messages;
    messages.clear();
    return m;
  }

  // Two seconds of a 440 Hz tone at 22,050 Hz, fed in uneven blocks.
  static std::vector<float> tone() {
    // 44,100 samples at 22,050 a second make the two seconds.
    std::vector<float> s(44100);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = float(0.6 * std::sin(2 * M_PI * 440.0 * double(i) / 22050.0));
    return s;
  }
  static void feed(const std::vector<float>& s) {
    // One round of these blocks is 6,002 samples. Seven rounds take 42,014 of the 44,100, and the
    // last block is cut from 4,096 to the 513 that remain.
    const int blocks[] = {1, 511, 1024, 37, 4096, 333};
    std::size_t at = 0;
    for (int b = 0; at < s.size(); b = (b + 1) % 6) {
      const int n = int(std::min<std::size_t>(std::size_t(blocks[b]), s.size() - at));
      // A failed ASSERT here returns from feed() alone; the calling case carries on.
      ASSERT_TRUE(audio::recordFeed(s.data() + at, n));
      at += std::size_t(n);
    }
  }

  TempDir dir;
  SlotFolder library;
  LibraryServices* previousLibrary = nullptr;
  QStringList messages;
  InfoMessagePresenter previousPresenter;
};

// Neither reader checks bounds, so the caller must have asserted the array's size first.
std::uint32_t le32(const QByteArray& b, int at) { return qFromLittleEndian<std::uint32_t>(b.constData() + at); }
std::uint16_t le16(const QByteArray& b, int at) { return qFromLittleEndian<std::uint16_t>(b.constData() + at); }

TEST_F(RecorderTest, TwoSecondsGiveTheHeaderTableAndTheToneSavedInSlotZero) {
  library.folder = QString::fromStdString(dir.path().string());
  StartRecording();
  ASSERT_NE(RecordingHandle, 0u);
  const std::vector<float> s = tone();
  feed(s);
  StopRecording();
  EXPECT_FALSE(audio::recordFeed(s.data(), 10)) << "the channel is stopped";

  // A reference, not a copy: it follows the global buffer and is empty once FreeRecording() has
  // run.
  const QByteArray& w = RecordingStream;
  // 44,100 mono samples of 2 bytes are 88,200, plus a 44-byte header. The RIFF size below leaves
  // out its first 8 bytes: 88,236.
  ASSERT_EQ(w.size(), 88244);
  EXPECT_EQ(w.left(4), "RIFF");
  EXPECT_EQ(le32(w, 4), 88236u);
  EXPECT_EQ(w.mid(8, 8), "WAVEfmt ");
  EXPECT_EQ(le32(w, 16), 16u);
  EXPECT_EQ(le16(w, 20), 1u);
  EXPECT_EQ(le16(w, 22), 1u);
  EXPECT_EQ(le32(w, 24), 22050u);
  EXPECT_EQ(le32(w, 28), 44100u);
  EXPECT_EQ(le16(w, 32), 2u);
  EXPECT_EQ(le16(w, 34), 16u);
  EXPECT_EQ(w.mid(36, 4), "data");
  EXPECT_EQ(le32(w, 40), 88200u);
  // Keeping the largest deviation gives one result instead of 44,100 separate checks. One step is
  // allowed for a different rounding or scale in the conversion.
  int worst = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto v = qFromLittleEndian<std::int16_t>(w.constData() + 44 + 2 * i);
    worst = std::max(worst, std::abs(int(v) - int(std::lrint(s[i] * 32767.0))));
  }
  EXPECT_LE(worst, 1);

  SaveRecording();
  EXPECT_EQ(shown(), QStringList{"saved"});
  QFile saved(QDir(library.folder).filePath("test.wav"));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), RecordingStream);
  FreeRecording();
  EXPECT_EQ(shown(), QStringList{"flushed"});
  EXPECT_TRUE(RecordingStream.isEmpty());
}

// Values beyond full scale stop at 32767 and -32768 instead of wrapping round to the opposite
// sign.
TEST_F(RecorderTest, SamplesAreClampedAndASecondStartEndsTheRunningRecording) {
  StartRecording();
  const float loud[] = {1.5f, -1.5f, 0.5f};
  ASSERT_TRUE(audio::recordFeed(loud, 3));
  StartRecording();  // ends the first, starts afresh
  ASSERT_NE(RecordingHandle, 0u);
  ASSERT_TRUE(audio::recordFeed(loud, 3));
  StopRecording();
  // 44 header bytes and 3 samples of 2 bytes: nothing of the first recording is left in the
  // buffer.
  ASSERT_EQ(RecordingStream.size(), 50);
  EXPECT_EQ(qFromLittleEndian<std::int16_t>(RecordingStream.constData() + 44), 32767);
  EXPECT_EQ(qFromLittleEndian<std::int16_t>(RecordingStream.constData() + 46), -32768);
  EXPECT_EQ(qFromLittleEndian<std::int16_t>(RecordingStream.constData() + 48), 16384);
  EXPECT_TRUE(shown().isEmpty());
}

// The folder starts out empty, which counts as no folder for the slot. The recording survives a
// failed save, so the second attempt reaches the write and fails on the path instead.
TEST_F(RecorderTest, WithoutAFolderForSlotZeroNothingIsWritten) {
  StartRecording();
  const float quiet[] = {0.0f, 0.1f};
  ASSERT_TRUE(audio::recordFeed(quiet, 2));
  StopRecording();
  SaveRecording();
  const QStringList m = shown();
  ASSERT_EQ(m.size(), 1);
  EXPECT_NE(m[0], "saved");
  EXPECT_TRUE(m[0].contains("no folder")) << m[0].toStdString();

  library.folder = QString::fromStdString(dir.file("gone"));  // a folder that does not exist
  SaveRecording();
  const QStringList failed = shown();
  ASSERT_EQ(failed.size(), 1);
  EXPECT_TRUE(failed[0].contains(library.folder)) << "the message names the path";
}

// Stopping and saving together give a single message here, and it is not the one for success.
TEST_F(RecorderTest, StopAndSaveWithoutARecording) {
  StopRecording();
  SaveRecording();
  const QStringList m = shown();
  ASSERT_EQ(m.size(), 1);
  EXPECT_NE(m[0], "saved");
}

TEST_F(RecorderTest, TheRealDefaultDeviceWhereThereIsNone) {
  {
    audio::DeviceInfo info;
    audio::getDeviceInfo(1, info);
    // PortAudio is asked directly whether an input exists, since with one present StartRecording()
    // could succeed and the failure could not be seen. Each successful Pa_Initialize needs its own
    // Pa_Terminate.
    if (Pa_Initialize() == paNoError) {
      const bool has = Pa_GetDefaultInputDevice() != paNoDevice;
      Pa_Terminate();
      if (has) GTEST_SKIP() << "this machine has an input device";
    }
  }
  // Takes back the manual flag set by the fixture, so that the start goes to the real default
  // device.
  RecordingDeviceFlags = 0;
  StartRecording();
  EXPECT_EQ(RecordingHandle, 0u);
  EXPECT_EQ(shown(), QStringList{"Cannot start default recording device!"});
  EXPECT_TRUE(RecordingStream.isEmpty());
}

}  // namespace
}  // namespace zv::test
