/*
 * Turns a chosen song into open streams, a prepared screen and running playback. START_SONG resets
 * the per-song state, switches player slot, takes the song and hands its file to the sheet, video,
 * MIDI or audio branch. MIDI, audio and packages then share startPlaying, which applies settings,
 * starts the streams and sets the syncs. StartContext carries the request between the steps, and
 * unpacking replaces its file. The rest of the state is process-wide, so resets must come before
 * opening, and opening before settings are applied.
 */
#include "song_start.h"

#include "../transport/audio_routing.h"
#include "audio_start.h"
#include "cdg_zip.h"
#include "companion_mp3.h"
#include "extra_file.h"
#include "../files/file_masks.h"
#include "../services/library_services.h"
#include "../messages/log.h"
#include "../services/lyrics_services.h"
#include "../services/media_services.h"
#include "../midi/midi_out.h"
#include "../midi/midi_playback.h"
#include "../players/multitrack_mixer.h"
#include "../state/options.h"
#include "../state/paths.h"
#include "../state/player_state.h"
#include "../state/run_mode.h"
#include "../services/shell_services.h"
#include "side_paths.h"
#include "song_format.h"
#include "../state/song_markers.h"
#include "song_mixer.h"
#include "../midi/sound_banks.h"
#include "../transport/sync_procs.h"
#include "../text/text_helpers.h"
#include "../transport/transport.h"
#include "../players/zmt_package.h"

#include "platform/audio/midi.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace zv {

