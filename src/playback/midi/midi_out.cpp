/*
 * Turns the events of a song's stream into MIDI messages and queues them on MidiOutPort. Events
 * played live arrive at MidiOutEventSync, become messages in MidiOutMessageFor and pass a gate
 * that holds the handle of the current sync. After a jump SendQuequeMIDIEVENT walks the event list
 * instead: MidiOutForwardEvent gathers channel state in the MidiOutCache arrays, and
 * MidiOutResendState sends the final values. Both paths let the user's locked program, pan, reverb
 * and chorus win over the song. ResumeAfterMidiOut restarts the song behind the queued messages,
 * and resumeEpoch voids a resume that a later change has overtaken.
 */
#include "midi_out.h"

#include "../gui/gui_thread.h"
#include "../messages/log.h"
#include "../state/options.h"
#include "../state/player_state.h"

#include "platform/audio/midi.h"

#include <algorithm>

namespace zv {

namespace {

constexpr int kRefreshTimeoutMs = 2000;
constexpr int kCloseDrainMs = 1000;

// The forwarding sync and its stream (GUI thread); the sender's gate holds the sync's handle.
audio::Handle forwardingSync = 0;
audio::Handle forwardingStream = 0;
// Raised by every jump, pause, stop and forwarding change: a resume queued before it is void (GUI thread).
int resumeEpoch = 0;

int destination() { return MIDIOUTINDEX; }

// MIDI data bytes have seven bits; the -1 that lockedValue and programValue return for "nothing to
// send" fails this test too.
bool isData(int value) { return value >= 0 && value < 128; }

midiout::Message shortMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
  // Program change (0xC0) and channel pressure (0xD0) carry one data byte, so status 0xC3 with 5
  // and 0 goes out as C3 05.
  const std::uint8_t kind = status & 0xF0;
  if (kind == 0xC0 || kind == 0xD0) return {status, data1};
  return {status, data1, data2};
}

midiout::Message control(int channel, int number, int value) {
  if (!isData(value)) return {};
  return {std::uint8_t(0xB0 | channel), std::uint8_t(number), std::uint8_t(value)};
}

bool isHexDigit(QChar c) {
  const char16_t u = c.unicode();
  return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// "F0 7E ..." to bytes; false for an odd count or a character that is not a hex digit.
bool hexBytes(const QString& text, std::vector<std::uint8_t>& bytes) {
  QString digits = text;
  digits.remove(' ');
  if (digits.size() % 2 != 0) return false;
  bytes.clear();
  for (qsizetype i = 0; i < digits.size(); i += 2) {
    // toUInt runs without its ok flag and would turn bad text into 0, so both digits are tested
    // first; after a failure bytes may hold the part already read.
    if (!isHexDigit(digits[i]) || !isHexDigit(digits[i + 1])) return false;
    bytes.push_back(std::uint8_t(digits.mid(i, 2).toUInt(nullptr, 16)));
  }
  return true;
}

midiout::Message sysex(const QString& text) {
  std::vector<std::uint8_t> bytes;
  if (!hexBytes(text, bytes)) return {};
  return {bytes.data(), bytes.size()};
}

// The value an event leaves, with the user's lock winning; -1 when it sends nothing.
int lockedValue(std::uint8_t lock, std::uint8_t user, std::uint32_t param) {
  const int value = lock ? int(user) : int(param & 0xFF);
  return isData(value) ? value : -1;
}

int programValue(int ch, std::uint32_t param) {
  if (ChannelProgramLock[ch]) return isData(ChannelProgram[ch]) ? int(ChannelProgram[ch]) : -1;
  // The whole parameter is tested here, not its low byte: an unlocked 256 gives -1, where
  // lockedValue would reduce it to 0.
  return param < 128 ? int(param) : -1;
}

// The GS message that makes channel index 8 or 10 a rhythm part.
const QString* rhythmPartText(int ch) {
  if (ch == 8) return &kSysExRhythmPart9;
  if (ch == 10) return &kSysExRhythmPart11;
  return nullptr;
}

const QString* systemText(std::uint32_t mode) {
  switch (mode) {
    case audio::kMidiSystemGm: return &kSysExGmOn;
    case audio::kMidiSystemGm2: return &kSysExGm2On;
    case audio::kMidiSystemXg: return &kSysExXgOn;
    case audio::kMidiSystemGs: return &kSysExGsReset;
    default: return nullptr;
  }
}

void sendNow(const midiout::Message& m) {
  if (!MidiOutAvailable || m.empty()) return;
  MidiOutPort.send(destination(), m);
}

void removeForwarding() {
  // The gate closes before the sync goes, so an event the old sync is still delivering is refused;
  // the handle and stream are cleared only after channelRemoveSync has used them.
  MidiOutPort.setGate(0);
  if (forwardingSync) audio::channelRemoveSync(forwardingStream, forwardingSync);
  forwardingSync = 0;
  forwardingStream = 0;
  ++resumeEpoch;
}

}  // namespace

std::uint8_t MidiOutVolume(int channel, int value) {
  // Channel volume 100, song volume 80, value 127 and main volume 100 multiply to 101,600,000,
  // which gives 101: the division drops the fraction. Results above 127 are clamped.
  const std::int64_t product = std::int64_t(ChannelVolume[std::size_t(channel)]) * SongVolume.load() * value *
                               std::int64_t(MAIN_VOLUME.load()) / 1000000;
  return std::uint8_t(std::clamp<std::int64_t>(product, 0, 127));
}

void MidiOutOpen() {
  midiout::setLogHandler([](const std::string& line) { LogMsg(QString::fromStdString(line)); });
  if (MidiOutPort.open(midiout::makePort(), "ZSMMIDIclient", "MidiTest_OutPort")) LogMsg("MIDIClientCreate");
}

void MidiOutClose() {
  const bool wasOpen = MidiOutPort.isOpen();
  // Cleared before the drain, so sendNow and MidiOutEventSync add nothing more to the queue while
  // it empties.
  MidiOutAvailable = false;
  MidiOutPort.close(kCloseDrainMs);
  if (wasOpen) LogMsg("MIDIPortDispose");
}

QString MidiObjectDisplayName(const std::string& name) {
  if (name.empty()) return QStringLiteral("Cannot read MIdi-Restart");
  return QString::fromStdString(name);
}

int EnumMidiDestinations() {
  const std::vector<std::string> names = MidiOutPort.refresh(destination(), kRefreshTimeoutMs);
  MidiOutDestinations.assign(names.size(), tMidiOuts{});
  int found = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    MidiOutDestinations[i] = {MidiObjectDisplayName(names[i]), int(i)};
    LogMsg("Midi out name " + QString::number(i) + " " + MidiOutDestinations[i].outname);
    ++found;
  }
  return found;
}

