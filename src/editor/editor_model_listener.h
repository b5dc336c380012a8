// What the karaoke editor's model asks of the window that shows it: the steps of a refresh that need
// widgets. The window installs one; tests install a recorder.
#pragma once

#include <QString>

namespace zv {

class TEditorModelListener {
public:
  virtual ~TEditorModelListener() = default;
  // The timeline surface takes TEditorModel::TimelineSize of its scroll box's height.
  virtual void UpdateTimelineSize() {}
  virtual void RepaintTimeline() {}
  // The preview page takes TEditorModel::BuildPreviewMarks' lists.
  virtual void RefreshPreview() {}
  // The status line takes TEditorModel::StatusText.
  virtual void UpdateStatus() {}
  // Undo enabled exactly when FUndoCount > 0, redo when FRedoCount > 0.
  virtual void UpdateUndoButtons() {}
  // A one-off text for the status line ("Copied 3 blocks").
  virtual void ShowStatusText(const QString& Text) { (void)Text; }
};

}  // namespace zv
