// FluidSynth behind a MIDI stream; see midi_synth.h.
#include "midi_synth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zv::audio {
namespace {

// The stream synth sees the shared fonts through one proxy font that searches its list in order.
const char* proxyName(fluid_sfont_t*) { return "zv-fonts"; }
fluid_preset_t* proxyPreset(fluid_sfont_t* sfont, int bank, int program) {
  const auto* fonts = static_cast<const detail::MidiFontList*>(fluid_sfont_get_data(sfont));
  return fonts ? detail::findMidiPreset(*fonts, bank, program) : nullptr;
}
int proxyFree(fluid_sfont_t* sfont) {
  delete_fluid_sfont(sfont);
  return 0;
}

}  // namespace

MidiSynth::MidiSynth(bool effects, detail::MidiFontList fonts) : fonts_(std::move(fonts)), effects_(effects) {
  gain_.fill(1.0f);
  buffers_.assign(std::size_t(36) * kChunk, 0.0f);
  channelScratch_.assign(std::size_t(2) * kChunk, 0.0f);
  synth_ = new_fluid_synth(detail::midiSynthSettings());
  if (!synth_) return;
  fluid_synth_reverb_on(synth_, -1, effects ? 1 : 0);
  fluid_synth_chorus_on(synth_, -1, effects ? 1 : 0);
  proxy_ = new_fluid_sfont(proxyName, proxyPreset, nullptr, nullptr, proxyFree);
  fluid_sfont_set_data(proxy_, &fonts_);
  fluid_synth_add_sfont(synth_, proxy_);
  reset();
}

MidiSynth::MidiSynth(Silent) : effects_(false), silent_(true) { gain_.fill(1.0f); }

MidiSynth::~MidiSynth() {
  // Deleting the synth stops its voices and frees the proxy before the font list goes.
  if (synth_) delete_fluid_synth(synth_);
}

void MidiSynth::setFonts(detail::MidiFontList fonts) {
  for (auto& slot : fonts_)
    if (slot.font && std::find(retired_.begin(), retired_.end(), slot.font) == retired_.end()) retired_.push_back(slot.font);
  fonts_ = std::move(fonts);
  if (synth_) fluid_synth_program_reset(synth_);
}

void MidiSynth::noteOn(int chan, int key, int velocity) {
  if (synth_) fluid_synth_noteon(synth_, chan, key, velocity);
}
void MidiSynth::noteOff(int chan, int key) {
  if (synth_) fluid_synth_noteoff(synth_, chan, key);
}
void MidiSynth::control(int chan, int number, int value) {
  if (synth_) fluid_synth_cc(synth_, chan, number & 127, value & 127);
}
void MidiSynth::program(int chan, int program) {
  if (synth_) fluid_synth_program_change(synth_, chan, program & 127);
}
void MidiSynth::pitchBend(int chan, int value) {
  if (synth_) fluid_synth_pitch_bend(synth_, chan, std::clamp(value, 0, 16383));
}
void MidiSynth::pitchRange(int chan, int semitones) {
  if (synth_) fluid_synth_pitch_wheel_sens(synth_, chan, std::clamp(semitones, 0, 72));
}
void MidiSynth::channelPressure(int chan, int value) {
  if (synth_) fluid_synth_channel_pressure(synth_, chan, value & 127);
}
void MidiSynth::keyPressure(int chan, int key, int value) {
  if (synth_) fluid_synth_key_pressure(synth_, chan, key & 127, value & 127);
}

// Tuning goes through the registered parameters, which the synth turns into its tuning generators.
void MidiSynth::fineTune(int chan, int value) {
  value = std::clamp(value, 0, 16383);
  control(chan, 101, 0);
  control(chan, 100, 1);
  control(chan, 6, value >> 7);
  control(chan, 38, value & 127);
  control(chan, 101, 127);
  control(chan, 100, 127);
}
void MidiSynth::coarseTune(int chan, int value) {
  control(chan, 101, 0);
  control(chan, 100, 2);
  control(chan, 6, std::clamp(value, 0, 127));
  control(chan, 101, 127);
  control(chan, 100, 127);
}

void MidiSynth::setDrums(int chan, bool drums) {
  if (!synth_) return;
  fluid_synth_set_channel_type(synth_, chan, drums ? CHANNEL_TYPE_DRUM : CHANNEL_TYPE_MELODIC);
  int sfont = 0, bank = 0, prog = 0;
  fluid_synth_get_program(synth_, chan, &sfont, &bank, &prog);
  fluid_synth_program_change(synth_, chan, prog);
}

void MidiSynth::sysex(const std::vector<std::uint8_t>& payload) {
  if (payload.empty() || !synth_) return;
  fluid_synth_sysex(synth_, reinterpret_cast<const char*>(payload.data()), int(payload.size()), nullptr, nullptr,
                    nullptr, 0);
}

