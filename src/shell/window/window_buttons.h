// The main window's buttons that open the program's other windows (options, save, events, editor,
// package creator, background songs, YouTube), the file beside the song, the metronome switch and the
// hidden browser's events. Windows that come with other modules are reached through PanelServices. GUI
// thread.
#pragma once

#include <Qt>

class QImage;
class QPainter;
class QRect;

namespace zv {

class TwMainW;

// Binds the buttons (the top bar's ButtonOptions and ButtonSave are made here) to the routines below.
void ConnectWindowButtons(TwMainW& window);

void ButtonOptionsClick(TwMainW& window);
void ButtonSaveClick(TwMainW& window);
// MIDI, audio and package songs only; others get a message.
void ButtonEventsClick(TwMainW& window);
void ButtonKarEditorClick(TwMainW& window);
void ButtonCreateZmtClick(TwMainW& window);
// Background songs: the left click switches them, the right button opens their window switched on.
void ButtonBackGroundClick(TwMainW& window);
void ButtonBackGroundMouseDown(TwMainW& window, Qt::MouseButton button);
void MenuItemBackGroundSongsClick();
// The button's fill and caption by the switch and, while a song plays, the tick (it blinks).
void ButtonBackGroundPaint(TwMainW& window, QPainter& canvas, const QRect& bounds);
// The file beside the song: chosen in the file browser (not for PDF, text or picture songs), removed
// after a question.
void ButtonExtraSelClick(TwMainW& window);
void ButtonRemoveExtraClick(TwMainW& window);
void ButtonYTBSEARCHClick(TwMainW& window);
void ButtonYTBLISTClick(TwMainW& window);
void ButtonYoutubeClick(TwMainW& window);
// Starts the karaoke panel's scroll slide, as a change of line does (bound to no control).
void Button6Click(TwMainW& window);
// The hidden browser's picture into the monitor's YouTube image while the monitor is on.
void TMSFNCWebBrowserMainCaptureScreenShot(const QImage& picture);
void TMSFNCWebBrowserMainAfterDraw();

}  // namespace zv
