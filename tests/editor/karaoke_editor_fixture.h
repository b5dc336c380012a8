// The karaoke editor opened as the main window's handler opens it, over a stand-in owner, with the main
// window's transport faked, every question answered from a queue, and the engine on a manual device.
#pragma once

#include "editor_fixtures.h"
#include "test_support.h"

#include "editor/editor_services.h"
#include "editor/karaoke_editor_window.h"
#include "platform/audio/audio.h"
#include "playback/messages/questions.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "playback/state/shell_state.h"

#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <deque>

namespace zv::test {

class FakeMainWindow : public EditorServices {
public:
  QStringList calls;
  int image = 0;
  QString time = QStringLiteral("00:00"), met = QStringLiteral("0:0");
  int seek = 0;
  void PlayPause(bool restart) override { calls << (restart ? QStringLiteral("play") : QStringLiteral("play/pause")); }
  void ButtonStopClick() override { calls << QStringLiteral("stop"); }
  int PlayImageIndex() override { return image; }
  QString TimeText() override { return time; }
  QString MetText() override { return met; }
  int SeekBarValue() override { return seek; }
};

class KaraokeEditorTest : public ::testing::Test {
protected:
  void SetUp() override {
    SET_DEFAULT_OPTIONS();
    resetSongArrays();
    CurrentSong = MEDIA_FILE{};
    CurrentSong.tipo = mftnone;
    KeyShift = 0;
    PlayerStreams = {};
    ASSERT_TRUE(audio::init(0, audio::kSampleRate, audio::kDeviceManual));
    previousServices_ = InstallEditorServices(&main);
    previousHook_ = SetQuestionHook([this](const TQuestion& q) -> std::optional<TQuestionReply> {
      asked.push_back(q);
      if (replies.empty()) return TQuestionReply{};  // Cancel, nothing chosen
      TQuestionReply r = replies.front();
      replies.pop_front();
      return r;
    });
    owner.resize(1300, 800);
    owner.show();
  }

  void TearDown() override {
    closeEditor();
    SetQuestionHook(std::move(previousHook_));
    InstallEditorServices(previousServices_);
    audio::freeAll();
    PlayerStreams = {};
    resetSongArrays();
    CurrentSong = MEDIA_FILE{};
    TempoUpHeld = TempoDownHeld = false;
    KeyShift = 0;
  }

  TFormKaraokeEditor* open() {
    TFormKaraokeEditor* e = OpenKaraokeEditor(&owner);
    QCoreApplication::processEvents();
    return e;
  }

  void closeEditor() {
    if (FormKaraokeEditor) FormKaraokeEditor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The texts of the information boxes shown over the editor since the last call; the boxes go.
  QStringList boxes(TFormKaraokeEditor* e) {
    QCoreApplication::processEvents();
    QStringList texts;
    for (QMessageBox* box : e->findChildren<QMessageBox*>()) {
      texts << box->text();
      delete box;
    }
    return texts;
  }

  void answer(TAnswer a, const QString& path = {}) {
    TQuestionReply r;
    r.answer = a;
    if (!path.isEmpty()) r.paths = {path};
    replies.push_back(r);
  }

  // The blocks loaded and measured with the window's fonts (as the first paint leaves them).
  void load(TFormKaraokeEditor* e, const std::vector<BlockSpec>& specs) {
    setBlocks(e->FModel, specs);
    e->FModel.FSelection.clear();
    e->FModel.FSelectedIdx = -1;
    e->FModel.FMeasured = false;
    paint(e);
  }

  QImage paint(TFormKaraokeEditor* e) {
    QImage image(e->FPaintBox->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    e->TimelinePaint(p);
    return image;
  }

  static void mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPointF at,
                    Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button, held, mods);
    QCoreApplication::sendEvent(w, &event);
  }

  // A key as the user presses it: to the control that has the focus (or the window).
  static void key(TFormKaraokeEditor* e, int k, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    QWidget* target = e->focusWidget() ? e->focusWidget() : e;
    QKeyEvent press(QEvent::KeyPress, k, mods, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, k, mods, text);
    QCoreApplication::sendEvent(target, &release);
  }

  FakeMainWindow main;
  std::vector<TQuestion> asked;
  std::deque<TQuestionReply> replies;
  QWidget owner;
  TempDir dir;

private:
  EditorServices* previousServices_ = nullptr;
  QuestionHook previousHook_;
};

}  // namespace zv::test
