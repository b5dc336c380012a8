/*
 * Changes the shared player globals where a plain assignment is not enough. Clearing the song and
 * switching the video mode also call the shell or media services. The played-song set holds marks
 * only between its creation and release.
 */
#include "player_state.h"

#include "../services/media_services.h"
#include "options.h"
#include "../services/shell_services.h"

#include <algorithm>

namespace zv {

void ResetChannelMixer() {
  for (int ch = 0; ch < 16; ++ch) {
    ChannelProgram[ch] = 255;
    ChannelVolume[ch] = 100;
    ChannelBank[ch] = 0;
    ChannelBankLSB[ch] = 0;
    ChannelEffect[ch] = 0;
    ChannelReverb[ch] = 0;
    ChannelChorus[ch] = 0;
    ChannelPan[ch] = 64;
    ChannelOutput[ch] = 0;
    ChannelProgramLock[ch] = 0;
    ChannelPanLock[ch] = 0;
    ChannelChorusLock[ch] = 0;
    ChannelReverbLock[ch] = 0;
  }
}

// The extra element lets id 20000000 itself be marked; a repeated call wipes earlier marks.
void CreatePlayedSongSet() { PlayedSongIds.assign(std::size_t(kPlayedSongIdLimit) + 1, false); }

// Swapping with an empty temporary drops the storage too; afterwards marks are ignored and lookups
// give false.
void FreePlayedSongSet() { std::vector<bool>().swap(PlayedSongIds); }

void MarkSongPlayed(int id) {
  if (id >= 0 && std::size_t(id) < PlayedSongIds.size()) PlayedSongIds[std::size_t(id)] = true;
}

bool SongWasPlayed(int id) { return id >= 0 && std::size_t(id) < PlayedSongIds.size() && PlayedSongIds[std::size_t(id)]; }

void ClearCurrentSong() {
  CurrentSong = MEDIA_FILE{};
  Shell().SetCurrentCaptions(QStringLiteral("No song"), QString());
  Shell().ShowSecondAudioMarker(false);
  Shell().PaintSongTypeLabels();
}

void SetVideoLegacyMode(bool value) {
  if (value == VIDEO_LEGACY_MODE) return;
  // Closing happens while the flag still holds the old mode, opening once it holds the new one.
  Media().VideoDone();
  VIDEO_LEGACY_MODE = value;
  Media().VideoInit();
}

float ClampFloat(float value, float lowest, float highest) { return std::clamp(value, lowest, highest); }

QString RemoveNulChars(const QString& text) {
  QString out = text;
  out.remove(QChar(0));
  return out;
}

QString Utf8BytesToString(const QString& text) {
  QByteArray bytes;
  bytes.reserve(text.size());
  // U+00C3 U+00A9 becomes the bytes C3 A9, which decode to é.
  for (QChar c : text) bytes.append(char(c.unicode() & 0xff));
  return QString::fromUtf8(bytes);
}

int ChannelIsActive(audio::Handle handle) { return audio::channelIsActive(handle); }

}  // namespace zv
