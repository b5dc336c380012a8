// Turns a read MIDI file, or a list of events, into the timeline a MIDI stream plays.
#include "midi_song.h"

#include <algorithm>
#include <cstring>

namespace zv::audio {
namespace {

using Item = MidiSongItem;

// Controllers with an event type of their own; the rest travel as kMidiEventControl.
int eventOfController(int cc) {
  switch (cc) {
    case 0: return kMidiEventBank;
    case 32: return kMidiEventBankLsb;
    case 1: return kMidiEventModulation;
    case 7: return kMidiEventVolume;
    case 10: return kMidiEventPan;
    case 11: return kMidiEventExpression;
    case 64: return kMidiEventSustain;
    case 67: return kMidiEventSoftPedal;
    case 91: return kMidiEventReverb;
    case 93: return kMidiEventChorus;
    case 120: return kMidiEventSoundOff;
    case 121: return kMidiEventResetControllers;
    // The MIDI standard has the omni, mono and poly mode switches (124 to 127) release the
    // channel's notes as 123 does, so all five share one event type.
    case 123: case 124: case 125: case 126: case 127: return kMidiEventNotesOff;
    default: return -1;
  }
}

// GS addresses a part by block: 0 is the tenth channel, 1..9 the first nine, A..F the rest.
int gsPartChannel(int block) { return block == 0 ? 9 : block <= 9 ? block - 1 : block; }

// A pattern entry of -1 accepts any byte, such as a device number or a checksum. The lengths must
// agree, so a message with extra bytes never matches.
bool matches(const std::vector<std::uint8_t>& d, std::initializer_list<int> pattern) {
  if (d.size() != pattern.size()) return false;
  std::size_t i = 0;
  for (int p : pattern) {
    if (p >= 0 && d[i] != p) return false;
    ++i;
  }
  return true;
}

// Tracks are read one after another, so items and marks start out in track order, not time order,
// until finishSong() sorts the items and hands both to the song.
struct Builder {
  MidiSong song;
  std::vector<Item> items;
  std::vector<MidiMark> marks;  // in reading order; numbered per type once sorted

  // Per track and channel: the parameter number that data entry goes to (RPN only; -1 none).
  int rpn[16] = {};
  int rpnMsb[16] = {}, rpnLsb[16] = {};
  int fineMsb[16] = {}, fineLsb[16] = {};

  // Must run before a track's events: a zeroed rpn would mean that parameter 0, the pitch bend
  // range, is selected. 127/127 is the null parameter, and 64/0 is centred fine tuning: 64 * 128 +
  // 0 = 8192.
  void resetTrackState() {
    for (int c = 0; c < 16; ++c) {
      rpnMsb[c] = rpnLsb[c] = 127;
      rpn[c] = -1;
      fineMsb[c] = 64;
      fineLsb[c] = 0;
    }
  }

  void event(std::int64_t tick, int track, int type, int chan, std::uint32_t param) {
    Item it;
    it.tick = tick;
    it.track = std::uint16_t(track);
    it.kind = Item::Event;
    it.type = std::uint8_t(type);
    it.chan = std::uint8_t(chan);
    it.param = param;
    items.push_back(it);
  }

  // A return means the controller was replaced by an event of its own or dropped. A break goes on
  // to the code below the switch, which emits the controller itself, so parameter selections stay
  // in the timeline too.
  void controller(std::int64_t tick, int track, int ch, int cc, int v) {
    switch (cc) {
      // Each half recomputes the number from both, since they may come in either order. 101 = 0
      // and 100 = 1 give 0 * 128 + 1 = 1, fine tuning.
      case 101: rpnMsb[ch] = v; rpn[ch] = rpnMsb[ch] == 127 && rpnLsb[ch] == 127 ? -1 : rpnMsb[ch] * 128 + rpnLsb[ch]; break;
      case 100: rpnLsb[ch] = v; rpn[ch] = rpnMsb[ch] == 127 && rpnLsb[ch] == 127 ? -1 : rpnMsb[ch] * 128 + rpnLsb[ch]; break;
      case 99: case 98: rpn[ch] = -1; break;  // an NRPN now takes data entry: left to the synth
      case 6:
        if (rpn[ch] == 0) return event(tick, track, kMidiEventPitchRange, ch, std::uint32_t(v));
        if (rpn[ch] == 1) {
          // Both halves are kept because each one sends the full 14-bit value: 80 here with the
          // low half still 0 gives 80 * 128 + 0 = 10240.
          fineMsb[ch] = v;
          return event(tick, track, kMidiEventFineTune, ch, std::uint32_t(fineMsb[ch] * 128 + fineLsb[ch]));
        }
        if (rpn[ch] == 2) return event(tick, track, kMidiEventCoarseTune, ch, std::uint32_t(v));
        break;
      case 38:
        // The events for these two parameters take only the value of controller 6, so the low half
        // is dropped.
        if (rpn[ch] == 0 || rpn[ch] == 2) return;
        if (rpn[ch] == 1) {
          fineLsb[ch] = v;
          return event(tick, track, kMidiEventFineTune, ch, std::uint32_t(fineMsb[ch] * 128 + fineLsb[ch]));
        }
        break;
      default: break;
    }
    const int type = eventOfController(cc);
    if (type >= 0) event(tick, track, type, ch, std::uint32_t(v));
    else event(tick, track, kMidiEventControl, ch, std::uint32_t(cc | (v << 8)));
  }

