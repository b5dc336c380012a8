#include "lyrics/lyrics_layer.h"

#include "lyrics/cdg_decoder.h"
#include "lyrics/chord_names.h"
#include "lyrics/id3_frames.h"
#include "lyrics/lyric_lines.h"
#include "lyrics/songbook.h"

namespace zv {

std::vector<std::uint8_t> TLyricsLayer::ReadGeobFrame(const QString& path) {
  const QByteArray bytes = Read_Geob_Frame(path);
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

TKarType TLyricsLayer::ReadAudioLyrics(const QString& path, bool isWav, bool isPackage, bool probeOnly) {
  return ReadAudioSongLyrics(sources_, TAudioLyricsRequest{path, isWav, isPackage, probeOnly});
}

TKarType TLyricsLayer::ReadMidiLyrics(bool probeOnly) { return ReadMidiSongLyrics(sources_, probeOnly); }

void TLyricsLayer::FinishMidiLyrics(std::uint32_t stream, int chordCalculation) {
  FinishMidiSongLyrics(sources_, audio::Handle(stream), TChordCalc(chordCalculation));
}

void TLyricsLayer::ClearLyricLines() { zv::ClearLyricLines(); }

int TLyricsLayer::CountSysexLyricLines(const QString& path) {
  return sources_.ReadSyncroMidi ? sources_.ReadSyncroMidi(path) : 0;
}

void TLyricsLayer::BuildSyllableTimes() { zv::BuildSyllableTimes(); }

void TLyricsLayer::TransposeChords(int semitones) { zv::TransposeChords(semitones); }

void TLyricsLayer::OpenCdg(const QString& path) { CdgOpen(path); }

void TLyricsLayer::CloseCdg() { CdgClose(); }

void TLyricsLayer::CdgResetAndRewind() {
  CdgReset();
  CdgRewind();
}

void TLyricsLayer::LoadSongBook() {
  if (SongBookView) SongBookView->LoadData(SyncLyrics.data(), int(SyncLyrics.size()), ChordTimeline.data(), ChordCount);
}

TLyricsLayer& InstallLyricsLayer() {
  static TLyricsLayer layer;
  InstallLyricsServices(&layer);
  return layer;
}

}  // namespace zv
