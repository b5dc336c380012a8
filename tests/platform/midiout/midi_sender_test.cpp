// The ordered sender over a fake port: order across threads, pauses, the gate, destinations and
// connections, no sequencer, the bounded drain; and the real ALSA port without a sequencer.
#include "platform/midiout/fake_port.h"
#include "platform/midiout/midi_sender.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace zv::midiout {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Fixture around the one MidiSender of the process. The test and the FakePort share the log
// through a shared_ptr, so the records can still be read after the sender has taken the port and
// closed it.
class SenderTest : public ::testing::Test {
protected:
  void SetUp() override {
    fake = std::make_shared<FakePortLog>();
    fake->setDestinations({"Synth A", "Synth B"});
  }
  // The sender outlives the test, so it is closed here. A drain time of 0 keeps leftover messages
  // from holding up the next test.
  void TearDown() override { sender().close(0); }
  static MidiSender& sender() { return MidiSender::instance(); }
  bool open() { return sender().open(std::make_unique<FakePort>(fake), "client", "port"); }
  std::shared_ptr<FakePortLog> fake;
};

TEST_F(SenderTest, MessagesPausesAndStepsKeepTheirOrder) {
  ASSERT_TRUE(open());
  EXPECT_EQ(fake->clientName(), "client");
  // Returns the names found and connects to index 0. Without a refresh the sender knows no
  // destinations and drops what it is sent.
  EXPECT_EQ(sender().refresh(0, 1000), (std::vector<std::string>{"Synth A", "Synth B"}));
  sender().send(0, {0x90, 60, 100});
  sender().pause(2);
  bool stepRan = false;
  // The step takes its place in the queue like a message and runs when its turn comes.
  sender().call([&] { stepRan = true; });
  sender().send(0, {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7, 0x00, 0xF7});  // a long one
  // Waits until the queue has been worked through, so stepRan and the records can be read
  // afterwards.
  ASSERT_TRUE(sender().flush(2000));
  EXPECT_TRUE(stepRan);
  const auto r = fake->records();
  // Two messages and the pause. The step leaves no record.
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].bytes, (Bytes{0x90, 60, 100}));
  EXPECT_EQ(r[1].pauseMs, 2);
  EXPECT_TRUE(r[1].bytes.empty());
  // The 0xF7 in the middle must not end the message: all 13 bytes arrive as one.
  EXPECT_EQ(r[2].bytes.size(), 13u);
  EXPECT_GE(r[2].at - r[1].at, std::chrono::milliseconds(2));
}

TEST_F(SenderTest, ThreadsSendWholeMessagesInTheirOwnOrder) {
  ASSERT_TRUE(open());
  sender().refresh(0, 1000);
  constexpr int kEach = 2000;
  auto worker = [](std::uint8_t status) {
    // The counter is split in base 128 because MIDI data bytes stay below 128. For i = 300 the
    // bytes are 44 and 2, and 44 + 2 * 128 gives 300 again.
    for (int i = 0; i < kEach; ++i) sender().send(0, {status, std::uint8_t(i % 128), std::uint8_t(i / 128)});
  };
  std::thread a(worker, 0x90), b(worker, 0xB1), c(worker, 0xE2);
  a.join();
  b.join();
  c.join();
  ASSERT_TRUE(sender().flush(5000));
  std::map<int, int> next;
  for (const auto& m : fake->messages()) {
    ASSERT_EQ(m.size(), 3u);
    const int i = m[1] + m[2] * 128;
    // Each status byte stands for one thread and has its own expected counter. Messages of
    // different threads may interleave, but within a thread a lost, doubled or swapped one breaks
    // the count.
    EXPECT_EQ(i, next[m[0]]++);
  }
  EXPECT_EQ(next[0x90], kEach);
  EXPECT_EQ(next[0xB1], kEach);
  EXPECT_EQ(next[0xE2], kEach);
}