  // The data comes without the leading F0 but with the closing F7, which the patterns include.
  void sysex(std::int64_t tick, int track, const std::vector<std::uint8_t>& d) {
    // The resets and the GS drum-part switch become events; other messages go to the synth as they are.
    if (matches(d, {0x7E, -1, 0x09, 0x01, 0xF7})) return event(tick, track, kMidiEventSystem, 0, kMidiSystemGm);
    if (matches(d, {0x7E, -1, 0x09, 0x03, 0xF7})) return event(tick, track, kMidiEventSystem, 0, kMidiSystemGm2);
    if (matches(d, {0x43, -1, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}) && (d[1] & 0xF0) == 0x10)
      return event(tick, track, kMidiEventSystem, 0, kMidiSystemXg);
    if (matches(d, {0x41, -1, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, -1, 0xF7}))
      return event(tick, track, kMidiEventSystem, 0, kMidiSystemGs);
    // The low half of d[5] is the part block and d[7] the drum map, 0 for none. 0x10 with map 1
    // turns drums on for channel 9.
    if (matches(d, {0x41, -1, 0x42, 0x12, 0x40, -1, 0x15, -1, -1, 0xF7}) && (d[5] & 0xF0) == 0x10)
      return event(tick, track, kMidiEventDrums, gsPartChannel(d[5] & 0x0F), d[7] != 0 ? 1 : 0);
    // The empty test must come before back(). A message without its closing F7 is incomplete and
    // is dropped, as is one over 4096 bytes.
    if (d.empty() || d.back() != 0xF7 || d.size() > 4096) return;
    Item it;
    it.tick = tick;
    it.track = std::uint16_t(track);
    it.kind = Item::SysEx;
    it.param = std::uint32_t(song.sysex.size());
    song.sysex.emplace_back(d.begin(), d.end() - 1);
    items.push_back(it);
  }

  void mark(std::int64_t tick, int track, MidiMarkType type, std::string text) {
    Item it;
    it.tick = tick;
    it.track = std::uint16_t(track);
    it.kind = Item::Mark;
    it.type = std::uint8_t(type);
    it.param = std::uint32_t(marks.size());  // provisional: the index among all marks read
    MidiMark m;
    m.track = track;
    m.tick = tick;
    m.text = std::move(text);
    marks.push_back(std::move(m));
    items.push_back(it);
  }

  void meta(std::int64_t tick, int track, const smf::RawEvent& e, bool smpte) {
    const auto& d = e.data;
    auto text = [&] { return std::string(d.begin(), d.end()); };
    switch (e.metaType) {
      case 0x51:
        // Time-code ticks have a fixed length, so tempo events must not disturb the map there.
        // Otherwise the three bytes are microseconds per quarter note, high byte first: 07 A1 20
        // is 500000.
        if (d.size() >= 3 && !smpte)
          event(tick, track, kMidiEventTempo, 0, (std::uint32_t(d[0]) << 16) | (d[1] << 8) | d[2]);
        break;
      case 0x01: mark(tick, track, kMidiMarkText, text()); break;
      case 0x05: mark(tick, track, kMidiMarkLyric, text()); break;
      case 0x06: mark(tick, track, kMidiMarkMarker, text()); break;
      case 0x07: mark(tick, track, kMidiMarkCue, text()); break;
      case 0x58:
        if (d.size() >= 4) {
          // The file stores the denominator as a power of two: 6, 3, 24, 8 becomes "6/8 24 8". An
          // exponent of 32 or more gives 0 instead of an oversized shift.
          const std::uint64_t denom = d[1] < 32 ? std::uint64_t(1) << d[1] : 0;
          mark(tick, track, kMidiMarkTimeSig,
               std::to_string(d[0]) + "/" + std::to_string(denom) + " " + std::to_string(d[2]) + " " +
                   std::to_string(d[3]));
        }
        break;
      case 0x59:
        // The first byte is signed, negative for flats: 0xFD with 0 becomes "-3 0".
        if (d.size() >= 2) mark(tick, track, kMidiMarkKeySig, std::to_string(std::int8_t(d[0])) + " " + std::to_string(d[1]));
        break;
      default: break;
    }
  }

