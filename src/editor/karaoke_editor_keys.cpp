// The editor's keyboard map, the Ctrl+wheel zoom, the zoom controls, the transport that drives the main
// player, the 100 ms timer that mirrors the main window's transport, the view that follows the cursor and
// the font-size buttons.
#include "editor/karaoke_editor_window.h"

#include "editor/editor_services.h"
#include "editor/sync_text_view.h"
#include "lyrics/songbook.h"
#include "playback/state/shell_state.h"
#include "playback/transport/transport.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

bool isTextField(const QWidget* w) {
  return qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
         qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

}  // namespace

// Returning true ends the event here; false lets it go on to the control it was meant for.
bool TFormKaraokeEditor::eventFilter(QObject* watched, QEvent* event) {
  // Installed on the application: every event passes here, so the cheap type test comes first.
  const QEvent::Type type = event->type();
  if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
    // The map sees a key once, before the control that has the focus (or the window, when none has).
    QWidget* target = focusWidget() ? focusWidget() : this;
    if (watched != target || target->window() != this) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::KeyRelease) {
      // A held key sends auto-repeat releases between its presses; counting them would drop the
      // tempo flags while the key is still down.
      if (!key->isAutoRepeat()) FormKeyUp();
      return false;
    }
    // While a text field has the focus, its keys are its own except the editor's stop and pause.
    if (isTextField(target) && key->key() != Qt::Key_Pause && key->key() != Qt::Key_Escape) return false;
    return FormKeyDown(key->key(), key->text(), key->modifiers());
  }
  if (type == QEvent::Wheel && (watched == FPaintBox || watched == FScrollBox->viewport())) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    return FormMouseWheel(wheel->modifiers(), wheel->angleDelta().y());
  }
  if (watched == ProgressSeek) {
    switch (type) {
      case QEvent::Enter: ProgressSeekMouseEnter(); break;
      case QEvent::Leave: ProgressSeekMouseLeave(); break;
      case QEvent::MouseButtonPress:
        ProgressSeekMouseDown(float(static_cast<QMouseEvent*>(event)->position().x()));
        return true;
      case QEvent::MouseMove:
        ProgressSeekMouseMove(float(static_cast<QMouseEvent*>(event)->position().x()));
        break;
      case QEvent::MouseButtonRelease:
        ProgressSeekMouseUp(float(static_cast<QMouseEvent*>(event)->position().x()));
        return true;
      default: break;
    }
  }
  if (watched == TrackZoom && type == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    TrackZoomMouseDown(Qt::RightButton);
    return true;
  }
  return false;
}

