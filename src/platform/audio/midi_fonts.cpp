// Font loading through memory callbacks and the shared host synth; see midi_fonts.h.
#include "midi_fonts.h"

#include "engine_internal.h"

#include <fluidsynth.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace zv::audio::detail {
namespace {

void fluidLog(int level, const char* message, void*) {
  if (level <= FLUID_ERR) std::fprintf(stderr, "fluidsynth: %s\n", message);
}

struct Settings {
  fluid_settings_t* settings;
  Settings() {
    fluid_set_log_function(FLUID_PANIC, fluidLog, nullptr);
    fluid_set_log_function(FLUID_ERR, fluidLog, nullptr);
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);  // e.g. a program the fonts lack: not our concern
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", kSampleRate);
    fluid_settings_setint(settings, "synth.audio-groups", 16);
    fluid_settings_setint(settings, "synth.audio-channels", 16);
    fluid_settings_setint(settings, "synth.threadsafe-api", 0);  // the engine lock serialises every call
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_settings_setint(settings, "synth.polyphony", 256);
    fluid_settings_setstr(settings, "synth.midi-bank-select", "gs");
  }
  ~Settings() { delete_fluid_settings(settings); }
};

// The font being loaded: FluidSynth opens it by name through our callbacks, which read it through
// the caller's reader (plain memory, or a stored form decoded as it is read).
// Each load has a name of its own: FluidSynth shares the samples of fonts whose name, time stamp and
// sample range match, which would give a second font of the same layout the first one's sounds.
struct MemoryFile {
  const FontReadFn* read;
  std::size_t size;
  std::size_t pos;
  std::string name;
};
MemoryFile* g_loading = nullptr;
std::uint64_t g_loads = 0;

void* memOpen(const char* name) {
  if (g_loading == nullptr || g_loading->name != name) return nullptr;
  g_loading->pos = 0;
  return g_loading;
}
int memRead(void* buf, fluid_long_long_t count, void* handle) {
  auto* f = static_cast<MemoryFile*>(handle);
  if (count < 0 || std::size_t(count) > f->size - f->pos) return FLUID_FAILED;
  if (!(*f->read)(f->pos, buf, std::size_t(count))) return FLUID_FAILED;
  f->pos += std::size_t(count);
  return FLUID_OK;
}
int memSeek(void* handle, fluid_long_long_t offset, int origin) {
  auto* f = static_cast<MemoryFile*>(handle);
  fluid_long_long_t base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? fluid_long_long_t(f->pos) : fluid_long_long_t(f->size);
  const fluid_long_long_t to = base + offset;
  if (to < 0 || to > fluid_long_long_t(f->size)) return FLUID_FAILED;
  f->pos = std::size_t(to);
  return FLUID_OK;
}
fluid_long_long_t memTell(void* handle) { return fluid_long_long_t(static_cast<MemoryFile*>(handle)->pos); }
int memClose(void*) { return FLUID_OK; }

// The synth that owns every loaded font; it never renders.
struct HostSynth {
  fluid_synth_t* synth = nullptr;
  HostSynth() {
    synth = new_fluid_synth(midiSynthSettings());
    if (synth == nullptr) return;
    fluid_sfloader_t* loader = new_fluid_defsfloader(midiSynthSettings());
    fluid_sfloader_set_callbacks(loader, memOpen, memRead, memSeek, memTell, memClose);
    fluid_synth_add_sfloader(synth, loader);
  }
  ~HostSynth() {
    if (synth) delete_fluid_synth(synth);
  }
};

// Loading a large bank takes most of a second: it runs under this lock, never the engine's, so
// that playing streams go on meanwhile.
std::mutex& hostMutex() {
  static std::mutex m;
  return m;
}

std::shared_ptr<HostSynth> hostSynth() {
  static std::shared_ptr<HostSynth> host = std::make_shared<HostSynth>();
  return host;
}

std::map<Handle, MidiFontRef>& fontTable() {
  static std::map<Handle, MidiFontRef> table;
  return table;
}

