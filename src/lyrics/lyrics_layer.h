// The lyrics layer as the player core sees it: its LyricsServices seam served by the reader table, so
// song start reaches every reader built here without depending on this layer.
#pragma once

#include "lyrics/lyrics_sources.h"
#include "playback/services/lyrics_services.h"

namespace zv {

class TLyricsLayer : public LyricsServices {
public:
  explicit TLyricsLayer(TLyricsSources sources = AvailableLyricsSources()) : sources_(std::move(sources)) {}
  // The reader table; tests replace single readers here.
  TLyricsSources& sources() { return sources_; }

  std::vector<std::uint8_t> ReadGeobFrame(const QString& path) override;
  TKarType ReadAudioLyrics(const QString& path, bool isWav, bool isPackage, bool probeOnly) override;
  TKarType ReadMidiLyrics(bool probeOnly) override;
  void FinishMidiLyrics(std::uint32_t stream, int chordCalculation) override;
  void ClearLyricLines() override;
  int CountSysexLyricLines(const QString& path) override;
  void BuildSyllableTimes() override;
  void TransposeChords(int semitones) override;
  void OpenCdg(const QString& path) override;
  void CloseCdg() override;
  void CdgResetAndRewind() override;
  void LoadSongBook() override;

private:
  TLyricsSources sources_;
};

// Installs one lyrics layer for the life of the program (start-up calls it once) and returns it.
TLyricsLayer& InstallLyricsLayer();

}  // namespace zv