void RefreshMidiOutputs() {
  const int count = EnumMidiDestinations();
  MidiOutAvailable = count > 0;
  LogInt(count > 0 ? QStringLiteral("MidiOutsAvailable") : QStringLiteral("NO MidiOutsAvailable"), count);
}

void MidiOutSendShort(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
  // A receiver would take a data byte of 128 or more for a status byte. Both data bytes must be in
  // range, even for the kinds that send just the first.
  if (status < 0x80 || !isData(data1) || !isData(data2)) return;
  sendNow(shortMessage(status, data1, data2));
}

void MidiOutSendSysExHex(const QString& text) {
  std::vector<std::uint8_t> bytes;
  if (!hexBytes(text, bytes)) {
    LogTag("sysex text not sent", text);
    return;
  }
  LogInt("sysex len", int(bytes.size()));
  sendNow({bytes.data(), bytes.size()});
}

void MidiOutAllOff() {
  for (int ch = 0; ch < 16; ++ch) {
    // 123 releases the notes, then 120 silences what still rings, such as release tails.
    sendNow(control(ch, 123, 0));
    sendNow(control(ch, 120, 0));
  }
}

void MidiOutNotesOff() {
  for (int ch = 0; ch < 16; ++ch) sendNow(control(ch, 123, 0));
}

