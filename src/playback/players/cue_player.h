// The cue player: the next song on a stream of its own, on the cue output, to listen ahead and fix the
// point where the song will start (ResumePositionMs). The main window's cue panel calls these. GUI thread.
#pragma once

#include <QString>

namespace zv {

// Opens NextSong on CueStream (MIDI, audio, a video's sound; other kinds open nothing) and plays it from
// StartMs.
void CueStart(int StartMs);
void CueStop();
// Stopped: CueStart(0); playing: pause; paused: resume. The activity after the change.
int CueTogglePause();
// The cue stream's position as the cue point (cleared with Reset or without a running stream); its text.
QString CueMarkPoint(bool Reset);
// Moves the running cue stream by Seconds, kept within 0 .. its length - 0.1 s.
void CueSkip(int Seconds);
// Plays from the cue point (when one is set).
void CueGotoPoint();
// Moves the cue point to the next (StepMs > 0) or previous multiple of |StepMs|; its text.
QString CueStepPoint(int StepMs);

// "%.2d:%.2d:%.3d" (minutes, seconds, milliseconds) of a position in ms.
QString CueTimeText(int ms);
// The cue stream's position in ms (0 without one).
int CuePositionMs();

inline const QString kNoCueText = QStringLiteral("NO CUE");

}  // namespace zv
