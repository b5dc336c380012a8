// The synth's four sound banks beside the program: loaded (unscrambled in memory), made the default
// fonts of every MIDI stream, and read for the names of their instruments and drum kits.
#pragma once

#include "platform/audio/midi.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace zv {

inline constexpr std::array<const char*, 4> kSoundBankFiles{"H_dataI.gsf2", "H_dataD.gsf2", "H_dataB.gsf2",
                                                            "H_dataAurelM.gsf2"};
inline int SoundBankCount = 4;
inline std::array<audio::MidiFont, 4> SoundFonts{};

// Where the program's own files lie; empty means the executable's folder (tests set it).
inline QString AppFolder;
QString GetAppFilePath(const QString& name);

// The file's bytes, unscrambled; empty when the file cannot be read.
std::vector<std::uint8_t> LoadSoundBankFile(const QString& path);
// A synth font from a bank file, unscrambled while the synth reads it; 0 when it cannot be loaded.
audio::Handle LoadSoundBankFont(const QString& path);
// True when every bank needed was loaded and made the default fonts.
bool LoadSoundBanks();
// The same load with the files read on a worker thread, so that the start-up goes on meanwhile; the
// rest of the load runs on the GUI thread at the first WaitForSoundBanks (or once the worker is done).
void StartLoadingSoundBanks();
// Waits for a load started by StartLoadingSoundBanks and finishes it; at once when none is under way.
// Returns what LoadSoundBanks would. Anything that uses the banks (a MIDI stream, their names) waits
// first; so do a new load and FreeSoundBanks. GUI thread only.
bool WaitForSoundBanks();
void FreeSoundBanks();
// PatchNames, DrumKitNames and InstrumentFamilyTable from the loaded fonts.
void readsoundSname();

}  // namespace zv
