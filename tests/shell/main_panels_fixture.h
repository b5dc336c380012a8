// The real main window shown offscreen over a live database with a player on a "no sound" device, for
// the keyboard map and the window's panels: songs of their own in the database, keys as the window
// system sends them, and a recorder in place of the panel calls of windows that come later.
#pragma once

#include "shell_fixture.h"

#include "library/database/data_module.h"
#include "library/lists/current_list.h"
#include "library/lists/f10_lists.h"
#include "library/songs/song_store.h"
#include "playback/state/paths.h"
#include "playback/transport/transport.h"
#include "shell/panels/panel_services.h"
#include "shell/panels/song_grid_state.h"
#include "test_support.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMessageBox>
#include <QAbstractButton>

namespace zv::test {

// Panel calls of later windows, recorded by name.
class RecordingPanels : public PanelServices {
public:
  QStringList calls;
  bool pdfShown = false;
  void ButtonPreClick() override { calls << "ButtonPreClick"; }
  void ButtonPrePauseClick() override { calls << "ButtonPrePauseClick"; }
  void ButtonPreFWClick() override { calls << "ButtonPreFWClick"; }
  void ButtonPreSetClick() override { calls << "ButtonPreSetClick"; }
  void PdfSheetNextPage() override { calls << "PdfSheetNextPage"; }
  void PdfSheetPrevPage() override { calls << "PdfSheetPrevPage"; }
  void ReopenPdfSheet() override { calls << "ReopenPdfSheet"; }
  bool PdfSheetShown() override { return pdfShown; }
  void QuickSave() override { calls << "QuickSave"; }
  void KeepBassAndDrums() override { calls << "KeepBassAndDrums"; }
  void ButtonMixerClick() override { calls << "ButtonMixerClick"; }
};

class MainPanelsTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    startWithManualEngine();
    F10ListFilePath = path("f10v2.ini");
    StoreFolder = path("store");
    QDir().mkpath(StoreFolder);
    F10List.clear();
    wMainW->resize(1280, 800);
    wMainW->show();
    wMainW->activateWindow();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    if (recording_) InstallPanelServices(previous_);
    stop();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<QMessageBox*>(w)) delete w;
    CurrentListSongs.clear();
    F10List.clear();
    CurrentSonglist = 0;
    LastOpenedSonglist = -1;
    GridSelColumn = GridSelRow = GridSelVisibleColumn = GridFirstColumn = 0;
    PlayerStreams = {};
    TrackStreams = {};
    ShellTest::TearDown();
  }

  QString path(const std::string& name) const { return QString::fromStdString(dir.file(name)); }
  TwMainW& w() { return *wMainW; }

  // The panel calls of later windows go to `panels` for the rest of the test.
  void record() {
    recording_ = true;
    previous_ = InstallPanelServices(&panels);
  }

  // A song of database list `list` with its own short WAV file.
  QString addSong(int id, int list, const QString& title) {
    const QString file = path(title.toStdString() + ".wav");
    writeWav16(file.toStdString(), sine16(300.0 + id, 0.3, 22050, 44100, 2), 44100, 2);
    EXPECT_EQ(DMMain->DB.exec("INSERT INTO SONGS (ID, ID_SONGLIST, FILENAME, TITLE, SINGER, AUTHOR, MIME, KARAOKE, "
                              "CHORDS, PROG, START_POS, END_POS, EDITED) VALUES (?, ?, ?, ?, '', '', 'WAVE', 'N', "
                              "'N', ?, 0, 0, 'N')",
                              {id, list, file, title, id * 10}),
              1)
        << DMMain->DB.lastError().toStdString();
    return file;
  }
  void open(int slot, const QString& filter = {}) {
    ASSERT_TRUE(SongStore->LoadLists(0, 40));
    CurrentSonglist = slot;
    OPEN_SONGLIST(filter, true);
    QCoreApplication::processEvents();
  }

  // One key event as the window system sends it to `target` (the focused control, else the window).
  static void send(QWidget* target, QEvent::Type type, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                   const QString& text = {}, bool autoRepeat = false) {
    QKeyEvent e(type, key, mods, text, autoRepeat);
    QApplication::sendEvent(target, &e);
  }
  QWidget* focusOrWindow() {
    QWidget* f = QApplication::focusWidget();
    return f && f->window() == wMainW ? f : wMainW;
  }
  void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    QWidget* target = focusOrWindow();
    send(target, QEvent::KeyPress, key, mods, text);
    send(target, QEvent::KeyRelease, key, mods, text);
  }
  // A typed character (the key code of its letter, as the window system gives it).
  void type(QChar c, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const int key = c.isLetter() ? int(c.toUpper().unicode()) : int(c.unicode());
    press(key, mods, QString(c));
  }
  // The open Yes/No question answered; false when none is open.
  static bool answer(bool yes) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      if (!box || !box->isVisible()) continue;
      box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
      QCoreApplication::processEvents();
      return true;
    }
    return false;
  }

  TempDir dir;
  RecordingPanels panels;

private:
  bool recording_ = false;
  PanelServices* previous_ = nullptr;
};

}  // namespace zv::test
