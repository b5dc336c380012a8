/*
 * Performs the program's start as a fixed series of named steps. Each goes through run, which
 * tells the observer the step's name, catches what the step throws and reports it, so one failure
 * does not stop the rest. The order matters: Folders sets the paths that the options, lists,
 * database and history rely on, and the database comes before the songlists. Hosted mode leaves
 * out the sound remap, MIDI outputs, F10 list, database and songlists, and NoMidiMode the sound
 * banks and their tables.
 */
#include "shell/startup/initialize_all.h"

#include "library/database/data_module.h"
#include "library/songs/song_store.h"
#include "library/web/web_service_settings.h"
#include "library/web/web_sync_commands.h"
#include "playback/files/temp_files.h"
#include "playback/messages/log.h"
#include "playback/midi/sound_remap.h"
#include "playback/players/zmt_package.h"
#include "playback/state/options.h"
#include "playback/state/paths.h"
#include "playback/state/player_state.h"
#include "playback/state/run_mode.h"
#include "playback/state/shell_state.h"
#include "playback/transport/audio_routing.h"
#include "shell/startup/data_folders.h"
#include "shell/startup/startup_steps.h"

#include <QFileInfo>
#include <exception>

namespace zv {

namespace {

// One observer for the whole program, created at first use and so independent of the order in
// which globals are set up.
StartupStepObserver& observer() {
  static StartupStepObserver o;
  return o;
}

void reportFailure(const QString& step, const QString& why) {
  LogTag(QStringLiteral("InitializeAll"), step + QStringLiteral(" failed: ") + why);
  ShowInfoMessage(QStringLiteral("Start-up: %1 failed (%2). The program goes on without it.").arg(step, why));
}

// Runs one step; an error it raises is reported and the start goes on.
template <class Step>
void run(const QString& name, Step&& step) {
  // The observer is called inside the try as well: if it throws, its step is skipped and reported
  // as failed.
  try {
    if (observer()) observer()(name);
    step();
  } catch (const std::exception& e) {
    reportFailure(name, QString::fromLocal8Bit(e.what()));
  } catch (...) {
    reportFailure(name, QStringLiteral("unknown error"));
  }
}

// The old file is read only when the new one does not exist, and the second argument tells the
// loader which of the two it gets. A new file that exists but is empty therefore still hides the
// old one, and the list gets the default name.
void loadF10List() {
  const bool current = QFileInfo::exists(F10ListFilePath);
  const int count = startup::LoadF10List(current ? F10ListFilePath : F10ListOldFilePath, !current);
  if (count > 0) {
    startup::MarkF10ListChanged();
  } else {
    F10_CURRENTNAME = QStringLiteral("F10-List1");
  }
  LogMsg(QStringLiteral("LOAD_F10 ok"));
}

void initDatabase() {
  LogMsg(QStringLiteral("init_database"));
  if (startup::init_database()) {
    LogMsg(QStringLiteral("init_database ok"));
  } else if (!DMMain || !DMMain->Connected()) {
    // The notice naming the file and the reason is already shown; the program goes on without a database.
    LogTag(QStringLiteral("InitializeAll"), QStringLiteral("init_database failed: ") +
                                                (DMMain ? DMMain->LastError() : QStringLiteral("no data module")));
  } else {
    // Connected but not set up: no notice is assumed to have been shown, so the user is told here,
    // with the song store's reason when there is a store.
    reportFailure(QStringLiteral("init_database"), SongStore ? SongStore->LastError() : QString());
  }
}

}  // namespace

// Returns the previous observer, so a caller can put it back afterwards. An empty one switches the
// calls off, since run tests it first.
StartupStepObserver SetStartupStepObserver(StartupStepObserver o) {
  StartupStepObserver old = std::move(observer());
  observer() = std::move(o);
  return old;
}

void InitializeAll(TwMainW& window) {
  const bool hosted = HostedMode;
  // Stays false until the last step has been tried.
  InitDone = false;

  run(QStringLiteral("Folders"), [] {
    SetDataPaths();
    const QStringList failed = CreateDataFolders();
    // Reported, not thrown, so the log path and the rest of this step are still set up when a
    // folder is missing.
    if (!failed.isEmpty()) reportFailure(QStringLiteral("Folders"), QStringLiteral("cannot create ") + failed.join(", "));
    // Comes after the folders are made, because the log file lies in DataFolder.
    SetLogFilePath(DataFolder + QStringLiteral("/zonvale.log"));
    // A save killed half-way (a crash, a power cut) leaves its copy beside the file it was replacing.
    DeleteLeftoverSaves({DataFolder, StoreFolder, DatabaseFolder, HistoryFolder, LocalPath, TempFolder, ZmtFolder()});
    LoadWebServiceSettings(LocalPath);
    InstallWebSyncCommands();
  });
  run(QStringLiteral("LOAD_OPTIONS"), [] {
    LOAD_OPTIONS();
    LogMsg(QStringLiteral("LOAD_OPTIONS ok"));
    LogTag(QStringLiteral("LOCALPATH"), LocalPath);
  });
  run(QStringLiteral("ClearCurrentSong"), [] { ClearCurrentSong(); });
  run(QStringLiteral("CreateAudioRouting"), [] {
    // Creation and first use share one step: if creating the routing throws, the line that uses
    // AudioRouting is skipped too.
    CreateAudioRouting(false);
    AudioRouting->SetAudioRouting(AUDIO_OUTPUTS);
  });
  run(QStringLiteral("InitBassOutputs"), [] { InitBassOutputs(false); });
  run(QStringLiteral("FillAudioOutputList"), [&] { startup::FillAudioOutputList(window); });
  if (!NoMidiMode) {
    run(QStringLiteral("LoadSoundBanks"), [] {
      startup::LoadSoundBanks();  // a missing bank is reported once it is known; the rest still plays
      LogMsg(QStringLiteral("fine leggi banco suoni"));
    });
    run(QStringLiteral("InitAutoMfxTable"), [] { startup::InitAutoMfxTable(); });
    if (!hosted) {
      run(QStringLiteral("LoadSoundRemap"), [] {
        // Emptied first, so entries of an earlier load cannot mix with those of the file.
        ClearSoundRemap();
        LoadSoundRemap(SoundRemapFilePath);
      });
    }
  }
  // Depends on hosted mode alone; NoMidiMode is not asked here.
  if (!hosted) {
    run(QStringLiteral("MidiOutOpen"), [] {
      startup::MidiOutOpen();
      startup::RefreshMidiOutputs();
    });
  }
  run(QStringLiteral("InitMidiTitleFilters"), [] { startup::InitMidiTitleFilters(); });
  run(QStringLiteral("SetControlsRef"), [&] { startup::SetControlsRef(window); });
  run(QStringLiteral("KaraokeScreen"), [&] { startup::CreateKaraokeScreen(window); });
  run(QStringLiteral("SongBookView"), [&] {
    startup::CreateSongBook(window);
    LogMsg(QStringLiteral("immagazzina i riferimenti ai controlli"));
  });
  run(QStringLiteral("CreateMidiFileObject"), [] {
    startup::CreateMidiFileObject();
    startup::CdgCreateBitmaps();
    LogMsg(QStringLiteral("initCDG_Bitmap ok"));
  });
  run(QStringLiteral("VideoInit"), [] { startup::VideoInit(); });
  run(QStringLiteral("SetSeekMode"), [&] { startup::SetSeekMode(window, true); });
  run(QStringLiteral("APPLY_VISUAL_OPTION"), [&] {
    startup::APPLY_VISUAL_OPTION(window, 0);
    LogMsg(QStringLiteral("APPLY_VISUAL_OPTION ok"));
  });
  run(QStringLiteral("RESET_INTERFACE"), [&] {
    startup::RESET_INTERFACE(window, 0);
    LogMsg(QStringLiteral("RESET_INTERFACE ok"));
  });
  if (!hosted) {
    run(QStringLiteral("LOAD_F10"), loadF10List);
    run(QStringLiteral("init_database"), initDatabase);
    run(QStringLiteral("LOAD_SONGLISTS"), [] {
      if (!DMMain || !DMMain->Connected()) {
        // The result is ignored, because the failed database has already been logged or shown and
        // a second notice would add nothing.
        startup::LOAD_SONGLISTS();  // no database: the special slots still get their captions
      } else if (startup::LOAD_SONGLISTS()) {
        LogMsg(QStringLiteral("LOAD_SONGLISTS ok"));
      } else {
        reportFailure(QStringLiteral("LOAD_SONGLISTS"), QStringLiteral("the songlists could not be read"));
      }
    });
  }
  // The fade tables FadeInTimes and FadeOutTimes are constants of the player state.
  run(QStringLiteral("History"), [] {
    startup::WriteHistoryReadme();
    startup::StartHistorySession();
  });
  run(QStringLiteral("CreatePlayedSongSet"), [] { CreatePlayedSongSet(); });
  // Says that the steps were all gone through, not that they succeeded: a failed step does not
  // keep it false.
  InitDone = true;
}

}  // namespace zv
