// The karaoke panel's own controls and handlers: the normal and full-screen views, the extended bar's
// arrow, the corner shortcuts, pointer, gestures and file drops on the panel, the text sheet with its
// zoom, BOOK, and the main buttons' captions after the visual options.
#pragma once

#include <QString>

class QLabel;
class QMouseEvent;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace zv {

class TwMainW;

// The user left the extended tool bar open: the normal view brings it back.
inline bool ExtendedPanelShown = true;

class TKaraokePanel {
public:
  explicit TKaraokePanel(TwMainW& window);  // makes the controls (karaoke_panel_ui.cpp) and wires them

  // True = normal view, False = full-screen view.
  void ShowPlayerControls(bool show);
  void ShowExtendedPanel(bool show);
  void ImageExtClick();
  void PanelKaraokeDblClick();
  void PanelKaraokeDoubleTap();  // the panel's gesture handler, for a double tap
  void Memo1Gesture();
  void ImageFullscrClick();
  void PanelKaraokeMouseDown(Qt::MouseButton button);
  bool PanelKaraokeDragOver(const QString& firstFile) const;  // true: the drop is accepted (link)
  void PanelKaraokeDragDrop(const QString& firstFile);
  void LayoutLabelKaraokeResized();
  bool ButtonBookClick();  // true when a song was booked
  void ImageCloseTextClick();
  void ImageReopenClick();
  void ButtonReturnVideoClick();
  // The text sheet's zoom: one step down or up; the option is kept.
  void LabelZoomMClick();
  void LabelZoomPClick();
  // Memo1's font and the zoom caption for TEXT_ZOOM.
  void ApplyTextZoom();

  // Controls, named as the rest of the program knows them (the others are members of the window).
  QLabel* ImageExt = nullptr;
  QLabel* ImageSongList = nullptr;
  QLabel* ImageSlistChng = nullptr;
  QLabel* ImageYTB = nullptr;
  QLabel* LabelNextFullScreen = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QLabel* LabelZoomM = nullptr;
  QLabel* LabelZoomP = nullptr;
  QLabel* LabelZoomText = nullptr;
  QWidget* Panel1 = nullptr;
  QLabel* ImageFullSCr = nullptr;
  QLabel* ImageCloseText = nullptr;
  QPushButton* ButtonBook = nullptr;

private:
  void CreateControls();  // karaoke_panel_ui.cpp
  void toggleView();
  TwMainW& w_;
};

// The zoom caption of the text sheet: "Zoom " and the zoom in percent, rounded halves to even.
QString ZoomCaption(double zoom);

}  // namespace zv
