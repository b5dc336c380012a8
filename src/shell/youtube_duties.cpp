// What the main tick and the transport ask of the YouTube player and its window.
#include "media/youtube/youtube_state.h"
#include "media/youtube/youtube_window.h"
#include "shell/main_panel_services.h"
#include "shell/tick_duties.h"

#include <QTimer>

namespace zv {

double TMainTickDuties::YtbCurrentTime() { return zv::YtbCurrentTime; }

void TMainTickDuties::DisableYoutubeTimer() {
  if (FormYoutube) FormYoutube->TimerEvent->stop();
}

void TMainPanelServices::YoutubePlayClick() {
  if (FormYoutube) FormYoutube->ButtonPlayClick();
}

void TMainPanelServices::YoutubeStopClick() {
  if (FormYoutube) FormYoutube->ButtonYTBStopClick();
}

void TMainPanelServices::YoutubeToneSet(int semitones) {
  if (FormYoutube) FormYoutube->ToneSet(semitones);
}

}  // namespace zv
