/*
 * Carries requests made through the installed shell services to the main window: w_'s widgets are
 * set or read directly, and larger jobs go to free functions that take the window as an argument.
 * The window creates this object after its controls and panels, installs it before start-up runs,
 * and puts the previous services back before it deletes the controls, so widget pointers are used
 * here without null checks. The karaoke monitor and the karaoke screens can be absent at run time,
 * so they are tested on each call. Values the player sets on the volume sliders are written with
 * signals blocked, so that they do not return as user input.
 */
#include "shell/window/main_window_services.h"

#include "lyrics/cdg_view.h"
#include "lyrics/karaoke_monitor.h"
#include "lyrics/karaoke_screen.h"
#include "lyrics/karaoke_screen_widget.h"
#include "media/video/video_control.h"
#include "playback/start/song_type_labels.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "playback/state/shell_state.h"
#include "shell/panels/cue_panel.h"
#include "shell/panels/karaoke_panel.h"
#include "shell/panels/song_grid.h"
#include "shell/panels/song_sheets.h"
#include "shell/panels/song_sheets_pdf.h"
#include "shell/panels/web_search.h"
#include "shell/startup/startup_steps.h"
#include "shell/tick/song_screen.h"
#include "shell/window/file_browser_openers.h"
#include "shell/tick/tick_state.h"
#include "shell/window/main_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>

