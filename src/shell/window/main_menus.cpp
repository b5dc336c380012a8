// The menus' sub-items and handlers, and the list of sound outputs of the mixer's detail.
#include "shell/window/main_menus.h"

#include "library/lists/current_list.h"
#include "lyrics/karaoke_monitor.h"
#include "lyrics/karaoke_screen.h"
#include "lyrics/songbook.h"
#include "playback/messages/log.h"
#include "playback/messages/messages.h"
#include "playback/messages/questions.h"
#include "playback/midi/sound_banks.h"
#include "playback/services/shell_services.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "playback/state/run_mode.h"
#include "playback/transport/audio_routing.h"
#include "playback/transport/transport.h"
#include "shell/mixer/mixer_detail.h"
#include "shell/mixer/mixer_panel.h"
#include "shell/panels/panel_services.h"
#include "shell/panels/transport_buttons.h"
#include "shell/startup/startup_steps.h"
#include "shell/tick/song_screen.h"
#include "shell/window/main_window.h"
#include "shell/window/window_buttons.h"

#include <QComboBox>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>

namespace zv {

namespace {

constexpr int kLyricSizes[] = {10, 12, 14, 18, 24, 30, 36, 48};
constexpr int kChordSizes[] = {8, 10, 12, 16, 20, 24, 30, 36};

// The tag is what the click handlers read back through tagOf: an index for karaoke sizes and
// devices, the size itself for the songbook.
void addValueItem(QMenu* menu, const QString& caption, int tag, bool checkable) {
  QAction* item = menu->addAction(caption);
  item->setData(tag);
  item->setCheckable(checkable);
}

// A missing item and a sub-menu's own entry both give -1, so the handlers turn them away with one
// test. An action with no data would give 0, which is a valid index; that is why the parents carry
// an explicit -1.
int tagOf(const QAction* item) { return item ? item->data().toInt() : -1; }

// Without a connected remote link nothing is sent. For a RemoteSongId of 12 the line is
// "12|finish".
void sendFinishLine() {
  if (startup::RemoteLinkConnected()) startup::SendRemoteLine(RemoteSongId + QStringLiteral("|finish"));
}

}  // namespace

QString OpenDialogFilter() {
  // Linux file names keep their letter case: every pattern is offered in both.
  const auto group = [](const QString& title, const QStringList& kinds) {
    QStringList shown, patterns;
    for (const QString& kind : kinds) {
      shown << QStringLiteral("*.") + kind;
      patterns << QStringLiteral("*.") + kind << QStringLiteral("*.") + kind.toUpper();
    }
    // The midi group becomes "Files midi (*.mid;*.kar)|*.mid;*.MID;*.kar;*.KAR": the caption lists
    // each kind once, the part after the bar twice.
    return title + QStringLiteral(" (") + shown.join(QLatin1Char(';')) + QStringLiteral(")|") +
           patterns.join(QLatin1Char(';'));
  };
  // The groups are joined by the same bar that splits caption from patterns, so the result has to
  // be read in pairs.
  return QStringList{group(QStringLiteral("Supported Files"),
                           {"mid", "kar", "mp3", "wav", "mp4", "zmt", "ytb", "pdf", "txt", "jpg", "jpeg", "bmp",
                            "png", "gif"}),
                     group(QStringLiteral("Files midi"), {"mid", "kar"}),
                     group(QStringLiteral("Files audio"), {"mp3", "wav", "zmt"}),
                     group(QStringLiteral("Files video"), {"mp4"})}
      .join(QLatin1Char('|'));
}

void FillAudioOutputList(TwMainW& w) {
  // Without a mixer there is no box to fill, and the return also skips the menu rebuild at the
  // end.
  if (!w.Mixer) return;
  QComboBox* box = w.Mixer->Detail->ComboOut;
  const QSignalBlocker quiet(box);  // refilling is no choice of the user's
  box->clear();
  box->addItem(QStringLiteral("(Default out)"));
  int selected = 0;
  const QStringList devices = GetOutputDevices(selected);
  for (int i = 0; i < 4; ++i) {
    const TOutRouting out = AUDIO_OUTPUTS[std::size_t(i)];
    // AudioOutID is an index into the present device list, so a negative or too large one is named
    // Unknown instead of reading outside the list.
    const QString name = out.AudioOutID >= 0 && out.AudioOutID < devices.size() ? devices[out.AudioOutID]
                                                                                : QStringLiteral("Unknown");
    const QString side = out.PanMode == 1 ? QStringLiteral(" -> L") : out.PanMode == 2 ? QStringLiteral(" -> R") : QString();
    // Slot 0 on a device named USB with PanMode 1 reads "Out1: USB -> L". Name and side go in
    // through one arg call, so a "%3" inside a device name is not taken for a place marker.
    box->addItem(QStringLiteral("Out%1: %2%3").arg(i + 1).arg(name, side));
  }
  // The device list may have changed order (the audio library was opened again): the menu follows.
  if (w.Menus) w.Menus->RebuildAudioDeviceItems();
}

void TMainMenus::create_mainWindowMenu() {
  // Both screens offer the same names, with the index in KaraokeSizeNames as the tag that the size
  // options store.
  for (QMenu* sizes : {MenuItemKarSize, MenuItemKarSizeExt}) {
    sizes->clear();
    for (int i = 0; i < int(KaraokeSizeNames.size()); ++i)
      addValueItem(sizes, KaraokeSizeNames[std::size_t(i)], i, true);
  }
  RebuildAudioDeviceItems();
  MenuSongbookLyricSize->clear();
  // These items take no check mark, so PopupMenuOnScreenPopup has no current size to mark here.
  for (int size : kLyricSizes) addValueItem(MenuSongbookLyricSize, QString::number(size), size, false);
  MenuSongbookChordSize->clear();
  for (int size : kChordSizes) addValueItem(MenuSongbookChordSize, QString::number(size), size, false);
}

void TMainMenus::RebuildAudioDeviceItems() {
  // clear() deletes the actions the menu owns, so a QAction pointer taken from this menu before
  // the call must not be used after it.
  MenuItemAudioOut->clear();
  int selected = 0;
  const QStringList devices = GetOutputDevices(selected);
  for (int i = 0; i < devices.size(); ++i) {
    addValueItem(MenuItemAudioOut, devices[i], i, true);
    // ID_AUDIODEVICE is compared as a list position; if it is outside the list, no item is marked.
    MenuItemAudioOut->actions().constLast()->setChecked(i == ID_AUDIODEVICE);
  }
}

void TMainMenus::PopupMenuOnScreenPopup() {
  // Only the hosted layout is applied here. Otherwise the visibility set in CreateControls stands,
  // and nothing in this method turns these items back.
  if (HostedMode) {
    MenuItemKarMonitor->setVisible(false);
    MenuItemOpen->setVisible(false);
    MenuItemSave->setVisible(false);
    MenuItemAudioOut->menuAction()->setVisible(true);
  }
  MenuItemSave->setEnabled(w_.ButtonSave && w_.ButtonSave->isEnabled());
  // Marks the item whose tag equals the value and clears the others, so the list acts like a radio
  // group.
  const auto check = [](QMenu* menu, int value) {
    const QList<QAction*> items = menu->actions();
    // A list with fewer than two items offers no choice and keeps its marks as they are.
    if (items.size() < 2) return;
    for (QAction* item : items) item->setChecked(item->data().toInt() == value);
  };
  check(MenuItemKarSize, int(KARAOKE_SIZE_MAIN));
  check(MenuItemKarSizeExt, int(KARAOKE_SIZE_EXT));
  MenuItemKarMonitor->setChecked(KaraokeMonitorOn);
  // Captions are written at each opening, so they follow the present content of Messages.
  MenuItemKarSize->setTitle(Messages[63]);
  MenuItemKarSizeExt->setTitle(Messages[63] + QStringLiteral(" (Karaoke Monitor)"));
  MenuSongbook->setText(Messages[210]);
  MenuSongbook->setChecked(SONGBOOKMODE_MAINSCREEN);
  // The size lists appear only in songbook mode, in line with their handlers, which ignore a click
  // outside it.
  MenuSongbookChordSize->menuAction()->setVisible(SONGBOOKMODE_MAINSCREEN);
  MenuSongbookLyricSize->menuAction()->setVisible(SONGBOOKMODE_MAINSCREEN);
  MenuSongbookChordSize->setTitle(Messages[209] + QStringLiteral(" CHORDS"));
  MenuSongbookLyricSize->setTitle(Messages[209] + QStringLiteral(" LYRICS"));
}

void TMainMenus::MenuItemKarSizeClick(QAction* item) {
  const int tag = tagOf(item);
  if (tag < 0) return;
  KARAOKE_SIZE_MAIN = std::uint32_t(tag);  // written with the options at exit
  // An existing screen takes the size at once and is laid out again; without one only the option
  // changes.
  if (KaraokeScreen) {
    KaraokeScreen->KaraokeSize = tag;
    KaraokeScreen->Resize();
  }
}

void TMainMenus::MenuItemKarSizeExtClick(QAction* item) {
  const int tag = tagOf(item);
  if (tag < 0) return;
  KARAOKE_SIZE_EXT = std::uint32_t(tag);  // a closed monitor takes it when it opens
  if (KaraokeMonitorOn && KaraokeMonitorScreen) {
    KaraokeMonitorScreen->KaraokeSize = tag;
    KaraokeMonitorScreen->Resize();
  }
}

void TMainMenus::MenuSongbookClick() {
  SONGBOOKMODE_MAINSCREEN = !SONGBOOKMODE_MAINSCREEN;
  // Called after the flip, so it runs with the new mode, and before SongBookView is tested and
  // loaded.
  PrepareSongScreen(w_);
  // Loading happens only on switching the mode on with lyrics present. The number of chords comes
  // from ChordCount, not from the size of ChordTimeline.
  if (SONGBOOKMODE_MAINSCREEN && !SyncLyrics.empty() && SongBookView)
    SongBookView->LoadData(SyncLyrics.data(), int(SyncLyrics.size()), ChordTimeline.data(), ChordCount);
}

// The songbook's sizes for this show only: the options keep theirs, which the next visual presets restore.
void TMainMenus::MenuSongbookLyricSizeClick(QAction* item) {
  const int tag = tagOf(item);
  if (tag < 0 || !SONGBOOKMODE_MAINSCREEN || !SongBookView) return;
  SongBookView->SetFontSize(float(tag));
}

void TMainMenus::MenuSongbookChordSizeClick(QAction* item) {
  const int tag = tagOf(item);
  if (tag < 0 || !SONGBOOKMODE_MAINSCREEN || !SongBookView) return;
  SongBookView->SetFontSizeChords(float(tag));
}

void TMainMenus::MenuItemAudioOutClick(QAction* item) {
  const int tag = tagOf(item);
  if (tag < 0) return;
  sendFinishLine();  // the host's song ends here
  for (QAction* device : MenuItemAudioOut->actions()) device->setChecked(false);
  ID_AUDIODEVICE = std::int16_t(tag);
  // Must stay ahead of FillAudioOutputList, which can rebuild this menu and delete the clicked
  // item.
  item->setChecked(true);
  // Playback ends before the outputs are opened again for the new device. The sound banks are
  // loaded after that, and not at all in NoMidiMode.
  stop();
  InitBassOutputs(true);
  if (!NoMidiMode) LoadSoundBanks();
  ClearCurrentSong();
  RESET_INTERFACE(w_, 0);
  SAVE_OPTIONS();
  startup::APPLY_VISUAL_OPTION(w_, 1);
  FillAudioOutputList(w_);  // device names and the menu's Tags from the list as it is now
}

void TMainMenus::MenuItemStopClick() {
  ButtonStopClick(w_);
  if (HostedMode) sendFinishLine();
}

// Runs as the File menu is about to open, so Save follows the save button's state and is disabled
// when there is no button.
void TMainMenus::MenuItemFileClick() { MenuItemFileSave->setEnabled(w_.ButtonSave && w_.ButtonSave->isEnabled()); }

void TMainMenus::MenuItemToolsClick() {
  // A click flips the mark of a checkable item by itself; this brings it back in line with whether
  // the monitor window is visible.
  if (FormKaraokeMonitor) MenuItemKaraokeMonitor->setChecked(FormKaraokeMonitor->isVisible());
}

void TMainMenus::MenuItemFileOpenClick() {
  // Capturing this local reference binds the callback to the window itself, so it stays valid
  // after the method has returned.
  TwMainW& w = w_;
  OpenFileLater(&w, QStringLiteral("Open file"), QString(), OpenDialogFilter(), false, [&w](const QStringList& paths) {
    // An empty choice, or a path that is not an existing file, ends here with the current song
    // untouched.
    if (paths.isEmpty() || !QFileInfo(paths.first()).isFile()) return;
    RESET_INTERFACE(w, 0);
    stop();
    startup::PlaySongAt(0, paths.first());
  });
}

void TMainMenus::MenuItemFileCloseClick() { w_.close(); }

void TMainMenus::MenuItemKarEditorClick() { ButtonKarEditorClick(w_); }

void TMainMenus::MenuSongListEditorClick() {
  CurrentSonglist = -1;
  Panels().OpenSonglistEditor(-2);
}

}  // namespace zv
