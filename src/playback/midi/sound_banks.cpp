#include "sound_banks.h"

#include "bank_scramble.h"
#include "../gui/gui_thread.h"
#include "instrument_names.h"
#include "../messages/log.h"
#include "../state/options.h"
#include "../gui/parallel_for.h"
#include "../state/run_mode.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <thread>
#include <unordered_map>

namespace zv {

namespace {

// Reads this large are unscrambled on several cores, in pieces of whole 64-byte key blocks.
constexpr std::size_t kParallelUnscrambleBytes = std::size_t(4) << 20;
constexpr std::size_t kUnscrambleGrain = std::size_t(1) << 16;

// The preset names of the loaded fonts, read once per load: [font][bank * 128 + program].
using PresetNames = std::array<std::unordered_map<int, QString>, 4>;

PresetNames readPresetNames() {
  PresetNames names;
  for (int f = 0; f < 4; ++f) {
    std::vector<audio::MidiPresetName> presets;
    if (!SoundFonts[std::size_t(f)].font || !audio::midiFontGetPresets(SoundFonts[std::size_t(f)].font, presets)) continue;
    for (const auto& p : presets)
      names[std::size_t(f)].emplace(p.bank * 128 + p.program, QString::fromLatin1(p.name.c_str()).trimmed());
  }
  return names;
}

// Appends (program, bank) to a family row's list; a row holds at most 128.
void addToFamily(int column, int& fill, int program, int bank) {
  if (fill >= 128) return;
  InstrumentFamilyTable[std::size_t(fill)][std::size_t(column)] = {std::uint8_t(program), std::uint8_t(bank)};
  ++fill;
}

// Fills `to` with `count` bytes of the file from `offset`; false on a short read or an error.
bool readAt(int fd, std::uint8_t* to, std::size_t count, std::size_t offset) {
  while (count > 0) {
    const ssize_t got = ::pread(fd, to, count, off_t(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    to += got;
    offset += std::size_t(got);
    count -= std::size_t(got);
  }
  return true;
}

// The synth's buffer for the sample data is fresh memory most of a bank's size: in huge pages it is
// made ready in a few hundred faults instead of tens of thousands, most of the load's time on a
// virtual machine. Only advice: the kernel may keep small pages.
void adviseHugePages(void* buffer, std::size_t count) {
  constexpr std::uintptr_t kPage = 4096;
  const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(buffer) + kPage - 1) & ~(kPage - 1);
  const std::uintptr_t until = (reinterpret_cast<std::uintptr_t>(buffer) + count) & ~(kPage - 1);
  if (until > from) ::madvise(reinterpret_cast<void*>(from), until - from, MADV_HUGEPAGE);
}

}  // namespace

QString GetAppFilePath(const QString& name) {
  const QString folder = AppFolder.isEmpty() ? QCoreApplication::applicationDirPath() : AppFolder;
  return QDir(folder).filePath(name);
}

std::vector<std::uint8_t> LoadSoundBankFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly) || f.size() <= 0) return {};
  // Unscrambled straight from the mapped file: one pass over the bytes instead of a read and a pass.
  const qint64 size = f.size();
  const uchar* mapped = f.map(0, size);
  if (!mapped) return {};
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  ScrambleBankCopy(mapped, bytes.data(), bytes.size());
  f.unmap(const_cast<uchar*>(mapped));
  return bytes;
}

audio::Handle LoadSoundBankFont(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly) || f.size() <= 0) return 0;
  const qint64 size = f.size();
  const uchar* mapped = f.map(0, size);
  if (!mapped) return 0;
  const int fd = f.handle();
  LogMsg("sf put in mem");
  // The synth reads the font through us and we unscramble as it reads: one pass, no second copy. Its
  // many small reads come from the mapped file; the sample data comes in one read of most of the file,
  // read straight into the synth's buffer (no fault per page of the mapping) and unscrambled there in
  // slices side by side.
  const audio::Handle font = audio::midiFontInitReader(std::size_t(size), [mapped, fd](std::size_t offset, void* buffer, std::size_t count) {
    auto* to = static_cast<std::uint8_t*>(buffer);
    if (count < kParallelUnscrambleBytes) {
      ScrambleBankCopy(mapped + offset, to, count, offset);
      return true;
    }
    adviseHugePages(buffer, count);
    if (!readAt(fd, to, count, offset)) return false;
    ParallelFor(count / kUnscrambleGrain + 1, 1, [&](std::size_t begin, std::size_t end) {
      const std::size_t from = begin * kUnscrambleGrain, until = std::min(count, end * kUnscrambleGrain);
      if (from < until) ScrambleBankCopy(to + from, to + from, until - from, offset + from);
    });
    return true;
  }, 0);
  f.unmap(const_cast<uchar*>(mapped));
  return font;
}

