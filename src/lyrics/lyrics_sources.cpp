#include "lyrics/lyrics_sources.h"

#include "lyrics/chord_names.h"
#include "lyrics/id3_frames.h"
#include "lyrics/lrc_reader.h"
#include "lyrics/lyric_lines.h"
#include "lyrics/midi_chord_detection.h"
#include "lyrics/midi_karaoke_marks.h"
#include "lyrics/producer_blocks.h"
#include "lyrics/sync_text_reader.h"
#include "lyrics/syncro_midi.h"
#include "playback/messages/log.h"
#include "playback/start/side_paths.h"

#include <QFileInfo>

namespace zv {
namespace {

template <typename F, typename... Args>
auto ask(const F& reader, Args&&... args) {
  using R = decltype(reader(std::forward<Args>(args)...));
  return reader ? reader(std::forward<Args>(args)...) : R{};
}

constexpr int kMinSysexEntries = 11;
constexpr int kMinFileChords = 3;

}  // namespace

TLyricsSources AvailableLyricsSources() {
  TLyricsSources s;
  s.ReadMidiKaraokeMarks = &ReadMidiKaraokeMarks;
  s.ReadSyncroMidi = &ReadSyncroMidi;
  s.CenterNewlineMarks = &CenterNewlineMarks;
  s.DetectMidiChords = &DetectMidiChords;
  s.ReadLrcLyrics = &ReadLrcLyrics;
  s.ReadSyncTextLyrics = &ReadSyncTextLyrics;
  s.ReadMliveLyrics = &ReadMliveLyrics;
  s.ReadSyltLyrics = &ReadSyltLyrics;
  s.ReadSyncTextChords = &ReadSyncTextChords;
  s.ReadChordsBlock = &ReadChordsBlock;
  return s;
}

TKarType ReadAudioSongLyrics(const TLyricsSources& sources, const TAudioLyricsRequest& request) {
  CurrentSong.KarType = ktNoKar;
  CurrentSong.HaveChords = false;
  ClearLyricLines();
  ResetMliveState();  // the chord block of a song whose lyrics come from elsewhere has no producer year
  const bool producerFormats = !request.isWav && !request.isPackage;

  TKarType kind = ktNoKar;
  if (!FindSongSideFile(request.path, QStringLiteral("cdg")).isEmpty()) {
    kind = ktCDG;
  } else if (ask(sources.ReadLrcLyrics)) {
    kind = ktLRC;
    LogMsg(QStringLiteral("ktlrc"));
  } else if (ask(sources.ReadSyncTextLyrics, request.isWav)) {
    kind = ktZV5Tag;
    LogMsg(QStringLiteral("zv5tag"));
  } else if (producerFormats && ask(sources.ReadMliveLyrics)) {
    kind = krMLIVE;
    LogMsg(QStringLiteral("mlive"));
  } else if (producerFormats && ask(sources.ReadSyltLyrics)) {
    kind = ktID3v2;
    LogMsg(QStringLiteral("id3v2"));
  }
  CurrentSong.KarType = kind;
  if (request.probeOnly) return kind;

  bool chords = ask(sources.ReadSyncTextChords, request.isWav);
  if (!chords && producerFormats) chords = ask(sources.ReadChordsBlock, CurrentSong.filename);
  CurrentSong.HaveChords = chords;
  if (kind != ktNoKar) BuildSyllableTimes();
  return kind;
}

TKarType ReadMidiSongLyrics(const TLyricsSources& sources, bool probeOnly) {
  CurrentSong.KarType = ktNoKar;
  CurrentSong.HaveChords = false;
  ClearLyricLines();
  TKarType kind = sources.ReadMidiKaraokeMarks ? sources.ReadMidiKaraokeMarks() : ktNoKar;
  if (probeOnly && kind == ktNoKar && ask(sources.ReadSyncroMidi, CurrentSong.filename) >= kMinSysexEntries)
    kind = ktSysex;
  CurrentSong.KarType = kind;
  return kind;
}

void FinishMidiSongLyrics(const TLyricsSources& sources, audio::Handle stream, TChordCalc chordCalc) {
  if (CurrentSong.KarType == ktNoKar) {
    const int n = ask(sources.ReadSyncroMidi, CurrentSong.filename);
    if (n >= kMinSysexEntries) {
      SyncLyricCount = n;
      CurrentSong.KarType = ktSysex;
      WrapSyncLyrics();
      if (sources.CenterNewlineMarks) sources.CenterNewlineMarks();
      BuildSyllableTimes();
    }
  }
  if (chordCalc == ccNone || (ChordCount >= kMinFileChords && chordCalc != ccAlways)) return;
  ChordCount = ask(sources.DetectMidiChords, stream);
  if (ChordCount != 0) {
    CurrentSong.HaveChords = true;
    NormalizeChordNames(ChordCount);
  }
}

}  // namespace zv
