// The main window's chooser of songlists (four groups of ten slot buttons, all songs, close), the
// demo songs button, and the tools of the F10 custom list: add, delete, clear, save under a name,
// rename. GUI thread.
#pragma once

#include <QString>

namespace zv {

class TwMainW;

void ConnectSonglistPanel(TwMainW& window);

void ButtonSongListClick(TwMainW& window);
void PanelListsResize(TwMainW& window);
void RadioSongListClick(TwMainW& window, int group);
// The slot buttons of group 0..3 in two rows of five; "All Songlists" and "x" in a sixth column.
void ArrangeSongListButtons(TwMainW& window, int group, double left, double right, double height);
// The button of the open slot stands out.
void DrawSlists(TwMainW& window);
// A slot chosen (Tag -255 closes the chooser). viaCurrentControl: the open slot's own button, which
// opens the F10 list at once instead of showing the F10 lists on the function keys.
void SlistSpButtonClick(TwMainW& window, int tag, bool viaCurrentControl = false);
// The open slot again (the current-list button and the full-screen "List" shortcut).
void ImageSongListClick(TwMainW& window);
// The full-screen "Lists" shortcut: the player bar and the chooser shown.
void ImageSlistChngClick(TwMainW& window);
void SlistSpButtonGesture(TwMainW& window, int tag);
void ButtonSlistInfoClick(TwMainW& window);
void ButtonSlistCloseClick(TwMainW& window);
void ButtonMYSONGSClick(TwMainW& window);

void ButtonAddF10Click(TwMainW& window);
void ButtonDelF10Click(TwMainW& window);
void ButtonClearF10Click(TwMainW& window);
// Each of # < $ + % > ! ' & * | { } / : \ @ becomes "_", so the name is a plain file name.
QString FilterF10Name(const QString& name);
void ButtonSaveF10Click(TwMainW& window);
void ButtonF10RenameClick(TwMainW& window);

}  // namespace zv