namespace {

// What the start knows about where the song came from.
struct StartContext {
  int mode = 0;
  QString path;
  // Key, start point and mixer values stay as they are in memory, and the song starts even with
  // NO_AUTOSTART set.
  bool keepSettings = false;
  bool fadeIn = false;
  // For MIDI and audio files: lyrics and stream facts are read, then START_SONG returns before
  // anything plays.
  bool probeOnly = false;
  // When false, `row` holds just its defaults.
  bool fromGridRow = false;
  SongRow row;
  QString file;  // the file actually opened (the zip and package steps replace it)
  // Filled by unpackPackage and read again in openAudio when the sync text yields no markers.
  Tzmt header;   // a package's header
  int streamError = audio::kOk;  // why the song's stream was not created, taken at the failing call
};

// Takes the handle by reference and zeroes it, so freeing the same table entry twice does no harm.
void freeStream(audio::Handle& h) {
  if (h) audio::streamFree(h);
  h = 0;
}

void removeCurrentSyncs() {
  const audio::Handle h = CurrentStream();
  for (auto* s : {&EndSyncHandle, &SlideSyncHandle, &NoteSyncHandle, &ProgramSyncHandle, &TempoSyncHandle,
                  &EventSyncHandle, &BeatSyncHandle}) {
    if (*s) audio::channelRemoveSync(h, *s);
    *s = 0;
  }
}

void clearTimedLyrics() {
  SyncLyrics.clear();
  SyncLyricCount = 0;
  SyllableTimes.clear();
}

QString fileTitle(const QString& file) { return QFileInfo(file).completeBaseName(); }

void showCaptions(const StartContext& c) {
  if (c.fromGridRow) {
    CurrentSong.title = c.row.title;
    CurrentSong.singer = c.row.singer;
    CurrentSong.author = c.row.author;
    Shell().SetCurrentCaptions(c.row.title.trimmed(), c.row.singer.trimmed());
  } else {
    Shell().SetCurrentCaptions(fileTitle(CurrentSong.filename), QString());
  }
  // The title is read back from the window's caption, so this has to follow SetCurrentCaptions; 40
  // characters are kept.
  Shell().SetFullScreenTitle(Shell().CurrentCaption().left(40));
}

void markPlayed() {
  if (CurrentSong.id >= 1 && CurrentSong.id < kPlayedSongIdLimit) MarkSongPlayed(CurrentSong.id);
}

void showNextUnlessPath(const StartContext& c) {
  // A start by path is not a step through the list, so the next-song box is left alone.
  if (c.path.isEmpty()) Library().ShowNextSong();
}

// The key of the song: the override when there is one.
void applyToneOverride() {
  // 255 means no override, which leaves 0 free to be a key of its own.
  if (CurrentSong.OvTone != 255) KeyShift = CurrentSong.OvTone;
}

// ---- sheets, pictures, YouTube links ---------------------------------------------------------

void startSheet(const StartContext& c, TMediaFileType kind) {
  // These kinds create no player stream here, so the length is 0 and START_SONG returns right
  // after; the end-of-song sync of startPlaying is not set for them.
  CurrentSong.tipo = kind;
  switch (kind) {
    case mftPdf:
      Shell().SetPlayButtonImage(0);
      showCaptions(c);
      Shell().ShowChordList(false);
      SongLengthSec = 0;
      showNextUnlessPath(c);
      Shell().OpenPdfSheet(c.file);
      break;
    case mftTxt:
      Shell().PrepareSongScreen();
      Shell().OpenTextSheet(c.file);
      Shell().SetPlayButtonImage(0);
      showCaptions(c);
      Shell().ShowTextPanel(true);
      Shell().ShowChordList(false);
      SongLengthSec = 0;
      showNextUnlessPath(c);
      break;
    case mftImg:
      Shell().PrepareSongScreen();
      Shell().ShowPicture(c.file, 1.0f);
      Shell().SetPlayButtonImage(0);
      showCaptions(c);
      Shell().ShowChordList(false);
      SongLengthSec = 0;
      showNextUnlessPath(c);
      break;
    case mftYTB:
      Shell().PrepareSongScreen();
      if (!c.keepSettings) {
        // The defaults go in before the stored settings are loaded; the other order would wipe a
        // stored key or start point.
        KeyShift = 0;
        StartPositionMs = 0;
        Library().LoadSongSettings();
      }
      applyToneOverride();
      if (!StartPaused) Media().YoutubePlay(SubstituteYtbText(Media().ReadYtbLink(c.file)));
      Shell().SetPlayButtonImage(0);
      showCaptions(c);
      Shell().ShowTextPanel(false);
      Shell().ShowChordList(false);
      SongLengthSec = 0;
      showNextUnlessPath(c);
      break;
    default:
      break;
  }
  markPlayed();
}

void startVideo(const StartContext& c) {
  // Zeroed before the settings load, so a start point left by the previous song cannot carry over.
  StartPositionMs = 0;
  if (!c.keepSettings) Library().LoadSongSettings();
  CurrentSong.tipo = mftVideo;
  showCaptions(c);
  if (!DONT_HIDE_SONGLIST) Library().HideSongList();
  Media().VideoLoad();
  if (!StartPaused) {
    Shell().SetPlayButtonImage(1);
    Shell().ShowVideoRectangles(true);
    // A resume position wins over the start point and is used up: with 30000 and 5000 set, this
    // start seeks to 30000 and the next one to its own start point. While StartPaused holds,
    // neither is touched here.
    if (ResumePositionMs >= 1) {
      SeekToMs(ResumePositionMs, false);
      ResumePositionMs = 0;
    } else if (StartPositionMs > 0) {
      SeekToMs(StartPositionMs, false);
    }
    Media().VideoPlay();
  }
  SetSongVolume(float(SongVolume));
  applyToneOverride();
  SetKeyShift(KeyShift);
  showNextUnlessPath(c);
  Shell().PrepareSongScreen();
  // A looping list gets no end sync.
  if (!CurrentSlotLoop && CurrentStream()) EndSyncHandle = audio::channelSetSync(CurrentStream(), audio::kSyncEnd, 0, EndSyncProc);
  SongMarkerCount = FillMarkersFromSyncText(true);
  Shell().SetMarkersButtonEnabled(SongMarkerCount > 0);
  Shell().AddSongToHistory();
  markPlayed();
}

// ---- MIDI ---------------------------------------------------------------------------------

// The external output in a known state, then a stream that only keeps time: it has no sound font, so
// it never sounds on the built-in synth as well, and every event it plays is forwarded.
audio::Handle openExternalMidi(const QString& file) {
  // The device is reset before the stream exists, so the reset cannot undo anything the song
  // sends.
  MidiOutSendSysExHex(kSysExGsReset);
  MidiOutPause(25);
  MidiOutResetControllers();
  const audio::Handle h = audio::midiStreamCreateFile(file.toStdString(), 0);
  if (h) {
    audio::midiStreamSetFonts(h, {});
    InstallMidiOutSync(h);
  }
  return h;
}

bool openMidi(StartContext& c) {
  CurrentSong.tipo = mftMidi;
  if (!c.probeOnly) WaitForSoundBanks();  // the song and its click play with the banks, never before them
  // Runs before startPlaying loads the song's stored settings, which then go on top of these
  // defaults.
  if (!c.keepSettings) {
    KeyShift = 0;
    SavedKeyShift = 0;
    StartPositionMs = 0;
    ResetChannelMixer();
  }
  audio::Handle h = 0;
  if (c.probeOnly) {
    // The import reads the file's lyrics, tempo and titles: no synth is made and the external output
    // hears nothing.
    h = audio::midiStreamCreateFile(c.file.toStdString(), audio::kMidiNoSynth);
  } else if (USE_ZSE) {
    const std::uint32_t flags = audio::kStreamAutoFree | (MIDI_FX ? audio::kMidiDecayEnd : audio::kMidiNoFx);
    h = audio::midiStreamCreateFile(c.file.toStdString(), flags);
  } else {
    h = openExternalMidi(c.file);
  }
  if (!h) c.streamError = audio::errorCode();  // taken now: the metronome's calls below reset it
  // Stored even when 0: START_SONG ignores this function's result and tests CurrentStream()
  // instead.
  PlayerStreams[std::size_t(CurrentPlayerSlot)] = h;
  if (!c.probeOnly) {
    // The metronome: a one-channel MIDI stream with its channel switched to drums, left running
    // beside the song in a table entry of its own.
    PlayerStreams[2] = audio::midiStreamCreate(1, 0);
    audio::midiStreamEvent(PlayerStreams[2], 0, audio::kMidiEventDrums, 1);
    audio::channelPlay(PlayerStreams[2], false);
    if (AudioRouting) AudioRouting->ApplyMasterAudioRouting();
  }
  Lyrics().ClearLyricLines();
  CurrentSong.KarType = Lyrics().ReadMidiLyrics(c.probeOnly);
  // A probe has its lyrics now and needs no markers or tempo; without a stream there is nothing to
  // read those from.
  if (c.probeOnly || !h) return h != 0;

  SongMarkerCount = FillMarkersFromMidi();
  const double tempo = GetMidiFileTempo(h);
  // The file tempo is in microseconds per quarter note: 500000 gives 120 beats per minute.
  FileBpm = int(std::lround(60000000.0 / tempo));
  CurrentBpm = FileBpm.load();
  audio::MidiMark mark;
  // A file without a time signature mark passes an empty text.
  ApplyTimeSignatureText(audio::midiStreamGetMark(h, audio::kMidiMarkTimeSig, 0, mark) ? QString::fromLatin1(mark.text.c_str())
                                                                                        : QString());
  float ppqn = 0.0f;
  audio::channelGetAttribute(h, audio::Attrib::MidiPpqn, ppqn);
  // Ticks are per beat of the time signature, not per quarter: at 480 ticks per quarter, a
  // BeatUnit of 4 gives 480 and one of 8 gives 240.
  TicksPerBeat = std::max(0, int(std::trunc(ppqn / (BeatUnit / 4.0))));
  LogInt("Midi metronome ticks", TicksPerBeat);
  // Either the global option or the current list's own setting is enough to put this channel at
  // volume 0.
  if (TR4_OFF || Library().SonglistMelodyOff(Library().CurrentSonglist())) ChannelVolume[std::size_t(TR4_NUMT)] = 0;
  if (!StartPaused) Shell().SetPlayButtonImage(1);
  return true;
}

// ---- audio and packages ------------------------------------------------------------------------

// Unpacks a CD+G zip; false (after its message) when it holds no MP3.
bool unpackCdgZip(StartContext& c) {
  audio::channelStop(CurrentStream());
  QString error;
  const int found = checkCdgZipFile(c.file, &error);
  if (!error.isEmpty()) {
    ShowInfoMessage(error);
    return false;
  }
  // Failures to read the zip have returned above with their reason, so 0 here means that it holds
  // no MP3.
  if (found == 0) {
    ShowInfoMessage("File Error!! ZIP Files are allowed only for Mp3 or Mp3+CDG files");
    return false;
  }
  c.file = CdgZipTempMp3Path();
  return true;
}

// Unpacks a multitrack package and opens its further tracks; false (after its message) when invalid.
bool unpackPackage(StartContext& c) {
  CurrentSong.tipo = mftZMT;
  // Both player slots and the further tracks are released before readZmt, so no stream of an
  // earlier package is still open while it works. The song in the other slot therefore ends here
  // instead of fading out.
  freeStream(PlayerStreams[0]);
  freeStream(PlayerStreams[1]);
  for (int k = 0; k < 15; ++k) freeStream(TrackStreams[std::size_t(k)]);
  Shell().Warning("Loading ZMT file");
  Tzmt& header = c.header;
  if (!readZmt(c.file, header)) {
    ShowInfoMessage("File Error!! Invalid ZMT FILE");
    return false;
  }
  const QString folder = ZmtFolder();
  // From here openAudio treats the main track like any single audio file.
  c.file = ZmtMainTrackPath(header);
  ResetMultitrackMixer();
  const QStringList tracks = GetFilesByMask(folder, "*.wav;*.mp3");
  TrackCount = int(tracks.size());
  TrackFiles[0] = c.file;
  TrackNames[0] = QFileInfo(c.file).fileName();
  // Counts the further tracks. Streams start at index 0, but files and names at 1, because entry 0
  // of those is the main track: the first further track is TrackStreams[0] and TrackFiles[1].
  // Stopping at 15 leaves TrackStreams[15] to the companion.
  int k = 0;
  for (const QString& t : tracks) {
    if (QFileInfo(t).fileName() == TrackNames[0] || k >= 15) continue;
    const audio::Handle d = audio::streamCreateFile(t.toStdString(), audio::kStreamDecode);
    // A track that does not decode still takes its index, so streams and names stay paired;
    // playback passes over the 0.
    TrackStreams[std::size_t(k)] = d ? audio::tempoCreate(d, audio::kFxFreeSource) : 0;
    TrackFiles[std::size_t(k + 1)] = t;
    TrackNames[std::size_t(k + 1)] = QFileInfo(t).fileName();
    ++k;
  }
  SongMarkerCount = FillMarkersFromZmtHeader(header);
  MaskToTrackKeyLocks(header.numericExtra(0), TrackKeyLock, 15, true);
  return true;
}

bool openAudio(StartContext& c, TZonvaleSongFormatMime format) {
  CurrentSong.tipo = mftAudio;
  AudioStartPos = 0;
  // Unpacking comes before any opening because it replaces c.file. False means that a message has
  // been shown and the start is over.
  if (format == TZonvaleSongFormatMime::ZIP && !unpackCdgZip(c)) return false;
  if (format == TZonvaleSongFormatMime::ZMT && !unpackPackage(c)) return false;
  const bool isWav = format == TZonvaleSongFormatMime::WAVE;
  // Tests what unpackPackage has set: tipo was mftAudio until then.
  const bool isPackage = CurrentSong.tipo == mftZMT;

  LogMsg("Audio pass1");
  const std::uint32_t readAhead = c.probeOnly ? audio::kStreamNoReadAhead : 0;  // a probe only reads its facts
  const audio::Handle decode = audio::streamCreateFile(c.file.toStdString(), audio::kStreamDecode | readAhead);
  if (!decode) c.streamError = audio::errorCode();
  LogMsg("Audio pass2");
  audio::Handle h = 0;
  if (decode) {
    LogMsg("Audio pass3");
    // A probe reads the stream's facts, the same before the tempo stage as after it at 100%.
    h = c.probeOnly ? decode : audio::tempoCreate(decode, audio::kFxFreeSource);
    if (!h) c.streamError = audio::errorCode();
    LogMsg("Audio pass4");
    // Needs the new stream, since the result is a byte position in that stream's format, later
    // used by StartAudioPlayback.
    if (!c.probeOnly && FAST_AUDIO) AudioStartPos = AudioStartBytes(c.file, h);
    if (!c.probeOnly) LoadCompanionMp3(c.file);
    LogMsg("Audio pass5");
    if (!c.probeOnly && AudioRouting) AudioRouting->ApplyMasterAudioRouting();
    LogMsg("Audio pass6");
  }
  // A failed open stores 0 and this function still returns true; START_SONG then reports
  // c.streamError.
  PlayerStreams[std::size_t(CurrentPlayerSlot)] = h;
  if (!c.keepSettings) {
    KeyShift = 0;
    SavedKeyShift = 0;
    StartPositionMs = 0;
  }
  CurrentSong.KarType = Lyrics().ReadAudioLyrics(c.file, isWav, isPackage, c.probeOnly);
  if (!c.probeOnly) {
    if (CurrentSong.KarType != ktNoKar) Lyrics().BuildSyllableTimes();
    // A package's own sync text replaces the header's markers; without markers there the header's stay.
    SongMarkerCount = FillMarkersFromSyncText(isWav);
    if (isPackage && SongMarkerCount == 0) SongMarkerCount = FillMarkersFromZmtHeader(c.header);
    if (!StartPaused) Shell().SetPlayButtonImage(1);
  }
  return true;
}

// ---- the tail of a playing MIDI, audio or package start ----------------------------------------

void applySideFile() {
  if (CurrentSong.tipo == mftImg) return;
  const auto resolve = [](const QString& p) { return ExtraFileFullPath(p); };
  switch (CurrentSong.ExtraType) {
    case efImage:
      Shell().ShowPicture(resolve(ExtraFilePath), PIC_OPACITY / 100.0f);
      break;
    case efText:
      Shell().OpenTextSheet(resolve(ExtraFilePath));
      Shell().ShowTextPanel(true);
      Shell().ShowReopenMarker(true);
      break;
    case efPdf:
      Shell().OpenPdfSheet(resolve(ExtraFilePath));
      Shell().ShowTextPanel(false);
      Shell().ShowReopenMarker(true);
      break;
    default:
      // Reached when the song has no usable side file. IMAGE_PERC serves as a folder for style 7
      // and as a single picture for style 6; with other styles a CD+G song gets an empty picture
      // at opacity 0.
      if (BACK_STYLE == 7) Shell().ShowRandomPicture(IMAGE_PERC);
      else if (BACK_STYLE == 6) Shell().ShowPicture(IMAGE_PERC, PIC_OPACITY / 100.0f);
      else if (CurrentSong.KarType == ktCDG) Shell().ShowPicture(QString(), 0.0f);
      break;
  }
}

void startPlaying(StartContext& c) {
  const audio::Handle h = CurrentStream();
  // With settings kept, the values in memory must be sent to the newly opened streams; otherwise
  // the library loads the song's own. Plain audio with kept settings needs neither, as volume, key
  // and tempo are set below.
  if (c.keepSettings && (CurrentSong.tipo == mftMidi || CurrentSong.tipo == mftZMT)) {
    ApplySongMixerSettings();
  } else if (!c.keepSettings) {
    Library().LoadSongSettings();
  }
  // A fade-in must not begin at full volume, so the level is left to fadeUp.
  if (!c.fadeIn) SetSongVolume(float(SongVolume));
  // Waits for the settings because START_SONG has emptied ExtraFilePath unless they are kept.
  DetectExtraFileType();
  // Overrides come after the loaded settings so that they win, and before SetKeyShift and
  // SetTempoFactor, which apply the result.
  applyToneOverride();
  // 0 means no override; 110 gives a factor of 1.1.
  if (CurrentSong.OvTempo != 0) TempoFactor = CurrentSong.OvTempo / 100.0;
  SetKeyShift(KeyShift);
  SetTempoFactor(TempoFactor);

  // Clamped because it indexes FadeInTimes.
  const int mode = std::clamp<int>(PLAYNEXT_MODE, 0, 4);
  // The song's and the main volume multiply: 80 and 50 give 0.4.
  const float full = SongVolume / 100.0f * MAIN_VOLUME / 100.0f;
  const auto fadeUp = [&](const char* logLine) {
    // Set to silence before playback starts, or the first moments would sound at the old level.
    audio::channelSetAttribute(h, audio::Attrib::Volume, 0.0f);
    audio::channelSlideAttribute(h, audio::Attrib::Volume, full, FadeInTimes[std::size_t(mode)]);
    LogMsg(logLine);
  };
  switch (CurrentSong.tipo) {
    case mftAudio:
      if (c.fadeIn) fadeUp("Set fade attribute audio");
      StartAudioPlayback();
      break;
    case mftZMT:
      StartMultitrackPlayback();
      break;
    case mftMidi:
      if (c.fadeIn) fadeUp("Set fade attribute midi");
      // Installed before playback so that the song's very first events pass through it.
      audio::midiStreamSetFilter(h, false, MidiSystemFilter);
      StartMidiPlayback();
      break;
    default:
      break;
  }
  // The playback call above has positioned the stream without playing it, so the lyrics are lined
  // up with that position.
  if (StartPaused) {
    ResetLyricPosition(audio::channelGetPosition(h));
    Shell().SetPlayButtonImage(0);
  }
  applySideFile();
  showCaptions(c);
  // Whole seconds, cut off: 215.9 becomes 215.
  SongLengthSec = int(std::trunc(audio::channelBytes2Seconds(h, audio::channelGetLength(h))));
  Shell().PrepareSongScreen();
  if (!CurrentSlotLoop) EndSyncHandle = audio::channelSetSync(h, audio::kSyncEnd, 0, EndSyncProc);
  // Reports the end of attribute slides such as the one that fadeUp starts.
  SlideSyncHandle = audio::channelSetSync(h, audio::kSyncSlide, 0, SlideSyncProc);
  showNextUnlessPath(c);
  if (CurrentSong.tipo == mftMidi) {
    Lyrics().FinishMidiLyrics(h, CHORDS_CALCULATION);
    Shell().EnableTempoGapTimer(true);
  }
  if (CurrentSong.KarType == ktNoKar) {
    // Wipes the previous song's words, which a song without lyrics would otherwise leave on
    // screen.
    for (int i = 0; i < 4; ++i) LyricLines[std::size_t(i)].clear();
    Shell().RedrawKaraokeScreens();
  } else if (SONGBOOKMODE_MAINSCREEN && !SyncLyrics.empty()) {
    Lyrics().LoadSongBook();
  }
  if (CurrentSong.KarType == ktCDG) {
    Shell().ShowCdgImage(true);
    Lyrics().CloseCdg();
    // c.file is the unpacked MP3 for a zip song, so temp_1.mp3 finds temp_1.cdg;
    // CurrentSong.filename would point at the zip.
    const QString cdg = FindSongSideFile(c.file, "cdg");
    LogMsg(cdg);
    Lyrics().OpenCdg(cdg);
  }
  if (!CurrentSong.HaveChords || HostedMode) {
    Shell().ShowChordList(false);
  } else {
    // Transposed by the final key, with any override already in it. The list itself stays hidden
    // when CHORD_BAR_SIZE is 0.
    Lyrics().TransposeChords(KeyShift);
    Shell().ShowChordList(CHORD_BAR_SIZE != 0);
  }
  Shell().SetMarkersButtonEnabled(SongMarkerCount > 0);
  Shell().AddSongToHistory();
  markPlayed();
}

// A missing file is an error for ordinary songs alone: for the two online kinds, filename is what
// YoutubePlay receives. List -2 forces the catalogue kind whatever tipo held before.
void fileNotFound(const StartContext& c) {
  if (Library().CurrentSonglist() == -2) CurrentSong.tipo = mftYTBC;
  switch (CurrentSong.tipo) {
    case mftYTBS:
      LogTag("mftYTBS", CurrentSong.filename);
      applyToneOverride();
      Media().YoutubePlay(CurrentSong.filename);
      Shell().PrepareSongScreen();
      markPlayed();
      break;
    case mftYTBC:
      LogMsg("mftYTBC");
      // Mode 1 has no grid row, so its title comes from the next-song caption. It is read before
      // showNextUnlessPath, which may change that caption.
      YtbCatalogSongTitle = c.mode == 1 ? Shell().NextCaption() : c.row.title;
      applyToneOverride();
      Media().YoutubePlay(CurrentSong.filename);
      Shell().PrepareSongScreen();
      showNextUnlessPath(c);
      Shell().SetPlayButtonImage(0);
      Shell().SetCurrentCaptions(YtbCatalogSongTitle, QString());
      Shell().SetFullScreenTitle(YtbCatalogSongTitle.left(40));
      Shell().ShowTextPanel(false);
      Shell().ShowChordList(false);
      SongLengthSec = 0;
      markPlayed();
      break;
    default:
      if (!c.file.isEmpty()) Shell().Warning("FILE NOT FOUND! \r\n" + c.file);
      break;
  }
}

// Steps 6: which song. False when there is none to start.
bool takeSong(StartContext& c) {
  // Three sources: mode 0 with a path plays that file; mode 1 plays what the caller has already
  // put in CurrentSong, its overrides included; anything else, mode 0 without a path too, takes
  // the row selected in the list.
  if (c.mode == 0 && !c.path.isEmpty()) {
    CurrentSong.OvTone = 255;
    CurrentSong.OvTempo = 0;
    CurrentSong.OrigTempo = 0;
    CurrentSong.filename = c.path;
  } else if (c.mode == 1) {
    Shell().SetCurrentCaptions(CurrentSong.title.trimmed(), CurrentSong.singer);
  } else {
    CurrentSong.OvTone = 255;
    CurrentSong.OvTempo = 0;
    CurrentSong.OrigTempo = 0;
    const int count = Library().ListSongCount();
    if (count <= 0) return false;
    const int index = Library().SelectedSongIndex();
    // Nothing valid is selected: playback is stopped and no song is started.
    if (index < 0 || index >= count) {
      stop();
      return false;
    }
    c.row = Library().SongAt(index);
    c.fromGridRow = true;
    CurrentSong.filename = c.row.filename;
    CurrentSong.id = c.row.id;
    LogMsg(CurrentSong.filename);
  }
  LogTag("START_SONG 3", CurrentSong.filename);
  c.file = CurrentSong.filename;
  return true;
}

void loadEvents() {
  // Appended to the full name, not put in place of the extension: "song.mp3" looks for
  // "song.mp3.zgev". For a zip or package it is sought beside the archive, as filename is never
  // replaced by the unpacked track.
  const QString events = CurrentSong.filename + ".zgev";
  HasSongEvents = false;
  if (QFileInfo::exists(events)) {
    if (Library().LoadSongEvents(events)) {
      LogMsg("Events loaded");
      HasSongEvents = true;
    } else {
      // Kept for the user to look at: a file we cannot read is no reason to delete it.
      Library().ClearSongEvents();
      LogTag("Events not loaded", events);
    }
  }
  Shell().SetEventsButtonImage(HasSongEvents ? 10 : 8);
}

}  // namespace

