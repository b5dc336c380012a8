// The player's state: the current and next song, the two player slots and their streams, the song's
// key, volume and tempo, the end-of-song hand-off flags, the per-channel mixer, the beat counters,
// and the lyric and chord data of the current song. Values that sync procedures write on the
// engine's threads and the GUI thread reads are atomics; strings that cross threads are locked.
#pragma once

#include "platform/audio/audio.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace zv {

enum TMediaFileType : std::uint8_t {
  mftMidi, mftAudio, mftPdf, mftTxt, mftImg, mftVideo, mftYTB, mftYTBS, mftYTBC, mftZMT, mftnone,
};
inline bool IsYoutubeKind(TMediaFileType kind) { return kind == mftYTB || kind == mftYTBS || kind == mftYTBC; }
enum TKarType : std::uint8_t { ktNoKar, ktLyrics, ktText, ktID3v2, ktZV5Tag, krMLIVE, ktSysex, ktCDG, ktLRC };
enum TExtraFile : std::uint8_t { efNone, efImage, efText, efPdf };

struct MEDIA_FILE {
  std::int32_t id = 0;
  QString filename;
  TMediaFileType tipo = mftnone;
  TKarType KarType = ktNoKar;
  bool HaveChords = false;
  TExtraFile ExtraType = efNone;
  int OvTone = 255;  // 255: no key override
  int OvTempo = 0;   // percent; 0: no tempo override
  int OrigTempo = 0;
  QString title, singer, author;
};

// A string written on one thread and read on another. The reader gets its own copy of the characters:
// a shared buffer would be released by whichever thread drops it last.
class LockedText {
public:
  QString get() const {
    std::lock_guard lock(mutex_);
    return QString(text_.constData(), text_.size());
  }
  void set(const QString& text) {
    std::lock_guard lock(mutex_);
    text_ = text;
  }

private:
  mutable std::mutex mutex_;
  QString text_;
};

// ---- songs and streams ------------------------------------------------------------------------
inline MEDIA_FILE CurrentSong;  // GUI thread only: copies from NextSong are posted there
inline MEDIA_FILE NextSong;

inline std::array<audio::Handle, 3> PlayerStreams{};  // [0], [1] player slots; [2] metronome click
inline int CurrentPlayerSlot = 0;
inline std::array<audio::Handle, 16> TrackStreams{};  // [0..14] package tracks; [15] Mp3+ companion
inline int TrackCount = 0;
inline std::array<QString, 16> TrackNames, TrackFiles;
inline std::array<std::uint8_t, 16> TrackKeyLock{};
inline bool CompanionActive = false;
inline std::vector<std::uint8_t> CompanionData;
inline int CompanionVolume = 100;
inline audio::Handle CueStream = 0;
inline audio::Handle BackSongStream = 0;
inline int PlayerActiveState = 0;

inline audio::Handle CurrentStream() { return PlayerStreams[std::size_t(CurrentPlayerSlot)]; }

// ---- song parameters ------------------------------------------------------------------------
inline std::atomic<int> KeyShift{0};  // read by the external output's forwarding
inline int SavedKeyShift = 0;
inline std::atomic<int> SongVolume{100};  // read by the external output's forwarding
inline std::atomic<double> TempoFactor{1.0};  // read by the tempo sync on the mixer thread
inline int StartPositionMs = 0;
inline int ResumePositionMs = 0;
inline std::int64_t AudioStartPos = 0;  // bytes of the playing stream
inline QString ExtraFilePath;
inline double LyricTimeOffset = 0.0;
inline int SongLengthSec = 0;

// ---- end-of-song hand-off -------------------------------------------------------------------
inline std::atomic<bool> PlaybackEnded{false};
inline std::atomic<bool> PlayNextRequested{false};
inline std::atomic<bool> StartPaused{false};
inline std::atomic<bool> SaveWindowOpen{false};
inline std::atomic<bool> FadeRunning{false};
inline std::atomic<bool> FadeStopMode{false};
inline std::atomic<bool> BackgroundMusicOn{false};
inline std::atomic<bool> BackgroundPlayRequested{false};
inline std::atomic<bool> CurrentSlotLoop{false};
inline std::atomic<bool> CurrentSlotRandom{false};
// The open list has no song after this one (its next-song caption shows "STOP"): a state of the
// list, so that a song titled "STOP" still plays.
inline std::atomic<bool> NextSongIsStop{true};  // no next song until one is chosen, as the caption shows

// ---- MIDI timing ----------------------------------------------------------------------------
inline std::atomic<int> TicksPerBeat{120};
inline std::atomic<std::int64_t> NextBeatTick{0};
inline std::atomic<int> BarNumber{0};
inline std::atomic<int> BeatInBar{1};
inline std::atomic<int> BeatsPerBar{4};
inline std::atomic<int> BeatUnit{4};
inline LockedText TimeSignatureText;
inline std::atomic<int> FileBpm{120};
inline std::atomic<int> CurrentBpm{120};
inline std::atomic<bool> MetronomeOn{false};
inline std::atomic<int> DrumChannel{-1};