namespace zv {

// Goes through the window's own method because that also wakes the tick and changes the button's
// text; setting the image alone would leave both behind.
void TMainWindowServices::SetPlayButtonImage(int index) { w_.SetPlayImage(index); }

void TMainWindowServices::SetLoopMarkerVisible(bool visible) { w_.ImageLoop->setVisible(visible); }

void TMainWindowServices::SetMarkersButtonEnabled(bool enabled) { w_.ButtonMarkers->setEnabled(enabled); }

// The index is kept as a dynamic property under the same name that SetPlayImage uses for the play
// button.
void TMainWindowServices::SetEventsButtonImage(int index) { w_.ButtonEvents->setProperty("imageIndex", index); }

void TMainWindowServices::SetCurrentCaptions(const QString& title, const QString& singer) {
  w_.LabelCurrent->setText(title);
  w_.labelcursinger->setText(singer);
}

QString TMainWindowServices::CurrentCaption() const { return w_.LabelCurrent->text(); }

void TMainWindowServices::SetFullScreenTitle(const QString& title) { w_.LabelFullScreenName->setText(title); }

QString TMainWindowServices::NextCaption() const { return w_.LabelNext->text(); }

void TMainWindowServices::ShowChordList(bool visible) { w_.ListChords->setVisible(visible); }

void TMainWindowServices::ShowTextPanel(bool visible) { w_.PanelTEXT->setVisible(visible); }

void TMainWindowServices::ShowReopenMarker(bool visible) { w_.ImageReopen->setVisible(visible); }

void TMainWindowServices::ShowSecondAudioMarker(bool visible) { w_.LabelHave2nd->setVisible(visible); }

// Set from the player: the sliders' own change handlers must not send the value back.
void TMainWindowServices::SetSongVolumeControl(int percent) {
  // The blocker lasts to the end of the function and then restores the slider's earlier signal
  // state. The slider still redraws, and setValue clamps the percentage to the slider's range.
  const QSignalBlocker block(w_.SongVolume);
  w_.SongVolume->setValue(percent);
}

void TMainWindowServices::SetSecondTrackVolumeControl(int percent) {
  const QSignalBlocker block(w_.SecondTrackVolume);
  w_.SecondTrackVolume->setValue(percent);
}

void TMainWindowServices::SetStartPointField(int ms) { w_.EditStartPoint->setText(QString::number(ms)); }

void TMainWindowServices::Warning(const QString& text) { w_.Warning(text); }

// The core's "keep the song state" is the screen reset's light mode (1); a full reset is 0.
void TMainWindowServices::ResetInterface(bool keepSongState) { RESET_INTERFACE(w_, keepSongState ? 1 : 0); }

void TMainWindowServices::PrepareSongScreen() { zv::PrepareSongScreen(w_); }

void TMainWindowServices::ShowPicture(const QString& path, float opacity) { showpicture(w_, path, opacity); }

void TMainWindowServices::ShowCdgImage(bool visible) {
  w_.ImageCDG->setVisible(visible);
  // The monitor follows only while it is switched on and its window exists, as that window is made
  // on first use.
  if (KaraokeMonitorOn && FormKaraokeMonitor) FormKaraokeMonitor->ImageCDG->setVisible(visible);
}

void TMainWindowServices::ShowVideoRectangles(bool visible) {
  w_.RectangleVideo->setVisible(visible);
  media::ShowMonitorVideoPlace(visible);  // the audience's screen shows the video too
}

void TMainWindowServices::EnableTempoGapTimer(bool enabled) {
  if (enabled) {
    // Starting a timer that already runs begins its interval again, so a repeated enable postpones
    // the next timeout.
    w_.TimerTempoGap->start();
  } else {
    w_.TimerTempoGap->stop();
  }
}

// The zv:: is needed: the bare name would find this member first and call itself without end. The
// same holds for ClosePdfSheet and SetPdfPage below.
void TMainWindowServices::AddSongToHistory() { zv::AddSongToHistory(); }

void TMainWindowServices::NormalStart() { zv::NormalStart(w_); }

// Both screens laid out for their line modes and drawn again, blank for a song without lyrics.
void TMainWindowServices::RedrawKaraokeScreens() {
  // Each screen has its own line mode and is handled independently of the other. The labels are
  // stretched before the drawing, so that the rows are drawn into the new layout.
  if (KaraokeScreen) {
    KaraokeScreen->StretchLabels(int(KAR_MODE_LINES));
    KaraokeScreen->DrawKaraoke();
  }
  if (KaraokeMonitorOn && KaraokeMonitorScreen) {
    KaraokeMonitorScreen->StretchLabels(int(KARMONITOR_MODE_LINES));
    KaraokeMonitorScreen->DrawKaraoke();
  }
  // Only queues a repaint of the panel, so several redraws in one pass of the event loop are
  // painted once.
  w_.KaraokeView->update();
}
// The logo's own visibility within the window (also while the window is minimised or not yet shown).
bool TMainWindowServices::IdleLogoVisible() const { return w_.ImageLogo->isVisibleTo(&w_); }

void TMainWindowServices::SendRemoteLine(const QString& line) { startup::SendRemoteLine(line); }

TSongGridCell TMainWindowServices::SongGridSelection() const {
  const QTableWidget* grid = w_.StringGrid1;
  // Without a current cell Qt reports -1 for both. The column is raised to 0 but the row stays -1,
  // so "nothing selected" arrives as column 0, row -1, and callers must test the row.
  return TSongGridCell{std::max(0, grid->currentColumn()), grid->currentRow()};
}

void TMainWindowServices::SetSongGridSelection(const TSongGridCell& cell) {
  QTableWidget* grid = w_.StringGrid1;
  // Qt takes the row first, while the cell structure holds the column first. A row of -1 gives no
  // valid index and leaves the grid without a current cell.
  grid->setCurrentCell(cell.row, cell.column);
  // Scrolling needs a cell that exists: with 5 rows, row 4 is scrolled to and row 5 is not.
  if (cell.row >= 0 && cell.row < grid->rowCount() && cell.column < grid->columnCount())
    grid->scrollTo(grid->model()->index(cell.row, cell.column));
}

// The cells are painted on the viewport, so the update has to go there and not to the table widget
// itself.
void TMainWindowServices::RepaintSongGrid() { w_.StringGrid1->viewport()->update(); }

void TMainWindowServices::ResetSongGridDrag() { zv::ResetSongGridDrag(w_); }

// An open cue panel closes through its button's handler (the cue stream stops with it); the web search
// gives way to the list.
void TMainWindowServices::ShowSongList(const TSongListView& view) {
  if (w_.PanelPreascolto->isVisible()) w_.CuePanel->ButtonPreClick();
  w_.WebSearch->PanelWebSearch->hide();
  ShowSongListView(w_, view);
}

void TMainWindowServices::HideSongListPanels(bool showVideoControl) {
  for (QWidget* panel : {w_.PanelSongList, w_.PanelLists, w_.PanelGridFn}) panel->hide();
  // In full-screen view the top bar and the status bar are left as they are; closing the list must
  // not bring them back over the picture.
  if (!FullScreenView) {
    w_.PanelTop->show();
    w_.StatusBar1->show();
  }
  // The platform player's picture, hidden while the list filled the window.
  if (showVideoControl)
    if (QWidget* video = media::LegacyPlayerControlMain()) video->show();
}

void TMainWindowServices::SetSonglistFlags(const QString& marks) { w_.ButtonSlistInfo->setText(marks); }

void TMainWindowServices::ClearSearchBox() { w_.EditSearch->clear(); }

QWidget* TMainWindowServices::DialogParent() const { return &w_; }

bool TMainWindowServices::FileBrowserOpen() const { return zv::FileBrowserOpen; }

// Both conditions count: a hover flag still set after the panel was hidden does not keep the
// chooser in use.
bool TMainWindowServices::ChooserInUse() const { return w_.PanelLists->isVisible() && ListsPanelHover; }

void TMainWindowServices::OpenFolderBrowser() { ShowFileBrowserModal(BMT_Folder, &w_, {}); }

void TMainWindowServices::ShowFileBrowserModal(BrowserModeType mode, QWidget* over, std::function<void()> closed) {
  zv::ShowFileBrowserModal(mode, over, std::move(closed));
}

void TMainWindowServices::SetNextCaption(const QString& title) { w_.LabelNext->setText(title); }

void TMainWindowServices::SetNextSinger(const QString& singer) { w_.LabelNextSinger->setText(singer); }

namespace {
void paintText(QWidget* label, const QColor& color) {
  QPalette p = label->palette();
  // Setting a palette sends a change event and repaints the label, so an unchanged colour ends
  // here. This makes it cheap to call PaintSongTypeLabels repeatedly.
  if (p.color(QPalette::WindowText) == color) return;
  p.setColor(QPalette::WindowText, color);
  label->setPalette(p);
}
}  // namespace

void TMainWindowServices::PaintSongTypeLabels() {
  // The titles take a colour worked out from the whole song, while the type names below them stay
  // silver whatever the type.
  paintText(w_.LabelCurrent, SongTypeColor(CurrentSong));
  paintText(w_.LabelNext, SongTypeColor(NextSong));
  const QColor silver(0xC0, 0xC0, 0xC0);
  w_.LabelCurrentMime->setText(SongTypeName(CurrentSong.tipo));
  w_.LabelNextMime->setText(SongTypeName(NextSong.tipo));
  paintText(w_.LabelCurrentMime, silver);
  paintText(w_.LabelNextMime, silver);
}

void TMainWindowServices::SetCueButtonEnabled(bool enabled) { w_.ButtonPre->setEnabled(enabled); }

bool TMainWindowServices::CuePanelVisible() const { return w_.PanelPreascolto->isVisible(); }

void TMainWindowServices::OpenTextSheet(const QString& fileName) { zv::OpenTextSheet(w_, fileName); }

void TMainWindowServices::ShowRandomPicture(const QString& folder) { zv::ShowRandomPicture(w_, folder); }

void TMainWindowServices::SetNextFullScreenCaption(const QString& text) {
  w_.KaraokePanel->LabelNextFullScreen->setText(text);
}

void TMainWindowServices::RefreshCuePanel() { w_.CuePanel->RefreshCuePanel(); }

void TMainWindowServices::SetInstrumentCaption(int channel, const QString& text) {
  // Channels count from 0 and the labels from 1: channel 0 writes LabelInst1, channel 15 writes
  // LabelInst16, and -1 or 16 is ignored.
  if (channel >= 0 && channel < int(w_.LabelInst.size())) w_.LabelInst[std::size_t(channel)]->setText(text);
}
void TMainWindowServices::OpenPdfSheet(const QString& fileName) { zv::OpenPdfSheet(w_, fileName); }

void TMainWindowServices::ClosePdfSheet() { zv::ClosePdfSheet(); }

void TMainWindowServices::SetPdfPage(int page) { zv::SetPdfPage(page); }

void TMainWindowServices::CloseTextAndPdf() { zv::CloseTextAndPdf(w_); }

}  // namespace zv
