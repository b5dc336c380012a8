// The sound outputs: the main device and four further outputs (a device, or one side of it) to which
// the click, the Mp3+ companion and the tracks of a package can go; and the device list.
#pragma once

#include "out_routing.h"
#include "platform/audio/audio.h"

#include <QStringList>

#include <memory>

namespace zv {

class TAudioRouting {
public:
  TOutRoutingArray GetAudioRouting() const { return AudioROut; }
  void SetAudioRouting(const TOutRoutingArray& routing) { AudioROut = routing; }
  // Index 0..3; outside it throws std::out_of_range("AudioRouting index out of range").
  TOutRouting GetRouting(int index) const;
  void SetRouting(int index, const TOutRouting& routing);

  // Routing number 0: the main device; 1..4: entry 0..3. Other numbers are ignored.
  void ApplyChannelRouting(audio::Handle stream, int number) const;
  // A multitrack song: the main stream and each track to its own output.
  void ApplySongAudioRouting() const;
  // The current song, background music, click and companion, by the click and companion modes.
  void ApplyMasterAudioRouting() const;

  TOutRoutingArray AudioROut{};
};

inline std::unique_ptr<TAudioRouting> AudioRouting;

// False creates the routing table; True frees it.
void CreateAudioRouting(bool freeIt);
// (Re)opens the main device, the "no sound" device and the routed devices.
void InitBassOutputs(bool freeFirst);
// Entry n names device n: "No sound", then the outputs; `selected` := ID_AUDIODEVICE.
QStringList GetOutputDevices(int& selected);

}  // namespace zv