// ---- per-channel mixer: fifteen arrays of 16, contiguous in this order -----------------------
struct TChannelMixer {
  std::array<std::atomic<std::uint8_t>, 16> NoteVelocity{};
  std::array<std::atomic<std::uint8_t>, 16> Program{};
  std::array<std::atomic<std::uint8_t>, 16> Volume{};
  std::array<std::atomic<std::uint8_t>, 16> Bank{};
  std::array<std::atomic<std::uint8_t>, 16> BankLSB{};
  std::array<std::atomic<std::uint8_t>, 16> Effect{};
  std::array<std::atomic<std::uint8_t>, 16> Reverb{};
  std::array<std::atomic<std::uint8_t>, 16> Chorus{};
  std::array<std::atomic<std::uint8_t>, 16> Pan{};
  std::array<std::atomic<std::uint8_t>, 16> Output{};
  std::array<std::atomic<std::uint8_t>, 16> FileVolume{};
  std::array<std::atomic<std::uint8_t>, 16> ProgramLock{};
  std::array<std::atomic<std::uint8_t>, 16> PanLock{};
  std::array<std::atomic<std::uint8_t>, 16> ChorusLock{};
  std::array<std::atomic<std::uint8_t>, 16> ReverbLock{};
};
inline TChannelMixer ChannelMixer;
inline auto& ChannelNoteVelocity = ChannelMixer.NoteVelocity;
inline auto& ChannelProgram = ChannelMixer.Program;
inline auto& ChannelVolume = ChannelMixer.Volume;
inline auto& ChannelBank = ChannelMixer.Bank;
inline auto& ChannelBankLSB = ChannelMixer.BankLSB;
inline auto& ChannelEffect = ChannelMixer.Effect;
inline auto& ChannelReverb = ChannelMixer.Reverb;
inline auto& ChannelChorus = ChannelMixer.Chorus;
inline auto& ChannelPan = ChannelMixer.Pan;
inline auto& ChannelOutput = ChannelMixer.Output;
inline auto& ChannelFileVolume = ChannelMixer.FileVolume;
inline auto& ChannelProgramLock = ChannelMixer.ProgramLock;
inline auto& ChannelPanLock = ChannelMixer.PanLock;
inline auto& ChannelChorusLock = ChannelMixer.ChorusLock;
inline auto& ChannelReverbLock = ChannelMixer.ReverbLock;

// The reset values of a fresh MIDI start on all 16 channels (velocity and file volume unchanged).
void ResetChannelMixer();

// ---- sync handles of the current stream --------------------------------------------------------
inline std::atomic<audio::Handle> TimeSigSyncHandle{0}, EndSyncHandle{0}, SlideSyncHandle{0}, NoteSyncHandle{0},
    ProgramSyncHandle{0}, TempoSyncHandle{0}, EventSyncHandle{0}, BeatSyncHandle{0};

// ---- fades, indexed by PLAYNEXT_MODE (TPlayNextMode of options.h) ----------------------------
inline constexpr std::array<int, 5> FadeInTimes{0, 0, 3000, 100, 5000};
inline constexpr std::array<int, 5> FadeOutTimes{0, 3000, 3000, 3000, 5000};

// ---- songs played in this run ----------------------------------------------------------------
inline constexpr int kPlayedSongIdLimit = 20000000;
inline std::vector<bool> PlayedSongIds;  // ids 0 .. kPlayedSongIdLimit
void CreatePlayedSongSet();
void FreePlayedSongSet();
void MarkSongPlayed(int id);
bool SongWasPlayed(int id);

// ---- lyrics and chords of the current song (filled once at song start, GUI thread) -----------
struct AUDIO_MARK {
  std::uint32_t pos = 0;  // ms
  QString text;
};
inline constexpr int kLyricLineCount = 10000;
inline constexpr int kDisplayLyricLines = 8000;
inline constexpr int kChordTimelineSize = 4097;
inline constexpr std::uint32_t kFreeChordPos = 99999999;

inline std::vector<AUDIO_MARK> SyncLyrics;
inline int SyncLyricCount = 0;
inline std::vector<std::uint32_t> SyllableTimes;
inline std::array<QString, kLyricLineCount> LyricLines;
inline int CurrentLineIndex = 0;
inline QString SungText;
inline bool LineBreakPending = false;
inline int NextSyllableCursor = 0;

inline std::array<AUDIO_MARK, kChordTimelineSize> ChordTimeline;
inline int ChordCount = 0;
inline int ChordNameCount = 0;
inline int CurrentChordIndex = -1;
inline int NextChordCursor = 0;
inline int ChordNotation = 0;  // 1 Italian, -1 English, 0 not yet known

inline constexpr bool MidiLyricLinesMode = true;
inline constexpr int MaxLyricLineChars = 50;

// ---- small helpers --------------------------------------------------------------------------
// The song record emptied; the caption says "No song", the second-audio marker hides, the kind labels
// are painted again.
void ClearCurrentSong();
// Another video engine mode: the engine is closed and opened again in it (nothing when it is the same).
void SetVideoLegacyMode(bool value);
float ClampFloat(float value, float lowest, float highest);
QString RemoveNulChars(const QString& text);
QString Utf8BytesToString(const QString& text);  // each character's low byte, decoded as UTF-8
int ChannelIsActive(audio::Handle handle);

}  // namespace zv
