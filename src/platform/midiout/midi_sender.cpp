/*
 * Passes everything for an external MIDI port through one queue to one worker thread. Callers
 * append items under mutex_; run() takes them off one at a time and hands each to deliver() with
 * the lock released, so a slow port or a pause delays the queue but not the callers. The port and
 * the connection fields belong to the worker while it runs, and open() resets them only after
 * close() has joined the previous one.
 */
#include "midi_sender.h"

#include <chrono>
#include <cstring>
#include <future>

namespace zv::midiout {

Message::Message(const std::uint8_t* bytes, std::size_t size) : size_(size) {
  // Up to 12 bytes stay inline: a 3-byte message goes into small_, a 13-byte one into large_.
  // data() chooses by whether large_ is empty, so only one of them may be filled.
  if (size <= small_.size()) std::memcpy(small_.data(), bytes, size);
  else large_.assign(bytes, bytes + size);
}

MidiSender& MidiSender::instance() {
  static MidiSender sender;
  return sender;
}

MidiSender::~MidiSender() { close(0); }

bool MidiSender::open(std::unique_ptr<MidiPort> port, const std::string& clientName, const std::string& portName) {
  close(0);
  if (!port) return false;
  std::promise<bool> made;
  auto answer = made.get_future();
  {
    std::lock_guard lock(mutex_);
    port_ = std::move(port);
    portName_ = portName;
    destinationCount_ = 0;
    connected_ = -1;
    portMade_ = false;
    stopping_ = false;
    gate_ = 0;
    open_ = true;
    // The client is made on the thread that will own it.
    Item first;
    first.kind = Item::Call;
    first.step = [this, clientName, &made] { made.set_value(port_->open(clientName)); };
    queue_.push_back(std::move(first));
  }
  thread_ = std::thread([this] { run(); });
  // Waits until the worker has tried to make the client. On failure close(0) joins that worker, so
  // no thread outlives a false return.
  const bool ok = answer.get();
  if (!ok) close(0);
  return ok;
}

// An item already being delivered is finished before join() returns, even past the drain time. The
// port itself is closed at the end of run(), on the thread that used it.
void MidiSender::close(int drainMs) {
  if (!thread_.joinable()) return;
  flush(drainMs);
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  thread_.join();
  std::lock_guard lock(mutex_);
  open_ = false;
  busy_ = false;
  idle_.notify_all();
}

bool MidiSender::isOpen() const {
  std::lock_guard lock(mutex_);
  return open_;
}

std::vector<std::string> MidiSender::refresh(int index, int timeoutMs) {
  // Shared with the step, because the caller may time out and leave while the step is still
  // queued.
  auto names = std::make_shared<std::promise<std::vector<std::string>>>();
  auto answer = names->get_future();
  Item item;
  item.kind = Item::Call;
  item.step = [this, index, names] {
    std::vector<std::string> list = port_->destinations();
    destinationCount_ = int(list.size());
    connected_ = -1;  // the list may have changed under the index
    if (index >= 0 && index < destinationCount_ && port_->connect(index, portName_)) {
      connected_ = index;
      if (!portMade_) log("MIDIOutputPortCreate");
      portMade_ = true;
    }
    names->set_value(std::move(list));
  };
  {
    std::lock_guard lock(mutex_);
    if (!open_) return {};
    queue_.push_back(std::move(item));
  }
  wake_.notify_one();
  if (answer.wait_for(std::chrono::milliseconds(timeoutMs)) != std::future_status::ready) return {};
  return answer.get();
}

void MidiSender::push(Item item) {
  {
    std::lock_guard lock(mutex_);
    if (!open_) return;
    queue_.push_back(std::move(item));
  }
  wake_.notify_one();
}

void MidiSender::send(int index, const Message& message) {
  if (message.empty()) return;
  Item item;
  item.index = index;
  item.message = message;
  push(std::move(item));
}

void MidiSender::pause(int ms) {
  Item item;
  item.kind = Item::Pause;
  item.ms = ms;
  push(std::move(item));
}

void MidiSender::call(std::function<void()> step) {
  Item item;
  item.kind = Item::Call;
  item.step = std::move(step);
  push(std::move(item));
}

void MidiSender::setGate(std::uint64_t value) {
  std::lock_guard lock(mutex_);
  gate_ = value;
}

// With gate_ at 5, a caller still holding 4 gets false and queues nothing.
bool MidiSender::sendGated(std::uint64_t gate, int index, const Message& message) {
  if (message.empty()) return false;
  {
    std::lock_guard lock(mutex_);
    if (!open_ || gate != gate_) return false;
    Item item;
    item.index = index;
    item.message = message;
    queue_.push_back(std::move(item));
  }
  wake_.notify_one();
  return true;
}

bool MidiSender::flush(int timeoutMs) {
  std::unique_lock lock(mutex_);
  if (!open_) return true;
  return idle_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return queue_.empty() && !busy_; });
}

void MidiSender::run() {
  for (;;) {
    Item item;
    {
      std::unique_lock lock(mutex_);
      busy_ = false;
      if (queue_.empty()) idle_.notify_all();
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) break;
      item = std::move(queue_.front());
      queue_.pop_front();
      // Set under the same lock as the pop; otherwise flush() could see an empty queue while this
      // item is still being delivered.
      busy_ = true;
    }
    deliver(item);
  }
  port_->close();
  port_.reset();
}

void MidiSender::deliver(const Item& item) {
  switch (item.kind) {
    case Item::Pause:
      port_->pause(item.ms);
      break;
    case Item::Call:
      item.step();
      break;
    case Item::Send:
      if (item.index < 0 || item.index >= destinationCount_) return;
      if (item.index != connected_) {
        // Cleared first, so a failed connect loses only this message and the next one tries to
        // connect again.
        connected_ = -1;
        if (!port_->connect(item.index, portName_)) return;
        connected_ = item.index;
        if (!portMade_) log("MIDIOutputPortCreate");
        portMade_ = true;
      }
      port_->send(item.message.data(), item.message.size());
      break;
  }
}

}  // namespace zv::midiout
