/*
 * Shows BackSongList in a one-column grid and turns the user's edits and settings into changes of
 * the state the player reads. A list edit changes BackSongList first and then calls RebuildGrid,
 * which refills the rows and hands the kept row to the player; ShowPlayer carries the player's
 * texts and row back. The row thus lives in two places, SelectedRow and the grid's current cell,
 * and signal blockers keep one update from echoing into the other. The list is read at
 * construction and written when the window is hidden.
 */
#include "playback/players/backsongs_window.h"

#include "playback/gui/widget_scale.h"
#include "playback/messages/log.h"
#include "playback/messages/messages.h"
#include "playback/messages/questions.h"
#include "playback/players/back_songs_list.h"
#include "playback/players/back_songs_player.h"
#include "playback/state/options.h"
#include "playback/state/paths.h"
#include "playback/state/player_state.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QHideEvent>
#include <QPointer>
#include <QShowEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>

#include <array>
#include <random>

namespace zv {

namespace {

struct TControlsSize {
  double scale;
  int gridFont;
};
// By CONTROLS_SIZE 0..4.
constexpr std::array<TControlsSize, 5> kControlsSizes{{{0.8, 10}, {1.0, 12}, {1.125, 14}, {1.25, 16}, {1.5, 18}}};

void setColour(QLabel* label, QRgb colour) {
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, QColor::fromRgba(colour));
  label->setPalette(p);
}

}  // namespace

TFormBackSongs::TFormBackSongs(QWidget* parent) : QWidget(parent), player_(std::make_unique<TBackSongsPlayer>()) {
  // The widgets must exist before the connections below. FormCreate comes last, since it fills
  // them and hands the first row to the player.
  CreateControls();
  TimerBackGround = player_->TimerBackGround;
  TimerGraphics = player_->TimerGraphics;
  player_->Changed = [this] { ShowPlayer(); };

  connect(AddSong, &QPushButton::clicked, this, [this] { AddSongClick(); });
  connect(DelSong, &QPushButton::clicked, this, [this] { DelSongClick(); });
  connect(ButtonRemove, &QPushButton::clicked, this, [this] { ButtonRemoveClick(); });
  connect(ButtonStop, &QPushButton::clicked, this, [this] { ButtonStopClick(); });
  connect(ButtonClose, &QPushButton::clicked, this, [this] { ButtonCloseClick(); });
  connect(ButtonMoveUp, &QPushButton::clicked, this, [this] { ButtonMoveUpClick(); });
  connect(ButtonMoveDown, &QPushButton::clicked, this, [this] { ButtonMoveDownClick(); });
  connect(StringGridSongs, &QTableWidget::cellDoubleClicked, this, [this] { StringGridSongsCellDblClick(); });
  connect(StringGridSongs, &QTableWidget::currentCellChanged, this,
          [this](int row) { player_->SelectedRow = row; });
  // For a scroll area such as this grid the position is in viewport coordinates, so the viewport,
  // not the window, must map it to the screen.
  connect(StringGridSongs, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu->popup(StringGridSongs->viewport()->mapToGlobal(at)); });
  connect(MenuItem1_play, &QAction::triggered, this, [this] { MenuItem1_playClick(); });
  connect(MenuItem2_randomize, &QAction::triggered, this, [this] { MenuItem2_randomizeClick(); });
  connect(TrackBackVolume, &QSlider::valueChanged, this, [this] { TrackBackVolumeChange(); });
  connect(CheckResume, &QCheckBox::toggled, this, [this] { CheckResumeChange(); });
  FormCreate();
}

// The global pointer is cleared only when it names this window. player_ is freed after this body
// but before QWidget deletes the child widgets.
TFormBackSongs::~TFormBackSongs() {
  if (FormBackSongs == this) FormBackSongs = nullptr;
}

void TFormBackSongs::FormCreate() {
  setWindowTitle(Messages[186].isEmpty() ? QStringLiteral("Back Songs") : Messages[186]);
  // A missing or damaged file leaves the list empty, and RebuildGrid(0) then selects nothing;
  // otherwise the first row is selected.
  if (ReadBackSongList(BackSongsFilePath, BackSongList) != TBackListRead::Read) BackSongList.clear();
  RebuildGrid(0);
  // Blocked so that showing the settings does not write them back: the slider ends at 100, so a
  // BACK_VOLUME of 150 would return as 100.
  const QSignalBlocker volume(TrackBackVolume), resume(CheckResume);
  TrackBackVolume->setValue(int(BACK_VOLUME));
  CheckResume->setChecked(BACKTRACK_RESUME);
}

void TFormBackSongs::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormShow();
}

void TFormBackSongs::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // A spontaneous hide comes from the window system, as when the window is minimized; only a hide
  // made by the program saves the list.
  if (!event->spontaneous()) FormHide();
}

void TFormBackSongs::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  StringGridSongsResize();
}

void TFormBackSongs::FormShow() {
  // A CONTROLS_SIZE beyond the table takes the last entry: 7 becomes index 4, scale 1.5 with an 18
  // point grid font.
  const TControlsSize size = kControlsSizes[std::min<std::size_t>(CONTROLS_SIZE, kControlsSizes.size() - 1)];
  ScaleWidget(this, size.scale, size.scale);
  QFont font = StringGridSongs->font();
  font.setPointSize(size.gridFont);
  StringGridSongs->setFont(font);
  StringGridSongsResize();
}

