// The karaoke monitor: a window for the singers on a second screen that repeats the karaoke display
// (its own karaoke rows, the CD+G picture, the background picture, the logo, the count-down to the next
// syllable, a mirror of the YouTube player) and gives the video engine a second output place.
#pragma once

#include <QString>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <functional>

class QLabel;
class QPropertyAnimation;
class QTimer;

namespace zv {

class TCdgView;
class TFlatProgressBar;
class TKaraokeScreenWidget;
class TPictureView;

class TFormKaraokeMonitor : public QWidget {
public:
  // A top-level window owned by `owner` (the main window), always on top.
  explicit TFormKaraokeMonitor(QWidget* owner);
  ~TFormKaraokeMonitor() override;

  void Apply_Visual_Option();
  // The window shown with the logo and the CD+G image as given (ExtraParam is not consulted).
  void Show(bool LogoShow, bool CdgShow, const QString& ExtraParam);
  // The bar empties in sTime ms; 0 hides it and stops the run.
  void setProgressMelody(std::uint32_t sTime);
  void PanimationMelodyFinish();
  void PanelKaraokeResized();
  void PanelKaraokeDblClick();
  void TimerDrawTimer();  // the YouTube mirror

  // Controls, back to front.
  QWidget* PanelKaraoke = nullptr;
  TPictureView* ImageBackground = nullptr;
  TCdgView* ImageCDG = nullptr;
  QLabel* ImageWatermark = nullptr;
  QLabel* ImageLogo = nullptr;
  QLabel* ImageYtb = nullptr;
  TKaraokeScreenWidget* LayoutLabelKaraoke = nullptr;
  TFlatProgressBar* ProgressMelody = nullptr;
  QPropertyAnimation* PanimationMelody = nullptr;
  QWidget* RectangleVideo = nullptr;  // the video engine's output place
  QTimer* TimerDraw = nullptr;

  // Where the window opens when there is no second screen, in screen coordinates: the main window's
  // karaoke panel, so that it hides none of the operator's buttons (empty: beside the main window).
  std::function<QRect()> SharedScreenPlace;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void CreateControls();  // karaoke_monitor_ui.cpp
  void LayOutPanel();     // the filling children follow the panel
  void FormCreate();
  void FormDestroy();
  void FormShow();
  void FormHide();
  void PlaceFirstTime();

  bool placed_ = false;
  QRect normalPlace_;  // where the window was before full screen: the platform may not put it back
};

// The monitor window, made by the main window at start-up (on first use in hosted mode).
inline TFormKaraokeMonitor* FormKaraokeMonitor = nullptr;

}  // namespace zv
