// The public MIDI calls of the engine (midi.h) over MIDI sources, fonts and the engine core.
#include "midi.h"

#include "engine_internal.h"
#include "midi_fonts.h"
#include "midi_source.h"
#include "smf_reader.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

namespace zv::audio {
namespace {

using detail::fail;

// The lock is returned by value and lasts as long as the variable that receives it, so callers
// must name it. An unnamed result would unlock at the end of the same statement.
std::unique_lock<detail::EngineLock> lockEngine() { return std::unique_lock(detail::engineLock()); }

// Opens at the end of the file so that tellg gives the size, then seeks back and reads everything
// in one go. An empty file succeeds with an empty vector, and a short read counts as failure.
bool readWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  bytes.resize(std::size_t(size));
  in.seekg(0);
  return bool(in.read(reinterpret_cast<char*>(bytes.data()), size));
}

// Builds the stream's synth and sequencer outside the engine lock (a synth takes milliseconds to
// make); only the font list is read under it. A stream that only reads its file gets no synth at all.
Handle createFromSong(std::shared_ptr<const MidiSong> song, std::uint32_t flags, bool endless) {
  std::unique_ptr<MidiSynth> synth;
  if (flags & kMidiNoSynth) {
    synth = std::make_unique<MidiSynth>(MidiSynth::Silent{});
  } else {
    detail::MidiFontList fonts;
    {
      auto lock = lockEngine();
      // Copies the list, references included, so a later change of the defaults does not alter the
      // fonts handed to this synth.
      fonts = detail::defaultMidiFonts();
    }
    synth = std::make_unique<MidiSynth>((flags & kMidiNoFx) == 0, std::move(fonts));
  }
  // Checked before the source is built, because the sequencer drives the synth from its
  // constructor (seekTick(0) resets every channel).
  if (!synth->ok()) return fail(kErrInit, Handle(0));
  MidiSequencer::Options options;
  options.decayEnd = (flags & kMidiDecayEnd) != 0;
  options.endless = endless;
  auto source = std::make_unique<MidiSource>(std::move(song), std::move(synth), options);
  // Ownership moves into createStream on the next lines, so the plain pointer is kept to pass the
  // handle back. It is used only when a handle was returned; after a failure the source may
  // already be gone.
  MidiSource* raw = source.get();
  auto lock = lockEngine();
  const Handle h = detail::createStream(std::move(source), flags);
  if (h != 0) raw->setHandle(h);
  return h;
}

// Shared by the file and memory calls; `name` only labels the log lines. A parse error ends in
// kErrFileForm, whereas warnings are logged and the song still plays. The bytes are parsed before
// any synth is made, so bad data costs little.
Handle createFromBytes(const std::uint8_t* data, std::size_t bytes, std::uint32_t flags, const std::string& name) {
  const smf::Result r = smf::read(data, bytes);
  if (!r.ok()) {
    detail::log("MIDI file " + name + ": " + smf::errorText(r.error));
    return fail(kErrFileForm, Handle(0));
  }
  for (const std::string& w : r.file.warnings) detail::log("MIDI file " + name + ": " + w);
  auto song = std::make_shared<const MidiSong>(midiSongFromFile(r.file));
  return createFromSong(std::move(song), flags, false);
}

// Call with the engine lock held, and keep holding it while the pointer is in use. A stream whose
// source is of another kind gives null and kErrIllegalType.
MidiSource* midiSourceOf(Handle stream) {
  Source* s = detail::sourceOf(stream);
  if (!s) return nullptr;
  auto* m = dynamic_cast<MidiSource*>(s);
  if (!m) detail::setError(kErrIllegalType);
  return m;
}

// Turns public font handles into shared references, keeping the order, since findMidiPreset takes
// the first slot that has a preset. It reads the handle table, so the engine lock must be held. On
// a bad handle `list` may be partly filled and must be dropped.
bool resolveFonts(const std::vector<MidiFont>& fonts, detail::MidiFontList& list) {
  for (const MidiFont& f : fonts) {
    auto ref = detail::midiFontOf(f.font);
    if (!ref) return fail(kErrHandle, false);
    list.push_back({std::move(ref), f.preset, f.bank});
  }
  return true;
}

}  // namespace

Handle midiStreamCreateFile(const std::string& path, std::uint32_t flags) {
  std::vector<std::uint8_t> bytes;
  if (!readWholeFile(path, bytes)) return fail(kErrFileOpen, Handle(0));
  return createFromBytes(bytes.data(), bytes.size(), flags, path);
}

Handle midiStreamCreateMemory(const void* data, std::size_t bytes, std::uint32_t flags) {
  if (!data) return fail(kErrIllegalParam, Handle(0));
  return createFromBytes(static_cast<const std::uint8_t*>(data), bytes, flags, "in memory");
}