void TFormBackSongs::FormHide() {
  if (!WriteBackSongList(BackSongsFilePath, BackSongList)) ShowInfoMessage(QStringLiteral("Error while saving list"));
}

void TFormBackSongs::StringGridSongsResize() {
  // A viewport 400 wide gives a column of 368; the floor of 0 covers one narrower than 32.
  StringGridSongs->setColumnWidth(0, std::max(0, StringGridSongs->viewport()->width() - 32));
}

int TFormBackSongs::selectedRow() const { return StringGridSongs->currentRow(); }

void TFormBackSongs::RebuildGrid(int selected) {
  const int keep = KeptBackSongRow(selected, int(BackSongList.size()));
  BackSongCount = int(BackSongList.size());
  // Changing the row count can move the current cell, and its signal would overwrite the player's
  // SelectedRow in the middle of the rebuild.
  const QSignalBlocker block(StringGridSongs);
  StringGridSongs->setRowCount(BackSongCount);
  for (int r = 0; r < BackSongCount; ++r) {
    auto* item = StringGridSongs->item(r, 0);
    if (!item) StringGridSongs->setItem(r, 0, item = new QTableWidgetItem);
    item->setText(BackSongList[std::size_t(r)].filename);
  }
  LabelNumSongs->setText(QString::number(BackSongCount));
  player_->SelectedRow = keep;
  ShowPlayer();
}

void TFormBackSongs::ShowPlayer() {
  LabelCurrent->setText(player_->CurrentText);
  setColour(LabelCurrent, player_->CurrentColor);
  LabelTotal->setText(player_->TotalText);
  LabelElapsed->setText(player_->ElapsedText);
  const int row = player_->SelectedRow;
  // This runs on each report, about twice a second during a song. Touching the grid only when the
  // row differs keeps it from scrolling back while the user looks elsewhere.
  if (row != StringGridSongs->currentRow()) {
    const QSignalBlocker block(StringGridSongs);
    if (row >= 0 && row < StringGridSongs->rowCount()) {
      StringGridSongs->setCurrentCell(row, 0);
      StringGridSongs->scrollToItem(StringGridSongs->item(row, 0));
    } else {
      StringGridSongs->setCurrentCell(-1, -1);
    }
  }
}

void TFormBackSongs::Load_Backtrack(bool NewSong) { player_->Load_Backtrack(NewSong); }
void TFormBackSongs::Select_Next_BackTrack() { player_->Select_Next_BackTrack(); }
void TFormBackSongs::Stop_BackTrack() { player_->Stop_BackTrack(); }
void TFormBackSongs::TimerBackGroundTimer() { player_->TimerBackGroundTimer(); }
void TFormBackSongs::TimerGraphicsTimer() { player_->TimerGraphicsTimer(); }

void TFormBackSongs::AddSongClick() {
  OpenFileLater(this, QString(), QString(), QStringLiteral("Audio files|*.mp3;*.wav"), true,
                [self = QPointer<TFormBackSongs>(this)](const QStringList& paths) {
                  // The answer comes later, when the window may be gone; the selected row is also
                  // read then, not at the click.
                  if (!self || paths.isEmpty()) return;
                  self->RebuildGrid(AddBackSongs(BackSongList, paths, self->selectedRow()));
                });
}

void TFormBackSongs::DelSongClick() {
  const int row = selectedRow();
  if (row < 0 || row >= int(BackSongList.size())) return;
  RebuildGrid(DeleteBackSong(BackSongList, row));
}

void TFormBackSongs::ButtonRemoveClick() {
  AskYesNoLater(this, QStringLiteral("Delete all song from this list ? "),
                [self = QPointer<TFormBackSongs>(this)](bool yes) {
                  if (!self || !yes) return;
                  // The file keeps the old songs until the list is next saved.
                  BackSongList.clear();
                  self->RebuildGrid(-1);
                });
}

void TFormBackSongs::ButtonMoveUpClick() { RebuildGrid(MoveBackSong(BackSongList, selectedRow(), -1)); }
void TFormBackSongs::ButtonMoveDownClick() { RebuildGrid(MoveBackSong(BackSongList, selectedRow(), +1)); }

void TFormBackSongs::MenuItem2_randomizeClick() {
  static std::mt19937 random{std::random_device{}()};
  ShuffleBackSongs(BackSongList, random);
  // Keeps the row number, not the song: row 2 stays selected whatever the shuffle put there.
  RebuildGrid(selectedRow());
}

void TFormBackSongs::StringGridSongsCellDblClick() { player_->PlaySelected(); }
void TFormBackSongs::MenuItem1_playClick() { player_->PlaySelected(); }

void TFormBackSongs::TrackBackVolumeChange() {
  BACK_VOLUME = std::uint32_t(TrackBackVolume->value());
  player_->ApplyVolume();
}

// The player reads BACKTRACK_RESUME when it starts or stops the music, so a song already playing
// runs on unchanged.
void TFormBackSongs::CheckResumeChange() { BACKTRACK_RESUME = CheckResume->isChecked(); }

void TFormBackSongs::ButtonStopClick() {
  BackgroundMusicOn = false;
  player_->Stop_BackTrack();
  // hide() leads through hideEvent to FormHide, so this way out saves the list too.
  hide();
}

void TFormBackSongs::ButtonCloseClick() { close(); }

}  // namespace zv
