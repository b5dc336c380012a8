// The cue panel's routines: what each button asks of the cue player and shows of its answers.
#include "shell/panels/cue_panel.h"

#include "platform/audio/audio.h"
#include "playback/messages/messages.h"
#include "playback/players/cue_player.h"
#include "playback/state/player_state.h"
#include "shell/window/main_window.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTableWidget>

namespace zv {

// Only the top margin changes: setContentsMargins takes all four at once, so the other three are
// read first and handed back.
void TCuePanel::setVideoTopMargin(int margin) {
  const QMargins m = w_.RectangleVideo->contentsMargins();
  w_.RectangleVideo->setContentsMargins(m.left(), margin, m.right(), m.bottom());
}

// Takes the panel's state from its visibility, so it must run after the panel is shown or hidden,
// as ButtonPreClick does at its end.
void TCuePanel::paintButtonPre() {
  const bool open = w_.PanelPreascolto->isVisible();
  w_.ButtonPre->setToolTip(Messages[200] + (open ? QStringLiteral(" [Enter] to close and set, [ESC] to close")
                                                 : QStringLiteral(" [J]")));
  Overlay->setGeometry(w_.ButtonPre->rect());
  Overlay->setVisible(open);
  Overlay->update();
}

void TCuePanel::ButtonPreClick() {
  // With the song grid showing, a click can only close the panel; otherwise it toggles. What
  // follows tests the visibility that results, so both ways share the same start and stop steps.
  if (w_.StringGrid1->isVisible())
    w_.PanelPreascolto->hide();
  else
    w_.PanelPreascolto->setVisible(!w_.PanelPreascolto->isVisible());
  if (w_.PanelPreascolto->isVisible()) {
    // A position of 0 counts as no point set, and the label then takes the text CueMarkPoint
    // returns; any other position leaves the label alone.
    if (ResumePositionMs == 0) LabelCueTime->setText(CueMarkPoint(true));
    CueStart(ResumePositionMs);
    setVideoTopMargin(w_.PanelPreascolto->height());  // a playing video is not covered
  } else {
    CueStop();
    setVideoTopMargin(0);
  }
  paintButtonPre();
}

void TCuePanel::ButtonPrePaint(QPainter& canvas, const QRect& bounds) {
  if (!w_.PanelPreascolto->isVisible()) return;
  canvas.setRenderHint(QPainter::Antialiasing);
  // The red is mixed at 40 percent, so the caption stays readable: white (255, 255, 255) under it
  // becomes about (255, 153, 153).
  canvas.setOpacity(0.4);
  QPainterPath round;
  round.addRoundedRect(QRectF(bounds), 4, 4);
  canvas.fillPath(round, QColor(0xFF, 0x00, 0x00));
}

void TCuePanel::ButtonPrePlayClick() { CueStart(0); }

void TCuePanel::ButtonPrePauseClick() {
  const int state = CueTogglePause();
  // Index 1 goes with "||" and 0 with "|>". Any other state leaves the property alone, so the
  // caption below repeats the last known one.
  if (state == audio::kPlaying || state == audio::kStopped) ButtonPrePause->setProperty("imageIndex", 1);
  else if (state == audio::kPaused) ButtonPrePause->setProperty("imageIndex", 0);
  ButtonPrePause->setText(ButtonPrePause->property("imageIndex").toInt() == 1 ? QStringLiteral("||")
                                                                              : QStringLiteral("|>"));
}

void TCuePanel::ButtonPreRWClick() { CueSkip(-3); }
void TCuePanel::ButtonPreFWClick() { CueSkip(3); }
void TCuePanel::ButtonPreSetClick() { LabelCueTime->setText(CueMarkPoint(false)); }
void TCuePanel::ButtonPreTestClick() { CueGotoPoint(); }
void TCuePanel::ButtonCueRWClick() { LabelCueTime->setText(CueStepPoint(-50)); }
void TCuePanel::ButtonCueFWClick() { LabelCueTime->setText(CueStepPoint(50)); }

// A closed panel needs nothing here, since ButtonPreClick reads ResumePositionMs when it opens. An
// open one stops first, then starts from the new song's position; its video margin is already set.
void TCuePanel::RefreshCuePanel() {
  if (!w_.PanelPreascolto->isVisible()) return;
  CueStop();
  if (ResumePositionMs == 0) LabelCueTime->setText(CueMarkPoint(true));
  CueStart(ResumePositionMs);
}

}  // namespace zv
