// One client of the system's MIDI sequencer with one output port: its destinations, whole messages sent
// to the connected one. The real port is RtMidi's ALSA sequencer API; tests install a fake in its place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zv::midiout {

class MidiPort {
public:
  virtual ~MidiPort() = default;
  // Makes the client; false where there is no sequencer.
  virtual bool open(const std::string& clientName) = 0;
  // The destinations' display names in the system's order (an empty name: it could not be read).
  virtual std::vector<std::string> destinations() = 0;
  // Connects our output port (made on the first connection) to destination `index`, leaving the one before.
  virtual bool connect(int index, const std::string& portName) = 0;
  // One whole message (short or system-exclusive) to the connected destination.
  virtual bool send(const std::uint8_t* bytes, std::size_t size) = 0;
  // A pause the sender makes between two messages.
  virtual void pause(int ms);
  virtual void close() = 0;
};

// The port over RtMidi's ALSA sequencer API (never its default API: that one tries JACK first).
std::unique_ptr<MidiPort> makeAlsaPort();

// What makes the port the next open uses: the ALSA one unless a test installed another. Returns the old one.
using PortFactory = std::function<std::unique_ptr<MidiPort>()>;
PortFactory setPortFactory(PortFactory factory);
std::unique_ptr<MidiPort> makePort();

// Where RtMidi's and ALSA's messages go; by default nowhere. Safe from any thread.
void setLogHandler(std::function<void(const std::string& line)> handler);
void log(const std::string& line);

}  // namespace zv::midiout
