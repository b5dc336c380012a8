/*
 * Passes the duties of the main tick and the song screen on to the panels, windows and players
 * that carry them out. The mixer, karaoke panel, function keys and search are reached through the
 * main window and must exist before a call. The background-song and karaoke editor windows are
 * tested first, and without them the call does nothing.
 */
#include "shell/tick/tick_duties.h"

#include "shell/panels/function_keys.h"
#include "shell/panels/karaoke_panel.h"
#include "shell/panels/song_search.h"
#include "shell/window/main_window.h"

#include "editor/karaoke_editor_window.h"
#include "media/video/video_control.h"
#include "playback/players/back_songs_player.h"
#include "playback/players/backsongs_window.h"
#include "shell/mixer/mixer_panel.h"
#include "shell/window/main_window.h"

#include <QTimer>

namespace zv {

void TMainTickDuties::StartBackgroundTimer() {
  if (FormBackSongs) FormBackSongs->TimerBackGround->start();
}

void TMainTickDuties::StopBackgroundSongs() {
  if (FormBackSongs) FormBackSongs->Stop_BackTrack();
}

bool TMainTickDuties::BackSongsPlaying() { return BackSongPlaying; }

void TMainTickDuties::UpdateMixerStrips() { w_.Mixer->UpdateMixerStrips(); }

void TMainTickDuties::MixerAnimation(bool closing) { w_.Mixer->MixerAnimation(closing); }

void TMainTickDuties::VideoPollState() { media::VideoPollState(); }

void TMainTickDuties::ShowPlayerControls(bool shown) { w_.KaraokePanel->ShowPlayerControls(shown); }

void TMainTickDuties::UpdateFunctionKeys(int tick) { w_.FnKeys->UpdateFunctionKeys(tick); }

void TMainTickDuties::MirrorSearchChecks() { w_.SongSearch->MirrorSearchChecks(); }
// An editor that was not created counts as hidden, so the tick sends it no position.
bool TMainTickDuties::KaraokeEditorVisible() { return FormKaraokeEditor && FormKaraokeEditor->isVisible(); }

void TMainTickDuties::KaraokeEditorSetCurrentPos(std::uint32_t ms) {
  if (FormKaraokeEditor) FormKaraokeEditor->SetCurrentPos(ms);
}

}  // namespace zv