TEST_F(SenderTest, GatedMessagesNeedTheGateTheyWereGiven) {
  ASSERT_TRUE(open());
  sender().refresh(0, 1000);
  sender().setGate(7);
  EXPECT_TRUE(sender().sendGated(7, 0, {0x90, 1, 1}));
  // The number given must equal the gate that is set, so 6 is turned away while the gate is 7.
  EXPECT_FALSE(sender().sendGated(6, 0, {0x90, 2, 1}));
  sender().setGate(0);
  // The number accepted before is refused once the gate has changed. The plain send below is not
  // subject to the gate.
  EXPECT_FALSE(sender().sendGated(7, 0, {0x90, 3, 1}));
  sender().send(0, {0xB0, 123, 0});
  ASSERT_TRUE(sender().flush(1000));
  EXPECT_EQ(fake->messages(), (std::vector<Bytes>{{0x90, 1, 1}, {0xB0, 123, 0}}));
}

TEST_F(SenderTest, DestinationsIndexesAndConnections) {
  ASSERT_TRUE(open());
  sender().send(0, {0x90, 1, 1});  // before any refresh: no destination is known
  sender().refresh(1, 1000);       // connects to B
  sender().send(1, {0x90, 2, 1});
  sender().send(0, {0x90, 3, 1});  // moves the connection
  sender().send(2, {0x90, 4, 1});  // past the list
  sender().send(-1, {0x90, 5, 1});
  fake->setDestinations({"Synth A"});  // B vanished
  // The list has shrunk to one name, so index 1 is now past its end and the next message is
  // dropped.
  EXPECT_EQ(sender().refresh(1, 1000).size(), 1u);
  sender().send(1, {0x90, 6, 1});
  ASSERT_TRUE(sender().flush(1000));
  const auto r = fake->records();
  // Of the six messages, just the second and third had a known destination at their turn.
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].bytes, (Bytes{0x90, 2, 1}));
  EXPECT_EQ(r[0].destination, 1);
  EXPECT_EQ(r[1].bytes, (Bytes{0x90, 3, 1}));
  EXPECT_EQ(r[1].destination, 0);
  // Connected to B by the refresh, then to A by the message for index 0.
  EXPECT_EQ(fake->connections(), (std::vector<int>{1, 0}));
}

TEST_F(SenderTest, WithoutSequencerNothingIsSentAndNothingThrown) {
  fake->setSequencer(false);
  EXPECT_FALSE(open());
  EXPECT_FALSE(sender().isOpen());
  EXPECT_TRUE(sender().refresh(0, 100).empty());
  sender().send(0, {0x90, 1, 1});
  sender().pause(1);
  // With no port open nothing is waiting, so the flush succeeds.
  EXPECT_TRUE(sender().flush(100));
  EXPECT_TRUE(fake->records().empty());
}

TEST_F(SenderTest, CloseDrainsForABoundedTime) {
  ASSERT_TRUE(open());
  sender().refresh(0, 1000);
  sender().send(0, {0x90, 1, 1});
  for (int i = 0; i < 100; ++i) sender().pause(20);  // two seconds of pauses
  sender().send(0, {0x90, 2, 1});
  const auto start = std::chrono::steady_clock::now();
  sender().close(100);
  // A full drain would take 100 * 20 = 2000 ms. The limit of 1500 ms leaves room for a slow
  // machine and still proves that the 100 ms bound cut it short.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
  EXPECT_FALSE(sender().isOpen());
  // The message behind the pauses is dropped when the time is up.
  EXPECT_EQ(fake->messages(), (std::vector<Bytes>{{0x90, 1, 1}}));
}

// The real port: without a sequencer it makes no client and throws nothing.
TEST(AlsaPortTest, OpensWhereThereIsASequencerAndThrowsNothingWhereNot) {
  std::vector<std::string> lines;
  setLogHandler([&](const std::string& line) { lines.push_back(line); });
  auto port = makeAlsaPort();
  bool opened = false;
  EXPECT_NO_THROW(opened = port->open("ZSMMIDIclient"));
  // The expected result depends on the machine: ALSA's sequencer device exists or it does not, and
  // opening must agree with that.
  EXPECT_EQ(opened, std::filesystem::exists("/dev/snd/seq"));
  if (!opened) {
    EXPECT_TRUE(port->destinations().empty());
    EXPECT_FALSE(port->connect(0, "port"));
    const std::uint8_t note[] = {0x90, 60, 100};
    EXPECT_FALSE(port->send(note, 3));
    EXPECT_FALSE(lines.empty());  // RtMidi's and ALSA's complaints went to our log
  }
  port->close();
  // The handler refers to the local lines, so it is removed before they go, and after close(),
  // which may still log.
  setLogHandler(nullptr);
}

}  // namespace
}  // namespace zv::midiout
