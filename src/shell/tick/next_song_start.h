// The start of the next song after a play-next request: the short stop of a video, the optional
// count-down of WAIT_BEFORE seconds, then the start. A state of the main tick moved on by delayed
// calls, so the window stays live; a song the user starts or stops meanwhile cancels the start.
#pragma once

namespace zv {

class TwMainW;

class TNextSongStart {
public:
  enum class Phase { Idle, VideoStop, Counting };

  explicit TNextSongStart(TwMainW& window) : w_(window) {}

  // The play-next request of the tick: starts CurrentSong now or after the stop and the wait.
  void Request();
  // Nothing more of a pending start happens (another song started, or playback was stopped).
  void Cancel();

  Phase State() const { return phase_; }
  bool Pending() const { return phase_ != Phase::Idle; }
  int SecondsLeft() const { return seconds_; }

private:
  void beginWait();
  void count(int seconds);
  void startNext();

  TwMainW& w_;
  Phase phase_ = Phase::Idle;
  int seconds_ = 0;
  int generation_ = 0;  // a delayed step of a cancelled or finished start finds it changed
};

}  // namespace zv