void MidiOutResetControllers() {
  for (int ch = 0; ch < 16; ++ch) sendNow(control(ch, 121, 0));
}

void MidiOutPause(int ms) { MidiOutPort.pause(ms); }

void InstallMidiOutSync(audio::Handle stream) {
  removeForwarding();
  forwardingSync = audio::channelSetSync(stream, audio::kSyncMidiEvent, 0, MidiOutEventSync);
  forwardingStream = forwardingSync ? stream : 0;
  // The gate needs the new sync's handle, so it is set last; if the sync could not be set, the
  // handle is 0 and the gate stays as removeForwarding left it.
  MidiOutPort.setGate(forwardingSync);
}

void SetMidiOutForwarding(audio::Handle stream, bool enable) {
  removeForwarding();
  MidiOutAllOff();
  if (enable) InstallMidiOutSync(stream);
}

bool MidiOutForwardsFrom(audio::Handle stream) { return stream && forwardingSync && forwardingStream == stream; }

bool MidiOutMessageFor(std::uint32_t type, int ch, std::uint32_t param, midiout::Message& m) {
  if (ch < 0 || ch > 15) return false;
  const auto c = std::size_t(ch);
  const int low = int(param & 0xFF), high = int((param >> 8) & 0xFF);
  const auto status = [ch](int kind) { return std::uint8_t(kind | ch); };
  const auto text = [&m](const QString* t) {
    if (t) m = sysex(*t);
  };
  m = {};
  switch (type) {
    case audio::kMidiEventNote: {
      const int drum = DrumChannel;
      // On the drum channels the key number picks an instrument, so the key shift is left out.
      // Elsewhere key 60 with a shift of 3 goes out as 63, while 126 would become 129 and is not
      // sent. Velocity 0 passes as it is and ends the note.
      const int key = low + (ch == 9 || ch == drum ? 0 : KeyShift.load());
      if (isData(key) && isData(high)) m = {status(0x90), std::uint8_t(key), std::uint8_t(high)};
      break;
    }
    case audio::kMidiEventProgram:
      if (const int p = programValue(ch, param); p >= 0) m = {status(0xC0), std::uint8_t(p)};
      break;
    case audio::kMidiEventPitch:
      // The 14-bit bend splits into two 7-bit halves, low half first: the centre 8192 gives 0 and
      // 64.
      if (param < 16384) m = {status(0xE0), std::uint8_t(param & 0x7F), std::uint8_t(param >> 7)};
      break;
    case audio::kMidiEventPitchRange:
      LogTag("pitchrange d2/d3", QString::number(low) + " " + QString::number(high));
      break;
    case audio::kMidiEventDrums:
      if (param != 0) text(rhythmPartText(ch));  // 0: the channel back to melodic, no rhythm part
      break;
    case audio::kMidiEventBank:
      m = control(ch, 0, lockedValue(ChannelProgramLock[c], ChannelBank[c], param));
      break;
    case audio::kMidiEventModulation: m = control(ch, 1, low); break;
    case audio::kMidiEventVolume:
      // Tested before the scaling, whose clamp could turn an invalid 200 into a valid volume.
      if (isData(low)) m = control(ch, 7, MidiOutVolume(ch, low));
      break;
    case audio::kMidiEventPan:
      m = control(ch, 10, lockedValue(ChannelPanLock[c], ChannelPan[c], param));
      break;
    case audio::kMidiEventExpression: m = control(ch, 11, low); break;
    case audio::kMidiEventSustain: m = control(ch, 64, low); break;
    case audio::kMidiEventSoundOff: m = control(ch, 120, 0); break;
    case audio::kMidiEventResetControllers: m = control(ch, 121, 0); break;
    case audio::kMidiEventNotesOff: m = control(ch, 123, 0); break;
    case audio::kMidiEventReverb:
      m = control(ch, 91, lockedValue(ChannelReverbLock[c], ChannelReverb[c], param));
      break;
    case audio::kMidiEventChorus:
      m = control(ch, 93, lockedValue(ChannelChorusLock[c], ChannelChorus[c], param));
      break;
    case audio::kMidiEventSoftPedal: m = control(ch, 67, low); break;
    case audio::kMidiEventSystem: text(systemText(param)); break;
    case audio::kMidiEventBankLsb:
      m = control(ch, 32, lockedValue(ChannelProgramLock[c], ChannelBankLSB[c], param));
      break;
    default:
      break;
  }
  return !m.empty();
}

