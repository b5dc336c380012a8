// The rows of the options window's table and their transforms.
#include "shell/windows/options_table.h"

#include "playback/state/options.h"
#include "playback/transport/audio_routing.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QSlider>
#include <QSpinBox>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>

namespace zv {

namespace {

// get and set cast through this type rather than T itself, so an option type need only convert to
// its value and accept one.
template <class T>
using value_t = option_value_t<T>;

// The value is read in its own type first and then widened to 64 bits. An unsigned 32-bit
// 0xFF000000 thus stays positive, 4278190080, and a bool becomes 0 or 1.
template <class T>
std::int64_t get(const T& option) {
  return static_cast<std::int64_t>(static_cast<value_t<T>>(option));
}
// The narrowing is unchecked, so the caller must pass a number the option's type can hold.
template <class T>
void set(T& option, std::int64_t value) {
  option = static_cast<value_t<T>>(value);
}

// The cast is unchecked: a row that uses it must name a combo box.
QComboBox* combo(QWidget* w) { return static_cast<QComboBox*>(w); }

// A list's selection, or none when the list has no such item.
void select(QWidget* w, std::int64_t index) {
  // With three items, an option of 7 gives -1, which clears the selection. The apply side of
  // index, mapped and the other position-based rows tests for that and writes nothing.
  QComboBox* c = combo(w);
  c->setCurrentIndex(index >= 0 && index < c->count() ? int(index) : -1);
}

// Both transforms hold a reference to the option, so the option must live as long as the table.
// Any nonzero value shows as checked, while apply writes only 0 or 1.
template <class T>
TOptionRow check(int page, const char* control, T& option) {
  return {page, QString::fromLatin1(control),
          [&option](QWidget* w) { static_cast<QCheckBox*>(w)->setChecked(get(option) != 0); },
          [&option](QWidget* w) { set(option, static_cast<QCheckBox*>(w)->isChecked()); }};
}

// The selected item's position plus `offset` is the option.
template <class T>
TOptionRow index(int page, const char* control, T& option, int offset = 0) {
  // ComboBoxFineTune uses an offset of -100: a pitch of -32 shows item 68, and item 68 is written
  // back as 68 - 100 = -32. ComboChordCells uses 3, so its first item means 3.
  return {page, QString::fromLatin1(control), [&option, offset](QWidget* w) { select(w, get(option) - offset); },
          [&option, offset](QWidget* w) {
            const int i = combo(w)->currentIndex();
            if (i >= 0) set(option, i + offset);
          }};
}

// Item i stands for values[i]; an option none of them shows `otherwise`.
template <class T, std::size_t N>
TOptionRow mapped(int page, const char* control, T& option, const std::array<int, N>& values, int otherwise) {
  // `otherwise` is a position in the list, not a value. ComboVideoSize has 1024 at position 4 and
  // also falls back to 4, so an option of 800 shows that item and Apply then stores 1024. The
  // array is captured by copy, because the caller's one is a temporary.
  return {page, QString::fromLatin1(control),
          [&option, values, otherwise](QWidget* w) {
            const auto at = std::find(values.begin(), values.end(), get(option));
            select(w, at == values.end() ? otherwise : at - values.begin());
          },
          [&option, values](QWidget* w) {
            const int i = combo(w)->currentIndex();
            // The upper bound keeps a list with more items than values from reading past the
            // array.
            if (i >= 0 && i < int(N)) set(option, values[std::size_t(i)]);
          }};
}

template <class T>
TOptionRow scrollTime(int page, const char* control, T& option) {
  // Works like mapped but without a fallback: a time outside the table selects nothing, and apply
  // then leaves the option alone.
  return {page, QString::fromLatin1(control),
          [&option](QWidget* w) {
            const auto at = std::find(KarScrollTimes.begin(), KarScrollTimes.end(), std::uint32_t(get(option)));
            select(w, at == KarScrollTimes.end() ? -1 : at - KarScrollTimes.begin());
          },
          [&option](QWidget* w) {
            const int i = combo(w)->currentIndex();
            if (i >= 0 && i < int(KarScrollTimes.size())) set(option, KarScrollTimes[std::size_t(i)]);
          }};
}

// The item whose text is the option in decimal; the selected text read back, `fallback` when no number.
template <class T>
TOptionRow numberText(int page, const char* control, T& option, int fallback) {
  // findText gives -1 when no item matches, which clears the selection. The text then reads back
  // as empty, so unlike the position-based rows this one replaces the option: a lyrics size with
  // no item is stored as 18.
  return {page, QString::fromLatin1(control),
          [&option](QWidget* w) { combo(w)->setCurrentIndex(combo(w)->findText(QString::number(get(option)))); },
          [&option, fallback](QWidget* w) {
            bool number = false;
            // toInt accepts only a text that is a number as a whole; digits followed by a unit
            // also give the fallback.
            const int value = combo(w)->currentText().toInt(&number);
            set(option, number ? value : fallback);
          }};
}

template <class T>
TOptionRow slider(int page, const char* control, T& option) {
  // QSlider clamps to its range, so the range must be set before the row is shown. With
  // TrackBarBuffer at 15 to 500, an option of 10 shows as 15 and is stored as 15 at Apply.
  return {page, QString::fromLatin1(control),
          [&option](QWidget* w) { static_cast<QSlider*>(w)->setValue(int(get(option))); },
          [&option](QWidget* w) { set(option, static_cast<QSlider*>(w)->value()); }};
}

template <class T>
TOptionRow spin(int page, const char* control, T& option) {
  // A spin box clamps as a slider does, so its range also limits what Apply can store.
  return {page, QString::fromLatin1(control),
          [&option](QWidget* w) { static_cast<QSpinBox*>(w)->setValue(int(get(option))); },
          [&option](QWidget* w) { set(option, static_cast<QSpinBox*>(w)->value()); }};
}

template <class T>
TOptionRow colour(int page, const char* control, T& option) {
  // The option is kept in the item's data, not its position, because the list can end with an
  // extra item for an unnamed colour.
  return {page, QString::fromLatin1(control), [&option](QWidget* w) { ShowColour(w, unsigned(get(option))); },
          [&option](QWidget* w) {
            // Without a selection currentData is invalid and would read as 0, a fully transparent
            // colour.
            if (combo(w)->currentIndex() >= 0) set(option, combo(w)->currentData().toUInt());
          }};
}

// Routing entry n's device or pan side: shown from the routing table in use, written to AUDIO_OUTPUTS.
TOptionRow routing(const char* control, int n, bool pan) {
  // One routing entry has two rows, one with pan false and one with pan true. n must be a valid
  // index of AUDIO_OUTPUTS; the table passes 0 to 3.
  return {5, QString::fromLatin1(control),
          [n, pan](QWidget* w) {
            // Before a routing object exists, the stored options are shown instead.
            const TOutRouting r = AudioRouting ? AudioRouting->GetRouting(n) : AUDIO_OUTPUTS[std::size_t(n)];
            select(w, pan ? r.PanMode : r.AudioOutID);
          },
          [n, pan](QWidget* w) {
            const int i = combo(w)->currentIndex();
            if (i < 0) return;
            // It must be a reference, since a copy would lose the write. Only one field changes,
            // so the device row and the pan row of an entry do not overwrite each other.
            TOutRouting& r = AUDIO_OUTPUTS[std::size_t(n)];
            (pan ? r.PanMode : r.AudioOutID) = i;
          }};
}

struct TNamedColour {
  const char* name;
  unsigned argb;
};
// The stated size has to match the entries: a larger one would add entries with a null name, and
// ShowColour uses it to tell the fixed items from the extra one.
constexpr std::array<TNamedColour, 18> kColours{{
    {"White", 0xFFFFFFFF}, {"Snow", 0xFFFFFAFA}, {"White smoke", 0xFFF5F5F5}, {"Silver", 0xFFC0C0C0},
    {"Gray", 0xFF808080}, {"Black", 0xFF000000}, {"Red", 0xFFFF0000}, {"Orange", 0xFFFFA500},
    {"Gold", 0xFFFFD700}, {"Yellow", 0xFFFFFF00}, {"Lime", 0xFF00FF00}, {"Green", 0xFF008000},
    {"Cyan", 0xFF00FFFF}, {"Deep sky blue", 0xFF00BFFF}, {"Blue", 0xFF0000FF}, {"Navy", 0xFF000080},
    {"Magenta", 0xFFFF00FF}, {"Purple", 0xFF800080},
}};

// The rows bind to the global options by reference, so building the table reads none of the option
// values. CheckBoxUseCoreMidi shows the opposite of USE_ZSE and has an empty apply; the option is
// written by the CheckBoxUseZse row alone.
std::vector<TOptionRow> makeTable() {
  return {
      check(1, "CheckStop", STOP_PLAYLIST),
      check(1, "CheckFulScreenMixer", FULLSCREEN_MIXER),
      index(1, "ComboControlsSize", CONTROLS_SIZE),
      check(1, "CheckAutoFullScreen", AUTO_FULLSCREEN),
      check(1, "CheckShowNextFullscreen", SHOW_NEXTFLSCR),
      check(1, "CheckFxAnimation", FX_ANIMATION),
      check(1, "CheckTimeInFullscreen", SHOW_TIMEFLSCR),
      index(1, "ComboWaitSeconds", WAIT_BEFORE),
      check(1, "CheckWaitAlways", WAIT_ALWAYS),
      check(1, "CheckDisableAutostart", NO_AUTOSTART),
      check(1, "CheckProgressMelody", USE_PROGRESS_MELODY),
      check(1, "CheckDontHideSongList", DONT_HIDE_SONGLIST),
      check(2, "CheckTurboStart", FAST_START),
      check(2, "CheckTurboAudio", FAST_AUDIO),
      check(2, "CheckTr4Mute", TR4_OFF),
      index(2, "ComboMelodyTrack", TR4_NUMT),
      check(2, "CheckBankInfo", SHOW_BANK),
      check(2, "CheckBoxAurelRemap", USE_SOUND_REMAP),
      check(2, "CheckBoxMfx", USE_AUTO_MFX),
      check(2, "CheckMidiFX", MIDI_FX),
      check(2, "CheckBoxUseZse", USE_ZSE),
      {2, QStringLiteral("CheckBoxUseCoreMidi"), [](QWidget* w) { static_cast<QCheckBox*>(w)->setChecked(!USE_ZSE); }, {}},
      index(2, "ComboMidiOut", MIDIOUTINDEX),
      index(2, "ComboBoxFineTune", FINE_PITCH, -100),
      index(2, "ComboDrumFxMode", ZSE_DRUMFX_MODE),
      index(3, "ComboChordBar", CHORD_BAR_SIZE),
      index(3, "ComboChordCells", CHORD_BAR_CHORDNUM, 3),
      mapped(3, "ComboChordNotation", CHANGE_CHORD_NOTATION, std::array<int, 3>{0, 1, -1}, 0),
      check(3, "CheckProgressChord", USE_PROGRESS_CHORDS),
      index(3, "ComboKarDisplay", KAR_MODE_LINES),
      scrollTime(3, "ComboScrollSpeed", KAR_SCROLL_TIME),
      colour(3, "ColorComboBoxFore", FORESYNCCOLOR),
      colour(3, "ColorComboBoxBack", BACKCOLORACTIVE),
      colour(3, "ColorComboBoxInactive", BACKCOLORUNACTIVE),
      check(3, "CheckBold", KAR_BOLD),
      check(3, "CheckKaraokeCentered", CENTERED_KARAOKE),
      index(3, "ComboKarSize", KARAOKE_SIZE_MAIN),
      index(3, "ComboKarDisplayMon", KARMONITOR_MODE_LINES),
      scrollTime(3, "ComboScrollSpeedMon", KARMONITOR_SCROLL_TIME),
      check(3, "CheckKarShodws", KAR_SHADOWS),
      index(3, "ComboChordsCalc", CHORDS_CALCULATION),
      index(3, "ComboKarSizeExt", KARAOKE_SIZE_EXT),
      colour(3, "ColorComboBoxChords", CHORD_BAR_FORECOLOR),
      colour(3, "ColorComboBoxForeChords", CHORD_BAR_BACKCOLOR),
      numberText(3, "ComboBoxBookLyr", SONGBOOK_LYRSIZE, 18),
      numberText(3, "ComboBoxBookChords", SONGBOOK_CHORDSIZE, 14),
      check(3, "CheckMainScreenSongBookMode", SONGBOOKMODE_MAINSCREEN),
      index(4, "ComboBackStyle", BACK_STYLE),
      index(4, "ComboPicMode", PIC_STRETCHMODE),
      slider(4, "TrackBarOpacity", PIC_OPACITY),
      {4, QStringLiteral("Labelpict"),
       [](QWidget* w) {
         // The text is set by property name, so the control's class does not matter here. An empty
         // IMAGE_PERC leaves the label as it is.
         if (!IMAGE_PERC.isEmpty()) w->setProperty("text", IMAGE_PERC);
       },
       {}},
      check(4, "CheckSonglistMonochromatic", SONGLIST_MONOCHROMATIC),
      index(4, "ComboSonglistSize", SONGLIST_SIZE),
      check(4, "CheckSonglistOrphans", HIGHLIGHT_ORPHANS),
      spin(4, "NumberBoxRow", SONGLIST_ROWS),
      spin(4, "NumberBoxCol", SONGLIST_COLS),
      index(4, "ComboSongListPosition", SONGLIST_BOTTOM),
      index(4, "ComboSongEseguite", COLORA_ESEGUITE_MODE),
      check(4, "CheckSongListDisableDragsort", DISABLE_SONGLIST_DRAGSORT),
      index(5, "ComboAudioOut", ID_AUDIODEVICE),
      index(5, "ComboAudioMode", METROAUDIO_MODE),
      index(5, "ComboSecondAudioMode", SECONDAUDIO_MODE),
      slider(5, "TrackBarBuffer", MAIN_BUFFER),
      index(5, "ComboPreCue", CUE_OUT),
      routing("ComboOut1", 0, false),
      routing("ComboOut2", 1, false),
      routing("ComboOut3", 2, false),
      routing("ComboOut4", 3, false),
      routing("ComboOutMode1", 0, true),
      routing("ComboOutMode2", 1, true),
      routing("ComboOutMode3", 2, true),
      routing("ComboOutMode4", 3, true),
      // Written through SetVideoLegacyMode by Apply, and only after a click on it.
      {6, QStringLiteral("CheckVideoLegacyMode"),
       [](QWidget* w) { static_cast<QCheckBox*>(w)->setChecked(VIDEO_LEGACY_MODE); }, {}},
      check(6, "CheckVideoKeepRatio", VIDEO_KEEP_RATIO),
      mapped(6, "ComboVideoSize", VIDEO_MAX_RESOLUTION, std::array<int, 7>{0, 320, 480, 640, 1024, 1280, 1920}, 4),
      mapped(6, "ComboVideoFps", VIDEO_MAX_FPS, std::array<int, 8>{0, 10, 20, 24, 30, 40, 50, 60}, 7),
      slider(6, "TrackBarAvSync", VIDEO_AUDIODELAY),
  };
}

}  // namespace

// Built at the first call and shared by later ones; the returned reference stays valid until the
// program ends.
const std::vector<TOptionRow>& OptionTable() {
  static const std::vector<TOptionRow> table = makeTable();
  return table;
}

// Fills an empty list with the named colours, drops an extra item left by an earlier call, then
// looks for the value. For 0xFF123456 it adds "#FF123456" at position 18; a later call with
// 0xFFFF0000 removes that item and selects Red at 6.
void ShowColour(QWidget* w, unsigned argb) {
  QComboBox* c = combo(w);
  if (c->count() == 0)
    for (const TNamedColour& named : kColours) c->addItem(QString::fromLatin1(named.name), named.argb);
  while (c->count() > int(kColours.size())) c->removeItem(c->count() - 1);  // an earlier option's own value
  // The match includes alpha, so a half-transparent red is not taken for Red.
  int at = c->findData(argb);
  if (at < 0) {
    c->addItem(QColor::fromRgba(argb).name(QColor::HexArgb).toUpper(), argb);
    at = c->count() - 1;
  }
  c->setCurrentIndex(at);
}

}  // namespace zv
