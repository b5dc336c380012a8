// The playback settings of a database song kept in its SONGS row: the player's state written into the
// row and read back, with the per-channel lists ("value," per channel, "," alone for a channel not set).
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace zv {

using TChannelValues = std::array<std::optional<std::uint8_t>, 16>;

// "v1,v2,,v4,..." for channels 1..16: always 16 commas.
QString ChannelListText(const TChannelValues& values);
// Item i of the list for channel i + 1; an empty or missing item is no value. An item that is not a
// decimal number counts as empty (logged); values are kept as bytes.
TChannelValues ReadChannelList(const QString& text);

// Writes key, volume, tempo, start point, linked file and the channel lists into the row of SongID.
// False when there is no such row or it cannot be written; on success the database window refreshes
// the row.
bool SaveSongSettingsToDb(int SongID);

// Reads them back into the player (locks are set, never cleared; a tempo of 0 or none keeps the song's
// own); then the mixer settings are applied to what plays, also when the row is missing (False, the state
// as it was).
bool LoadSongSettingsFromDb(int SongID);

}  // namespace zv
