// The karaoke editor's mouse and keys on the timeline: presses, moves and releases, the drag with its
// snap and limits, the rubber band, right clicks, edge scrolling with the timer, the key map and zoom.
#include "karaoke_editor_fixture.h"

#include "playback/transport/transport.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QWheelEvent>

#include <cmath>

namespace zv {
namespace {

using test::Brk;
using test::Chd;
using test::Syl;

class KaraokeEditorInput : public test::KaraokeEditorTest {
protected:
  TFormKaraokeEditor* openOn(const std::vector<test::BlockSpec>& blocks, int seconds = 20) {
    CurrentSong.tipo = mftZMT;
    SongLengthSec = seconds;
    TFormKaraokeEditor* e = open();
    load(e, blocks);
    return e;
  }
  void press(TFormKaraokeEditor* e, QPointF at, Qt::KeyboardModifiers mods = {}, Qt::MouseButton b = Qt::LeftButton) {
    mouse(e->FPaintBox, QEvent::MouseButtonPress, b, at, mods);
  }
  void moveTo(TFormKaraokeEditor* e, QPointF at) { mouse(e->FPaintBox, QEvent::MouseMove, Qt::LeftButton, at); }
  void release(TFormKaraokeEditor* e, QPointF at) { mouse(e->FPaintBox, QEvent::MouseButtonRelease, Qt::LeftButton, at); }
  // A point inside block i.
  static QPointF in(TFormKaraokeEditor* e, int i) {
    const TSylBlock& b = e->FModel.FBlocks[std::size_t(i)];
    return {b.X + 2, e->FModel.BlockTop(b) + 3};
  }
  // A point below every block.
  static QPointF empty(TFormKaraokeEditor* e, std::uint32_t ms) { return {e->FModel.TimeToX(ms), 250}; }
};

TEST_F(KaraokeEditorInput, EmptySpaceClickSeeksAndSevenPixelsStartARubberBand) {
  TFormKaraokeEditor* e = openOn({Syl(1000, "la"), Syl(2000, "li")});
  for (int distance : {6, 7}) {
    SCOPED_TRACE(distance);
    e->FModel.FCurrentPos = 0;
    e->FModel.FSelectedIdx = 1;
    const QPointF at = empty(e, 5000);
    press(e, at);
    moveTo(e, at + QPointF(distance, 0));
    EXPECT_EQ(e->FMarqueeActive, distance == 7);
    release(e, at + QPointF(distance, 0));
    EXPECT_EQ(e->FModel.FSelectedIdx, -1);
    EXPECT_FALSE(e->FMarqueeActive);
    EXPECT_EQ(e->FModel.FCurrentPos, distance == 6 ? e->FModel.XToTime(float(at.x()) + 6) : 0u);
  }
}

TEST_F(KaraokeEditorInput, SelectionCases) {
  // Ctrl-click on a chord while syllables are selected: the selection stays, the chord is primary.
  TFormKaraokeEditor* e = openOn({Chd(500, "Am"), Syl(1000, "la"), Syl(2000, "li"), Syl(3000, "lo")});
  press(e, in(e, 1), Qt::ControlModifier);
  release(e, in(e, 1));
  press(e, in(e, 2), Qt::ControlModifier);
  release(e, in(e, 2));
  ASSERT_EQ(e->FModel.FSelection, (QList<int>{1, 2}));
  press(e, in(e, 0), Qt::ControlModifier);
  release(e, in(e, 0));
  EXPECT_EQ(e->FModel.FSelection, (QList<int>{1, 2}));
  EXPECT_EQ(e->FModel.FSelectedIdx, 0);
  // Shift from block 1 to 3: the syllables between, in order.
  e->FModel.FSelection.clear();
  press(e, in(e, 1));
  release(e, in(e, 1));
  press(e, in(e, 3), Qt::ShiftModifier);
  release(e, in(e, 3));
  EXPECT_EQ(e->FModel.FSelection, (QList<int>{1, 2, 3}));
  EXPECT_EQ(e->FModel.FSelectedIdx, 3);
  // Ctrl+A takes the kind of the primary block.
  e->FModel.FSelectedIdx = 0;
  e->FModel.FSelection.clear();
  e->SelectAllOfKind();
  EXPECT_EQ(e->FModel.FSelection, QList<int>{0});
}

TEST_F(KaraokeEditorInput, DragCases) {
  struct Case {
    const char* name;
    std::vector<test::BlockSpec> blocks;
    int dragged;
    QList<int> selected;  // selected before the press on `dragged`
    double pointerMs;     // the pointer's move, in ms at the zoom
    std::vector<std::uint32_t> positions;  // of every block after the release, in block order
    bool snapShown;
  };
  const std::vector<Case> cases = {
      {"a chord within 50 ms of a syllable goes onto it", {Chd(1000, "Am"), Syl(2000, "la")}, 0, {}, 950,
       {2000, 2000}, true},
      {"at 51 ms it stays on the 10 ms grid", {Chd(1000, "Am"), Syl(2001, "la")}, 0, {}, 950, {1950, 2001}, false},
      {"a selection moves by the primary block's snapped offset", {Syl(1000, "a"), Syl(1505, "b")}, 0, {0, 1}, 237,
       {1230, 1735}, false},
      {"not below 0", {Syl(1000, "a")}, 0, {}, -5000, {0}, false},
      {"not beyond the end", {Syl(1000, "a")}, 0, {}, 50000, {21000}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFormKaraokeEditor* e = openOn(c.blocks);
    e->FModel.FSelection = c.selected;
    const int undo = e->FModel.FUndoCount;
    const QPointF from = in(e, c.dragged);
    press(e, from);
    EXPECT_EQ(e->FModel.FUndoCount, undo + 1);
    const QPointF to = from + QPointF(c.pointerMs * e->FModel.FZoom, 0);
    moveTo(e, to);
    EXPECT_EQ(e->FSnapTargetIdx >= 0, c.snapShown);
    release(e, to);
    EXPECT_EQ(e->FSnapTargetIdx, -1);
    std::vector<std::uint32_t> got;
    for (const TSylBlock& b : e->FModel.FBlocks) got.push_back(b.Pos);
    EXPECT_EQ(got, c.positions);
    EXPECT_EQ(e->FModel.FSelection.size(), c.selected.size());
    closeEditor();
  }
}

TEST_F(KaraokeEditorInput, LockedPressSelectsTakesAnUndoStepAndDoesNotDrag) {
  TFormKaraokeEditor* e = openOn({Syl(1000, "a")});
  e->BtnLockPositionClick();
  EXPECT_EQ(e->BtnLockPosition->property("imageIndex").toInt(), 37);
  press(e, in(e, 0));
  EXPECT_EQ(e->FModel.FUndoCount, 1);
  EXPECT_EQ(e->FModel.FSelectedIdx, 0);
  moveTo(e, in(e, 0) + QPointF(100, 0));
  release(e, in(e, 0) + QPointF(100, 0));
  EXPECT_EQ(e->FModel.FBlocks[0].Pos, 1000u);
  e->BtnLockPositionClick();
  EXPECT_EQ(e->BtnLockPosition->property("imageIndex").toInt(), 38);
}

TEST_F(KaraokeEditorInput, RightClickOnEmptySpaceSeeksOnlyWhilePaused) {
  const std::string path = dir.file("song.wav");
  test::writeWav16(path, test::sine16(220, 0.5, 44100 * 20, 44100, 2), 44100, 2);
  CurrentSong.filename = QString::fromStdString(path);
  TFormKaraokeEditor* e = openOn({Syl(1000, "a")});
  CurrentSong.tipo = mftAudio;
  const audio::Handle stream = audio::streamCreateFile(path, 0);
  ASSERT_NE(stream, 0u);
  PlayerStreams[std::size_t(CurrentPlayerSlot)] = stream;
  audio::channelPlay(stream, false);
  for (bool paused : {false, true}) {
    SCOPED_TRACE(paused);
    if (paused) audio::channelPause(stream);
    e->FModel.FCurrentPos = 0;
    press(e, empty(e, 4000), {}, Qt::RightButton);
    EXPECT_TRUE(e->FPopup->isVisible());
    e->FPopup->hide();
    EXPECT_EQ(e->FModel.FCurrentPos, paused ? 4000u : 0u);
    EXPECT_EQ(e->FModel.FSelectedIdx, -1);
  }
  EXPECT_NEAR(StreamPositionSec(stream), 4.0, 0.05);
}

TEST_F(KaraokeEditorInput, EdgeScrollingGoesOnWithTheTimer) {
  TFormKaraokeEditor* e = openOn({Syl(1000, "a")}, 300);
  const QPointF from = in(e, 0);
  press(e, from);
  const float edge = e->ViewportX() + e->ScrollBoxWidth() - 10;
  moveTo(e, {edge, from.y()});
  const float v = e->ViewportX();
  EXPECT_FLOAT_EQ(v, 15);
  for (int tick = 1; tick <= 3; ++tick) {
    e->TimerKaraokeEditorTimer();
    EXPECT_FLOAT_EQ(e->ViewportX(), v + 15 * float(tick));
  }
  EXPECT_GT(e->FModel.FBlocks[0].Pos, e->FModel.XToTime(edge));  // the block follows the pointer's place
  release(e, {edge, from.y()});
}

TEST_F(KaraokeEditorInput, KeyAndZoomCases) {
  TFormKaraokeEditor* e = openOn({Syl(5, "a"), Syl(1000, "b")}, 300);
  e->FPaintBox->setFocus();
  const auto zoomShows = [e](int n) {
    EXPECT_EQ(e->TrackZoom->value(), n);
    EXPECT_EQ(e->LblZoom->text(), QString::number(n) + QLatin1Char('%'));
  };
  for (int i = 0; i < 3; ++i) key(e, Qt::Key_Minus, {}, QStringLiteral("-"));
  EXPECT_NEAR(e->FModel.FZoom, 0.0768, 1e-6);
  zoomShows(15);
  for (int i = 0; i < 30; ++i) key(e, Qt::Key_Plus, {}, QStringLiteral("+"));
  EXPECT_FLOAT_EQ(e->FModel.FZoom, 0.5f);
  zoomShows(100);
  for (int i = 0; i < 60; ++i) e->BtnZoomOutClick();
  EXPECT_FLOAT_EQ(e->FModel.FZoom, 0.005f);
  zoomShows(1);
  QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), {}, QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(e->FPaintBox, &wheel);
  EXPECT_NEAR(e->FModel.FZoom, 0.005 * 1.15, 1e-6);
  e->SetZoom(0.15f);
  e->TrackZoom->setValue(40);
  EXPECT_FLOAT_EQ(e->FModel.FZoom, 0.2f);
  e->SetZoom(0.15f);

  // Left on a block at 5 ms scrolls the view; at 10 ms it moves the block to 0.
  e->SetViewportX(100);
  e->FModel.FSelectedIdx = 0;
  key(e, Qt::Key_Left);
  EXPECT_FLOAT_EQ(e->ViewportX(), 80);
  EXPECT_EQ(e->FModel.FBlocks[0].Pos, 5u);
  e->FModel.FBlocks[0].Pos = 10;
  key(e, Qt::Key_Left);
  EXPECT_EQ(e->FModel.FBlocks[0].Pos, 0u);
  key(e, Qt::Key_Right);
  EXPECT_EQ(e->FModel.FBlocks[0].Pos, 10u);

  // A multi-selection with a block at 0 ms: nothing moves, an undo step is still added.
  e->FModel.FBlocks[0].Pos = 0;
  e->FModel.FSelection = {0, 1};
  const int undo = e->FModel.FUndoCount;
  key(e, Qt::Key_Left);
  EXPECT_EQ(e->FModel.FUndoCount, undo + 1);
  EXPECT_EQ(e->FModel.FBlocks[0].Pos, 0u);
  EXPECT_EQ(e->FModel.FBlocks[1].Pos, 1000u);
  key(e, Qt::Key_Right);
  EXPECT_EQ(e->FModel.FBlocks[1].Pos, 1010u);
  EXPECT_EQ(e->FModel.FSelection.size(), 2);

  // End with blocks up to 200 s puts the last one 100 pixels left of the right edge; Home goes back.
  load(e, {Syl(1000, "a"), Syl(200000, "z")});
  key(e, Qt::Key_End);
  EXPECT_NEAR(e->ViewportX() + e->ScrollBoxWidth() - e->FModel.TimeToX(200000), 100, 1);
  key(e, Qt::Key_Home);
  EXPECT_FLOAT_EQ(e->ViewportX(), 0);

  // Page Up holds the tempo flag until a key is released; an auto-repeated release does not clear it.
  QKeyEvent down(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
  QCoreApplication::sendEvent(e->FPaintBox, &down);
  EXPECT_TRUE(TempoUpHeld);
  QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_PageUp, Qt::NoModifier, QString(), true);
  QCoreApplication::sendEvent(e->FPaintBox, &repeat);
  EXPECT_TRUE(TempoUpHeld);
  QKeyEvent up(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
  QCoreApplication::sendEvent(e->FPaintBox, &up);
  EXPECT_FALSE(TempoUpHeld);

  // Space, o and Escape reach the main window's transport.
  main.calls.clear();
  key(e, Qt::Key_Space, {}, QStringLiteral(" "));
  key(e, Qt::Key_O, {}, QStringLiteral("o"));
  key(e, Qt::Key_Escape);
  EXPECT_EQ(main.calls, (QStringList{"play/pause", "play", "stop"}));

  // Delete, Ctrl+C and Ctrl+V on the selected block.
  e->FModel.FSelection.clear();
  e->FModel.FSelectedIdx = 0;
  key(e, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(e->LblStatus->text(), QStringLiteral("Copied 1 blocks"));
  key(e, Qt::Key_Delete);
  EXPECT_EQ(e->FModel.FBlockCount, 1);
  key(e, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(e->FModel.FBlockCount, 2);
}

}  // namespace
}  // namespace zv
