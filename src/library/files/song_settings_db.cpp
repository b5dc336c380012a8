/*
 * Moves the playback settings between the player's global state and a song's database row. Saving
 * turns the 16-channel arrays into comma lists, leaving out channels the user has not locked;
 * loading parses the lists and sets a lock for each value found. An empty item therefore means
 * "leave this channel alone" in both directions. Loading ends by applying the mixer, which must
 * come after the state has been filled.
 */
#include "library/files/song_settings_db.h"

#include "library/songs/song_store.h"
#include "playback/messages/log.h"
#include "playback/start/song_mixer.h"
#include "playback/state/player_state.h"

#include <cmath>

namespace zv {

namespace {

// For settings without a lock: all 16 channels get a value, so the list has no empty items.
template <typename Values>
TChannelValues all(const Values& values) {
  TChannelValues out;
  for (std::size_t i = 0; i < 16; ++i) out[i] = std::uint8_t(values[i]);
  return out;
}

// Channels without a lock stay empty. With only channel 3 locked at 64 the list starts ",,64," and
// the rest is commas.
template <typename Values, typename Locks>
TChannelValues locked(const Values& values, const Locks& locks) {
  TChannelValues out;
  for (std::size_t i = 0; i < 16; ++i)
    if (locks[i]) out[i] = std::uint8_t(values[i]);
  return out;
}

}  // namespace

QString ChannelListText(const TChannelValues& values) {
  QString text;
  for (const auto& v : values) {
    if (v) text += QString::number(*v);
    text += u',';
  }
  return text;
}

TChannelValues ReadChannelList(const QString& text) {
  TChannelValues out;
  // A list written by ChannelListText splits into 17 items, the last one empty after the final
  // comma; the limit of 16 drops it.
  const QStringList items = text.split(u',');
  for (qsizetype i = 0; i < std::min<qsizetype>(items.size(), 16); ++i) {
    const QString item = items[i].trimmed();
    if (item.isEmpty()) continue;
    bool ok = false;
    const int value = item.toInt(&ok);
    if (!ok) {
      LogTag(QStringLiteral("Channel item ignored"), QStringLiteral("%1: %2").arg(i + 1).arg(item));
      continue;
    }
    // Only the low byte is kept: 300 becomes 300 - 256 = 44.
    out[std::size_t(i)] = std::uint8_t(value);
  }
  return out;
}

bool SaveSongSettingsToDb(int SongID) {
  if (!SongStore) return false;
  // The row is loaded first so that columns not set below are written back with the values they
  // had.
  TZonvaleSong song = SongStore->LoadSong(SongID);
  if (song.ID == -1) return false;
  song.Transpose = KeyShift;
  song.GeneralVolume = SongVolume;
  // The factor is stored as a whole percentage: 1.25 becomes 125.
  song.TempoNew = int(std::lround(TempoFactor.load() * 100.0));
  song.Media1 = ExtraFilePath;
  song.StartPos = StartPositionMs;
  song.Volume = ChannelListText(all(ChannelVolume));
  song.Patch = ChannelListText(locked(ChannelProgram, ChannelProgramLock));
  // Both bank lists follow the program lock, since a bank is restored only together with its
  // program.
  song.MSB = ChannelListText(locked(ChannelBank, ChannelProgramLock));
  song.LSB = ChannelListText(locked(ChannelBankLSB, ChannelProgramLock));
  song.Balance = ChannelListText(locked(ChannelPan, ChannelPanLock));
  song.Reverb = ChannelListText(locked(ChannelReverb, ChannelReverbLock));
  song.Chorus = ChannelListText(locked(ChannelChorus, ChannelChorusLock));
  song.MaskChannels = ChannelListText(all(ChannelOutput));
  // The save window shows its error text when the row was not written.
  if (!SongStore->SaveSong(song)) return false;
  // The refresh hook may be unset; it runs only after the row was written.
  if (RefreshRowByID) RefreshRowByID(SongID);
  return true;
}

bool LoadSongSettingsFromDb(int SongID) {
  const TZonvaleSong song = SongStore ? SongStore->LoadSong(SongID) : TZonvaleSong{};
  const bool found = song.ID != -1;
  if (found) {
    KeyShift = song.Transpose;
    SavedKeyShift = song.Transpose;
    SongVolume = song.GeneralVolume;
    // A row without a tempo of its own (0 or empty) plays at the song's tempo, not at a standstill.
    TempoFactor = song.TempoNew > 0 ? song.TempoNew / 100.0 : 1.0;
    ExtraFilePath = song.Media1;
    StartPositionMs = song.StartPos;

    const TChannelValues volume = ReadChannelList(song.Volume);
    for (std::size_t i = 0; i < 16; ++i)
      if (volume[i]) ChannelVolume[i] = *volume[i];
    // The first channel's volume also sets the companion volume.
    if (volume[0]) CompanionVolume = *volume[0];
    // A value in the row locks its channel; a channel without one keeps both its lock and its
    // value.
    const auto lockAndSet = [](const TChannelValues& values, auto& lock, auto& target) {
      for (std::size_t i = 0; i < 16; ++i) {
        if (!values[i]) continue;
        lock[i] = 1;
        target[i] = *values[i];
      }
    };
    lockAndSet(ReadChannelList(song.Balance), ChannelPanLock, ChannelPan);
    lockAndSet(ReadChannelList(song.Reverb), ChannelReverbLock, ChannelReverb);
    lockAndSet(ReadChannelList(song.Chorus), ChannelChorusLock, ChannelChorus);
    const TChannelValues output = ReadChannelList(song.MaskChannels);
    for (std::size_t i = 0; i < 16; ++i)
      if (output[i]) ChannelOutput[i] = *output[i];
    const TChannelValues patch = ReadChannelList(song.Patch), msb = ReadChannelList(song.MSB),
                         lsb = ReadChannelList(song.LSB);
    for (std::size_t i = 0; i < 16; ++i) {
      // The program decides: without one the bank items are ignored, and with one a missing bank
      // item counts as 0.
      if (!patch[i]) continue;
      ChannelProgramLock[i] = 1;
      ChannelProgram[i] = *patch[i];
      ChannelBank[i] = msb[i].value_or(0);
      ChannelBankLSB[i] = lsb[i].value_or(0);
    }
  }
  ApplySongMixerSettings();
  return found;
}

}  // namespace zv
