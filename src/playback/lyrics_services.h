// What the player core asks of the lyrics layer while a song starts: the readers of every lyrics and
// chords source, the karaoke screens and the CD+G reader. The lyrics layer installs the real ones;
// until then every call reports "nothing found".
#pragma once

#include "player_state.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace zv {

class LyricsServices {
public:
  virtual ~LyricsServices() = default;

  // The MP3 kept in an ID3v2 GEOB frame of `path` (the Mp3+ companion); empty when none.
  virtual std::vector<std::uint8_t> ReadGeobFrame(const QString& /*path*/) { return {}; }
  // Named positions found in the sync-text block of `path`: (name, ms); empty when none.
  virtual std::vector<std::pair<QString, int>> ReadSyncTextMarkers(const QString& /*path*/) { return {}; }
  // The reader cascade of an audio song: fills the lyric data and returns its source (ktNoKar: none).
  virtual TKarType ReadAudioLyrics(const QString& /*path*/, bool /*isWav*/, bool /*isPackage*/) { return ktNoKar; }
  // The chords of an audio song; true when some were found.
  virtual bool ReadAudioChords(const QString& /*path*/, bool /*isWav*/, bool /*isPackage*/) { return false; }
  // The karaoke reader of a MIDI stream: fills the lyric data, registers its syncs, returns the source.
  virtual TKarType ReadMidiLyrics(std::uint32_t /*stream*/, const QString& /*path*/) { return ktNoKar; }
  // System-exclusive lyric lines of a MIDI file: their count (song start decides at more than 10).
  virtual int CountSysexLyricLines(const QString& /*path*/) { return 0; }
  virtual void BuildSyllableTimes() {}
  virtual void TransposeChords(int /*semitones*/) {}
  virtual void OpenCdg(const QString& /*path*/) {}
  virtual void CloseCdg() {}
};

LyricsServices& Lyrics();
LyricsServices* InstallLyricsServices(LyricsServices* services);

}  // namespace zv
