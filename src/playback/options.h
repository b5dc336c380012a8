// The user's settings: one global per key of the options file "zvopt.ini", and the routines that reset,
// load and save them. All are read and written on the GUI thread, except the few atomics that the audio
// engine's sync threads read as well.
#pragma once

#include "playback/out_routing.h"

#include <QString>
#include <array>
#include <atomic>
#include <cstdint>

class QJsonObject;

namespace zv {

enum TPlayNextMode : std::int32_t { pnStart, pnFadeOut, pnMix1, pnMix2, pnMix3 };

// Scroll times (ms) behind the choices instant, quick, medium, slow and very slow.
inline constexpr std::array<std::uint32_t, 5> ScrollTimes{0, 150, 300, 500, 750};

inline const QString ProgramVersionText = QStringLiteral("1.2.10");

// Option variables, in the order of the file.
inline bool FULLSCREEN_MIXER = false;
inline bool FULLSCREEN_SONGLIST = false;
inline std::uint32_t KARAOKE_SIZE_MAIN = 3;
inline std::uint32_t SONGLIST_SIZE = 2;
inline std::uint32_t CONTROLS_SIZE = 1;
inline bool FAST_START = true;
inline bool FAST_AUDIO = true;
inline bool STOP_PLAYLIST = false;
inline bool CENTERED_KARAOKE = true;
inline bool AUTO_FULLSCREEN = false;
inline bool KAR_SHADOWS = false;
inline bool KAR_BOLD = true;
inline std::atomic<std::uint32_t> MAIN_VOLUME{80};
inline bool SHOW_NEXTFLSCR = true;
inline bool SHOW_TIMEFLSCR = true;
inline bool FX_ANIMATION = false;
inline std::uint32_t KAR_MODE_LINES = 3;
inline bool TR4_OFF = false;
inline std::int32_t TR4_NUMT = 3;
inline std::int32_t MAIN_BUFFER = 100;
inline bool MIDI_FX = true;
inline std::uint32_t BACK_STYLE = 5;
inline std::uint32_t PIC_STRETCHMODE = 1;
inline std::uint32_t PIC_OPACITY = 60;
inline std::uint32_t WAIT_BEFORE = 0;
inline bool WAIT_ALWAYS = false;
inline std::uint32_t CHORD_BAR_SIZE = 2;
inline bool NO_AUTOSTART = false;
inline float TEXT_ZOOM = 1.0f;
inline bool DONTSHOW_INFOFORM = true;
inline bool USE_ZSE = true;
inline std::int32_t MIDIOUTINDEX = -1;
inline bool SHOW_BANK = false;
inline std::int32_t CHANGE_CHORD_NOTATION = 0;
inline bool USE_AUTO_MFX = true;
inline bool USE_PROGRESS_MELODY = true;
inline std::atomic<TPlayNextMode> PLAYNEXT_MODE{pnMix1};
inline std::int32_t METROAUDIO_MODE = 0;
inline bool USE_SOUND_REMAP = true;
inline std::atomic<std::int32_t> FINE_PITCH{0};
inline std::uint32_t BACKCOLORACTIVE = 0xFFFFFAFA;
inline std::uint32_t BACKCOLORUNACTIVE = 0xFF808080;
inline std::uint32_t FORESYNCCOLOR = 0xFFFF0000;
inline bool SONGLIST_MONOCHROMATIC = false;
inline std::int16_t ID_AUDIODEVICE = 1;
inline bool USE_CHORD_ANIMATION = true;
inline std::uint32_t CHORD_BAR_CHORDNUM = 4;
inline bool USE_PROGRESS_CHORDS = true;
inline bool MIXER_ANIMATION = true;
inline bool HIGHLIGHT_ORPHANS = true;
inline std::uint32_t KARMONITOR_MODE_LINES = 3;
inline bool CHECK_ALLDB = false;
inline std::uint32_t KAR_SCROLL_TIME = 300;
inline std::uint32_t KARMONITOR_SCROLL_TIME = 300;
inline std::int16_t SECONDAUDIO_MODE = 0;
inline std::atomic<std::int16_t> ZSE_DRUMFX_MODE{0};
inline std::uint32_t BACK_VOLUME = 30;
inline bool BACKTRACK_RESUME = false;
inline bool DONT_HIDE_SONGLIST = false;
inline bool SONGLIST_BOTTOM = true;
inline std::int32_t SONGLIST_ROWS = 5;
inline std::int32_t SONGLIST_COLS = 4;
inline bool CHECK_EXTDB = true;
inline std::int32_t CHORDS_CALCULATION = 1;
inline std::uint32_t KARAOKE_SIZE_EXT = 4;
inline bool DISABLE_SONGLIST_DRAGSORT = false;
inline TOutRoutingArray AUDIO_OUTPUTS{{{1, 0}, {1, 0}, {1, 0}, {1, 0}}};
inline std::int32_t CUE_OUT = 0;
inline std::uint32_t CHORD_BAR_BACKCOLOR = 0xFFF5F5F5;
inline std::uint32_t CHORD_BAR_FORECOLOR = 0xFFFFFF00;
inline std::uint32_t SONGBOOK_LYRSIZE = 18;
inline std::uint32_t SONGBOOK_CHORDSIZE = 14;
inline std::uint32_t HISTORY_MODE_SAVE = 0;
inline bool SONGBOOKMODE_MAINSCREEN = false;
inline std::int32_t KAREDITORFBLOCKSIZE = 11;
inline std::int32_t KAREDITORFSYNCROSIZE = 18;
inline std::int32_t VIDEO_AUDIODELAY = 150;
inline std::int32_t COLORA_ESEGUITE_MODE = 1;
inline bool VIDEO_KEEP_RATIO = true;
inline std::int32_t VIDEO_MAX_RESOLUTION = 1024;
inline std::int32_t VIDEO_MAX_FPS = 60;
inline bool VIDEO_LEGACY_MODE = false;
inline std::atomic<bool> LOG_ON{false};
inline QString IMAGE_PERC;
inline QString F10_CURRENTNAME = QStringLiteral("F10-List1");
inline QString WSYNCROPATH;

// Every option to its default (SHOW_BANK keeps its value; WSYNCROPATH is built from DataFolder).
void SET_DEFAULT_OPTIONS();
// Reads OptionsFilePath into the options; never fails: a missing or damaged file gives the defaults.
void LOAD_OPTIONS();
// Writes every option to OptionsFilePath; a failure shows "ERROR :Cannot save Options". True when written.
bool SAVE_OPTIONS();

// Member Key of Object when it exists with the right JSON type, Default otherwise.
std::int64_t GetJsonInt(const QJsonObject& object, const QString& key, std::int64_t defaultValue);
bool GetJsonBool(const QJsonObject& object, const QString& key, bool defaultValue);
double GetJsonFloat(const QJsonObject& object, const QString& key, double defaultValue);
QString GetJsonString(const QJsonObject& object, const QString& key, const QString& defaultValue);

// "1.2.10" -> 1210: first and last parts padded to two digits, joined, read as a number.
int SchemaVersionToInt(const QString& text);

}  // namespace zv
