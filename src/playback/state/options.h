// The user's settings: one global per key of the options file "zvopt.ini", and the routines that reset,
// load and save them. All are read and written on the GUI thread, except the few atomics that the audio
// engine's sync threads read as well.
#pragma once

#include "playback/transport/out_routing.h"

#include <QByteArray>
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

// The options, in the order of the file: X(kind, type, name, default, lowest, highest). Values read from
// the file are clamped to [lowest, highest] so that no option indexes outside a table; ANY (defined by
// whoever expands the list with the range) means no range. SCROLL options hold one of ScrollTimes.
// Atomics are read by the audio engine's sync threads.
#define ZV_OPTION_LIST(X) \
  X(BOOL, bool, FULLSCREEN_MIXER, false, ANY, ANY) \
  X(BOOL, bool, FULLSCREEN_SONGLIST, false, ANY, ANY) \
  X(INT, std::uint32_t, KARAOKE_SIZE_MAIN, 3, 0, 9) \
  X(INT, std::uint32_t, SONGLIST_SIZE, 2, 0, 4) \
  X(INT, std::uint32_t, CONTROLS_SIZE, 1, 0, 4) \
  X(BOOL, bool, FAST_START, true, ANY, ANY) \
  X(BOOL, bool, FAST_AUDIO, true, ANY, ANY) \
  X(BOOL, bool, STOP_PLAYLIST, false, ANY, ANY) \
  X(BOOL, bool, CENTERED_KARAOKE, true, ANY, ANY) \
  X(BOOL, bool, AUTO_FULLSCREEN, false, ANY, ANY) \
  X(BOOL, bool, KAR_SHADOWS, false, ANY, ANY) \
  X(BOOL, bool, KAR_BOLD, true, ANY, ANY) \
  X(INT, std::atomic<std::uint32_t>, MAIN_VOLUME, 80, 0, 100) \
  X(BOOL, bool, SHOW_NEXTFLSCR, true, ANY, ANY) \
  X(BOOL, bool, SHOW_TIMEFLSCR, true, ANY, ANY) \
  X(BOOL, bool, FX_ANIMATION, false, ANY, ANY) \
  X(INT, std::uint32_t, KAR_MODE_LINES, 3, 0, 3) \
  X(BOOL, bool, TR4_OFF, false, ANY, ANY) \
  X(INT, std::int32_t, TR4_NUMT, 3, 0, 15) \
  X(INT, std::int32_t, MAIN_BUFFER, 100, ANY, ANY) \
  X(BOOL, bool, MIDI_FX, true, ANY, ANY) \
  X(INT, std::uint32_t, BACK_STYLE, 5, 0, 7) \
  X(INT, std::uint32_t, PIC_STRETCHMODE, 1, 0, 5) \
  X(INT, std::uint32_t, PIC_OPACITY, 60, 10, 100) \
  X(INT, std::uint32_t, WAIT_BEFORE, 0, 0, 10) \
  X(BOOL, bool, WAIT_ALWAYS, false, ANY, ANY) \
  X(INT, std::uint32_t, CHORD_BAR_SIZE, 2, 0, 5) \
  X(BOOL, bool, NO_AUTOSTART, false, ANY, ANY) \
  X(FLOAT, float, TEXT_ZOOM, 1.0f, ANY, ANY) \
  X(BOOL, bool, DONTSHOW_INFOFORM, true, ANY, ANY) \
  X(BOOL, bool, USE_ZSE, true, ANY, ANY) \
  X(INT, std::atomic<std::int32_t>, MIDIOUTINDEX, -1, -1, INT32_MAX) \
  X(BOOL, bool, SHOW_BANK, false, ANY, ANY) \
  X(INT, std::int32_t, CHANGE_CHORD_NOTATION, 0, -1, 1) \
  X(BOOL, bool, USE_AUTO_MFX, true, ANY, ANY) \
  X(BOOL, bool, USE_PROGRESS_MELODY, true, ANY, ANY) \
  X(INT, std::atomic<TPlayNextMode>, PLAYNEXT_MODE, pnMix1, 0, 4) \
  X(INT, std::int32_t, METROAUDIO_MODE, 0, 0, 6) \
  X(BOOL, bool, USE_SOUND_REMAP, true, ANY, ANY) \
  X(INT, std::atomic<std::int32_t>, FINE_PITCH, 0, -100, 100) \
  X(INT, std::uint32_t, BACKCOLORACTIVE, 0xFFFFFAFA, ANY, ANY) \
  X(INT, std::uint32_t, BACKCOLORUNACTIVE, 0xFF808080, ANY, ANY) \
  X(INT, std::uint32_t, FORESYNCCOLOR, 0xFFFF0000, ANY, ANY) \
  X(BOOL, bool, SONGLIST_MONOCHROMATIC, false, ANY, ANY) \
  X(INT, std::int16_t, ID_AUDIODEVICE, 1, ANY, ANY) \
  X(BOOL, bool, USE_CHORD_ANIMATION, true, ANY, ANY) \
  X(INT, std::uint32_t, CHORD_BAR_CHORDNUM, 4, 3, 8) \
  X(BOOL, bool, USE_PROGRESS_CHORDS, true, ANY, ANY) \
  X(BOOL, bool, MIXER_ANIMATION, true, ANY, ANY) \
  X(BOOL, bool, HIGHLIGHT_ORPHANS, true, ANY, ANY) \
  X(INT, std::uint32_t, KARMONITOR_MODE_LINES, 3, 0, 3) \
  X(BOOL, bool, CHECK_ALLDB, false, ANY, ANY) \
  X(SCROLL, std::uint32_t, KAR_SCROLL_TIME, 300, ANY, ANY) \
  X(SCROLL, std::uint32_t, KARMONITOR_SCROLL_TIME, 300, ANY, ANY) \
  X(INT, std::int16_t, SECONDAUDIO_MODE, 0, 0, 5) \
  X(INT, std::atomic<std::int16_t>, ZSE_DRUMFX_MODE, 0, 0, 1) \
  X(INT, std::uint32_t, BACK_VOLUME, 30, 0, 100) \
  X(BOOL, bool, BACKTRACK_RESUME, false, ANY, ANY) \
  X(BOOL, bool, DONT_HIDE_SONGLIST, false, ANY, ANY) \
  X(BOOL, bool, SONGLIST_BOTTOM, true, ANY, ANY) \
  X(INT, std::int32_t, SONGLIST_ROWS, 5, 2, 20) \
  X(INT, std::int32_t, SONGLIST_COLS, 4, 2, 12) \
  X(BOOL, bool, CHECK_EXTDB, true, ANY, ANY) \
  X(INT, std::int32_t, CHORDS_CALCULATION, 1, 0, 2) \
  X(INT, std::uint32_t, KARAOKE_SIZE_EXT, 4, 0, 9) \
  X(BOOL, bool, DISABLE_SONGLIST_DRAGSORT, false, ANY, ANY) \
  X(ROUTING, TOutRoutingArray, AUDIO_OUTPUTS, kDefaultAudioOutputs, ANY, ANY) \
  X(INT, std::int32_t, CUE_OUT, 0, 0, 4) \
  X(INT, std::uint32_t, CHORD_BAR_BACKCOLOR, 0xFFF5F5F5, ANY, ANY) \
  X(INT, std::uint32_t, CHORD_BAR_FORECOLOR, 0xFFFFFF00, ANY, ANY) \
  X(INT, std::uint32_t, SONGBOOK_LYRSIZE, 18, ANY, ANY) \
  X(INT, std::uint32_t, SONGBOOK_CHORDSIZE, 14, ANY, ANY) \
  X(INT, std::uint32_t, HISTORY_MODE_SAVE, 0, ANY, ANY) \
  X(BOOL, bool, SONGBOOKMODE_MAINSCREEN, false, ANY, ANY) \
  X(INT, std::int32_t, KAREDITORFBLOCKSIZE, 11, ANY, ANY) \
  X(INT, std::int32_t, KAREDITORFSYNCROSIZE, 18, ANY, ANY) \
  X(INT, std::int32_t, VIDEO_AUDIODELAY, 150, ANY, ANY) \
  X(INT, std::int32_t, COLORA_ESEGUITE_MODE, 1, 0, 3) \
  X(BOOL, bool, VIDEO_KEEP_RATIO, true, ANY, ANY) \
  X(INT, std::int32_t, VIDEO_MAX_RESOLUTION, 1024, ANY, ANY) \
  X(INT, std::int32_t, VIDEO_MAX_FPS, 60, ANY, ANY) \
  X(BOOL, bool, VIDEO_LEGACY_MODE, false, ANY, ANY) \
  X(BOOL, std::atomic<bool>, LOG_ON, false, ANY, ANY) \
  X(STRING, QString, IMAGE_PERC, QString(), ANY, ANY) \
  X(STRING, QString, F10_CURRENTNAME, QStringLiteral("F10-List1"), ANY, ANY) \
  X(STRING, QString, WSYNCROPATH, QString(), ANY, ANY)