// The result goes back to Qt through eventFilter: true swallows the key, false leaves it to the
// focused control. Special keys are matched by key code first, then plain characters by the text
// they type.
bool TFormKaraokeEditor::FormKeyDown(int Key, const QString& Text, Qt::KeyboardModifiers Shift) {
  TEditorModel& m = FModel;
  if (FMarqueeActive) {
    // During a marquee only the left and right arrows are taken; they scroll the view instead of
    // moving blocks.
    if (Key != Qt::Key_Left && Key != Qt::Key_Right) return false;
    const float step = Key == Qt::Key_Left ? -20.0f : 20.0f;
    SetViewportX(ViewportX() + step);
    // The free corner of the marquee moves by the same step as the view, so the rectangle grows or
    // shrinks with the scrolling.
    FMarqueeEnd.setX(FMarqueeEnd.x() + step);
    RepaintTimeline();
    return true;
  }
  const bool ctrl = Shift.testFlag(Qt::ControlModifier);
  bool used = true;
  switch (Key) {
    case Qt::Key_Backspace:
      // Backspace and Enter belong to the recording only while FSyncArmed is set; otherwise the
      // focused control gets them.
      if (FSync.FSyncArmed) BtnRecUndoMouseDown(); else used = false;
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (FSync.FSyncArmed) BtnRecMouseDown(); else used = false;
      break;
    case Qt::Key_Pause: Editor().PlayPause(false); break;
    case Qt::Key_Escape: ButtonStopClick(); break;
    case Qt::Key_PageUp: TempoUpHeld = true; break;
    case Qt::Key_PageDown: TempoDownHeld = true; break;
    case Qt::Key_End:
      // The blocks are sorted by Pos, so the last one starts latest. The view puts its start 100
      // pixels before the right border: at x 5000 in an 800 pixel box the view begins at 4300.
      if (m.FBlockCount > 0) SetViewportX(m.TimeToX(m.FBlocks.back().Pos) - ScrollBoxWidth() + 100);
      break;
    case Qt::Key_Home: SetViewportX(0); break;
    case Qt::Key_Left: MoveWithArrow(-1); return true;
    case Qt::Key_Right: MoveWithArrow(1); return true;
    case Qt::Key_Delete: m.DeleteSelected(); break;
    case Qt::Key_A: if (ctrl) SelectAllOfKind(); else used = false; break;
    case Qt::Key_C: if (ctrl) m.CopyBlocks(); else used = false; break;
    case Qt::Key_V: if (ctrl) m.PasteBlocks(); else used = false; break;
    case Qt::Key_Y: if (ctrl) Redo(); else used = false; break;
    case Qt::Key_Z: if (ctrl) Undo(); else used = false; break;
    case Qt::Key_F2: if (m.FSelectedIdx >= 0) EditSelectedText(); else used = false; break;
    default: used = false; break;
  }
  // Ctrl combinations stop here, so Ctrl+T does not reset the tempo. Matching the typed character
  // rather than the key code lets + and - work wherever the keyboard layout has them.
  if (ctrl || Text.size() != 1) return used;
  switch (Text.front().unicode()) {
    case u' ': Editor().PlayPause(false); return true;
    case u'+': SetZoom(m.FZoom * 1.25f); return true;
    case u'-': SetZoom(m.FZoom / 1.25f); return true;
    case u'F': case u'f': SeekBySeconds(3); return true;
    case u'R': case u'r': SeekBySeconds(-3); return true;
    case u'O': case u'o': Editor().PlayPause(true); return true;
    case u'T': case u't': SetTempoFactor(1.0); return true;
    default: return used;
  }
}

// Moves the selected block or the whole selection by one snap step. With no selection list, the
// arrow scrolls the view by 20 pixels instead when there is no selected block or the step would
// leave the range from 0 to MaxEditPos.
void TFormKaraokeEditor::MoveWithArrow(int Direction) {
  TEditorModel& m = FModel;
  const std::uint32_t s = m.FSnapMs;
  const std::uint32_t last = m.MaxEditPos();
  if (m.FSelection.isEmpty()) {
    const bool none = !m.ValidIndex(m.FSelectedIdx);
    TSylBlock* b = none ? nullptr : &m.FBlocks[std::size_t(m.FSelectedIdx)];
    // With a snap of 10, a block at 5 cannot go left, as the unsigned subtraction would wrap. The
    // 64-bit sum does the same service at the upper end.
    if (Direction < 0 ? (none || b->Pos < s) : (none || std::uint64_t(last) < std::uint64_t(b->Pos) + s)) {
      SetViewportX(std::max(0.0f, ViewportX() + float(Direction) * 20));
      return;
    }
    // Tested after the scrolling case, so the arrows still scroll while blocks are locked.
    if (FLockMoving) return;
    m.PushUndo();
    b = &m.FBlocks[std::size_t(m.FSelectedIdx)];
    b->Pos = Direction < 0 ? b->Pos - s : b->Pos + s;
    m.BlocksChanged();
    return;
  }
  if (FLockMoving) return;
  m.PushUndo();
  // All blocks are checked before the first one moves: if one would leave the range, none moves,
  // and the distances within the selection are kept.
  for (int i : m.FSelection) {
    if (!m.ValidIndex(i)) continue;
    const std::uint32_t pos = m.FBlocks[std::size_t(i)].Pos;
    if (Direction < 0 ? pos < s : std::uint64_t(pos) + s > last) return;
  }
  for (int i : m.FSelection)
    if (m.ValidIndex(i)) {
      TSylBlock& b = m.FBlocks[std::size_t(i)];
      b.Pos = Direction < 0 ? b.Pos - s : b.Pos + s;
    }
  // Copied after the move but before the sort: the indexes still fit here, and ReselectBlocks can
  // find the blocks afterwards only by their new Pos.
  const TEditorModel::TBlocks copies = m.SelectedBlockCopies();
  m.BlocksChanged();
  m.ReselectBlocks(copies);
  m.FSelectedIdx = -1;
  RepaintTimeline();
}

