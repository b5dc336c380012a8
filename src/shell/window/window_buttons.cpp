// The main window's window buttons: the kind checks, the background-songs switch and its look, the file
// beside the song.
#include "shell/window/window_buttons.h"

#include "library/lists/song_selection.h"
#include "lyrics/karaoke_monitor.h"
#include "lyrics/karaoke_screen.h"
#include "lyrics/karaoke_screen_widget.h"
#include "playback/gui/delayed_call.h"
#include "playback/gui/named_widget.h"
#include "playback/messages/log.h"
#include "playback/messages/messages.h"
#include "playback/messages/questions.h"
#include "playback/players/back_songs_player.h"
#include "playback/players/backsongs_window.h"
#include "playback/services/shell_services.h"
#include "playback/state/player_state.h"
#include "playback/state/shell_state.h"
#include "shell/input/event_hook.h"
#include "shell/mixer/mixer_panel.h"
#include "shell/panels/panel_services.h"
#include "shell/startup/startup_steps.h"
#include "shell/window/back_songs_button.h"
#include "shell/window/main_window.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>

namespace zv {

namespace {

// The song kinds both editors accept. The choice of an extra file uses the same check and adds
// video to it.
bool editableKind() {
  const TMediaFileType kind = CurrentSong.tipo;
  return kind == mftMidi || kind == mftAudio || kind == mftZMT;
}

}  // namespace

// Meant to run once per window: a second call would make the buttons again and connect the
// existing ones twice, so that one click ran its routine two times. The lambdas hold the window by
// reference, and the window is also their context object, so Qt drops the connections when it
// goes.
void ConnectWindowButtons(TwMainW& w) {
  w.ButtonOptions = MakeNamed<QPushButton>(w.PanelTop, QStringLiteral("ButtonOptions"), QStringLiteral("Options"));
  w.ButtonSave = MakeNamed<QPushButton>(w.PanelTop, QStringLiteral("ButtonSave"), QStringLiteral("Save"));
  if (auto* row = w.PanelTop->findChild<QBoxLayout*>(QStringLiteral("LayoutSongRow"))) {
    // Both buttons go in at the same index, so the one inserted last stands first. With
    // ButtonCloseApp at 5, Save takes 5, then Options takes 5 and pushes Save to 6 and the close
    // button to 7. Were the close button not in the row, the index would be -1 and Qt would append
    // both at the end.
    const int before = row->indexOf(w.ButtonCloseApp);
    row->insertWidget(before, w.ButtonSave);
    row->insertWidget(before, w.ButtonOptions);
  }
  // The package and YouTube tools beside the songs-folder button of the status bar (the top bars are full).
  w.ButtonCreateZmt = MakeNamed<QPushButton>(w.StatusBar1, QStringLiteral("ButtonCreateZmt"), QStringLiteral("ZMT"));
  w.ButtonCreateZmt->setProperty("imageIndex", 12);
  w.ButtonCreateZmt->setToolTip(QStringLiteral("Create audio multi-track (ZMT)"));
  w.ButtonYTBLIST = MakeNamed<QPushButton>(w.StatusBar1, QStringLiteral("ButtonYTBLIST"), QStringLiteral("YT"));
  w.ButtonYTBLIST->setProperty("Tag", -2);
  w.ButtonYTBLIST->setToolTip(QStringLiteral("YouTube songlist"));
  w.ButtonYTBSEARCH = MakeNamed<QPushButton>(w.StatusBar1, QStringLiteral("ButtonYTBSEARCH"), QStringLiteral("YT?"));
  w.ButtonYTBSEARCH->setToolTip(QStringLiteral("Search YouTube"));
  for (QPushButton* b : {w.ButtonYTBLIST, w.ButtonYTBSEARCH, w.ButtonCreateZmt}) w.StatusBar1->addWidget(b);
  QObject::connect(w.ButtonCreateZmt, &QPushButton::clicked, &w, [&w] { ButtonCreateZmtClick(w); });
  QObject::connect(w.ButtonYTBLIST, &QPushButton::clicked, &w, [&w] { ButtonYTBLISTClick(w); });
  QObject::connect(w.ButtonYTBSEARCH, &QPushButton::clicked, &w, [&w] { ButtonYTBSEARCHClick(w); });
  QObject::connect(w.ButtonOptions, &QPushButton::clicked, &w, [&w] { ButtonOptionsClick(w); });
  QObject::connect(w.ButtonSave, &QPushButton::clicked, &w, [&w] { ButtonSaveClick(w); });
  QObject::connect(w.ButtonEvents, &QPushButton::clicked, &w, [&w] { ButtonEventsClick(w); });
  QObject::connect(w.ButtonKarEditor, &QPushButton::clicked, &w, [&w] { ButtonKarEditorClick(w); });
  QObject::connect(w.ButtonBackGround, &QPushButton::clicked, &w, [&w] { ButtonBackGroundClick(w); });
  // The right button opens the background songs; the button paints its own look.
  HookEvents(w.ButtonBackGround, w.WindowFilters, [&w](QObject*, QEvent* e) {
    // Returning true keeps the right press from the button itself. A left press falls through to
    // the end of the filter, so the ordinary clicked signal still comes.
    if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
      ButtonBackGroundMouseDown(w, Qt::RightButton);
      return true;
    }
    // Returning true also stops the button's own painting, which would otherwise draw over this
    // one.
    if (e->type() == QEvent::Paint) {
      QPainter canvas(w.ButtonBackGround);
      ButtonBackGroundPaint(w, canvas, w.ButtonBackGround->rect());
      return true;
    }
    return false;
  });
  // The mixer's buttons are bound when the window has a mixer. Its save button shares the routine
  // of the top bar's Save.
  if (TMixerPanel* m = w.Mixer) {
    QObject::connect(m->ButtonMixerSave, &QPushButton::clicked, &w, [&w] { ButtonSaveClick(w); });
    QObject::connect(m->ButtonExtraSel, &QPushButton::clicked, &w, [&w] { ButtonExtraSelClick(w); });
    QObject::connect(m->ButtonRemoveExtra, &QPushButton::clicked, &w, [&w] { ButtonRemoveExtraClick(w); });
  }
}