namespace {

// The load started at start-up: a worker reads the bank files into fonts while the window is built.
// Until it is joined only the worker touches SoundFonts; the rest of the load runs on the GUI thread.
struct BankLoader {
  std::thread worker;
  bool pending = false;  // started and not yet finished on the GUI thread
  bool result = false;   // of the last finished load
  ~BankLoader() {
    if (worker.joinable()) worker.join();  // a program that ends without the window's own wait
  }
};
BankLoader& bankLoader() {
  static BankLoader loader;
  return loader;
}

void loadBankFonts() {
  for (int i = 0; i < SoundBankCount; ++i) {
    SoundFonts[std::size_t(i)].font = LoadSoundBankFont(GetAppFilePath(kSoundBankFiles[std::size_t(i)]));
    LogMsg("init sfont");
  }
  audio::midiStreamLoadSamples(0);
}

// Everything but the files' reading: false (already reported) when a bank is missing.
bool finishLoadingBanks() {
  for (int i = 0; i < SoundBankCount; ++i) {
    if (!SoundFonts[std::size_t(i)].font) {
      ShowInfoMessage("Error loading internal sounds. Reinstall the app");
      return false;
    }
  }
  std::vector<audio::MidiFont> fonts;
  for (int i = 0; i < SoundBankCount; ++i) {
    SoundFonts[std::size_t(i)].preset = -1;
    SoundFonts[std::size_t(i)].bank = 0;
    fonts.push_back(SoundFonts[std::size_t(i)]);
  }
  audio::midiStreamSetFonts(0, fonts);
  for (int i = 0; i < SoundBankCount; ++i)
    if (audio::midiFontLoad(SoundFonts[std::size_t(i)].font, -1, -1)) LogInt("Sfload OK", i);
  readsoundSname();
  return true;
}

// The bank count for this run; false when the built-in synth is off (nothing to load).
bool prepareLoad() {
  FreeSoundBanks();  // after any load under way
  if (HostedMode) {
    SoundBankCount = 2;
  } else {
    const QString extra = GetAppFilePath(kSoundBankFiles[2]);
    LogMsg(QFileInfo::exists(extra) ? "sbankdrum EXIST" : "sbankdrum NOT EXIST");
    LogMsg(extra);
    SoundBankCount = 4;
  }
  return USE_ZSE;
}

}  // namespace

void FreeSoundBanks() {
  WaitForSoundBanks();
  for (auto& f : SoundFonts) {
    if (f.font) {
      audio::midiFontUnload(f.font, -1, 0);
      audio::midiFontFree(f.font);
    }
    f = audio::MidiFont{};
  }
  bankLoader().result = false;
}

bool LoadSoundBanks() {
  if (!prepareLoad()) return false;
  loadBankFonts();
  return bankLoader().result = finishLoadingBanks();
}

void StartLoadingSoundBanks() {
  if (!prepareLoad()) return;
  BankLoader& loader = bankLoader();
  try {
    loader.worker = std::thread([] {
      pthread_setname_np(pthread_self(), "zv-bank-load");  // by name in a profile; the idle benchmark waits for it
      loadBankFonts();
      // A missing bank is reported as soon as the load is over, even if no song asks for the banks.
      PostToGui([] { WaitForSoundBanks(); });
    });
  } catch (const std::system_error&) {
    loadBankFonts();  // no thread to be had: the load runs here
  }
  loader.pending = true;
}

bool WaitForSoundBanks() {
  BankLoader& loader = bankLoader();
  if (!loader.pending) return loader.result;
  if (loader.worker.joinable()) loader.worker.join();
  loader.pending = false;
  return loader.result = finishLoadingBanks();
}

void readsoundSname() {
  const PresetNames names = readPresetNames();
  const auto presetName = [&names](int font, int program, int bank) {
    const auto& map = names[std::size_t(font)];
    const auto it = map.find(bank * 128 + program);
    return it == map.end() ? QString() : it->second;
  };
  ClearInstrumentFamilyTable();
  LogMsg("readsoundSname start");
  const bool all = SoundBankCount > 3;
  for (int p = 0; p < 128; ++p) {
    const int family = p / 8;
    int fill = 0;
    // Rows of a family fill from the top: find where this program's family list goes on.
    while (fill < 128 && InstrumentFamilyTable[std::size_t(fill)][std::size_t(family)].Program != 255) ++fill;
    const auto store = [&](int bank, const QString& name) {
      PatchNames[std::size_t(p * 256 + bank)] = name;
      if (name.size() > 2) addToFamily(family, fill, p, bank);
    };
    for (int b = 0; b < 64; ++b) store(b, presetName(0, p, b));
    if (all) {
      for (int b = 64; b < 128; ++b) {
        const QString name = presetName(3, p, b);
        PatchNames[std::size_t(p * 256 + b)] = name.isEmpty() ? QString() : "*" + name;
        if (!name.isEmpty() && name.size() + 1 > 2) addToFamily(family, fill, p, b);
      }
      for (int b = 1; b < 128; ++b) {
        const QString name = presetName(2, p, b);
        if (name.size() > 2) {
          PatchNames[std::size_t(p * 256 + b)] = name;
          addToFamily(family, fill, p, b);
        }
      }
    }
  }
  int kitRow = 0;
  const auto kit = [&](int k, const QString& name) {
    DrumKitNames[std::size_t(k)] = name;
    if (name.size() > 2 && kitRow < 256) InstrumentFamilyTable[std::size_t(kitRow++)][128] = {std::uint8_t(k), 0};
  };
  for (int k = 0; k < 72; ++k) kit(k, presetName(1, k, 128));
  if (all) {
    for (int k = 72; k < 96; ++k) kit(k, presetName(2, k, 128));
    for (int k = 96; k < 128; ++k) {
      const QString name = presetName(3, k, 128);
      kit(k, name.isEmpty() ? QString() : "*" + name);
    }
  }
}

}  // namespace zv
