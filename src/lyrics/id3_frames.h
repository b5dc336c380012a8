// Timed lyrics from the SYLT frame of an MP3's ID3v2 tag (v2.3 and v2.4, unsynchronised or not, texts in
// Windows-1252, UTF-16 or UTF-8), the companion MP3 kept in a "ZAIMP3" GEOB frame, and the byte helpers they use.
// Sizes read from the file are checked against the data: nothing is read outside it.
#pragma once

#include "playback/state/player_state.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace zv {

// One frame of an ID3v2 tag: where its 10-byte header and its body start in TId3Tag::data, the size its
// header states (the tag's way: synchsafe in 2.4) and its second flags byte (the format flags).
struct TId3Frame {
  QByteArray id;
  qsizetype at = 0;
  qsizetype bodyAt = 0;
  std::int64_t size = 0;
  std::uint8_t format = 0;
};

// The frames of the ID3v2.3 or 2.4 tag at the start of `bytes`, in their order. `data` holds the bytes
// after the 10-byte header up to the stated end (cut to what is there), a 2.3 tag's unsynchronisation
// undone; frames start at `framesAt`, past an extended header. `version` is 0 without a tag (another
// version number leaves the frames empty); `complete` tells that every frame lies inside the tag, only
// zeros follow them and the tag (with its footer) lies inside the bytes.
struct TId3Tag {
  int version = 0;
  std::uint8_t flags = 0;
  std::int64_t statedEnd = 0;  // header, stated size and footer: where the audio should begin
  QByteArray data;
  qsizetype framesAt = 0;
  std::vector<TId3Frame> frames;
  bool complete = false;
  bool damaged = false;  // the extended header or a frame runs past the end of the tag
};
TId3Tag WalkId3Tag(const QByteArray& bytes);

// 1-based position of `pattern` at or after the 0-based startOffset within the first maxBytes bytes of the
// file (the whole file when maxBytes <= 0); 0 when absent. Raises FileError when the file cannot be read.
std::int32_t FindBytesInFile(const QString& fileName, const QByteArray& pattern, std::int64_t startOffset,
                             std::int64_t maxBytes);
// 1-based position of `pattern` in `bytes`; 0 when absent.
std::int32_t PosInBytes(const QByteArray& bytes, const QByteArray& pattern);
// The bytes [fromPos, toPos) of the file, cut to the file; empty for an empty range.
QByteArray ReadFilePortion(const QString& fileName, std::int64_t fromPos, std::int64_t toPos);
// The first four bytes as a synchsafe (7 bits a byte) or a plain big-endian number; 0 when fewer.
std::int64_t Id3SizeToInt(const QByteArray& bytes, bool synchsafe);

// The SYLT frame of the file: "SYLT", four size bytes, two flag bytes and the frame body, with any
// unsynchronisation undone. Found in the ID3v2 tag at the start of the file, else by searching the first
// MiB for "SYLT" (the body then runs up to the first MPEG frame sync within 256000 bytes). Empty when none.
QByteArray Read_Sylt_Frame(const QString& fileName);

// The entries of a SYLT frame as Read_Sylt_Frame returns it. A frame without the time-stamp-format and
// content-type bytes (written by older versions of this program) is read as well.
std::vector<AUDIO_MARK> ParseSyltFrame(const QByteArray& frame);

// SyncLyrics, SyncLyricCount and (for 2..7999 entries) LyricLines from the current song's SYLT frame;
// true when the song has one.
bool ReadSyltLyrics();

// The companion MP3 of a "ZAIMP3" GEOB frame in the first 10000 bytes; empty when there is none.
QByteArray Read_Geob_Frame(const QString& fileName);

}  // namespace zv