  void track(const smf::Track& t, int index, bool smpte) {
    resetTrackState();
    for (const smf::RawEvent& e : t.events) {
      // Compared unsigned, before the cast, so that a huge tick cannot turn negative. The rest of
      // the track is given up with it.
      if (e.tick > std::uint64_t(kMidiMaxTick)) break;
      const std::int64_t tick = std::int64_t(e.tick);
      const int ch = e.status & 0x0F;
      switch (e.status & 0xF0) {
        // A note-off is a note event with velocity 0 in the second byte; the release velocity is
        // not kept.
        case 0x80: event(tick, index, kMidiEventNote, ch, e.data1); break;
        case 0x90: event(tick, index, kMidiEventNote, ch, e.data1 | (e.data2 << 8)); break;
        case 0xA0: event(tick, index, kMidiEventKeyPressure, ch, e.data1 | (e.data2 << 8)); break;
        case 0xB0: controller(tick, index, ch, e.data1, e.data2); break;
        case 0xC0: event(tick, index, kMidiEventProgram, ch, e.data1); break;
        case 0xD0: event(tick, index, kMidiEventChanPressure, ch, e.data1); break;
        // The 14-bit bend has its low seven bits first: 0 and 64 give 8192, the centre.
        case 0xE0: event(tick, index, kMidiEventPitch, ch, e.data1 | (e.data2 << 7)); break;
        default:
          if (e.status == 0xFF) meta(tick, index, e, smpte);
          else if (e.status == 0xF0) sysex(tick, index, e.data);
          break;
      }
    }
  }
};

}  // namespace

MidiEvent MidiSong::eventOf(const MidiSongItem& item) const {
  MidiEvent e;
  e.type = item.type;
  e.param = item.param;
  e.chan = item.chan;
  e.track = item.track;
  e.tick = item.tick;
  e.pos = bytePos(item.tick);
  return e;
}

// The order matters: the sort puts tempo events in time order, and the tempo map must be complete
// before a mark's byte position is worked out.
static void finishSong(Builder& b, std::int64_t lengthTick) {
  MidiSong& song = b.song;
  // Stable, so that events on one tick keep their order, such as a bank select ahead of the
  // program change that relies on it.
  std::stable_sort(b.items.begin(), b.items.end(), [](const Item& a, const Item& c) { return a.tick < c.tick; });
  for (const Item& it : b.items)
    if (it.kind == Item::Event && it.type == kMidiEventTempo) song.tempo.add(it.tick, it.param & 0xFFFFFF);
  for (Item& it : b.items) {
    if (it.kind != Item::Mark) continue;
    auto& list = song.marks[it.type];
    // The provisional index finds the text, then gives way to the index within the type's list:
    // the third mark read gets 0 if it is the first of its type.
    MidiMark m = std::move(b.marks[it.param]);
    m.pos = song.bytePos(m.tick);
    it.param = std::uint32_t(list.size());
    list.push_back(std::move(m));
  }
  song.items = std::move(b.items);
  song.lengthTick = lengthTick;
}

MidiSong midiSongFromFile(const smf::File& file) {
  Builder b;
  const int ppqn = file.ticksPerQuarter > 0 ? file.ticksPerQuarter : 480;
  b.song.ppqn = ppqn;
  b.song.tempo = MidiTempoMap(ppqn);
  // A time-code file counts ticks per second: one quarter note of a second keeps the map exact.
  if (file.smpte) b.song.tempo.add(0, 1000000);
  b.song.trackCount = int(file.tracks.size());
  std::int64_t length = 0;
  for (std::size_t i = 0; i < file.tracks.size(); ++i) {
    b.track(file.tracks[i], int(i), file.smpte);
    length = std::max<std::int64_t>(length, std::min<std::uint64_t>(file.tracks[i].endTick, kMidiMaxTick));
  }
  // Events may lie past their track's end tick; the length grows to cover them.
  for (const Item& it : b.items) length = std::max(length, it.tick);
  finishSong(b, length);
  return std::move(b.song);
}

MidiSong midiSongFromEvents(const MidiEvent* events, std::size_t count, int ppqn) {
  Builder b;
  b.song.ppqn = ppqn > 0 ? ppqn : 480;
  b.song.tempo = MidiTempoMap(b.song.ppqn);
  b.song.trackCount = 1;
  std::int64_t last = 0, end = -1;
  // The earliest of several end events counts: with ends at 960 and 480 the song is 480 ticks
  // long.
  for (std::size_t i = 0; i < count; ++i)
    if (events[i].type == kMidiEventEnd) end = end < 0 ? events[i].tick : std::min(end, events[i].tick);
  end = end < 0 ? -1 : std::clamp<std::int64_t>(end, 0, kMidiMaxTick);
  for (std::size_t i = 0; i < count; ++i) {
    const MidiEvent& e = events[i];
    // Ticks out of range are moved to the nearest limit here, not dropped as in a file. Events on
    // the end tick itself are kept.
    const std::int64_t tick = std::clamp<std::int64_t>(e.tick, 0, kMidiMaxTick);
    // Nothing plays after the end of the list.
    if (e.type == kMidiEventEnd || (end >= 0 && tick > end)) continue;
    b.event(tick, 0, int(e.type & 0xFF), e.chan & 0x0F, e.param);
    last = std::max(last, tick);
  }
  finishSong(b, end >= 0 ? end : last);
  return std::move(b.song);
}

}  // namespace zv::audio
