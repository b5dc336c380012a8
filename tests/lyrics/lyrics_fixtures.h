// Test helpers for the lyrics readers: a clean lyric and chord model, and byte fixtures of ID3v2 tags.
#pragma once

#include "lyrics/chord_names.h"
#include "lyrics/lyric_lines.h"
#include "playback/state/player_state.h"

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace zv::test {

inline void resetLyricModel() {
  SyncLyrics.clear();
  SyncLyricCount = 0;
  SyllableTimes.clear();
  ClearLyricLines();
  CurrentLineIndex = 0;
  SungText.clear();
  LineBreakPending = false;
  NextSyllableCursor = 0;
  NextChordCursor = 0;
  ClearChordTimeline();
  ChordCount = 0;
  ChordNameCount = 0;
  ChordNotation = 0;
  TempoFactor = 1.0;
  CurrentSong = MEDIA_FILE{};
}

using Entries = std::vector<std::pair<std::uint32_t, QString>>;

inline Entries entriesOf(const std::vector<AUDIO_MARK>& marks) {
  Entries out;
  for (const AUDIO_MARK& m : marks) out.push_back({m.pos, m.text});
  return out;
}

inline void setLyrics(const std::vector<std::pair<std::uint32_t, QString>>& entries) {
  SyncLyrics.clear();
  for (const auto& [pos, text] : entries) SyncLyrics.push_back(AUDIO_MARK{pos, text});
  SyncLyricCount = int(SyncLyrics.size());
}

inline QByteArray be32(std::uint32_t v) {
  QByteArray b(4, '\0');
  for (int i = 0; i < 4; ++i) b[i] = char((v >> (24 - 8 * i)) & 0xFF);
  return b;
}

inline QByteArray synchsafe(std::uint32_t v) {
  QByteArray b(4, '\0');
  for (int i = 0; i < 4; ++i) b[i] = char((v >> (21 - 7 * i)) & 0x7F);
  return b;
}

// A SYLT frame body: encoding, language, (time-stamp format 2, content type 1 unless `legacy`),
// descriptor and entries, texts in Latin-1.
inline QByteArray syltBody(const std::vector<std::pair<std::uint32_t, QByteArray>>& entries, bool legacy = false,
                           char encoding = 0) {
  QByteArray b;
  b.append(encoding);
  b.append("XXX");
  if (!legacy) b.append("\x02\x01", 2);
  b.append("Converted from Zonvale vX.00");
  b.append('\0');
  for (const auto& [pos, text] : entries) {
    b.append(text);
    b.append('\0');
    b.append(be32(pos));
  }
  return b;
}

// Unsynchronisation: a zero after every FF that a zero or a byte of E0 and above follows (and at the end).
inline QByteArray unsynchronise(const QByteArray& data) {
  QByteArray out;
  for (qsizetype i = 0; i < data.size(); ++i) {
    out.append(data[i]);
    if (std::uint8_t(data[i]) == 0xFF && (i + 1 == data.size() || std::uint8_t(data[i + 1]) >= 0xE0 || data[i + 1] == 0))
      out.append('\0');
  }
  return out;
}

// A tag of one frame (and optionally a text frame before it), 64 bytes of padding.
inline QByteArray id3Tag(int version, const QByteArray& syltBodyBytes, bool unsync = false,
                         bool withTitleFrame = false) {
  const auto frameSize = [version](qsizetype n) { return version == 4 ? synchsafe(std::uint32_t(n)) : be32(std::uint32_t(n)); };
  QByteArray frames;
  if (withTitleFrame) {
    const QByteArray title("\x00Title", 6);
    frames += "TIT2" + frameSize(title.size()) + QByteArray(2, '\0') + title;
  }
  QByteArray body = syltBodyBytes;
  QByteArray flags(2, '\0');
  if (unsync && version == 4) {
    body = unsynchronise(body);
    flags[1] = 0x02;
  }
  frames += "SYLT" + frameSize(body.size()) + flags + body;
  if (unsync && version == 3) frames = unsynchronise(frames);
  frames += QByteArray(64, '\0');
  QByteArray tag("ID3");
  tag.append(char(version));
  tag.append('\0');
  tag.append(char(unsync ? 0x80 : 0x00));
  tag += synchsafe(std::uint32_t(frames.size()));
  return tag + frames;
}

// Something that looks like the start of MPEG audio.
inline QByteArray fakeAudio(int bytes = 2000) {
  QByteArray a("\xFF\xFB\x90\x64", 4);
  a += QByteArray(bytes, '\x11');
  return a;
}

}  // namespace zv::test