// Plays an empty song with the endless option, so the sequencer never reaches an end and
// lengthFrames gives -1. What sounds comes from events injected with midiStreamEvent.
Handle midiStreamCreate(int channels, std::uint32_t flags) {
  if (channels < 1 || channels > 16) return fail(kErrIllegalParam, Handle(0));
  return createFromSong(std::make_shared<const MidiSong>(), flags, true);
}

Handle midiStreamCreateEvents(const std::vector<MidiEvent>& events, int ppqn, std::uint32_t flags) {
  // The upper bound is the largest value of the 15-bit ticks-per-quarter field in a MIDI file
  // header.
  if (ppqn <= 0 || ppqn > 0x7FFF) return fail(kErrIllegalParam, Handle(0));
  auto song = std::make_shared<const MidiSong>(midiSongFromEvents(events.data(), events.size(), ppqn));
  return createFromSong(std::move(song), flags, false);
}

bool midiStreamEvent(Handle stream, int chan, std::uint32_t type, std::uint32_t param) {
  auto lock = lockEngine();
  MidiSource* m = midiSourceOf(stream);
  if (!m) return false;
  // kMidiEventEnd only closes event lists, so it cannot be injected. Types stop at 0xFF, the 8
  // bits midiSyncData has for them.
  if (chan < 0 || chan > 15 || type == kMidiEventEnd || type > 0xFF) return fail(kErrIllegalParam, false);
  // Goes straight to the sequencer's apply, without the filter that file events pass. A note-on
  // for key 60 at velocity 100 has param 60 + 100 * 256 = 25660.
  m->sequencer().inject(type, chan, param);
  detail::setError(kOk);
  return true;
}

std::int64_t midiStreamGetEvent(Handle stream, int chan, std::uint32_t type) {
  auto lock = lockEngine();
  MidiSource* m = midiSourceOf(stream);
  if (!m) return -1;
  const std::int64_t v = m->sequencer().eventValue(chan, type);
  // -1 covers a channel outside 0..15, a type that holds no value (such as a note), and a global
  // effect parameter that has not been set yet.
  if (v < 0) return fail(kErrIllegalParam, std::int64_t(-1));
  detail::setError(kOk);
  return v;
}

bool midiStreamGetEvents(Handle stream, int track, std::uint32_t type, std::vector<MidiEvent>& events) {
  auto lock = lockEngine();
  // Cleared before the checks, so a failed call leaves an empty list and not the caller's old
  // entries.
  events.clear();
  MidiSource* m = midiSourceOf(stream);
  if (!m) return false;
  const MidiSong& song = m->sequencer().song();
  if (track >= song.trackCount) return fail(kErrIllegalParam, false);
  for (const MidiSongItem& it : song.items) {
    // Type 0 selects every type, which works because kMidiEventEnd is 0, and a negative track
    // selects every track. Marks and SysEx items of the song are passed over.
    if (it.kind != MidiSongItem::Event || (type != 0 && it.type != type) || (track >= 0 && it.track != track)) continue;
    events.push_back(song.eventOf(it));
  }
  detail::setError(kOk);
  return true;
}

bool midiStreamGetMarks(Handle stream, int track, std::uint32_t type, std::vector<MidiMark>& marks) {
  auto lock = lockEngine();
  marks.clear();
  MidiSource* m = midiSourceOf(stream);
  if (!m) return false;
  // `type` indexes the marks array directly, so it must stay below the count; being unsigned, it
  // needs no lower check.
  if (type >= kMidiMarkTypeCount) return fail(kErrIllegalParam, false);
  for (const MidiMark& mark : m->sequencer().song().marks[type])
    if (track < 0 || mark.track == track) marks.push_back(mark);
  detail::setError(kOk);
  return true;
}

bool midiStreamGetMark(Handle stream, std::uint32_t type, std::uint32_t index, MidiMark& mark) {
  auto lock = lockEngine();
  MidiSource* m = midiSourceOf(stream);
  if (!m) return false;
  if (type >= kMidiMarkTypeCount) return fail(kErrIllegalParam, false);
  const auto& list = m->sequencer().song().marks[type];
  // The index counts through the marks of this type from all tracks, unlike midiStreamGetMarks
  // with a track given. `mark` is left as it was on failure.
  if (index >= list.size()) return fail(kErrIllegalParam, false);
  mark = list[index];
  detail::setError(kOk);
  return true;
}

bool midiStreamSetFilter(Handle stream, bool seeking, MidiFilterProc proc) {
  auto lock = lockEngine();
  MidiSource* m = midiSourceOf(stream);
  if (!m) return false;
  m->setFilter(std::move(proc), seeking);
  detail::setError(kOk);
  return true;
}