bool isSoundFont(std::size_t bytes, const FontReadFn& read) {
  std::uint8_t d[12];
  return bytes >= 12 && read(0, d, 12) && std::memcmp(d, "RIFF", 4) == 0 && std::memcmp(d + 8, "sfbk", 4) == 0;
}

}  // namespace

struct MidiFontData {
  std::shared_ptr<HostSynth> host;  // outlives the font
  fluid_sfont_t* sfont = nullptr;
  int id = -1;
  ~MidiFontData() {
    std::lock_guard lock(hostMutex());
    if (host && host->synth && id >= 0) fluid_synth_sfunload(host->synth, id, 0);
  }
};

fluid_settings_t* midiSynthSettings() {
  static Settings s;
  return s.settings;
}

MidiFontRef loadMidiFont(std::size_t bytes, const FontReadFn& read, int& error) {
  error = kOk;
  if (!read || !isSoundFont(bytes, read)) {
    error = kErrFileForm;
    return nullptr;
  }
  std::lock_guard lock(hostMutex());
  auto host = hostSynth();
  if (!host->synth) {
    error = kErrInit;
    return nullptr;
  }
  MemoryFile file{&read, bytes, 0, "zv-memory-font-" + std::to_string(++g_loads)};
  g_loading = &file;
  // The loader checks the samples in an OpenMP team whose threads then spin waiting for more work:
  // measured, that costs several times the checks' own CPU, and under load also time. One thread here.
  const int team = setOpenMpThreads(1);
  const int id = fluid_synth_sfload(host->synth, file.name.c_str(), 0);
  setOpenMpThreads(team);
  g_loading = nullptr;
  if (id < 0) {
    error = kErrFileForm;
    return nullptr;
  }
  auto font = std::make_shared<MidiFontData>();
  font->host = host;
  font->id = id;
  font->sfont = fluid_synth_get_sfont_by_id(host->synth, id);
  return font;
}

fluid_preset_t* findMidiPreset(const MidiFontList& fonts, int bank, int program) {
  for (const MidiFontSlot& slot : fonts) {
    if (!slot.font || !slot.font->sfont) continue;
    fluid_preset_t* p = nullptr;
    if (slot.preset < 0) {
      if (bank - slot.bank >= 0) p = fluid_sfont_get_preset(slot.font->sfont, bank - slot.bank, program);
    } else if (slot.preset == program) {
      p = fluid_sfont_get_preset(slot.font->sfont, slot.bank, program);
    }
    if (p) return p;
  }
  return nullptr;
}

std::string midiPresetName(const MidiFontData& font, int program, int bank) {
  if (!font.sfont || program < 0 || program > 127 || bank < 0 || bank > 16383) return {};
  fluid_preset_t* p = fluid_sfont_get_preset(font.sfont, bank, program);
  const char* name = p ? fluid_preset_get_name(p) : nullptr;
  return name ? std::string(name) : std::string();
}

std::vector<MidiPresetName> midiPresetList(const MidiFontData& font) {
  std::vector<MidiPresetName> list;
  if (!font.sfont) return list;
  fluid_sfont_iteration_start(font.sfont);
  while (fluid_preset_t* p = fluid_sfont_iteration_next(font.sfont)) {
    const char* name = fluid_preset_get_name(p);
    list.push_back({fluid_preset_get_num(p), fluid_preset_get_banknum(p), name ? name : ""});
  }
  return list;
}

Handle registerMidiFont(MidiFontRef font) {
  const Handle h = nextHandle();
  fontTable()[h] = std::move(font);
  return h;
}

MidiFontRef midiFontOf(Handle font) {
  auto it = fontTable().find(font);
  return it == fontTable().end() ? nullptr : it->second;
}

bool unregisterMidiFont(Handle font) {
  auto& defaults = defaultMidiFonts();
  auto it = fontTable().find(font);
  if (it == fontTable().end()) return false;
  std::erase_if(defaults, [&](const MidiFontSlot& s) { return s.font == it->second; });
  fontTable().erase(it);
  return true;
}

MidiFontList& defaultMidiFonts() {
  static MidiFontList list;
  return list;
}

}  // namespace zv::audio::detail
