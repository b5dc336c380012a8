// The main window's transport: start, play/pause, stop, wind, seek bar, key, tempo, the song, master,
// channel and companion volumes, the melody button and the end of looping. Each routine works on the
// current song's kind; held buttons only set flags that the main tick repeats. GUI thread.
#pragma once

namespace zv {

class TwMainW;

// Binds the transport controls of the window to the routines below.
void ConnectTransportControls(TwMainW& window);

void ButtonStartPlayClick(TwMainW& window);
void ButtonStopClick(TwMainW& window);
// Restart False: the play/pause button; True: the remote "play" (the song again from its start point).
void PlayPause(TwMainW& window, bool restart);
// One semitone up (+1) or down (-1), within -12..+12; sheets and no song ignore it.
void ChangeKey(int step);
// A press on a tempo button: the left button takes one step at once and holds the repeat, any other puts
// the song's own tempo back.
void TempoButtonDown(bool up, bool leftButton);
// One step of the held tempo buttons within their limits: the song's factor by 0.01 (0.5..2.0), the next
// song's override by 1 % (50..200).
void StepTempo(bool up);
void StepNextTempo(bool up);
void Release_F_R();
// The seek bar's value for a pointer at x of a bar `width` wide (percent).
float SeekBarPercent(double x, double width);
void TrackMainVolumeChange(int value);
// A channel strip's slider: the channel's volume, to the song (MIDI mix level, package track levels).
void TrackVolChange(int channel, int value);
void SecondTrackVolumeChange(TwMainW& window, int value);
void ButtonMuteClick(TwMainW& window);
// Ends looping of the current song: it stops at its end again.
void ImageLoopClick(TwMainW& window);
// Active: the seek bar enabled and tall for a while (TIME_TO_SEEKOFF); inactive: disabled and low.
void SetSeekMode(TwMainW& window, bool active);
// The captions that show the melody channel's and the companion's state.
void ButtonMutePaint(TwMainW& window);
void LabelHave2ndPaint(TwMainW& window);

}  // namespace zv