void START_SONG(int mode, const QString& path, bool keepSettings, bool fadeIn, bool probeOnly) {
  StartContext c{mode, path, keepSettings, fadeIn, probeOnly};
  CurrentSong.KarType = ktNoKar;
  CurrentSong.HaveChords = false;
  CurrentSong.ExtraType = efNone;
  Shell().ClosePdfSheet();
  Library().ClearSongEvents();
  LogMsg("START_SONG 1");
  CancelKarReSync();  // a re-sync still due belongs to the song before

  LyricTimeOffset = 0.0;
  NextSyllableCursor = 0;
  NextChordCursor = 0;
  ClearMarkers();
  PendingMarkerJump = 0;

  // The slots 0 and 1 alternate, so the song that is ending can keep fading in its own slot while
  // this one opens.
  CurrentPlayerSlot = 1 - CurrentPlayerSlot;
  TicksPerBeat = 120;
  PlayerActiveState = 0;
  CompanionActive = false;
  removeCurrentSyncs();

  // Must be settled before the openers run, which read it to decide on the play button and on
  // playback.
  StartPaused = keepSettings ? false : bool(NO_AUTOSTART);
  if (!keepSettings) ExtraFilePath.clear();
  LogTag("START_SONG 2", path);

  if (!takeSong(c)) return;

  const int slot = Library().CurrentSonglist();
  CurrentSlotLoop = Library().SonglistLoop(slot);
  CurrentSlotRandom = Library().SonglistRandom(slot);
  Shell().SetLoopMarkerVisible(CurrentSlotLoop);
  Shell().SetMarkersButtonEnabled(false);
  loadEvents();
  // tipo still has its value from before this start, as the openers set it later; this is how a
  // video left running is noticed.
  if (CurrentSong.tipo == mftVideo) Media().VideoSafeStop();

  // Tested before any stream is freed, so a missing file does not cost the streams that are open.
  if (!QFileInfo(c.file).isFile()) {
    fileNotFound(c);
    return;
  }
  if (audio::channelIsActive(CurrentStream()) != audio::kStopped) stop();
  freeStream(PlayerStreams[std::size_t(CurrentPlayerSlot)]);
  // The metronome stream; openMidi makes a new one, and other kinds go without.
  freeStream(PlayerStreams[2]);
  // A package's further tracks go with it: left for the next package, they would hold their files and
  // decoders open through every other song in between.
  for (int k = 0; k < 15; ++k) freeStream(TrackStreams[std::size_t(k)]);
  // A song started on its own ends a mix still running: a freed stream's slide never reports its end.
  if (!c.fadeIn) FadeRunning = false;
  FreeCompanionMp3();
  clearTimedLyrics();
  LogMsg("Startfile");

  // Decided from the original name, before a zip or package puts its unpacked track in c.file.
  const TZonvaleSongFormatMime format = GetFileFormatMime(c.file);
  switch (format) {
    case TZonvaleSongFormatMime::MID:
    case TZonvaleSongFormatMime::KAR:
      openMidi(c);
      break;
    case TZonvaleSongFormatMime::MP3:
    case TZonvaleSongFormatMime::WAVE:
    case TZonvaleSongFormatMime::CDG:
    case TZonvaleSongFormatMime::ZIP:
    case TZonvaleSongFormatMime::ZMT:
      // The unpacking step has already told the user why, so there is nothing more to report.
      if (!openAudio(c, format)) return;
      break;
    case TZonvaleSongFormatMime::PDF:
      startSheet(c, mftPdf);
      return;
    case TZonvaleSongFormatMime::TXT:
      startSheet(c, mftTxt);
      return;
    case TZonvaleSongFormatMime::IMG:
      startSheet(c, mftImg);
      return;
    case TZonvaleSongFormatMime::YTB:
      startSheet(c, mftYTB);
      return;
    case TZonvaleSongFormatMime::VID:
      startVideo(c);
      return;
    default:
      c.streamError = audio::kErrFileForm;  // no kind that this player opens
      break;
  }

  if (probeOnly) {
    // Lyrics hidden in system-exclusive messages count from 11 lines up; fewer leave the song
    // without a lyric kind. The probed stream stays open in its slot after the return.
    if (CurrentSong.tipo == mftMidi && CurrentSong.KarType == ktNoKar && Lyrics().CountSysexLyricLines(c.file) > 10)
      CurrentSong.KarType = ktSysex;
    return;
  }
  if (!CurrentStream()) {
    // Nothing can sound: say why (the code of the call that failed, not of a later one) and leave the
    // rest of the start undone. The reader's own reason is in the log already.
    LogTag("Stream was not created", c.file + " Errorcode= " + QString::number(c.streamError));
    ShowInfoMessage("Stream was not created Errorcode= " + QString::number(c.streamError));
    return;
  }
  startPlaying(c);
}

