// The one ordered sender of the external MIDI output: every message, every pause between messages and
// every follow-up step goes through one FIFO served by one thread, which owns the port. Callers on any
// thread only queue; they never wait on the port or on a pause.
#pragma once

#include "midi_port.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zv::midiout {

// One whole MIDI message; short ones (and the usual system-exclusive texts) are held without allocating.
class Message {
public:
  Message() = default;
  Message(std::initializer_list<std::uint8_t> bytes) : Message(bytes.begin(), bytes.size()) {}
  Message(const std::uint8_t* bytes, std::size_t size);
  const std::uint8_t* data() const { return large_.empty() ? small_.data() : large_.data(); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::vector<std::uint8_t> bytes() const { return {data(), data() + size_}; }

private:
  std::array<std::uint8_t, 12> small_{};
  std::vector<std::uint8_t> large_;
  std::size_t size_ = 0;
};

class MidiSender {
public:
  static MidiSender& instance();
  ~MidiSender();

  // Starts the thread with `port` and makes the client there; false (and nothing will be sent) when
  // there is no sequencer. `portName` names our output port, made when it first connects.
  bool open(std::unique_ptr<MidiPort> port, const std::string& clientName, const std::string& portName);
  // Lets the queue drain for at most `drainMs`, drops the rest, closes the port and ends the thread.
  void close(int drainMs);
  bool isOpen() const;

  // After what is queued: lists the destinations again and connects to `index` (when it names one).
  // Waits at most `timeoutMs` for the answer (none: empty).
  std::vector<std::string> refresh(int index, int timeoutMs);

  // A message for destination `index`; dropped there when the index names no destination. A message
  // to another index than the connected one moves the connection.
  void send(int index, const Message& message);
  void pause(int ms);
  // A step run on the sender's thread once everything queued before it is out.
  void call(std::function<void()> step);

  // The gate of the forwarding: a gated message is queued only while the gate holds the caller's value,
  // checked under the queue's lock, so a message of a removed forwarding never follows what is queued
  // after the gate changed.
  void setGate(std::uint64_t value);
  bool sendGated(std::uint64_t gate, int index, const Message& message);

  // Waits at most `timeoutMs` until the queue is empty and the last item is done; true when it is.
  bool flush(int timeoutMs);

private:
  MidiSender() = default;
  struct Item {
    enum Kind { Send, Pause, Call } kind = Send;
    int index = -1;
    Message message;
    int ms = 0;
    std::function<void()> step;
  };
  void push(Item item);
  void run();
  void deliver(const Item& item);

  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Item> queue_;
  bool busy_ = false;
  bool stopping_ = false;
  bool open_ = false;
  std::uint64_t gate_ = 0;
  std::thread thread_;
  // The sender thread's own: the port, the destination count of the last refresh, the connection.
  std::unique_ptr<MidiPort> port_;
  std::string portName_;
  int destinationCount_ = 0;
  int connected_ = -1;
  bool portMade_ = false;
};

}  // namespace zv::midiout