// Is not told which key was released, so the release of either key ends both tempo changes.
void TFormKaraokeEditor::FormKeyUp() { TempoUpHeld = TempoDownHeld = false; }

bool TFormKaraokeEditor::FormMouseWheel(Qt::KeyboardModifiers Shift, int WheelDelta) {
  // Without Ctrl the wheel is left to the scroll box.
  if (!Shift.testFlag(Qt::ControlModifier)) return false;
  SetZoom(WheelDelta > 0 ? FModel.FZoom * 1.15f : FModel.FZoom / 1.15f);
  return true;
}

// Every zoom control ends here, so the limits, the slider and the label stay in step.
void TFormKaraokeEditor::SetZoom(float Z) {
  Z = std::clamp(Z, 0.005f, 0.5f);
  FModel.FZoom = Z;
  // The block positions and widths were measured at the old zoom and have to be measured again.
  FModel.FMeasured = false;
  // The slider counts 200 units per pixel per millisecond: zoom 0.15 shows as 30, and the limits
  // 0.005 and 0.5 as 1 and 100. TrackZoomChange divides by the same 200.
  const int shown = int(std::lround(Z * 200));
  {
    const QSignalBlocker quiet(TrackZoom);  // the slider's own change would set the zoom again, rounded
    TrackZoom->setValue(shown);
  }
  LblZoom->setText(QString::number(shown) + QLatin1Char('%'));
  UpdateTimelineSize();
  RepaintTimeline();
}

void TFormKaraokeEditor::BtnZoomOutClick() { SetZoom(FModel.FZoom / 1.25f); }
void TFormKaraokeEditor::BtnZoomInClick() { SetZoom(FModel.FZoom * 1.25f); }
void TFormKaraokeEditor::TrackZoomChange() { SetZoom(float(TrackZoom->value()) / 200.0f); }

void TFormKaraokeEditor::TrackZoomMouseDown(Qt::MouseButton Button) {
  if (Button == Qt::RightButton) SetZoom(FModel.FDefaultZoom);
}

void TFormKaraokeEditor::ButtonPlayClick() { Editor().PlayPause(false); }

void TFormKaraokeEditor::ButtonStopClick() {
  Editor().ButtonStopClick();
  SetCurrentPos(0);
}

void TFormKaraokeEditor::ButtonFWClick() { SeekBySeconds(3); }
void TFormKaraokeEditor::ButtonRWClick() { SeekBySeconds(-3); }

// A press only moves the bar; the song is not sought until ProgressSeekMouseUp.
void TFormKaraokeEditor::ProgressSeekMouseDown(float X) {
  if (ProgressSeek->width() > 0) ProgressSeek->setValue(int(X / float(ProgressSeek->width()) * 100));
}

void TFormKaraokeEditor::ProgressSeekMouseUp(float X) {
  if (ProgressSeek->width() <= 0) return;
  // The mouse may be released outside the bar, hence the limits.
  const float percent = std::clamp(X / float(ProgressSeek->width()) * 100, 0.0f, 100.0f);
  ProgressSeek->setValue(int(percent));
  // Seeks to the whole percent the bar took: released at 100 on a 300 pixel wide bar, 33.3 becomes
  // 33.
  SeekToPercent(true, float(ProgressSeek->value()));
}

