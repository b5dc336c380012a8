// The external MIDI output: the sequencer's destinations, the messages that put the instrument into a
// known state, the forwarding of every event the song's stream plays, and the channel state after a jump.
// Everything goes out through the one ordered sender (MidiOutPort), so callers never wait on the port.
#pragma once

#include "platform/audio/audio.h"
#include "platform/audio/midi_events.h"
#include "platform/midiout/midi_sender.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace zv {

// The output port: the sender that owns the client and its port.
inline midiout::MidiSender& MidiOutPort = midiout::MidiSender::instance();

struct tMidiOuts {
  QString outname;
  int endpoint = -1;  // the destination's index in the sequencer's list
};
inline std::vector<tMidiOuts> MidiOutDestinations;  // GUI thread only
inline std::atomic<bool> MidiOutAvailable{false};

// The channel state a catch-up leaves, sent again afterwards; 255 = nothing to send. GUI thread only.
inline constexpr std::uint8_t kNoCachedValue = 255;
inline std::array<std::uint8_t, 16> MidiOutCacheModulation, MidiOutCacheVolume, MidiOutCacheExpression,
    MidiOutCachePan, MidiOutCacheBendLsb, MidiOutCacheBendMsb, MidiOutCacheProgram, MidiOutCacheBankMsb,
    MidiOutCacheBankLsb, MidiOutCacheReverb, MidiOutCacheChorus;

inline const QString kSysExGsReset = QStringLiteral("F0 41 10 42 12 40 00 7F 00 41 F7");
inline const QString kSysExGmOn = QStringLiteral("F0 7E 7F 09 01 F7");
inline const QString kSysExGm2On = QStringLiteral("F0 7E 7F 09 03 F7");
inline const QString kSysExXgOn = QStringLiteral("F0 43 10 4C 00 00 7E 00 F7");
inline const QString kSysExRhythmPart9 = QStringLiteral("F0 41 10 42 12 40 19 15 02 10 F7");
inline const QString kSysExRhythmPart11 = QStringLiteral("F0 41 10 42 12 40 1A 15 02 0F F7");

// The client "ZSMMIDIclient" and the port "MidiTest_OutPort" (made when it first connects).
void MidiOutOpen();
void MidiOutClose();  // drains what is queued for a bounded time first
void RefreshMidiOutputs();
int EnumMidiDestinations();
QString MidiObjectDisplayName(const std::string& name);

// Whole messages to the destination MIDIOUTINDEX names; nothing while no destination is available.
// A program change and a channel pressure go out as two bytes; a data byte of 128 or more never goes out.
void MidiOutSendShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);
void MidiOutSendSysExHex(const QString& text);
void MidiOutAllOff();
void MidiOutNotesOff();
void MidiOutResetControllers();
// A pause of the output between the messages queued before and after it (the caller does not wait).
void MidiOutPause(int ms);

// The forwarding sync: one at a time. Removing it (Enable off) or installing it again closes the gate,
// so that no event of the old one goes out after the all-off that follows.
void InstallMidiOutSync(audio::Handle stream);
void SetMidiOutForwarding(audio::Handle stream, bool enable);
bool MidiOutForwardsFrom(audio::Handle stream);
void MidiOutEventSync(audio::Handle sync, audio::Handle channel, std::uint32_t data);
// The message one event of the song becomes on the output; false when it sends nothing.
bool MidiOutMessageFor(std::uint32_t type, int channel, std::uint32_t param, midiout::Message& message);

void ResetMidiOutChannelCache();
void MidiOutForwardEvent(const audio::MidiEvent& event, bool quick);
void MidiOutResendState();

// The catch-up after a jump: the events before `bytePos` (with `quick` only those that leave state), then
// the cached state. Queued on the output; the caller does not wait.
void SendQuequeMIDIEVENT(audio::Handle stream, std::int64_t bytePos, bool quick);
// Plays `stream` again once everything queued so far is out, unless a later jump, pause, stop or
// forwarding change cancelled it first.
void ResumeAfterMidiOut(audio::Handle stream);

// The output's volume of a value on a channel: ChannelVolume x SongVolume x value x MAIN_VOLUME / 1,000,000.
std::uint8_t MidiOutVolume(int channel, int value);

}  // namespace zv
