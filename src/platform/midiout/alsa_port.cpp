/*
 * Sends MIDI through an RtMidi client on ALSA and turns library failures into log lines and plain
 * return values. makePort gives out the installed factory's port, or an AlsaPort when none is set.
 * A port must be opened, then connected, before send accepts bytes. Opening first redirects ALSA's
 * error output and probes the sequencer, and only then creates the client. The log handler and the
 * factory are shared by the process, each behind its own mutex.
 */
#include "midi_port.h"

#include <rtmidi/RtMidi.h>

#include <dlfcn.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <thread>

namespace zv::midiout {

namespace {

std::mutex& logMutex() {
  static std::mutex m;
  return m;
}
std::function<void(const std::string&)>& logHandler() {
  static std::function<void(const std::string&)> h;
  return h;
}

// Keeps only the formatted message, cut to 511 characters; source file, line, function and error
// code are dropped.
void alsaErrorHandler(const char*, int, const char*, int, const char* fmt, ...) {
  char text[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  log(std::string("ALSA: ") + text);
}

// Without a sequencer ALSA prints on stderr: its lines go to our log instead.
void quietAlsa() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  // Looks among the libraries already loaded in the process, so this file needs no ALSA headers.
  // When the symbol is not found, ALSA's handler stays as it was.
  if (auto set = reinterpret_cast<SetHandler>(dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler"))) set(alsaErrorHandler);
}

// RtMidi prints its failure to make a client on stderr before it throws: ask ALSA first, quietly.
bool sequencerOpens() {
  using Open = int (*)(void**, const char*, int, int);
  using Close = int (*)(void*);
  auto open = reinterpret_cast<Open>(dlsym(RTLD_DEFAULT, "snd_seq_open"));
  auto close = reinterpret_cast<Close>(dlsym(RTLD_DEFAULT, "snd_seq_close"));
  if (!open || !close) return true;  // let RtMidi find out
  void* seq = nullptr;
  constexpr int kOpenOutput = 1;  // SND_SEQ_OPEN_OUTPUT
  // ALSA reports failure as a negative number. On success the handle served only as a probe and is
  // closed again.
  if (open(&seq, "default", kOpenOutput, 0) < 0) return false;
  close(seq);
  return true;
}

void rtMidiMessage(RtMidiError::Type, const std::string& text, void*) { log("RtMidi: " + text); }

class AlsaPort : public MidiPort {
public:
  bool open(const std::string& clientName) override {
    quietAlsa();
    if (!sequencerOpens()) {
      log("RtMidi: no ALSA sequencer: no client made");
      return false;
    }
    try {
      out_ = std::make_unique<RtMidiOut>(RtMidi::LINUX_ALSA, clientName);
      // Can be set only once the client exists, so a constructor failure arrives as the exception
      // caught below. With a callback in place RtMidi reports errors to it instead of throwing.
      out_->setErrorCallback(rtMidiMessage, nullptr);
      return true;
    } catch (const RtMidiError& e) {
      log("RtMidi: " + e.getMessage());
      out_.reset();
      return false;
    }
  }
  std::vector<std::string> destinations() override {
    std::vector<std::string> names;
    if (!out_) return names;
    try {
      const unsigned count = out_->getPortCount();
      // The position in this list is the port number that connect expects.
      for (unsigned i = 0; i < count; ++i) names.push_back(out_->getPortName(i));
    } catch (const RtMidiError& e) {
      log("RtMidi: " + e.getMessage());
    }
    return names;
  }
  bool connect(int index, const std::string& portName) override {
    // The sign is tested before the cast below, where -1 would become a huge port number.
    if (!out_ || index < 0) return false;
    try {
      // RtMidi holds one connection per client and refuses openPort while one is open.
      if (out_->isPortOpen()) out_->closePort();
      out_->openPort(unsigned(index), portName);
      // Asks for the state, because an error sent to the callback does not throw.
      return out_->isPortOpen();
    } catch (const RtMidiError& e) {
      log("RtMidi: " + e.getMessage());
      return false;
    }
  }
  bool send(const std::uint8_t* bytes, std::size_t size) override {
    if (!out_ || !out_->isPortOpen()) return false;
    try {
      out_->sendMessage(bytes, size);
      return true;
    } catch (const RtMidiError& e) {
      log("RtMidi: " + e.getMessage());
      return false;
    }
  }
  void close() override {
    try {
      // Destroying the client also closes its port; destinations, connect and send then see null
      // until the next open.
      out_.reset();
    } catch (const RtMidiError& e) {
      log("RtMidi: " + e.getMessage());
    }
  }

private:
  std::unique_ptr<RtMidiOut> out_;
};

std::mutex& factoryMutex() {
  static std::mutex m;
  return m;
}
PortFactory& factory() {
  static PortFactory f;
  return f;
}

}  // namespace

// Blocks the calling thread. AlsaPort inherits this, while FakePort overrides it to record the
// pause.
void MidiPort::pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::unique_ptr<MidiPort> makeAlsaPort() { return std::make_unique<AlsaPort>(); }

PortFactory setPortFactory(PortFactory f) {
  std::lock_guard lock(factoryMutex());
  std::swap(factory(), f);
  return f;
}

std::unique_ptr<MidiPort> makePort() {
  std::lock_guard lock(factoryMutex());
  // The factory runs with the mutex held, so it must not call makePort or setPortFactory itself.
  return factory() ? factory()() : makeAlsaPort();
}

void setLogHandler(std::function<void(const std::string&)> handler) {
  std::lock_guard lock(logMutex());
  logHandler() = std::move(handler);
}

void log(const std::string& line) {
  std::function<void(const std::string&)> h;
  {
    std::lock_guard lock(logMutex());
    // Copied so that the handler runs outside the lock and may itself call log or setLogHandler.
    h = logHandler();
  }
  if (h) h(line);
}

}  // namespace zv::midiout