void PlaySongAt(int mode, const QString& path) { START_SONG(mode, path, false, false, false); }

// Picks the first position, lowest priority first: AudioStartPos, the song's start point, a resume
// position. The resume position is cleared once used, while the start point stays set.
void StartAudioPlayback() {
  LineBreakPending = false;
  CurrentLineIndex = 0;
  const audio::Handle h = CurrentStream();
  std::int64_t pos = AudioStartPos;
  if (ResumePositionMs >= 1) {
    pos = audio::channelSeconds2Bytes(h, ResumePositionMs / 1000.0);
    ResumePositionMs = 0;
  } else if (StartPositionMs >= 1) {
    pos = audio::channelSeconds2Bytes(h, StartPositionMs / 1000.0);
  }
  const audio::Handle comp = CompanionActive ? TrackStreams[15] : 0;
  if (comp) {
    audio::channelSetPosition(h, pos, audio::kPosByte | audio::kPosScan);
    const double seconds = audio::channelBytes2Seconds(h, pos);
    // The two streams may differ in format, so the position is carried over in seconds rather than
    // copied as bytes.
    audio::channelSetPosition(comp, audio::channelSeconds2Bytes(comp, seconds), audio::kPosByte | audio::kPosScan);
  } else {
    audio::channelSetPosition(h, pos, audio::kPosByte);
  }
  // A paused start leaves both streams positioned and silent.
  if (!StartPaused) {
    audio::channelPlay(h, false);
    if (comp) audio::channelPlay(comp, false);
  }
  if (CurrentSlotLoop) {
    // The flag is passed as value and as mask, so the stream's other flags stay unchanged.
    audio::channelFlags(h, audio::kSampleLoop, audio::kSampleLoop);
    if (comp) audio::channelFlags(comp, audio::kSampleLoop, audio::kSampleLoop);
  }
}