void MidiSynth::reverbParam(std::uint32_t type, std::uint32_t value) {
  if (!effects_ || !synth_) return;
  const double v = value;
  switch (type) {
    case 32: fluid_synth_set_reverb_group_roomsize(synth_, -1, std::clamp(v / 3000.0, 0.0, 1.0)); break;
    case 35: fluid_synth_set_reverb_group_damp(synth_, -1, std::clamp(1.0 - v / 200.0, 0.0, 1.0)); break;
    case 38: fluid_synth_set_chorus_group_depth(synth_, -1, std::clamp(v / 10.0, 0.0, 256.0)); break;
    case 39: fluid_synth_set_chorus_group_speed(synth_, -1, std::clamp(v / 10.0, 0.1, 5.0)); break;
    case 41: fluid_synth_set_chorus_group_level(synth_, -1, std::clamp(v / 100.0, 0.0, 10.0)); break;
    default: break;  // pre-delay and low cut have no counterpart in this reverb
  }
}

void MidiSynth::setMixLevel(int chan, int percent) {
  chan &= 15;
  const double g = std::clamp(percent, 0, 1000) / 100.0;
  const double attenuation = g >= 1.0 ? 0.0 : g <= 0.0 ? 1440.0 : std::min(1440.0, -200.0 * std::log10(g));
  if (synth_) fluid_synth_set_gen(synth_, chan, GEN_ATTENUATION, float(attenuation));
  gain_[chan] = float(std::max(g, 1.0));
}

void MidiSynth::allNotesOff() {
  if (synth_) fluid_synth_all_notes_off(synth_, -1);
}
void MidiSynth::allSoundOff() {
  if (synth_) fluid_synth_all_sounds_off(synth_, -1);
}

void MidiSynth::reset() {
  if (!synth_) return;
  fluid_synth_system_reset(synth_);
  for (int c = 0; c < 16; ++c) {
    fluid_synth_set_channel_type(synth_, c, c == 9 ? CHANNEL_TYPE_DRUM : CHANNEL_TYPE_MELODIC);
    fluid_synth_program_change(synth_, c, 0);
  }
}

int MidiSynth::activeVoices() const { return synth_ ? fluid_synth_get_active_voice_count(synth_) : 0; }

void MidiSynth::render(float* out, std::int64_t frames) {
  if (!synth_) {
    std::fill(out, out + frames * 2, 0.0f);
    return;
  }
  // Channels with a processing stage or a gain above unity get a dry pair of their own; every other
  // channel is mixed by the synth straight into one shared pair, which is then all we have to add.
  float* dry[32];
  float* fx[4];
  float* mixL = buffers_.data() + std::size_t(32) * kChunk;
  float* mixR = mixL + kChunk;
  float* fxL = mixR + kChunk;
  float* fxR = fxL + kChunk;
  int own[16];
  int owners = 0;
  for (int c = 0; c < 16; ++c) {
    const bool separate = procs_[c] || gain_[c] != 1.0f;
    dry[2 * c] = separate ? buffers_.data() + std::size_t(2 * c) * kChunk : mixL;
    dry[2 * c + 1] = separate ? buffers_.data() + std::size_t(2 * c + 1) * kChunk : mixR;
    if (separate) own[owners++] = c;
  }
  fx[0] = fx[2] = fxL;  // reverb and chorus returns share one pair
  fx[1] = fx[3] = fxR;
  while (frames > 0) {
    const int n = int(std::min<std::int64_t>(frames, kChunk));
    // A synth with no voice for longer than any reverb tail renders silence: skip it (the click
    // stream waits all song long for its next note).
    if (fluid_synth_get_active_voice_count(synth_) > 0) {
      quietFrames_ = 0;
    } else if (quietFrames_ > kTailFrames) {
      std::fill(out, out + 2 * n, 0.0f);
      out += 2 * n;
      frames -= n;
      continue;
    } else {
      quietFrames_ += n;
    }
    // The synth adds into its buffers: only the part this piece uses is cleared.
    for (float* b : {mixL, mixR, fxL, fxR}) std::memset(b, 0, std::size_t(n) * sizeof(float));
    for (int k = 0; k < owners; ++k)
      for (int side = 0; side < 2; ++side) std::memset(dry[2 * own[k] + side], 0, std::size_t(n) * sizeof(float));
    fluid_synth_process(synth_, n, 4, fx, 32, dry);
    for (int i = 0; i < n; ++i) {
      out[2 * i] = fxL[i] + mixL[i];
      out[2 * i + 1] = fxR[i] + mixR[i];
    }
    for (int k = 0; k < owners; ++k) {
      const int c = own[k];
      const float g = gain_[c];
      const float* l = dry[2 * c];
      const float* r = dry[2 * c + 1];
      if (procs_[c]) {
        float* s = channelScratch_.data();
        for (int i = 0; i < n; ++i) {
          s[2 * i] = l[i];
          s[2 * i + 1] = r[i];
        }
        procs_[c](s, n);
        for (int i = 0; i < 2 * n; ++i) out[i] += g * s[i];
      } else if (g != 0.0f) {
        for (int i = 0; i < n; ++i) {
          out[2 * i] += g * l[i];
          out[2 * i + 1] += g * r[i];
        }
      }
    }
    out += 2 * n;
    frames -= n;
  }
}

}  // namespace zv::audio
