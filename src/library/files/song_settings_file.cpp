/*
 * Carries the playback settings of a song through a fixed-size binary record. Capturing copies the
 * player's state into the shared SongSettings buffer, the save routines write a record's raw
 * bytes, and applying reads a file back into that buffer and spreads it over the player. In the
 * program and effect arrays 255 means "not set", so a stored 255 clears the channel's lock while
 * other values set it. CaptureSongSettings has to run before the SaveSongSettingsFile that takes
 * only a path, as that one writes whatever the buffer holds.
 */
#include "library/files/song_settings_file.h"

#include "library/lists/current_list.h"
#include "library/windows/interface_utils.h"
#include "playback/files/file_error.h"
#include "playback/files/whole_file.h"
#include "playback/messages/log.h"
#include "playback/start/song_mixer.h"
#include "playback/state/paths.h"
#include "playback/state/player_state.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <cstring>

namespace zv {

namespace {

// Copies the record's memory as it stands, so T must be a packed plain struct without pointers,
// and its layout is the file format.
template <typename T>
QByteArray recordBytes(const T& record) {
  return QByteArray(reinterpret_cast<const char*>(&record), qsizetype(sizeof(T)));
}

const QString kLinkedFilePrefix = QStringLiteral("%linked_file%\\");

// "%linked_file%\name" names a file in "list99" beside the song's folder.
QString resolveLinkedFile(const QString& stored, const QString& songFile) {
  // Goes up two levels: for "/music/list1/a.mid" the parent is "/music", and the stored name
  // "words.txt" gives "/music/list99/words.txt".
  const QString parent = QFileInfo(QFileInfo(songFile).absolutePath()).absolutePath();
  QString folder = parent;
  // A parent that is the root already ends in a slash and must not get a second one.
  if (!folder.endsWith(u'/')) folder += u'/';
  return folder + QStringLiteral("list99/") + stored.mid(kLinkedFilePrefix.size()).left(255);
}

}  // namespace

// Stops at the first NUL or, in a completely filled field, after 1024 units.
QString SettingsText(const std::array<char16_t, 1024>& field) {
  qsizetype n = 0;
  while (n < qsizetype(field.size()) && field[std::size_t(n)] != 0) ++n;
  return QString::fromUtf16(field.data(), n);
}

// Clears the field first so that nothing of a longer earlier text remains. A text of 1024 units or
// more is cut and has no NUL, which SettingsText allows for.
void SetSettingsText(std::array<char16_t, 1024>& field, const QString& text) {
  field.fill(0);
  const qsizetype n = std::min<qsizetype>(text.size(), qsizetype(field.size()));
  std::memcpy(field.data(), text.utf16(), std::size_t(n) * sizeof(char16_t));
}

void CaptureSongSettings() {
  // Built in a local record whose defaults cover the fields not set here, then copied over the
  // shared buffer in one go.
  Tzvsongsettings s;
  TzvsongsettingsCompat& c = s.compat;
  // The offset lets a byte hold negative shifts: -3 is stored as 97, and loading takes 100 off
  // again.
  c.tone = std::uint8_t(KeyShift + 100);
  c.volume = std::uint8_t(SongVolume);
  c.tempo = std::uint8_t(std::lround(TempoFactor.load() * 100.0));
  c.extravalue = 0;
  SetSettingsText(c.exfileName, ExtraFilePath);
  for (std::size_t i = 0; i < 16; ++i) {
    c.trvol[i] = ChannelVolume[i];
    // One lock governs program and both bank bytes, so all three are stored or all three are 255.
    const bool program = ChannelProgramLock[i] != 0;
    c.trpatch[i] = program ? std::uint8_t(ChannelProgram[i]) : 255;
    c.trmsb[i] = program ? std::uint8_t(ChannelBank[i]) : 255;
    c.trlsb[i] = program ? std::uint8_t(ChannelBankLSB[i]) : 255;
    s.trpan[i] = ChannelPanLock[i] ? std::uint8_t(ChannelPan[i]) : 255;
    s.trrev[i] = ChannelReverbLock[i] ? std::uint8_t(ChannelReverb[i]) : 255;
    s.trcho[i] = ChannelChorusLock[i] ? std::uint8_t(ChannelChorus[i]) : 255;
  }
  for (auto* unused : {&s.trunused1, &s.trunused2, &s.trunused3, &s.trunused4, &s.trunused5}) unused->fill(255);
  SongSettings = s;
}

void SaveSongSettingsFile(const QString& Path) { ReplaceFileContents(Path, recordBytes(SongSettings)); }

void SaveSongSettingsCompatFile(const QString& Path) { ReplaceFileContents(Path, recordBytes(SongSettingsCompat)); }

void SaveSongSettingsFile(const QString& Path, const Tzvsongsettings& Record) {
  ReplaceFileContents(Path, recordBytes(Record));
}

void SaveSongSettingsCompatFile(const QString& Path, const TzvsongsettingsCompat& Record) {
  ReplaceFileContents(Path, recordBytes(Record));
}

// Reads at most one record, so extra bytes at the end are ignored. The length is checked before
// the copy, so a short file, such as one in the 2,120-byte compatible form, leaves SongSettings as
// it was.
void LoadSongSettingsFile(const QString& Path) {
  const QByteArray bytes = ReadFileRange(Path, 0, qint64(sizeof(Tzvsongsettings)));
  if (bytes.size() < qsizetype(sizeof(Tzvsongsettings)))
    throw FileError(QStringLiteral("Settings file too short (%1 bytes): %2").arg(bytes.size()).arg(Path));
  std::memcpy(&SongSettings, bytes.constData(), sizeof(Tzvsongsettings));
}

Tzvsongsettings SongSettingsFromCompat(const TzvsongsettingsCompat& Compat) {
  Tzvsongsettings s;
  s.compat = Compat;
  // These arrays start as 0, which would be applied as a real value and lock each channel; 255
  // leaves them unset.
  for (auto* bytes : {&s.trpan, &s.trrev, &s.trcho, &s.trunused1, &s.trunused2, &s.trunused3, &s.trunused4,
                      &s.trunused5})
    bytes->fill(255);
  return s;
}

// The slot counts from 0 and the name from 1, with two digits: slot 0 of "song.mid" gives
// "song.mid_01.zvs". Only the suffix goes through arg, so a percent sign in the song's name is
// left alone.
QString SlotSongSettingsPath(const QString& songFile, int slot) {
  return QDir(StoreFolder).filePath(QFileInfo(songFile).fileName() + QStringLiteral("_%1.zvs").arg(slot + 1, 2, 10, QLatin1Char('0')));
}

// Only the file name counts, so songs of the same name in different folders share one settings
// file.
QString PlainSongSettingsPath(const QString& songFile) {
  return QDir(StoreFolder).filePath(QFileInfo(songFile).fileName() + QStringLiteral(".zvs"));
}

void ApplySavedSongSettings() {
  QString path = SlotSongSettingsPath(CurrentSong.filename, CurrentSonglist);
  if (!QFileInfo::exists(path)) path = PlainSongSettingsPath(CurrentSong.filename);
  LogMsg(path);
  if (QFileInfo::exists(path)) {
    try {
      // Raises before any player variable is touched, so a file that fails to load changes none of
      // them.
      LoadSongSettingsFile(path);
      LogTag(QStringLiteral("Exist"), path);
      const Tzvsongsettings& s = SongSettings;
      const TzvsongsettingsCompat& c = s.compat;
      KeyShift = int(c.tone) - 100;
      SavedKeyShift = KeyShift;
      SongVolume = c.volume;
      LogInt(QStringLiteral("song_volume"), SongVolume);
      TempoFactor = c.tempo > 0 ? c.tempo / 100.0 : 1.0;  // tempo 0 would stop the song
      ExtraFilePath = TrimControlChars(SettingsText(c.exfileName));
      // The prefix stands for a folder that depends on where the song lies, so it is resolved
      // against the current song at each load.
      if (ExtraFilePath.startsWith(kLinkedFilePrefix)) {
        LogTag(QStringLiteral("%linked_file%"), ExtraFilePath);
        ExtraFilePath = resolveLinkedFile(ExtraFilePath, CurrentSong.filename);
      }
      for (std::size_t i = 0; i < 16; ++i) {
        // Without a stored program the lock is cleared and the bank returns to 0; ChannelProgram
        // itself keeps its value.
        if (c.trpatch[i] == 255) {
          ChannelProgramLock[i] = 0;
          ChannelBank[i] = 0;
          ChannelBankLSB[i] = 0;
        } else {
          ChannelProgram[i] = c.trpatch[i];
          // A program may come without a bank; 255 then becomes 0 and is not passed on as a bank
          // number.
          ChannelBank[i] = c.trmsb[i] == 255 ? 0 : c.trmsb[i];
          ChannelBankLSB[i] = c.trlsb[i] == 255 ? 0 : c.trlsb[i];
          ChannelProgramLock[i] = 1;
        }
        const auto effect = [i](std::uint8_t stored, auto& lock, auto& value) {
          if (stored == 255) {
            lock[i] = 0;
          } else {
            lock[i] = 1;
            value[i] = stored;
          }
        };
        effect(s.trpan[i], ChannelPanLock, ChannelPan);
        effect(s.trrev[i], ChannelReverbLock, ChannelReverb);
        effect(s.trcho[i], ChannelChorusLock, ChannelChorus);
        // Volume has no lock and no "not set" mark, so the stored byte is taken as it is.
        ChannelVolume[i] = c.trvol[i];
      }
    } catch (const FileError& e) {
      // The song still plays with what it had; the user's file stays for another try.
      LogTag(QStringLiteral("Settings file not loaded"), e.message());
    }
  }
  // Outside the file test, so the mixer is also applied when no file exists or loading failed.
  ApplySongMixerSettings();
}

}  // namespace zv