bool midiStreamSetChannelProc(Handle stream, int chan, MidiChannelProc proc) {
  auto lock = lockEngine();
  MidiSource* m = midiSourceOf(stream);
  if (!m) return false;
  if (chan < 0 || chan > 15) return fail(kErrIllegalParam, false);
  m->sequencer().synth().setChannelProc(chan, std::move(proc));
  detail::setError(kOk);
  return true;
}

Handle midiFontInitMemory(const void* data, std::size_t bytes, std::uint32_t flags) {
  // Null reports kErrFileForm, the same error as data too short to be a font. An empty file read
  // by midiFontInit may arrive here as a null pointer, so both cases end alike.
  if (!data) return fail(kErrFileForm, Handle(0));
  const auto* d = static_cast<const std::uint8_t*>(data);
  // The reader only borrows the caller's memory. That is enough because loadMidiFont reads during
  // the call only, so the buffer may be freed once this returns.
  return midiFontInitReader(bytes, [d](std::size_t offset, void* buffer, std::size_t count) {
    std::memcpy(buffer, d + offset, count);
    return true;
  }, flags);
}

Handle midiFontInitReader(std::size_t bytes, std::function<bool(std::size_t, void*, std::size_t)> read,
                          std::uint32_t flags) {
  int error = kOk;
  // Runs before the engine lock is taken: a large bank takes most of a second, and streams must go
  // on playing. The lock is needed only to enter the finished font in the handle table.
  auto font = detail::loadMidiFont(bytes, read, error);
  if (!font) return fail(error, Handle(0));
  auto lock = lockEngine();
  detail::setError(kOk);
  return detail::registerMidiFont(std::move(font));
}

Handle midiFontInit(const std::string& path, std::uint32_t flags) {
  std::vector<std::uint8_t> bytes;
  if (!readWholeFile(path, bytes)) return fail(kErrFileOpen, Handle(0));
  return midiFontInitMemory(bytes.data(), bytes.size(), flags);
}

// The font was already loaded when its handle was made, so this confirms the handle and nothing
// more; preset and bank are not examined.
bool midiFontLoad(Handle font, int preset, int bank) {
  auto lock = lockEngine();
  if (!detail::midiFontOf(font)) return fail(kErrHandle, false);
  detail::setError(kOk);
  return true;
}

bool midiFontUnload(Handle font, int preset, int bank) { return midiFontLoad(font, preset, bank); }

bool midiStreamLoadSamples(Handle stream) {
  auto lock = lockEngine();
  // Stream 0 is accepted without a lookup; any other handle must be a MIDI stream.
  if (stream != 0 && !midiSourceOf(stream)) return false;
  detail::setError(kOk);
  return true;
}

bool midiFontGetPreset(Handle font, int preset, int bank, std::string& name) {
  auto lock = lockEngine();
  auto ref = detail::midiFontOf(font);
  if (!ref) return fail(kErrHandle, false);
  name = detail::midiPresetName(*ref, preset, bank);
  // An empty name stands for "no such preset", including a program outside 0..127 or a bank
  // outside 0..16383. `name` has been overwritten by then.
  if (name.empty()) return fail(kErrIllegalParam, false);
  detail::setError(kOk);
  return true;
}

bool midiFontGetPresets(Handle font, std::vector<MidiPresetName>& presets) {
  auto lock = lockEngine();
  auto ref = detail::midiFontOf(font);
  if (!ref) return fail(kErrHandle, false);
  presets = detail::midiPresetList(*ref);
  detail::setError(kOk);
  return true;
}

// Drops the handle and the font's slots in the default list. Font lists already copied from there
// hold shared references, so the font data lives until the last of them goes.
bool midiFontFree(Handle font) {
  auto lock = lockEngine();
  if (!detail::unregisterMidiFont(font)) return fail(kErrHandle, false);
  detail::setError(kOk);
  return true;
}

bool midiStreamSetFonts(Handle stream, const std::vector<MidiFont>& fonts) {
  auto lock = lockEngine();
  detail::MidiFontList list;
  MidiSource* m = nullptr;
  // Stream 0 leaves `m` null, which below means the default list for streams created later.
  if (stream != 0 && !(m = midiSourceOf(stream))) return false;
  // All handles are resolved before anything is replaced, so one bad handle leaves the previous
  // list in force.
  if (!resolveFonts(fonts, list)) return false;
  if (m) m->sequencer().synth().setFonts(std::move(list));
  else detail::defaultMidiFonts() = std::move(list);
  detail::setError(kOk);
  return true;
}

}  // namespace zv::audio
