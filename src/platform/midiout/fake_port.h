// A port for tests and benchmarks, installed in place of the sequencer: it records every message as the
// sender hands it over (with the time), every pause and every connection, shared with the test.
#pragma once

#include "midi_port.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zv::midiout {

struct FakePortRecord {
  std::vector<std::uint8_t> bytes;  // empty for a pause
  int pauseMs = 0;
  int destination = -1;             // the connected destination when it was sent
  std::chrono::steady_clock::time_point at;
};

class FakePortLog {
public:
  // What the fake sequencer has: set them before the open or a refresh.
  void setSequencer(bool present);
  void setDestinations(std::vector<std::string> names);
  void setRealPauses(bool sleep);  // default: pauses take their time

  std::vector<FakePortRecord> records() const;
  std::vector<std::vector<std::uint8_t>> messages() const;  // the messages only, in order
  std::vector<int> connections() const;
  std::string clientName() const;
  void clear();

private:
  friend class FakePort;
  mutable std::mutex mutex_;
  bool sequencer_ = true;
  bool realPauses_ = true;
  std::vector<std::string> destinations_{"Fake Synth"};
  std::vector<FakePortRecord> records_;
  std::vector<int> connections_;
  std::string client_;
  int connected_ = -1;
};

class FakePort : public MidiPort {
public:
  explicit FakePort(std::shared_ptr<FakePortLog> log) : log_(std::move(log)) {}
  bool open(const std::string& clientName) override;
  std::vector<std::string> destinations() override;
  bool connect(int index, const std::string& portName) override;
  bool send(const std::uint8_t* bytes, std::size_t size) override;
  void pause(int ms) override;
  void close() override;

private:
  std::shared_ptr<FakePortLog> log_;
};

// Installs the fake as the port the next open makes; returns its log.
std::shared_ptr<FakePortLog> installFakePort();

}  // namespace zv::midiout
