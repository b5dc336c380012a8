// The settings file of a song played from a folder (".zvs" in the STORE folder): the record, byte for
// byte as stored, taking the player's state into it, writing and reading it, and applying it at start.
#pragma once

#include <QString>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace zv {

static_assert(std::endian::native == std::endian::little, "the records are stored in the machine's byte order");

#pragma pack(push, 1)
// The shorter form that older readers and the web service take.
struct TzvsongsettingsCompat {
  std::uint8_t tone = 100;  // key shift + 100
  std::uint8_t tempo = 100;  // percent of the song's own tempo
  std::uint8_t volume = 100;
  std::array<std::uint8_t, 16> trvol{};
  std::array<std::uint8_t, 16> trpatch{};  // 255: not set by the user
  std::array<std::uint8_t, 16> trmsb{};
  std::array<std::uint8_t, 16> trlsb{};
  std::uint8_t padding = 0;
  std::int32_t extravalue = 0;
  std::array<char16_t, 1024> exfileName{};  // NUL-terminated when shorter
};

struct Tzvsongsettings {
  TzvsongsettingsCompat compat;
  std::array<std::uint8_t, 16> trpan{};  // 255: not set
  std::array<std::uint8_t, 16> trrev{};
  std::array<std::uint8_t, 16> trcho{};
  std::array<std::uint8_t, 16> trunused1{}, trunused2{}, trunused3{}, trunused4{}, trunused5{};
  std::int32_t valueint1 = 0, valueint2 = 0, valueint3 = 0, valueint4 = 0;
  std::array<char16_t, 1024> valuestr1{};
  std::array<char16_t, 1024> valuestr2{};
};
#pragma pack(pop)

static_assert(sizeof(TzvsongsettingsCompat) == 2120);
static_assert(offsetof(TzvsongsettingsCompat, trvol) == 3 && offsetof(TzvsongsettingsCompat, trpatch) == 19);
static_assert(offsetof(TzvsongsettingsCompat, trmsb) == 35 && offsetof(TzvsongsettingsCompat, trlsb) == 51);
static_assert(offsetof(TzvsongsettingsCompat, extravalue) == 68 && offsetof(TzvsongsettingsCompat, exfileName) == 72);
static_assert(sizeof(Tzvsongsettings) == 6360);
static_assert(offsetof(Tzvsongsettings, trpan) == 2120 && offsetof(Tzvsongsettings, trrev) == 2136);
static_assert(offsetof(Tzvsongsettings, trcho) == 2152 && offsetof(Tzvsongsettings, trunused1) == 2168);
static_assert(offsetof(Tzvsongsettings, trunused5) == 2232 && offsetof(Tzvsongsettings, valueint1) == 2248);
static_assert(offsetof(Tzvsongsettings, valueint4) == 2260 && offsetof(Tzvsongsettings, valuestr1) == 2264);
static_assert(offsetof(Tzvsongsettings, valuestr2) == 4312);

// The buffers of the file routines.
inline Tzvsongsettings SongSettings;
inline TzvsongsettingsCompat SongSettingsCompat;

// SongSettings from the player's key, tempo, volume, linked file and per-channel mixer.
void CaptureSongSettings();

// Write SongSettings (6,360 bytes) or SongSettingsCompat (2,120 bytes) as the whole file, through a
// temporary file; raise FileError when it cannot be written (the old file stays whole).
void SaveSongSettingsFile(const QString& Path);
void SaveSongSettingsCompatFile(const QString& Path);
// The same for a record of the caller's own (worker threads).
void SaveSongSettingsFile(const QString& Path, const Tzvsongsettings& Record);
void SaveSongSettingsCompatFile(const QString& Path, const TzvsongsettingsCompat& Record);

// Reads one full record into SongSettings; raises FileError for a shorter or unreadable file.
void LoadSongSettingsFile(const QString& Path);

// The compatible form widened: the effects and spare bytes not set (255), numbers 0, texts empty.
Tzvsongsettings SongSettingsFromCompat(const TzvsongsettingsCompat& Compat);

// The two names of the current song's settings file in StoreFolder: for the open songlist slot
// ("<file>.<ext>_NN.zvs") and the plain one ("<file>.<ext>.zvs").
QString SlotSongSettingsPath(const QString& songFile, int slot);
QString PlainSongSettingsPath(const QString& songFile);

// Applies the current song's settings file (the slot's, else the plain one) to the player, then the mixer
// settings to what plays. A file that cannot be read is logged and left in place; the song plays on.
void ApplySavedSongSettings();

// Text of a UTF-16 field up to its first NUL.
QString SettingsText(const std::array<char16_t, 1024>& field);
void SetSettingsText(std::array<char16_t, 1024>& field, const QString& text);

}  // namespace zv
