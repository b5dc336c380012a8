// Channel state bookkeeping; see midi_channel_state.h.
#include "midi_channel_state.h"

namespace zv::audio {

// Channel index 9 is MIDI channel 10, the percussion channel by convention. The controllers are
// zeroed first and resetControllers runs last; in the other order the fill would wipe the
// expression value of 127.
void MidiChannelState::reset(int chan) {
  program = bank = bankLsb = 0;
  pitchRange = 2;
  fineTune = 8192;
  coarseTune = 64;
  drums = chan == 9;
  cc.fill(0);
  cc[7] = 100;
  cc[10] = 64;
  cc[91] = 40;
  resetControllers();
}

// Program, bank, tuning, volume, pan and effect sends are left alone, so a song that resets its
// controllers keeps its sounds and mix.
void MidiChannelState::resetControllers() {
  pitch = 8192;
  chanPressure = 0;
  cc[1] = 0;
  cc[11] = 127;
  cc[64] = 0;
  cc[65] = cc[66] = cc[67] = 0;
}

// Values are masked to their MIDI width, so oversized params wrap instead of leaving the range.
// Named controller types and kMidiEventControl share `cc`: param 7 + 90 * 256 = 23047 stores 90 in
// cc[7], and value(kMidiEventVolume) then returns 90. Types that hold no lasting value, such as
// notes, fall through to the default.
void MidiChannelState::apply(std::uint32_t type, std::uint32_t param) {
  const int v = int(param & 0x7F);
  switch (type) {
    case kMidiEventProgram: program = v; break;
    case kMidiEventBank: bank = v; break;
    case kMidiEventBankLsb: bankLsb = v; break;
    case kMidiEventPitch: pitch = int(param & 0x3FFF); break;
    case kMidiEventPitchRange: pitchRange = int(param & 0xFF); break;
    case kMidiEventChanPressure: chanPressure = v; break;
    case kMidiEventFineTune: fineTune = int(param & 0x3FFF); break;
    case kMidiEventCoarseTune: coarseTune = v; break;
    case kMidiEventDrums: drums = param != 0; break;
    case kMidiEventModulation: cc[1] = std::uint8_t(v); break;
    case kMidiEventVolume: cc[7] = std::uint8_t(v); break;
    case kMidiEventPan: cc[10] = std::uint8_t(v); break;
    case kMidiEventExpression: cc[11] = std::uint8_t(v); break;
    case kMidiEventSustain: cc[64] = std::uint8_t(v); break;
    case kMidiEventSoftPedal: cc[67] = std::uint8_t(v); break;
    case kMidiEventReverb: cc[91] = std::uint8_t(v); break;
    case kMidiEventChorus: cc[93] = std::uint8_t(v); break;
    case kMidiEventControl: cc[param & 0x7F] = std::uint8_t((param >> 8) & 0x7F); break;
    case kMidiEventResetControllers: resetControllers(); break;
    case kMidiEventTranspose: transpose = int(param & 0xFFFF); break;
    case kMidiEventMixLevel: mixLevel = int(param > 1000 ? 1000 : param); break;
    default: break;
  }
}

// -1 cannot be mistaken for a setting, because apply and the resets store no negative values.
std::int64_t MidiChannelState::value(std::uint32_t type) const {
  switch (type) {
    case kMidiEventProgram: return program;
    case kMidiEventBank: return bank;
    case kMidiEventBankLsb: return bankLsb;
    case kMidiEventPitch: return pitch;
    case kMidiEventPitchRange: return pitchRange;
    case kMidiEventChanPressure: return chanPressure;
    case kMidiEventFineTune: return fineTune;
    case kMidiEventCoarseTune: return coarseTune;
    case kMidiEventDrums: return drums ? 1 : 0;
    case kMidiEventModulation: return cc[1];
    case kMidiEventVolume: return cc[7];
    case kMidiEventPan: return cc[10];
    case kMidiEventExpression: return cc[11];
    case kMidiEventSustain: return cc[64];
    case kMidiEventSoftPedal: return cc[67];
    case kMidiEventReverb: return cc[91];
    case kMidiEventChorus: return cc[93];
    case kMidiEventTranspose: return transpose;
    case kMidiEventMixLevel: return mixLevel;
    default: return -1;
  }
}

}  // namespace zv::audio
