#include "shell/startup/shutdown.h"

#include "library/lists/history.h"
#include "playback/files/temp_files.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "playback/transport/audio_routing.h"
#include "shell/startup/startup_steps.h"

#include <QCoreApplication>

namespace zv {

namespace {
ApplicationEnder& ender() {
  static ApplicationEnder e;
  return e;
}
}  // namespace

void SaveOnExit() {
  SAVE_OPTIONS();  // a failure is shown by the saver
  startup::SAVE_SONGLISTS();
  CompleteHistoryOnExit();  // the last song's row, and the lists even when they were not written per song
}

void ReleaseOnExit() {
  startup::StopPlayback();
  DeleteTempFolder();
  if (!USE_ZSE) startup::MidiOutClose();
  CreateAudioRouting(true);
  startup::FreeMidiFileObject();
  FreePlayedSongSet();
}

void EndApplication() {
  if (ender()) {
    ender()();
  } else {
    QCoreApplication::exit(0);
  }
}

ApplicationEnder SetApplicationEnder(ApplicationEnder e) {
  ApplicationEnder old = std::move(ender());
  ender() = std::move(e);
  return old;
}

}  // namespace zv