// Copies the main window's transport state, writing to a widget only when its value differs, so
// that an idle tick causes no repaint.
void TFormKaraokeEditor::TimerKaraokeEditorTimer() {
  EditorServices& main = Editor();
  const int image = main.PlayImageIndex();
  if (ButtonPlay->property("imageIndex").toInt() != image) {
    ButtonPlay->setProperty("imageIndex", image);
    ButtonPlay->setText(image == 0 ? QStringLiteral("\u25B6") : QStringLiteral("\u275A\u275A"));
  }
  const QString time = main.TimeText(), met = main.MetText();
  if (LabelTime->text() != time) LabelTime->setText(time);
  if (LabelMet->text() != met) LabelMet->setText(met);
  // While FFocusOnProgress is set the bar is left alone, or the tick would overwrite the position
  // being chosen with the mouse.
  if (!FFocusOnProgress) {
    const int value = main.SeekBarValue();
    if (ProgressSeek->value() != value) ProgressSeek->setValue(value);
  }
  // A resting mouse sends no move events, so the tick repeats the last position to keep a drag or
  // marquee going while the view scrolls.
  if (FDragging && FModel.ValidIndex(FModel.FSelectedIdx)) {
    AutoScrollAtEdge(FLastMouseX);
    DragTo(FLastMouseX);
  } else if (FMarqueeActive) {
    AutoScrollAtEdge(FLastMouseX);
    FMarqueeEnd.setX(FLastMouseX);
    RepaintTimeline();
  }
}

// Scrolls only when the cursor passes 80 percent of the width or falls left of the view, then
// places it 10 percent in. With the view at 1000 and 800 wide, a cursor at 1650 moves the view to
// 1570.
void TFormKaraokeEditor::FollowCursor() {
  const float x = FModel.TimeToX(FModel.FCurrentPos);
  const float v = ViewportX();
  const float w = ScrollBoxWidth();
  if (x > v + 0.8f * w)
    SetViewportX(x - 0.1f * w);
  else if (x < v)
    SetViewportX(std::max(0.0f, x - 0.1f * w));
}

void TFormKaraokeEditor::BtnBlockFontIncClick() {
  // 17 still grows to 18, where it stops; the other button stops at 10.
  if (FBlockFontSize <= 17) ++FBlockFontSize;
  ApplyBlockFontSize();
}

void TFormKaraokeEditor::BtnBlockFontDecClick() {
  if (FBlockFontSize > 10) --FBlockFontSize;
  ApplyBlockFontSize();
}

void TFormKaraokeEditor::ApplyBlockFontSize() {
  FBlockFont.setPixelSize(FBlockFontSize);
  FChordFont.setPixelSize(FBlockFontSize);
  FTextCache.clear();  // laid out in the old size
  // The block widths depend on the font, so they must be measured again as well.
  FModel.FMeasured = false;
  UpdateTimelineSize();
  RepaintTimeline();
}

void TFormKaraokeEditor::BtnSyncroFontIncClick() {
  if (FSyncroFontSize < 32) FSyncroFontSize += 2;
  ApplySyncroFontSize();
}

void TFormKaraokeEditor::BtnSyncroFontDecClick() {
  if (FSyncroFontSize > 12) FSyncroFontSize -= 2;
  ApplySyncroFontSize();
}

void TFormKaraokeEditor::ApplySyncroFontSize() {
  MemoLyricsInput->setFont(EditorFont(QStringLiteral("Consolas"), float(FSyncroFontSize)));
  FPreviewSongbook->SetFontSize(float(FSyncroFontSize));
  // Chords are drawn 4 smaller than the lyrics; at the lower limit of 12 that leaves 8.
  FPreviewSongbook->SetFontSizeChords(float(FSyncroFontSize - 4));
}

}  // namespace zv