void MidiOutEventSync(audio::Handle sync, audio::Handle, std::uint32_t data) {
  if (!MidiOutAvailable) return;
  midiout::Message m;
  // The packed data holds the type in the top byte, then the channel, then 16 bits of parameter:
  // 0x0109643C is type 1, channel index 9, low byte 60 and high byte 100. Passing its own sync
  // handle lets the sender refuse events from a replaced sync.
  if (MidiOutMessageFor((data >> 24) & 0xFF, int((data >> 16) & 0xFF), data & 0xFFFF, m))
    MidiOutPort.sendGated(sync, destination(), m);
}

void ResetMidiOutChannelCache() {
  for (auto* cache : {&MidiOutCacheModulation, &MidiOutCacheVolume, &MidiOutCacheExpression, &MidiOutCachePan,
                      &MidiOutCacheBendLsb, &MidiOutCacheBendMsb, &MidiOutCacheProgram, &MidiOutCacheBankMsb,
                      &MidiOutCacheBankLsb, &MidiOutCacheReverb, &MidiOutCacheChorus})
    cache->fill(kNoCachedValue);
}

// Lasting channel state is only written to the cache, so of many changes before the jump target
// just the last is sent; the handled events without a cache entry go out at once.
void MidiOutForwardEvent(const audio::MidiEvent& e, bool quick) {
  const int ch = e.chan;
  if (ch < 0 || ch > 15) return;
  const auto c = std::size_t(ch);
  const int low = int(e.param & 0xFF);
  const auto keep = [](std::array<std::uint8_t, 16>& cache, std::size_t i, int value) {
    // An invalid value such as -1 leaves the value of an earlier event in place.
    if (isData(value)) cache[i] = std::uint8_t(value);
  };
  midiout::Message m;
  switch (e.type) {
    case audio::kMidiEventProgram: keep(MidiOutCacheProgram, c, programValue(ch, e.param)); break;
    case audio::kMidiEventPitch:
      if (e.param < 16384) {
        MidiOutCacheBendLsb[c] = std::uint8_t(e.param & 0x7F);
        MidiOutCacheBendMsb[c] = std::uint8_t(e.param >> 7);
      }
      break;
    case audio::kMidiEventBank: keep(MidiOutCacheBankMsb, c, lockedValue(ChannelProgramLock[c], ChannelBank[c], e.param)); break;
    case audio::kMidiEventBankLsb:
      keep(MidiOutCacheBankLsb, c, lockedValue(ChannelProgramLock[c], ChannelBankLSB[c], e.param));
      break;
    case audio::kMidiEventModulation: keep(MidiOutCacheModulation, c, low); break;
    case audio::kMidiEventVolume:
      if (isData(low)) MidiOutCacheVolume[c] = MidiOutVolume(ch, low);
      break;
    case audio::kMidiEventPan: keep(MidiOutCachePan, c, lockedValue(ChannelPanLock[c], ChannelPan[c], e.param)); break;
    case audio::kMidiEventExpression: keep(MidiOutCacheExpression, c, low); break;
    case audio::kMidiEventReverb: keep(MidiOutCacheReverb, c, lockedValue(ChannelReverbLock[c], ChannelReverb[c], e.param)); break;
    case audio::kMidiEventChorus: keep(MidiOutCacheChorus, c, lockedValue(ChannelChorusLock[c], ChannelChorus[c], e.param)); break;
    case audio::kMidiEventDrums:
      // Sent in quick mode too, since the rhythm part setting has no cache entry and would
      // otherwise be lost.
      if (MidiOutMessageFor(e.type, ch, e.param, m)) sendNow(m);
      break;
    case audio::kMidiEventSustain:
    case audio::kMidiEventSoundOff:
    case audio::kMidiEventResetControllers:
    case audio::kMidiEventNotesOff:
    case audio::kMidiEventSoftPedal:
    case audio::kMidiEventSystem:
      if (!quick && MidiOutMessageFor(e.type, ch, e.param, m)) sendNow(m);
      break;
    default:
      break;
  }
}

