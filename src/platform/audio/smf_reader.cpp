// Standard MIDI File reading; see smf_reader.h.
#include "smf_reader.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace zv::smf {
namespace {

// The bounds test comes first, so callers may probe at or past the end of the data and simply get
// false.
bool idAt(const std::uint8_t* d, std::size_t size, std::size_t pos, const char* id) {
  return pos + 4 <= size && std::memcmp(d + pos, id, 4) == 0;
}

std::uint32_t be32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Returns `size` when nothing is found, which ends the chunk loop in run().
std::size_t findId(const std::uint8_t* d, std::size_t size, std::size_t from, const char* id) {
  for (std::size_t p = from; p + 4 <= size; ++p)
    if (std::memcmp(d + p, id, 4) == 0) return p;
  return size;
}

// Borrows the caller's bytes without copying them, so they must stay alive until run() returns.
// Events copy their payloads, so the Result does not depend on the buffer.
class Parser {
public:
  Parser(const std::uint8_t* d, std::size_t size, const Options& o) : d_(d), size_(size), strict_(o.strict) {}

  Result run() {
    Result r;
    if (size_ == 0) return fail(r, Error::Empty, 0);
    std::size_t pos = 0;
    // A RIFF MIDI file carries the plain file image at offset 20.
    if (idAt(d_, size_, 0, "RIFF") && idAt(d_, size_, 20, "MThd")) pos = 20;
    if (!idAt(d_, size_, pos, "MThd")) return fail(r, Error::BadHeaderId, pos);
    if (pos + 8 > size_) return fail(r, Error::BadHeaderLength, pos + 4);
    const std::uint32_t headerLength = be32(d_ + pos + 4);
    if (headerLength < 6 || (strict_ && headerLength != 6) || pos + 8 + 6 > size_)
      return fail(r, Error::BadHeaderLength, pos + 4);
    const std::uint8_t* h = d_ + pos + 8;
    File& f = r.file;
    f.format = (h[0] << 8) | h[1];
    f.declaredTracks = (h[2] << 8) | h[3];
    if (h[4] & 0x80) {
      f.smpte = true;
      // The high byte is a negative frame rate in two's complement: 0xE7 gives 128 - 103 = 25
      // frames, and with 40 ticks per frame that makes 1000 ticks per second.
      f.ticksPerQuarter = h[5] * (128 - (h[4] & 0x7F));
    } else {
      f.ticksPerQuarter = (h[4] << 8) | h[5];
    }
    std::size_t next = pos + 8;
    // A header longer than six bytes is skipped whole, but never past the end of the data;
    // comparing with what remains avoids an overflowing sum.
    next += headerLength <= size_ - next ? headerLength : size_ - next;
    if (headerLength != 6) warn(f, "header length " + std::to_string(headerLength));

    while (next + 8 <= size_) {
      // Strict reading stops at the declared count, so bytes after the last track are not reported
      // as a bad track id.
      if (strict_ && int(f.tracks.size()) >= f.declaredTracks) break;
      if (!idAt(d_, size_, next, "MTrk")) {
        if (strict_) return fail(r, Error::BadTrackId, next);
        // A chunk of another kind is skipped by its length; garbage makes us look for the next track.
        const std::uint32_t len = be32(d_ + next + 4);
        // The length is believed only if the id is not all zeros and the chunk ends exactly at the
        // end of the file or at another track. A chunk at 100 with length 20 must be followed by
        // "MTrk" at 128, or the file must end there.
        const bool plausible = std::memcmp(d_ + next, "\0\0\0\0", 4) != 0 && len <= size_ - next - 8 &&
                               (next + 8 + len == size_ || idAt(d_, size_, next + 8 + len, "MTrk"));
        // Searching from `next + 1` guarantees progress.
        next = plausible ? next + 8 + len : findId(d_, size_, next + 1, "MTrk");
        continue;
      }
      const std::size_t start = next + 8;
      const std::uint32_t len = be32(d_ + next + 4);
      const std::size_t declaredEnd = len <= size_ - start ? start + len : size_;
      if (declaredEnd != start + std::size_t(len)) warn(f, "track length beyond the end of the file");
      Track track;
      std::size_t end = 0;
      // Strict reading takes the whole file as the limit, since there the end of track event
      // decides where a track stops, not the declared length. On false, the error is already in
      // `r`.
      if (!readTrack(r, track, start, strict_ ? size_ : declaredEnd, end)) return r;
      f.tracks.push_back(std::move(track));
      if (strict_) {
        next = end;
      } else if (idAt(d_, size_, declaredEnd, "MTrk") || (declaredEnd == size_ && !idAt(d_, size_, end, "MTrk"))) {
        next = declaredEnd;
      } else {
        // The declared length is wrong: the next track starts after this one's end of track.
        next = idAt(d_, size_, end, "MTrk") ? end : findId(d_, size_, end, "MTrk");
      }
    }
    if (int(f.tracks.size()) < f.declaredTracks) warn(f, "fewer tracks than declared");
    return r;
  }

private:
  // Drops the tracks read so far, so a failed read never hands out a partial song; header fields
  // and warnings stay.
  Result& fail(Result& r, Error e, std::size_t offset) {
    r.error = e;
    r.errorOffset = offset;
    r.file.tracks.clear();
    return r;
  }
  static void warn(File& f, std::string text) {
    // The cap keeps a badly damaged file from growing the list without bound.
    if (f.warnings.size() < 32) f.warnings.push_back(std::move(text));
  }