void StartMultitrackPlayback() {
  LineBreakPending = false;
  CurrentLineIndex = 0;
  const audio::Handle h = CurrentStream();
  // The position counts in the main track's bytes. Neither AudioStartPos nor ResumePositionMs
  // plays a part for packages.
  const std::int64_t pos = StartPositionMs >= 1 ? audio::channelSeconds2Bytes(h, StartPositionMs / 1000.0) : 0;
  std::vector<audio::Handle> all{h};
  // TrackCount includes the main track, so 5 files mean 4 further ones at indexes 0 to 3, hence
  // the 2 taken off. Entries of 0 are tracks that did not open.
  for (int k = 0; k <= TrackCount - 2 && k < 15; ++k)
    if (TrackStreams[std::size_t(k)]) all.push_back(TrackStreams[std::size_t(k)]);
  // All tracks are positioned before the first one plays: seeking takes time, and doing it between
  // the starts would pull the tracks apart.
  for (audio::Handle s : all) audio::channelSetPosition(s, pos, audio::kPosByte | audio::kPosScan);
  for (audio::Handle s : all) {
    if (!StartPaused) audio::channelPlay(s, false);
    if (CurrentSlotLoop) audio::channelFlags(s, audio::kSampleLoop, audio::kSampleLoop);
  }
}

}  // namespace zv
