// What the player core asks of the lyrics layer while a song starts: the readers of every lyrics and
// chords source, the karaoke screens and the CD+G reader. The lyrics layer installs the real ones;
// until then every call reports "nothing found".
#pragma once

#include "../state/player_state.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace zv {

class LyricsServices {
public:
  virtual ~LyricsServices() = default;

  // The MP3 kept in an ID3v2 GEOB frame of `path` (the Mp3+ companion); empty when none.
  virtual std::vector<std::uint8_t> ReadGeobFrame(const QString& /*path*/) { return {}; }
  // The audio song's lyrics cascade (CD+G beside it, LRC, sync text, the outside producer's blocks,
  // SYLT), then, unless probing, its chords and markers: sets CurrentSong.KarType and HaveChords.
  virtual TKarType ReadAudioLyrics(const QString& /*path*/, bool /*isWav*/, bool /*isPackage*/, bool /*probeOnly*/) {
    return ktNoKar;
  }
  // A MIDI song before it plays: its lyric and text marks (sets CurrentSong.KarType).
  virtual TKarType ReadMidiLyrics(bool /*probeOnly*/) { return ktNoKar; }
  // A MIDI song once it plays: system-exclusive lyrics when the marks gave none, then chord detection.
  virtual void FinishMidiLyrics(std::uint32_t /*stream*/, int /*chordCalculation*/) {}
  virtual void ClearLyricLines() {}
  // System-exclusive lyric lines of a MIDI file: their count (song start decides at more than 10).
  virtual int CountSysexLyricLines(const QString& /*path*/) { return 0; }
  virtual void BuildSyllableTimes() {}
  virtual void TransposeChords(int /*semitones*/) {}
  virtual void OpenCdg(const QString& /*path*/) {}
  virtual void CloseCdg() {}
  virtual void CdgResetAndRewind() {}
  // The songbook page with the timed lyrics and chords (main-screen songbook mode).
  virtual void LoadSongBook() {}
};

LyricsServices& Lyrics();
LyricsServices* InstallLyricsServices(LyricsServices* services);

}  // namespace zv