void ButtonOptionsClick(TwMainW&) {
  Panels().ShowOptionsWindow();
  if (FileBrowserOpen) startup::CloseFileBrowser();
}

void ButtonSaveClick(TwMainW&) { Panels().ShowSaveWindow(); }

void ButtonEventsClick(TwMainW&) {
  if (!editableKind()) {
    ShowInfoMessage(Messages[120]);
    return;
  }
  Panels().ShowEventsEditor();
}

void ButtonKarEditorClick(TwMainW&) {
  // The kind is checked before the next song is cleared, so a refused click leaves the queue as it
  // was.
  if (!editableKind()) {
    ShowInfoMessage(Messages[249]);
    return;
  }
  SelectSong(-1, {});  // "STOP": editing never runs into the next song
  Panels().OpenKaraokeEditor();
}

// Clears the next song as the karaoke editor does, but takes any kind of current song, since the
// check is not made here.
void ButtonCreateZmtClick(TwMainW&) {
  SelectSong(-1, {});
  Panels().ShowZmtCreator();
}

void ButtonBackGroundClick(TwMainW& w) {
  BackgroundMusicOn = !BackgroundMusicOn;
  // Switching off stops a running background track at once. Switching on starts nothing here; it
  // sets the flag and repaints the button.
  if (!BackgroundMusicOn && FormBackSongs) FormBackSongs->Stop_BackTrack();
  w.ButtonBackGround->update();
}

// Sets the switch on instead of flipping it, so a right click while the songs are already on
// leaves them on.
void ButtonBackGroundMouseDown(TwMainW& w, Qt::MouseButton button) {
  if (button != Qt::RightButton) return;
  if (FormBackSongs) FormBackSongs->show();
  BackgroundMusicOn = true;
  w.ButtonBackGround->update();
}

// Opens the same window as the right click but leaves the switch alone.
void MenuItemBackGroundSongsClick() {
  if (FormBackSongs) FormBackSongs->show();
}

void ButtonBackGroundPaint(TwMainW& w, QPainter& canvas, const QRect& bounds) {
  canvas.setFont(TBackSongsButton::CaptionFont(canvas.font()));
  const bool on = BackgroundMusicOn;
  // The blink colour shows for five of every ten ticks: tick 23 gives 3 and the red fill, tick 27
  // gives 7 and the gold one. It needs a song actually playing; with the switch on and no song the
  // fill stays gold.
  const bool blink = on && BackSongPlaying && w.TimerEventTag % 10 <= 4;
  canvas.fillRect(bounds, !on ? QColor(0xF5, 0xF5, 0xF5) : blink ? QColor(0xF0, 0x80, 0x80) : QColor(0xFF, 0xD7, 0x00));
  canvas.setPen(Qt::black);
  canvas.drawText(bounds, Qt::AlignCenter | Qt::TextWordWrap, TBackSongsButton::Caption(on));
}

void ButtonExtraSelClick(TwMainW& w) {
  const TMediaFileType kind = CurrentSong.tipo;
  // Video is let in here on top of the editable kinds; the remaining kinds get the message.
  if (!editableKind() && kind != mftVideo) {
    ShowInfoMessage(Messages[80]);
    return;
  }
  Shell().ShowFileBrowserModal(BMT_ExtraFile, &w, [] {});  // the browser sets ExtraFilePath
}

void ButtonRemoveExtraClick(TwMainW& w) {
  if (ExtraFilePath.isEmpty()) return;
  // The path is cleared in the answer's callback, so nothing changes until the user says yes.
  AskYesNoLater(&w, Messages[79] + QLatin1Char('\n') + ExtraFilePath, [](bool yes) {
    if (yes) ExtraFilePath.clear();  // the song's settings then keep no file
  });
}

void ButtonYTBSEARCHClick(TwMainW&) { Panels().ShowYoutubeSearch(true); }

void ButtonYoutubeClick(TwMainW&) { Panels().ShowYoutubeSearch(false); }

void Button6Click(TwMainW& w) {
  TKaraokeScreenWidget& panel = *w.KaraokeView;
  // The slide is started before the listener is told, so that the listener already finds it
  // running.
  panel.Animation().Start();
  // The panel runs its frames while the slide moves; it learns of the slide as of any change of rows.
  if (panel.Screen().OnChanged) panel.Screen().OnChanged();
}

void ButtonYTBLISTClick(TwMainW& w) {
  // The wait panel shows first; the catalogue is built on the next turn of the event loop, so no click
  // is handled while the list is half made.
  w.LabelWait->setText(QStringLiteral("Wait :Download on-line Yotube Songlist..."));
  w.PanelWait->show();
  CallLater(&w, 0, [&w] {
    Panels().OpenYoutubeCatalog();
    w.LabelWait->clear();
    w.PanelWait->hide();
  });
}

void TMSFNCWebBrowserMainCaptureScreenShot(const QImage& picture) {
  // The monitor, its window and the image inside it can each be absent; the picture is then
  // dropped.
  if (KaraokeMonitorOn && FormKaraokeMonitor && FormKaraokeMonitor->ImageYtb)
    FormKaraokeMonitor->ImageYtb->setPixmap(QPixmap::fromImage(picture));
}

void TMSFNCWebBrowserMainAfterDraw() {}

}  // namespace zv
