/*
 * Routes pointer, gesture, resize and drop events to the panel's handlers and switches between the
 * normal and the full-screen view. The constructor makes the controls first and then hooks them.
 * Double clicks, long taps on the text and the full-screen shortcut meet in toggleView, which
 * hands FullScreenView to ShowPlayerControls; that method shows or hides the bars and stores the
 * new state. StopGesture is shared with the next-song box, whose long tap sets it to hold back a
 * view switch. The text zoom lives in TEXT_ZOOM, which is saved and then applied to the sheet.
 */
#include "shell/panels/karaoke_panel.h"

#include "library/lists/song_selection.h"
#include "lyrics/karaoke_screen.h"
#include "lyrics/karaoke_screen_widget.h"
#include "playback/start/song_format.h"
#include "playback/start/song_start.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "playback/state/run_mode.h"
#include "playback/state/shell_state.h"
#include "playback/transport/transport.h"
#include "shell/input/event_hook.h"
#include "shell/panels/panel_services.h"
#include "shell/panels/songlist_panel.h"
#include "shell/panels/transport_buttons.h"
#include "shell/tick/song_screen.h"
#include "shell/tick/tick_texts.h"
#include "shell/window/main_window.h"

#include <QGestureEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>

namespace zv {

namespace {

// Gives a plain widget such as a QLabel, which has no clicked signal, a click action. It acts on
// the press, not the release. Presses of the other buttons also return true, but run nothing.
void onClick(QWidget* w, QObject* owner, std::function<void()> action) {
  HookEvents(w, owner, [action = std::move(action)](QObject*, QEvent* e) {
    if (e->type() != QEvent::MouseButtonPress) return false;
    if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) action();
    return true;
  });
}

}  // namespace

QString ZoomCaption(double zoom) { return QStringLiteral("Zoom %1%").arg(Nearest(zoom * 100.0)); }

TKaraokePanel::TKaraokePanel(TwMainW& window) : w_(window) {
  // This has to come first: the hooks below use Memo1 and the labels, which are null until then.
  CreateControls();
  QObject* owner = w_.WindowFilters;
  w_.PanelKaraoke->setAcceptDrops(true);
  w_.PanelKaraoke->grabGesture(Qt::TapAndHoldGesture);
  HookEvents(w_.PanelKaraoke, owner, [this](QObject*, QEvent* e) {
    switch (e->type()) {
      // A double tap reaches the program as a double click.
      case QEvent::MouseButtonDblClick: PanelKaraokeDoubleTap(); return true;
      case QEvent::MouseButtonPress: PanelKaraokeMouseDown(static_cast<QMouseEvent*>(e)->button()); return true;
      case QEvent::Gesture: w_.StopGesture = false; return true;  // a long tap here does nothing else
      default:  // in hosted mode no drag is accepted (PanelKaraokeDragOver)
        return HandleFileDrag(e, [this](const QString& f) { return PanelKaraokeDragOver(f); },
                              [this](const QString& f) { PanelKaraokeDragDrop(f); });
    }
  });
  // A QPlainTextEdit gets its mouse and touch input on its viewport, so both the gesture and the
  // hook go there and not on Memo1 itself.
  Memo1->viewport()->grabGesture(Qt::TapAndHoldGesture);
  HookEvents(Memo1->viewport(), owner, [this](QObject*, QEvent* e) {
    if (e->type() == QEvent::MouseButtonDblClick) {
      PanelKaraokeDblClick();
      return true;
    }
    if (e->type() == QEvent::Gesture) {
      // A gesture is delivered several times as its state changes. Acting only on the finished
      // state makes one long tap switch the view once.
      if (auto* tap = static_cast<QGestureEvent*>(e)->gesture(Qt::TapAndHoldGesture);
          tap && tap->state() == Qt::GestureFinished)
        Memo1Gesture();
      return true;
    }
    return false;
  });
  HookEvents(w_.KaraokeView, owner, [this](QObject*, QEvent* e) {
    if (e->type() == QEvent::Resize) LayoutLabelKaraokeResized();
    // False lets the view handle its own resize as well.
    return false;
  });
  onClick(ImageExt, owner, [this] { ImageExtClick(); });
  onClick(ImageFullSCr, owner, [this] { ImageFullscrClick(); });
  onClick(ImageCloseText, owner, [this] { ImageCloseTextClick(); });
  onClick(w_.ImageReopen, owner, [this] { ImageReopenClick(); });
  // The ways back to the lists while the bars are hidden.
  onClick(ImageSongList, owner, [this] { ImageSongListClick(w_); });
  onClick(ImageSlistChng, owner, [this] { ImageSlistChngClick(w_); });
  onClick(LabelZoomM, owner, [this] { LabelZoomMClick(); });
  onClick(LabelZoomP, owner, [this] { LabelZoomPClick(); });
  QObject::connect(w_.ButtonReturnVideo, &QPushButton::clicked, &w_, [this] { ButtonReturnVideoClick(); });
  QObject::connect(ButtonBook, &QPushButton::clicked, &w_, [this] { ButtonBookClick(); });
}

