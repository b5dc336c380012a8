/*
 * Imitates a sequencer port in memory and keeps what was sent for a test to read. FakePort has no
 * state of its own: it works on a FakePortLog shared with the test, under that log's mutex. The
 * test sets up the sequencer and destinations, the sender opens, connects and sends, and the test
 * then reads copies of the records.
 */
#include "fake_port.h"

#include <thread>

namespace zv::midiout {

void FakePortLog::setSequencer(bool present) {
  std::lock_guard lock(mutex_);
  sequencer_ = present;
}
void FakePortLog::setDestinations(std::vector<std::string> names) {
  std::lock_guard lock(mutex_);
  destinations_ = std::move(names);
}
void FakePortLog::setRealPauses(bool sleep) {
  std::lock_guard lock(mutex_);
  realPauses_ = sleep;
}
std::vector<FakePortRecord> FakePortLog::records() const {
  std::lock_guard lock(mutex_);
  return records_;
}
std::vector<std::vector<std::uint8_t>> FakePortLog::messages() const {
  std::lock_guard lock(mutex_);
  std::vector<std::vector<std::uint8_t>> out;
  for (const auto& r : records_)
    if (!r.bytes.empty()) out.push_back(r.bytes);
  return out;
}
std::vector<int> FakePortLog::connections() const {
  std::lock_guard lock(mutex_);
  return connections_;
}
std::string FakePortLog::clientName() const {
  std::lock_guard lock(mutex_);
  return client_;
}
void FakePortLog::clear() {
  std::lock_guard lock(mutex_);
  // The connection, client name and destinations stay, so a send after clear is still recorded.
  records_.clear();
  connections_.clear();
}

bool FakePort::open(const std::string& clientName) {
  std::lock_guard lock(log_->mutex_);
  if (!log_->sequencer_) return false;
  log_->client_ = clientName;
  return true;
}

std::vector<std::string> FakePort::destinations() {
  std::lock_guard lock(log_->mutex_);
  return log_->destinations_;
}

bool FakePort::connect(int index, const std::string&) {
  std::lock_guard lock(log_->mutex_);
  if (index < 0 || index >= int(log_->destinations_.size())) {
    // A refused index also drops the earlier connection: with one destination, 0 connects and 1
    // leaves the port unconnected.
    log_->connected_ = -1;
    return false;
  }
  log_->connected_ = index;
  log_->connections_.push_back(index);
  return true;
}

bool FakePort::send(const std::uint8_t* bytes, std::size_t size) {
  // Taken before the lock, so waiting for a reader does not shift the recorded time.
  const auto now = std::chrono::steady_clock::now();
  std::lock_guard lock(log_->mutex_);
  if (log_->connected_ < 0) return false;
  log_->records_.push_back({std::vector<std::uint8_t>(bytes, bytes + size), 0, log_->connected_, now});
  return true;
}

void FakePort::pause(int ms) {
  bool sleep = true;
  {
    std::lock_guard lock(log_->mutex_);
    log_->records_.push_back({{}, ms, log_->connected_, std::chrono::steady_clock::now()});
    sleep = log_->realPauses_;
  }
  // Sleeps after the lock is released, so the test can read the log during a pause.
  if (sleep) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void FakePort::close() {
  std::lock_guard lock(log_->mutex_);
  log_->connected_ = -1;
}

std::shared_ptr<FakePortLog> installFakePort() {
  auto log = std::make_shared<FakePortLog>();
  // The factory holds a reference to the log, and each port it makes shares that same log.
  setPortFactory([log] { return std::make_unique<FakePort>(log); });
  return log;
}

}  // namespace zv::midiout
