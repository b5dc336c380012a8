// The lyrics and chord readers that song start asks, as one table, and the fixed order in which it asks
// them. Song start gets the table at start-up (AvailableLyricsSources, or fakes in tests); a slot left
// empty is a reader not built yet and counts as "nothing found".
#pragma once

#include "platform/audio/audio.h"
#include "playback/state/player_state.h"

#include <QString>
#include <functional>

namespace zv {

struct TLyricsSources {
  // MIDI songs
  std::function<TKarType()> ReadMidiKaraokeMarks;         // marks of the current player stream
  std::function<int(const QString& fileName)> ReadSyncroMidi;  // timed system-exclusive entries read
  std::function<void()> CenterNewlineMarks;
  std::function<int(audio::Handle stream)> DetectMidiChords;  // chords put into ChordTimeline
  // audio songs: lyrics, in the order they are asked
  std::function<bool()> ReadLrcLyrics;
  std::function<bool(bool isWav)> ReadSyncTextLyrics;
  std::function<bool()> ReadMliveLyrics;
  std::function<bool()> ReadSyltLyrics;
  // audio songs: chords (the markers are read by song start itself)
  std::function<bool(bool isWav)> ReadSyncTextChords;
  std::function<bool(const QString& fileName)> ReadChordsBlock;
};

// The readers this library has.
TLyricsSources AvailableLyricsSources();

enum TChordCalc : int { ccNone, ccIfMissing, ccAlways };

// An audio song (MP3, WAV, the MP3 of a CD+G zip, a multitrack package) whose lyrics are wanted.
struct TAudioLyricsRequest {
  QString path;  // the audio file; for a CD+G zip the MP3 unpacked from it
  bool isWav = false;
  bool isPackage = false;
  bool probeOnly = false;  // the library import classifying a file: no chords
};

// The audio steps of song start: CD+G beside the file, else LRC, sync text, (neither WAV nor package:)
// the outside producer's blocks and SYLT; then, unless probing, the chords and the syllable times. Sets KarType and HaveChords of
// CurrentSong and returns KarType. Starts with ClearLyricLines.
TKarType ReadAudioSongLyrics(const TLyricsSources& sources, const TAudioLyricsRequest& request);

// The MIDI steps before the stream plays: the lyric and text marks; when probing and they give nothing,
// ktSysex for 11 or more system-exclusive entries. Sets and returns CurrentSong.KarType.
TKarType ReadMidiSongLyrics(const TLyricsSources& sources, bool probeOnly);

// The MIDI steps once the stream runs: the system-exclusive lyrics when the marks gave none, then chord
// detection by `chordCalc` (with ccIfMissing three chords of the file keep priority).
void FinishMidiSongLyrics(const TLyricsSources& sources, audio::Handle stream, TChordCalc chordCalc);

}  // namespace zv
