// One FluidSynth synth of a MIDI stream: no audio driver, one output group per MIDI channel
// (so that each channel can have its own gain and processing), fonts shared through midi_fonts.
#pragma once

#include "midi_fonts.h"

#include <fluidsynth/types.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace zv::audio {

// Processes one channel's dry stereo output in place (interleaved, `frames` frames).
using MidiChannelProc = std::function<void(float* stereo, int frames)>;

class MidiSynth {
public:
  MidiSynth(bool effects, detail::MidiFontList fonts);
  // A synth that sounds nothing and costs nothing to make: the stream of a file that is only read.
  struct Silent {};
  explicit MidiSynth(Silent);
  ~MidiSynth();
  MidiSynth(const MidiSynth&) = delete;
  MidiSynth& operator=(const MidiSynth&) = delete;

  bool ok() const { return synth_ != nullptr || silent_; }
  void setFonts(detail::MidiFontList fonts);
  const detail::MidiFontList& fonts() const { return fonts_; }

  // Channel messages with the synth's own numbering (keys already transposed).
  void noteOn(int chan, int key, int velocity);
  void noteOff(int chan, int key);
  void control(int chan, int number, int value);
  void program(int chan, int program);
  void pitchBend(int chan, int value);
  void pitchRange(int chan, int semitones);
  void channelPressure(int chan, int value);
  void keyPressure(int chan, int key, int value);
  void fineTune(int chan, int value);    // 0..16383, 8192 = none
  void coarseTune(int chan, int value);  // semitones + 64
  void setDrums(int chan, bool drums);
  void sysex(const std::vector<std::uint8_t>& payload);
  void reverbParam(std::uint32_t type, std::uint32_t value);
  void allNotesOff();
  void allSoundOff();
  // Back to power-on state: programs 0, controllers at their defaults, drums on the tenth channel.
  void reset();

  // A channel's level in percent (100 = as the song has it). Up to 100 it scales the voices, so that
  // reverb and chorus follow; above, the channel's dry output is amplified.
  void setMixLevel(int chan, int percent);
  void setChannelProc(int chan, MidiChannelProc proc) { procs_[chan & 15] = std::move(proc); }
  // Renders `frames` interleaved stereo frames into `out` (overwriting it).
  void render(float* out, std::int64_t frames);
  int activeVoices() const;

private:
  static constexpr int kChunk = 512;
  static constexpr std::int64_t kTailFrames = 6 * 44100;  // longer than the reverb's decay
  fluid_synth_t* synth_ = nullptr;
  fluid_sfont_t* proxy_ = nullptr;
  detail::MidiFontList fonts_;
  std::vector<detail::MidiFontRef> retired_;  // replaced fonts whose samples may still be sounding
  std::array<float, 16> gain_{};
  // Frames rendered since the last voice ended; a new synth has nothing sounding, so it starts past the
  // tail (the click stream renders nothing until its first note).
  std::int64_t quietFrames_ = kTailFrames + 1;
  std::array<MidiChannelProc, 16> procs_;
  std::vector<float> buffers_;  // 32 dry buffers, the shared dry pair, then reverb/chorus left and right
  std::vector<float> channelScratch_;
  bool effects_;
  bool silent_ = false;
};

}  // namespace zv::audio