void MidiOutResendState() {
  const auto put = [](int ch, int number, std::uint8_t value) {
    if (value != kNoCachedValue) sendNow(control(ch, number, value));
  };
  for (int ch = 0; ch < 16; ++ch) {
    const auto c = std::size_t(ch);
    put(ch, 1, MidiOutCacheModulation[c]);
    put(ch, 7, MidiOutCacheVolume[c]);
    put(ch, 11, MidiOutCacheExpression[c]);
    put(ch, 10, MidiOutCachePan[c]);
    put(ch, 91, MidiOutCacheReverb[c]);
    put(ch, 93, MidiOutCacheChorus[c]);
    if (MidiOutCacheBendLsb[c] != kNoCachedValue && MidiOutCacheBendMsb[c] != kNoCachedValue)
      sendNow({std::uint8_t(0xE0 | ch), MidiOutCacheBendLsb[c], MidiOutCacheBendMsb[c]});
    MidiOutPause(1);
    // Bank select takes effect with the next program change, so both bank halves must go out
    // before the program.
    put(ch, 0, MidiOutCacheBankMsb[c]);
    put(ch, 32, MidiOutCacheBankLsb[c]);
    MidiOutPause(1);
    if (MidiOutCacheProgram[c] != kNoCachedValue) sendNow({std::uint8_t(0xC0 | ch), MidiOutCacheProgram[c]});
    MidiOutPause(1);
  }
}

void SendQuequeMIDIEVENT(audio::Handle stream, std::int64_t bytePos, bool quick) {
  std::vector<audio::MidiEvent> events;
  audio::midiStreamGetEvents(stream, -1, 0, events);
  // Events of the forwarding already under way belong to the old position: the new gate drops them.
  if (forwardingStream == stream) InstallMidiOutSync(stream);
  MidiOutAllOff();
  // Emptied before the walk, so state from the old position does not survive where the song has
  // set nothing yet.
  ResetMidiOutChannelCache();
  for (std::size_t i = 0; i < events.size(); ++i) {
    const audio::MidiEvent& e = events[i];
    // The break relies on the events being in position order; one exactly at bytePos still counts.
    if (e.pos > bytePos) break;
    // Notes are skipped because replaying them would sound the song up to this point in one burst.
    if (e.type == audio::kMidiEventNote) continue;
    if (e.type == audio::kMidiEventDrums && e.param > 0) DrumChannel = e.chan;
    MidiOutForwardEvent(e, quick);
    // Paced by list index, not by messages sent: indices 0, 10 and 20 pause, unless that event is
    // a note and was skipped above.
    if (!quick && i % 10 == 0) MidiOutPause(1);
  }
  if (quick) LogMsg("midi queue quick");
  MidiOutResendState();
  MidiOutPause(25);
  LogMsg("SendQuequeMIDIEVENT Done ok");
}

void ResumeAfterMidiOut(audio::Handle stream) {
  // Raising the count also voids an earlier resume still waiting, so of several requests in a row
  // just the last one plays.
  const int epoch = ++resumeEpoch;
  if (!MidiOutPort.isOpen()) {
    audio::channelPlay(stream, false);  // nothing was queued to wait for
    return;
  }
  // Played on the GUI thread, where every cancelling change happens, so none can slip in between.
  MidiOutPort.call([stream, epoch] {
    PostToGui([stream, epoch] {
      // With epoch 5 captured, a removeForwarding before this runs makes resumeEpoch 6, and the
      // stream is not played.
      if (epoch == resumeEpoch) audio::channelPlay(stream, false);
    });
  });
}

}  // namespace zv