// Both views start with the seek bar disabled. For a video the full-screen view leaves out the
// list shortcuts and the melody label.
void TKaraokePanel::ShowPlayerControls(bool show) {
  w_.ProgressSeek->setEnabled(false);
  const bool notVideo = CurrentSong.tipo != mftVideo;
  if (show) {
    w_.StatusBar1->show();
    w_.PanelTop->show();
    for (QWidget* c : std::initializer_list<QWidget*>{ImageSongList, ImageSlistChng, w_.ImageMelody,
                                                      LabelNextFullScreen, w_.LabelFullScreenTime,
                                                      w_.LabelFullScreenName})
      c->hide();
    ImageExt->show();
    // Brings back the user's own choice. The full-screen branch closes the bar without touching
    // ExtendedPanelShown, so the choice outlives the switch.
    ShowExtendedPanel(ExtendedPanelShown);
    FullScreenView = false;
  } else {
    w_.StatusBar1->hide();
    w_.PanelTop->hide();
    ImageSongList->setVisible(notVideo);
    ImageSlistChng->setVisible(notVideo);
    w_.ImageMelody->setVisible(notVideo);
    LabelNextFullScreen->setVisible(SHOW_NEXTFLSCR);
    w_.LabelFullScreenTime->setVisible(SHOW_TIMEFLSCR);
    w_.LabelFullScreenName->setVisible(SHOW_TIMEFLSCR);
    w_.ProgressSeek->hide();
    ImageExt->hide();
    ShowExtendedPanel(false);
    FullScreenView = true;
  }
}

void TKaraokePanel::ShowExtendedPanel(bool show) {
  w_.PanelExtended->setVisible(show);
  ImageExt->setProperty("rotation", show ? 0 : 180);
  ImageExt->setText(show ? QStringLiteral("\u25B2") : QStringLiteral("\u25BC"));
}

void TKaraokePanel::ImageExtClick() {
  // isVisibleTo asks whether the bar would show with the window, so the answer holds even while
  // the window itself is hidden.
  ShowExtendedPanel(!w_.PanelExtended->isVisibleTo(&w_));
  ExtendedPanelShown = w_.PanelExtended->isVisibleTo(&w_);
}

void TKaraokePanel::toggleView() {
  w_.PanelMixer->hide();
  // The current state serves as the request: FullScreenView true asks for the normal view, false
  // for full screen. ShowPlayerControls then flips the flag, so the next call goes the other way.
  ShowPlayerControls(FullScreenView);
}

void TKaraokePanel::PanelKaraokeDblClick() {
  if (HostedMode) return;
  toggleView();
}

// A set StopGesture uses up one double tap: the view stays as it is, and the flag is cleared for
// the next one.
void TKaraokePanel::PanelKaraokeDoubleTap() {
  if (!w_.StopGesture) {
    PanelKaraokeDblClick();
    SetSeekMode(w_, false);  // the press before it armed the seek bar
  }
  w_.StopGesture = false;
}