// The plain type an option variable holds (the value type of an atomic option).
template <class T>
struct OptionValueOf {
  using type = T;
};
template <class T>
struct OptionValueOf<std::atomic<T>> {
  using type = T;
};
template <class T>
using option_value_t = typename OptionValueOf<T>::type;

inline constexpr TOutRoutingArray kDefaultAudioOutputs{{{1, 0}, {1, 0}, {1, 0}, {1, 0}}};

#define ZV_OPTION_DECLARE(kind, type, name, def, lowest, highest) inline type name{def};
ZV_OPTION_LIST(ZV_OPTION_DECLARE)
#undef ZV_OPTION_DECLARE

// Every option to its default (SHOW_BANK keeps its value; WSYNCROPATH is built from DataFolder).
void SET_DEFAULT_OPTIONS();
// Reads OptionsFilePath into the options; never fails: a missing or damaged file gives the defaults.
void LOAD_OPTIONS();
// Writes every option to OptionsFilePath; a failure shows "ERROR :Cannot save Options". True when written.
bool SAVE_OPTIONS();
// The bytes SAVE_OPTIONS writes: byte-order mark, then the compact JSON object.
QByteArray OptionsFileText();

// Member Key of Object when it exists with the right JSON type, Default otherwise.
std::int64_t GetJsonInt(const QJsonObject& object, const QString& key, std::int64_t defaultValue);
bool GetJsonBool(const QJsonObject& object, const QString& key, bool defaultValue);
double GetJsonFloat(const QJsonObject& object, const QString& key, double defaultValue);
QString GetJsonString(const QJsonObject& object, const QString& key, const QString& defaultValue);

// "1.2.10" -> 1210: first and last parts padded to two digits, joined, read as a number.
int SchemaVersionToInt(const QString& text);

}  // namespace zv
