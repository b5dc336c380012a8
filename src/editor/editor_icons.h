// The pictures of the karaoke editor's toolbar buttons, drawn by the program in a light ink that reads
// on the dark window; each button says what it does in its hint.
#pragma once

#include <QIcon>

namespace zv {

enum class TEditorPicture {
  ZoomOut, ZoomIn, InsertSyllable, InsertChord, InsertLineBreak, Edit, Delete, Optimize, Uppercase,
  Lowercase, Undo, Redo, Locked, Unlocked, FontBigger, FontSmaller, Save
};

// The picture at 24 and 48 pixels (the larger for high-density screens).
QIcon EditorPicture(TEditorPicture picture);

}  // namespace zv