  // What readEvent tells readTrack: store the event, drop it, finish the track, data ran out
  // before `limit`, or an error is already set in the Result.
  enum class Step { Event, Skip, EndOfTrack, Short, Fail };

  // Reads one track from `pos` up to `limit`; when the data runs out at the declared end without an
  // end of track and no track chunk follows, the declared length was wrong and reading goes on.
  bool readTrack(Result& r, Track& t, std::size_t pos, std::size_t limit, std::size_t& endPos) {
    State st;
    for (;;) {
      // Data that runs out exactly between two events ends the track without an error, with
      // hadEndOfTrack left false.
      if (pos >= limit && !extend(r.file, limit)) {
        endPos = pos;
        return true;
      }
      const std::size_t eventStart = pos;
      RawEvent e;
      switch (readEvent(r, st, pos, limit, e)) {
        case Step::Event:
          st.tick = e.tick;
          t.endTick = e.tick;
          t.events.push_back(std::move(e));
          break;
        case Step::Skip: st.tick = std::max(st.tick, e.tick); break;  // a dropped event's delta still counts
        case Step::EndOfTrack:
          // The rest before the end of track belongs to the song: its delta counts.
          t.endTick = std::max(t.endTick, e.tick);
          t.hadEndOfTrack = true;
          endPos = pos;
          return true;
        case Step::Fail: return false;
        case Step::Short:
          // The event may be half consumed, so it is read again from its first byte if the limit
          // can be widened.
          pos = eventStart;
          if (extend(r.file, limit)) break;
          if (strict_) {
            fail(r, Error::Truncated, eventStart);
            return false;
          }
          warn(r.file, "track cut short");
          endPos = eventStart;
          return true;
      }
    }
  }

  // Lenient reading goes past a declared track end that is followed by no track chunk.
  bool extend(File& f, std::size_t& limit) {
    // Once widened, the limit is the file size, so a second call for the same track returns false
    // and the retry in readTrack cannot loop.
    if (strict_ || limit >= size_ || idAt(d_, size_, limit, "MTrk")) return false;
    warn(f, "track longer than its declared length");
    limit = size_;
    return true;
  }

  // Lives for one track: running status and an open SysEx do not carry over to the next.
  struct State {
    std::uint64_t tick = 0;
    std::uint8_t running = 0;
    bool sysexOpen = false;
    bool strayWarned = false;
  };

