// The visual presets in their order; the karaoke screens' own steps live with the screens.
#include "shell/window/visual_presets.h"

#include "lyrics/karaoke_monitor.h"
#include "lyrics/karaoke_screen.h"
#include "lyrics/panel_styles.h"
#include "lyrics/picture_view.h"
#include "lyrics/visual_options.h"
#include "platform/audio/audio.h"
#include "playback/gui/widget_scale.h"
#include "playback/messages/log.h"
#include "playback/midi/instrument_names.h"
#include "playback/state/options.h"
#include "shell/mixer/mixer_detail.h"
#include "shell/mixer/mixer_panel.h"
#include "shell/panels/song_grid.h"
#include "shell/window/main_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSlider>

namespace zv {

namespace {

// One size step of the control bars: the factor for the bars and the point size for the two
// full-screen labels.
struct TControlsScale {
  double scale;
  int fullScreenFont;
};
// Indexed directly by CONTROLS_SIZE, so the order is part of the stored option. The last two steps
// share 16 points: the labels stop growing while the bars go on from 1.25 to 1.5.
constexpr TControlsScale kControlsScales[] = {{0.8, 10}, {1.0, 12}, {1.125, 15}, {1.25, 16}, {1.5, 16}};

// Accepts null because the caller passes the result of a lookup by name. The font is copied and
// changed, so family and weight stay as they were.
void setPointSize(QWidget* w, double points) {
  if (!w) return;
  QFont font = w->font();
  font.setPointSizeF(points);
  w->setFont(font);
}

}  // namespace

void ApplyControlsScale(TwMainW& w) {
  // Has to come before the table is read: an index of 5 or more would run past its five entries.
  if (CONTROLS_SIZE >= std::size(kControlsScales)) return;
  const TControlsScale size = kControlsScales[CONTROLS_SIZE];
  // Bars of other window parts are found by name: those not made yet are skipped.
  for (const char* name : {"PanelTop", "PanelLecters", "PanelMixer", "SongListSearchBar", "SongListStatusBar",
                           "SongListStatusBarF10", "StatusBar1", "ImageLogo", "PanelWebSearch", "ButtonReturnVideo",
                           "ProgressMelody"})
    ScaleWidget(w.findChild<QWidget*>(QLatin1String(name)), size.scale, size.scale);
  // The extended bar keeps its height from growing past 1.25 times.
  ScaleWidget(w.PanelExtended, size.scale, std::min(size.scale, 1.25));
  for (const char* name : {"LabelFullScreenTime", "LabelNextFullScreen"})
    setPointSize(w.findChild<QWidget*>(QLatin1String(name)), size.fullScreenFont);
}

void ApplyChordBarOptions(TwMainW& w) {
  const int s = int(CHORD_BAR_SIZE), n = int(CHORD_BAR_CHORDNUM);
  if (s == 0) {
    w.ListChords->hide();
    return;
  }
  // Height and font grow together: size 2 gives a row 32 high with 22-point text, and the current
  // chord at 24.75 points.
  const int height = s * 6 + 20;
  const double points = s * 5 + 12;
  w.ListChords->setFixedHeight(height);
  for (int i = 0; i < int(w.ChordBoxItems.size()); ++i) {
    QListWidgetItem* item = w.ChordBoxItems[std::size_t(i)];
    if (!item) continue;
    // The second item is the current chord; it stands out by its larger font and its own colour.
    const bool current = i == 1;
    QFont font = item->font();
    font.setPointSizeF(current ? points * 1.125 : points);
    item->setFont(font);
    item->setForeground(QColor::fromRgba(current ? CHORD_BAR_FORECOLOR : CHORD_BAR_BACKCOLOR));
    item->setSizeHint(QSize(item->sizeHint().width(), height));
    // Items 0 to n stay visible, n + 1 in all, the same number as the "Columns" property below.
    // With n = 3 the items from index 4 on are hidden.
    item->setHidden(i + 1 > n + 1);
  }
  w.ListChords->setProperty("Columns", n + 1);
}

// Reads the options and pushes them into the widgets; nothing is written back to the options here.
void ApplyVisualPresets(TwMainW& w, int mode) {
  {
    const QSignalBlocker quiet(w.TrackMainVolume);  // shows the saved level; nothing to apply yet
    w.TrackMainVolume->setValue(int(MAIN_VOLUME));
  }
  w.PanelMixer->setFixedWidth(240);
  // An empty name means there is no style for this option value, and the panel then keeps the one
  // it has.
  if (const QString style = KaraokePanelStyleName(BACK_STYLE); !style.isEmpty()) ApplyStyleLookup(w.PanelKaraoke, style);
  w.ImageBackground->SetWrapMode(WrapModeFromOption(PIC_STRETCHMODE, w.ImageBackground->WrapMode()));
  // The option is a percentage, the view takes a fraction: 40 becomes 0.4.
  w.ImageBackground->SetOpacity(double(PIC_OPACITY) / 100.0);
  w.VertScrollBoxDetail->hide();
  ApplyControlsScale(w);
  ApplySongBookVisualOptions();
  // The monitor's own options before the karaoke steps restart its screen.
  if (KaraokeMonitorOn && KaraokeMonitorScreen && FormKaraokeMonitor) FormKaraokeMonitor->Apply_Visual_Option();
  ApplyKaraokeVisualOptions(mode);
  ApplySongListSize(w);
  w.SetMainWindowTexts();
  ApplyChordBarOptions(w);
  w.SetMainButtonCaptions();
  audio::setConfig(audio::Config::BufferMs, MAIN_BUFFER);

  TMixerDetail& d = *w.Mixer->Detail;
  // The full instrument list is filled in the other branch, where the family box is hidden; the
  // drum, PC, MSB and LSB lists below are filled in both cases.
  if (USE_ZSE) {
    d.ComboBoxFamily->show();
  } else {
    FillPatchNames();
    d.Fill_Instr(255, false, d.ComboBoxInstr);
    LogMsg(QStringLiteral("fine leggi banco suoni"));
    d.ComboBoxFamily->hide();
  }
  d.Fill_Instr(128, false, d.ComboBoxDrums);
  d.Fill_Instr(255, true, d.ComboBoxPC);
  d.Fill_Instr(255, true, d.ComboBoxMsb);
  d.Fill_Instr(255, true, d.ComboBoxLsb);
  LogMsg(QStringLiteral("fine riempi combobox strumenti e drums"));

  w.CheckAllSonglist->setChecked(CHECK_ALLDB);
  w.CheckSearchEx->setChecked(CHECK_EXTDB);
}

}  // namespace zv