void TKaraokePanel::Memo1Gesture() {
  if (!w_.StopGesture) toggleView();
}

void TKaraokePanel::ImageFullscrClick() { toggleView(); }

void TKaraokePanel::PanelKaraokeMouseDown(Qt::MouseButton button) {
  if (HostedMode || button == Qt::RightButton) return;
  // With a list open the press only closes the list; the seek bar is armed only when none is
  // showing.
  if (w_.StringGrid1->isVisible() || w_.PanelLists->isVisible()) {
    HideSongList();
  } else {
    SetSeekMode(w_, true);
  }
  if (w_.PanelGridFn->isVisible()) HideFunctionKeyPanel(w_);
}

bool TKaraokePanel::PanelKaraokeDragOver(const QString& firstFile) const {
  if (HostedMode || firstFile.isEmpty()) return false;
  return GetFileFormatMime(firstFile) != TZonvaleSongFormatMime::NONE;
}

void TKaraokePanel::PanelKaraokeDragDrop(const QString& firstFile) {
  // The running song is stopped and the interface reset before the dropped file starts, so the
  // reset cannot hit the new song.
  stop();
  RESET_INTERFACE(w_, 0);
  PlaySongAt(0, firstFile);
}

void TKaraokePanel::LayoutLabelKaraokeResized() {
  // Resizes that come before InitDone is set are ignored. After that the captions are renewed even
  // when there is no KaraokeScreen yet.
  if (!InitDone) return;
  w_.SetMainButtonCaptions();
  if (KaraokeScreen) KaraokeScreen->Resize();
}

bool TKaraokePanel::ButtonBookClick() {
  // SelectSongByIndex answers with a title, or with "STOP" when no song is booked. LabelNext shows
  // either one, while the full-screen label goes empty on "STOP".
  const QString title = SelectSongByIndex(GetCurrentSongIndex());
  w_.LabelNext->setText(title);
  LabelNextFullScreen->setText(title == QLatin1String("STOP") ? QString() : QStringLiteral(">>NEXT: ") + title);
  return title != QLatin1String("STOP");
}

void TKaraokePanel::ImageCloseTextClick() {
  if (CurrentSong.ExtraType == efText) {
    // A text sheet is only hidden, so ImageReopenClick can show it again with its content. Other
    // kinds reset the interface instead.
    w_.PanelTEXT->hide();
  } else {
    RESET_INTERFACE(w_, 0);
  }
}

void TKaraokePanel::ImageReopenClick() {
  if (CurrentSong.ExtraType == efText) {
    w_.PanelTEXT->show();
  } else if (CurrentSong.ExtraType == efPdf) {
    Panels().ReopenPdfSheet();
  }
}

void TKaraokePanel::ButtonReturnVideoClick() {
  HideSongList();
  w_.ButtonReturnVideo->hide();
}

void TKaraokePanel::ApplyTextZoom() {
  QFont font = Memo1->font();
  // The sheet has 18 points at zoom 1, so a zoom of 0.5 gives 9 points.
  font.setPointSizeF(double(TEXT_ZOOM) * 18.0);
  Memo1->setFont(font);
  LabelZoomText->setText(ZoomCaption(TEXT_ZOOM));
}

void TKaraokePanel::LabelZoomMClick() {
  // The limit is tested before the step, so a zoom of 0.5 becomes 0.4 and the font goes from 9 to
  // 7.2 points. At the limit the zoom stays.
  if (TEXT_ZOOM > 0.3f) TEXT_ZOOM = TEXT_ZOOM - 0.1f;
  SAVE_OPTIONS();
  ApplyTextZoom();
}

void TKaraokePanel::LabelZoomPClick() {
  if (TEXT_ZOOM < 2.0f) TEXT_ZOOM = TEXT_ZOOM + 0.1f;
  SAVE_OPTIONS();
  ApplyTextZoom();
}

}  // namespace zv