  Step readEvent(Result& r, State& st, std::size_t& pos, std::size_t limit, RawEvent& e) {
    File& f = r.file;
    e.fileOffset = pos;
    std::uint64_t delta = 0;
    if (!readVarLen(pos, limit, delta) || pos >= limit) return Step::Short;
    std::uint8_t status = d_[pos];
    if (st.sysexOpen && status != 0xF7) {
      if (strict_) return fail(r, Error::SysExContinuation, pos), Step::Fail;
      st.sysexOpen = false;
    }
    if (status >= 0x80) {
      ++pos;
      // F0 to F7 clear the running status, while F8 to FF leave it alone. After 90 3C 40 and a
      // meta event, a bare 3E 40 is still read as a 90 message.
      if (status < 0xF0) st.running = status;
      else if (status <= 0xF7) st.running = 0;
    } else if (st.running == 0) {
      if (strict_) return fail(r, Error::RunningStatus, pos), Step::Fail;
      if (!st.strayWarned) warn(f, "data byte without a status");
      st.strayWarned = true;
      ++pos;
      return Step::Skip;
    } else {
      // `pos` stays put, because the byte just looked at is the first data byte.
      status = st.running;
    }
    e.tick = st.tick + delta;
    e.status = status;
    if (status < 0xF0) {
      const int n = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
      if (pos + n > limit) return Step::Short;
      bool broken = false;
      for (int i = 0; i < n; ++i) broken |= (d_[pos + i] & 0x80) != 0;
      if (broken && !strict_) {
        // A message cut by the next status byte: drop it and read on from that status.
        warn(f, "channel message cut short");
        while (d_[pos] < 0x80) ++pos;
        return Step::Skip;
      }
      e.data1 = d_[pos];
      e.data2 = n == 2 ? d_[pos + 1] : 0;
      pos += n;
      return Step::Event;
    }
    if (status == 0xFF) {
      if (pos >= limit) return Step::Short;
      e.metaType = e.data1 = d_[pos++];
      std::uint64_t len = 0;
      // readVarLen never moves `pos` beyond `limit`, so the subtraction cannot wrap, and a huge
      // length is refused before anything is copied.
      if (!readVarLen(pos, limit, len) || len > limit - pos) return Step::Short;
      e.data.assign(d_ + pos, d_ + pos + len);
      pos += len;
      return e.metaType == 0x2F ? Step::EndOfTrack : Step::Event;
    }
    if (status == 0xF0 || status == 0xF7) {
      std::uint64_t len = 0;
      if (!readVarLen(pos, limit, len) || len > limit - pos) return Step::Short;
      // Besides dropping an empty packet, this protects the back() call below, which needs at
      // least one byte.
      if (len == 0) return Step::Skip;
      e.data.assign(d_ + pos, d_ + pos + len);
      pos += len;
      const bool endsWithF7 = e.data.back() == 0xF7;
      // An F0 packet without a final F7 stays open until an F7 packet ends with one; F7 packets in
      // between leave it open.
      if (status == 0xF0) st.sysexOpen = !endsWithF7;
      else if (endsWithF7) st.sysexOpen = false;
      return Step::Event;
    }
    const int n = status == 0xF2 ? 2 : (status == 0xF1 || status == 0xF3) ? 1 : 0;
    if (pos + n > limit) return Step::Short;
    if (n > 0) e.data1 = d_[pos];
    if (n > 1) e.data2 = d_[pos + 1];
    pos += n;
    return Step::Event;
  }

  // At most four bytes, as the format allows; a longer one is taken as it stands.
  bool readVarLen(std::size_t& pos, std::size_t limit, std::uint64_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
      if (pos >= limit) return false;
      const std::uint8_t b = d_[pos++];
      value = (value << 7) | (b & 0x7F);
      if (!(b & 0x80)) return true;
    }
    return true;
  }

  const std::uint8_t* d_;
  std::size_t size_;
  bool strict_;
};

}  // namespace

Result read(const std::uint8_t* data, std::size_t size, const Options& options) {
  // Null data is thus reported as Error::Empty.
  if (data == nullptr) size = 0;
  return Parser(data, size, options).run();
}

Result readFile(const std::string& path, const Options& options) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Result r;
    r.error = Error::CannotOpen;
    return r;
  }
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return read(bytes.data(), bytes.size(), options);
}

const char* errorText(Error error) {
  switch (error) {
    case Error::None: return "no error";
    case Error::CannotOpen: return "the file cannot be read";
    case Error::Empty: return "the file is empty";
    case Error::BadHeaderId: return "invalid MIDI header id";
    case Error::BadHeaderLength: return "invalid MIDI header length";
    case Error::BadTrackId: return "invalid MIDI track id";
    case Error::RunningStatus: return "status byte required for running status";
    case Error::SysExContinuation: return "expected a system exclusive continuation";
    case Error::Truncated: return "the file ends inside an event";
  }
  // Reached only by a value outside the enumerators.
  return "unknown error";
}

void appendVarLen(std::vector<std::uint8_t>& out, std::uint32_t value) {
  // Five groups of seven bits hold any 32-bit value. They are collected lowest first and written
  // out in reverse: 200 is stored as 48 81 and appended as 81 48. Values above 0x0FFFFFFF take
  // five bytes, more than readVarLen reads back.
  std::uint8_t buf[5];
  int n = 0;
  buf[n++] = value & 0x7F;
  while ((value >>= 7) != 0) buf[n++] = 0x80 | (value & 0x7F);
  while (n > 0) out.push_back(buf[--n]);
}

}  // namespace zv::smf
