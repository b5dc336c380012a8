/*
 * Sends the player's streams to sound devices and stereo sides. The table of four outputs has to
 * be created before the devices are opened, because opening walks its entries and skips them when
 * there is no table. Package songs place their main stream and tracks by output number, while the
 * master pass places song, background music, click and companion by two modes. The master pass
 * puts the song stream back on the main device, which undoes a package's own choice if it runs
 * later.
 */
#include "audio_routing.h"

#include "../messages/log.h"
#include "../state/options.h"
#include "../state/player_state.h"

#include <stdexcept>

namespace zv {

namespace {

float panOf(int panMode) { return panMode == 1 ? -1.0f : panMode == 2 ? 1.0f : 0.0f; }

// A zero handle is skipped here and in toDevice, so callers can pass slots that hold no stream.
void setPan(audio::Handle h, float pan) {
  if (h) audio::channelSetAttribute(h, audio::Attrib::Pan, pan);
}

void toDevice(audio::Handle h, int device) {
  if (h) audio::channelSetDevice(h, device);
}

// A routed output's device: 1 stands for the main device.
int deviceOf(const TOutRouting& r) { return r.AudioOutID == 1 ? int(ID_AUDIODEVICE) : r.AudioOutID; }

void checkIndex(int index) {
  if (index < 0 || index > 3) throw std::out_of_range("AudioRouting index out of range");
}

}  // namespace

TOutRouting TAudioRouting::GetRouting(int index) const {
  checkIndex(index);
  return AudioROut[std::size_t(index)];
}

void TAudioRouting::SetRouting(int index, const TOutRouting& routing) {
  checkIndex(index);
  AudioROut[std::size_t(index)] = routing;
}

void TAudioRouting::ApplyChannelRouting(audio::Handle stream, int number) const {
  if (!stream) return;
  if (number == 0) {
    toDevice(stream, ID_AUDIODEVICE);
  } else if (number >= 1 && number <= 4) {
    // Numbers are 1-based and entries 0-based: number 3 uses entry 2. The pan is set even for
    // PanMode 0, which centres the stream.
    const TOutRouting& r = AudioROut[std::size_t(number - 1)];
    toDevice(stream, deviceOf(r));
    setPan(stream, panOf(r.PanMode));
  }
}

void TAudioRouting::ApplySongAudioRouting() const {
  if (CurrentSong.tipo != mftZMT) return;
  ApplyChannelRouting(CurrentStream(), ChannelOutput[0]);
  // Track k takes its number from ChannelOutput[k + 1], as slot 0 belongs to the main stream.
  // TrackStreams[15] is left out: the master pass treats it as the companion.
  for (int k = 0; k < 15; ++k) ApplyChannelRouting(TrackStreams[std::size_t(k)], ChannelOutput[std::size_t(k + 1)]);
}

void TAudioRouting::ApplyMasterAudioRouting() const {
  const audio::Handle song = CurrentStream(), click = PlayerStreams[2], companion = TrackStreams[15];
  const int metroMode = METROAUDIO_MODE, secondMode = SECONDAUDIO_MODE;
  toDevice(song, ID_AUDIODEVICE);
  toDevice(BackSongStream, ID_AUDIODEVICE);

  // Modes 1 and 2 split one device: music on one side, the click on the other.
  if (metroMode == 1 || metroMode == 2) {
    // Mode 1 puts the music left (-1) and the click right (1); mode 2 swaps them.
    const float music = metroMode == 1 ? -1.0f : 1.0f;
    setPan(song, music);
    setPan(BackSongStream, music);
    for (int k = 0; k < 15; ++k) setPan(TrackStreams[std::size_t(k)], music);
    setPan(click, -music);
    // Companion mode 0 goes with the music and mode 1 with the click.
    if (secondMode == 0) setPan(companion, music);
    if (secondMode == 1) setPan(companion, -music);
  } else if (metroMode >= 3 && metroMode <= 6) {
    // Modes 3 to 6 select entries 0 to 3.
    const TOutRouting& r = AudioROut[std::size_t(metroMode - 3)];
    toDevice(click, r.AudioOutID);
    // With PanMode 0 the pan isn't touched, so the stream keeps the one it had.
    if (r.PanMode != 0) setPan(click, panOf(r.PanMode));
    if (secondMode == 1) {
      toDevice(companion, r.AudioOutID);
      if (r.PanMode != 0) setPan(companion, panOf(r.PanMode));
    }
  } else if (metroMode == 0) {
    toDevice(click, ID_AUDIODEVICE);
  }

  // Runs after the click's part, so the companion's own mode has the last word on its device. Mode
  // 1 has no branch here because it was handled along with the click.
  if (secondMode == 0) {
    toDevice(companion, ID_AUDIODEVICE);
  } else if (secondMode >= 2 && secondMode <= 5) {
    // Companion modes 2 to 5 select entries 0 to 3, one lower than the click's modes.
    const TOutRouting& r = AudioROut[std::size_t(secondMode - 2)];
    toDevice(companion, r.AudioOutID);  // taken as it is: 1 is not the main device here
    if (r.PanMode != 0) setPan(companion, panOf(r.PanMode));
  }
}

void CreateAudioRouting(bool freeIt) {
  if (freeIt) {
    AudioRouting.reset();
  } else {
    AudioRouting = std::make_unique<TAudioRouting>();
  }
}

void InitBassOutputs(bool freeFirst) {
  if (freeFirst) audio::freeAll();
  const int main = ID_AUDIODEVICE;
  // "Mono" devices downmix each stream before its pan and stay stereo, so one side can carry the
  // music and the other the click.
  audio::init(main, audio::kSampleRate, (METROAUDIO_MODE == 1 || METROAUDIO_MODE == 2) ? audio::kDeviceMono : 0);
  audio::init(0, audio::kSampleRate, 0);
  if (AudioRouting) {
    for (int i = 0; i < 4; ++i) {
      const TOutRouting r = AudioRouting->GetRouting(i);
      // Device 0 and the main device were opened above, so entries naming them are passed over.
      if (r.AudioOutID > 0 && r.AudioOutID != main) {
        // A one-sided output is opened mono for the same reason as the main device: the whole mix
        // is then heard on its one side.
        const bool ok = audio::init(r.AudioOutID, audio::kSampleRate, r.PanMode != 0 ? audio::kDeviceMono : 0);
        LogTag("Bass init routing " + QString::number(i), ok ? "True" : "False");
      }
    }
  }
  audio::setConfig(audio::Config::UpdatePeriodMs, 10);
}

QStringList GetOutputDevices(int& selected) {
  // Entry n is device n ("No sound" is device 0), so a chosen entry opens that very device.
  QStringList names;
  audio::DeviceInfo info;
  // Stops at the first number without a device, which keeps list positions equal to device
  // numbers.
  for (int n = 0; n < 256 && audio::getDeviceInfo(n, info); ++n) names << QString::fromStdString(info.name);
  selected = ID_AUDIODEVICE;
  return names;
}

}  // namespace zv
