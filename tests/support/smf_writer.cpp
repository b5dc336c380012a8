// Test fixture MIDI files; see smf_writer.h.
#include "smf_writer.h"

#include "test_support.h"

#include <algorithm>

namespace zv::test {
namespace {

// Groups of 7 bits, collected lowest first and written in reverse, with the high bit set on each
// byte but the last: 200 gives 81 48 in hex. Five bytes hold any 32-bit value.
void varLen(std::vector<std::uint8_t>& out, std::uint32_t v) {
  std::uint8_t buf[5];
  int n = 0;
  buf[n++] = v & 0x7F;
  while ((v >>= 7) != 0) buf[n++] = 0x80 | (v & 0x7F);
  while (n > 0) out.push_back(buf[--n]);
}

void be32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(std::uint8_t(v >> s));
}

}  // namespace

// Ticks are absolute and events may be added in any order; chunk() sorts them and turns them into
// deltas.
SmfTrack& SmfTrack::raw(std::uint32_t tick, std::vector<std::uint8_t> bytes) {
  events_.push_back({tick, std::move(bytes)});
  return *this;
}
// The channel runs from 0 to 15, since it is merged into the status byte: channel 9 gives 0x99.
SmfTrack& SmfTrack::noteOn(std::uint32_t t, int ch, int key, int vel) {
  return raw(t, {std::uint8_t(0x90 | ch), std::uint8_t(key), std::uint8_t(vel)});
}
SmfTrack& SmfTrack::noteOff(std::uint32_t t, int ch, int key) {
  return raw(t, {std::uint8_t(0x80 | ch), std::uint8_t(key), 64});
}
SmfTrack& SmfTrack::note(std::uint32_t t, std::uint32_t len, int ch, int key, int vel) {
  noteOn(t, ch, key, vel);
  return noteOff(t + len, ch, key);
}
SmfTrack& SmfTrack::control(std::uint32_t t, int ch, int n, int v) {
  return raw(t, {std::uint8_t(0xB0 | ch), std::uint8_t(n), std::uint8_t(v)});
}
SmfTrack& SmfTrack::program(std::uint32_t t, int ch, int p) { return raw(t, {std::uint8_t(0xC0 | ch), std::uint8_t(p)}); }
// The bend is 14 bits, low 7 first: the centre, 8192, is sent as 00 40 in hex.
SmfTrack& SmfTrack::pitchBend(std::uint32_t t, int ch, int v) {
  return raw(t, {std::uint8_t(0xE0 | ch), std::uint8_t(v & 0x7F), std::uint8_t((v >> 7) & 0x7F)});
}
// Microseconds per quarter note in 24 bits: 500000, or 120 beats a minute, becomes 07 A1 20 in
// hex.
SmfTrack& SmfTrack::tempo(std::uint32_t t, std::uint32_t us) {
  return raw(t, {0xFF, 0x51, 0x03, std::uint8_t(us >> 16), std::uint8_t(us >> 8), std::uint8_t(us)});
}
SmfTrack& SmfTrack::meta(std::uint32_t t, int type, const std::string& text) {
  std::vector<std::uint8_t> b{0xFF, std::uint8_t(type)};
  varLen(b, std::uint32_t(text.size()));
  b.insert(b.end(), text.begin(), text.end());
  return raw(t, std::move(b));
}
// The denominator is given as a power of two: 6/8 is num 6 and denPow 3.
SmfTrack& SmfTrack::timeSignature(std::uint32_t t, int num, int denPow) {
  return raw(t, {0xFF, 0x58, 0x04, std::uint8_t(num), std::uint8_t(denPow), 24, 8});
}
// The length counts the body without F0. A closing F7 must be part of the body, as none is added.
SmfTrack& SmfTrack::sysex(std::uint32_t t, std::vector<std::uint8_t> body) {
  std::vector<std::uint8_t> b{0xF0};
  varLen(b, std::uint32_t(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  return raw(t, std::move(b));
}
SmfTrack& SmfTrack::end(std::uint32_t tick) {
  end_ = tick;
  return *this;
}

SmfTrack& SmfTrack::withoutEnd() {
  hasEnd_ = false;
  return *this;
}

std::vector<std::uint8_t> SmfTrack::chunk() const {
  std::vector<Ev> sorted = events_;
  // Stable, so events on one tick keep the order they were added in: a note's end added before the
  // next start on the same key stays ahead of it.
  std::stable_sort(sorted.begin(), sorted.end(), [](const Ev& a, const Ev& b) { return a.tick < b.tick; });
  std::vector<std::uint8_t> body;
  std::uint32_t last = 0;
  for (const Ev& e : sorted) {
    varLen(body, e.tick - last);
    last = e.tick;
    body.insert(body.end(), e.bytes.begin(), e.bytes.end());
  }
  if (hasEnd_) {
    // An end before the last event gives a delta of 0; the unsigned subtraction would otherwise
    // wrap to a huge number.
    varLen(body, end_ > last ? end_ - last : 0);
    body.insert(body.end(), {0xFF, 0x2F, 0x00});
  }
  std::vector<std::uint8_t> out{'M', 'T', 'r', 'k'};
  be32(out, std::uint32_t(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

std::vector<std::uint8_t> smfFile(int format, int ppqn, const std::vector<SmfTrack>& tracks) {
  std::vector<std::uint8_t> out{'M', 'T', 'h', 'd', 0, 0, 0, 6};
  out.push_back(0);
  out.push_back(std::uint8_t(format));
  out.push_back(std::uint8_t(tracks.size() >> 8));
  out.push_back(std::uint8_t(tracks.size()));
  // High byte first: 480 becomes 01 E0 in hex.
  out.push_back(std::uint8_t(ppqn >> 8));
  out.push_back(std::uint8_t(ppqn));
  for (const SmfTrack& t : tracks) {
    const auto c = t.chunk();
    out.insert(out.end(), c.begin(), c.end());
  }
  return out;
}

void writeSmf(const std::string& path, int format, int ppqn, const std::vector<SmfTrack>& tracks) {
  writeBytes(path, smfFile(format, ppqn, tracks));
}

}  // namespace zv::test
