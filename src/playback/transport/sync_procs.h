// The procedures the audio engine calls at moments of the current stream: its end, the end of a
// fade, every beat of a MIDI song, time-signature marks and MIDI events as they play. They only set
// values and send events to the stream; what touches the window or the song records is posted to
// the GUI thread. A song is never started from here: the main tick does it on PlayNextRequested.
#pragma once

#include "platform/audio/audio.h"
#include "platform/audio/midi.h"

#include <QString>

#include <cstdint>

namespace zv {

void EndSyncProc(audio::Handle sync, audio::Handle channel, std::uint32_t data);
// The end of the current song (GUI thread): the interface reset, the host's "|finish" line, and the next
// song requested unless the list stops, the save window is open, a fade runs or the player waits.
// True when the next song was requested (logged with `logLine`).
bool EndOfSong(const QString& logLine);
void SlideSyncProc(audio::Handle sync, audio::Handle channel, std::uint32_t data);
void BeatSyncProc(audio::Handle sync, audio::Handle channel, std::uint32_t data);
void TimeSigSyncProc(audio::Handle sync, audio::Handle channel, std::uint32_t markIndex);
void NoteEventSyncProc(audio::Handle sync, audio::Handle channel, std::uint32_t data);
void ProgramEventSyncProc(audio::Handle sync, audio::Handle channel, std::uint32_t data);
void TempoEventSyncProc(audio::Handle sync, audio::Handle channel, std::uint32_t data);
void ControlEventSyncProc(audio::Handle sync, audio::Handle channel, std::uint32_t data);

// Drops the file's system resets (GM, GM2, XG, GS) and keeps the synth in GS mode.
bool MidiSystemFilter(audio::Handle stream, int track, audio::MidiEvent& event, bool seeking);
void ForceGsMode(audio::Handle stream);

// Beats: NextBeatTick to the first beat at or after the stream's tick, the beat sync armed there.
void METRONOME_ALIGN();
// One second after a MIDI start or jump, the karaoke text restarts from the position: a timer on the GUI
// thread (a later call starts it again). A stop, a new song and the exit cancel it.
void ThreadKarReSync();
void CancelKarReSync();

// "n/d ..." of a time-signature mark into TimeSignatureText, BeatsPerBar and BeatUnit ("N/D", 4, 4
// when it cannot be read).
void ApplyTimeSignatureText(const QString& markText);

}  // namespace zv
