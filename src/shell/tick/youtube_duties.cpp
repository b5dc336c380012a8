// What the main tick and the transport ask of the YouTube player and its window.
#include "media/youtube/youtube_player.h"
#include "media/youtube/youtube_search.h"
#include "media/youtube/youtube_state.h"
#include "media/youtube/youtube_window.h"
#include "shell/tick/tick_duties.h"
#include "shell/window/main_panel_services.h"

#include <QTimer>

namespace zv {

double TMainTickDuties::YtbCurrentTime() { return zv::YtbCurrentTime; }
int TMainTickDuties::YtbDuration() { return zv::YtbDuration; }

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

// The search panel in front, the player view behind it; made first only when the button asks for it.
void TMainPanelServices::ShowYoutubeSearch(bool create) {
  if (!FormYoutube && !create) return;
  TFormYoutube& form = EnsureYoutubeWindow();
  form.PanelSearch->show();
  form.PanelYTB->hide();
  form.show();
  form.raise();
}

void TMainPanelServices::OpenYoutubeCatalog() { LoadYtbCatalog(true); }

}  // namespace zv
