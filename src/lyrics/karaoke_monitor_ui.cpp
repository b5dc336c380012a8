// The monitor's widgets: the karaoke panel filling the window with its pictures, rows and count-down
// bar stacked back to front, the video place above it, the drawing timer.
#include "lyrics/cdg_view.h"
#include "lyrics/flat_progress_bar.h"
#include "lyrics/karaoke_monitor.h"
#include "lyrics/karaoke_screen_widget.h"
#include "lyrics/picture_view.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QTimer>

#include <functional>

namespace zv {

namespace {

// The karaoke panel: tells the window of its resizes and double clicks.
class TMonitorPanel : public QWidget {
public:
  using QWidget::QWidget;
  // Both callbacks are optional and tested before each call. CreateControls sets them before it
  // makes the panel's children, so no resize event may be delivered until it has finished.
  std::function<void()> OnResized;
  std::function<void()> OnDblClick;

protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    if (OnResized) OnResized();
  }
  // The base handler is not called, and accepting the event keeps the double click from going on
  // to the window.
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    if (OnDblClick) OnDblClick();
    event->accept();
  }
};

// Scaled contents stretch the pixmap to the whole label without keeping its proportions. Mouse
// transparency lets a double click on the picture reach the panel below.
QLabel* picture(QWidget* parent, const QString& name) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setScaledContents(true);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

// The widget takes ownership of the effect and drops an earlier one, so a second call replaces the
// opacity.
void setOpacity(QWidget* w, double opacity) {
  auto* effect = new QGraphicsOpacityEffect(w);
  effect->setOpacity(opacity);
  w->setGraphicsEffect(effect);
}

}  // namespace

void TFormKaraokeMonitor::CreateControls() {
  setObjectName(QStringLiteral("FormKaraokeMonitor"));
  setWindowTitle(QStringLiteral("Karaoke Monitor"));
  resize(1024, 600);

  auto* panel = new TMonitorPanel(this);
  panel->setObjectName(QStringLiteral("PanelKaraoke"));
  panel->setAttribute(Qt::WA_StyledBackground);
  // The black background is bound to the object name, so the name and the selector must change
  // together; the QLabel rule reaches the labels inside the panel.
  panel->setStyleSheet(QStringLiteral("#PanelKaraoke { background-color: black; } QLabel { color: white; }"));
  // Children get their new geometry first, because PanelKaraokeResized then refits the karaoke
  // rows.
  panel->OnResized = [this] {
    LayOutPanel();
    PanelKaraokeResized();
  };
  panel->OnDblClick = [this] { PanelKaraokeDblClick(); };
  PanelKaraoke = panel;

  // Siblings made later are drawn on top, so the order of creation below is the stacking order.
  ImageBackground = new TPictureView(PanelKaraoke);
  ImageBackground->setObjectName(QStringLiteral("ImageBackground"));
  ImageCDG = new TCdgView(PanelKaraoke);
  ImageCDG->setObjectName(QStringLiteral("ImageCDG"));
  ImageCDG->setAttribute(Qt::WA_TransparentForMouseEvents);
  ImageCDG->hide();
  // As a child of ImageCDG the watermark is hidden along with it and is placed in its coordinates.
  ImageWatermark = picture(ImageCDG, QStringLiteral("ImageWatermark"));
  setOpacity(ImageWatermark, 0.9);
  ImageWatermark->hide();
  ImageLogo = new QLabel(QStringLiteral("Zonvale"), PanelKaraoke);
  ImageLogo->setObjectName(QStringLiteral("ImageLogo"));
  ImageLogo->setAlignment(Qt::AlignCenter);
  ImageLogo->setAttribute(Qt::WA_TransparentForMouseEvents);
  ImageLogo->setStyleSheet(QStringLiteral("font-size: 64px; color: #e0e0e0;"));
  ImageLogo->resize(500, 230);
  ImageYtb = picture(PanelKaraoke, QStringLiteral("ImageYtb"));
  ImageYtb->hide();

  LayoutLabelKaraoke = new TKaraokeScreenWidget(PanelKaraoke);
  LayoutLabelKaraoke->setObjectName(QStringLiteral("LayoutLabelKaraoke"));

  ProgressMelody = new TFlatProgressBar(PanelKaraoke);
  ProgressMelody->setObjectName(QStringLiteral("ProgressMelody"));
  ProgressMelody->setRange(0, 100);
  ProgressMelody->setValue(100);
  ProgressMelody->setTextVisible(false);
  // The width and the top edge stay as set here; PanelKaraokeResized moves only the left edge, to
  // 512 - 96 = 416 in a panel 1024 wide.
  ProgressMelody->setGeometry(0, 0, 193, 15);
  setOpacity(ProgressMelody, 0.5);
  ProgressMelody->hide();
  // The animation drives the bar's "value" property by name; setProgressMelody replaces the
  // duration before each run.
  PanimationMelody = new QPropertyAnimation(ProgressMelody, "value", this);
  PanimationMelody->setStartValue(100);
  PanimationMelody->setEndValue(0);
  PanimationMelody->setDuration(1000);
  // Qt emits finished at the natural end but not on stop(), so restarting a run does not hide the
  // bar.
  connect(PanimationMelody, &QPropertyAnimation::finished, this, [this] { PanimationMelodyFinish(); });

  // Its parent is the window, not the panel, so the window's resizeEvent sizes it.
  RectangleVideo = new QWidget(this);
  RectangleVideo->setObjectName(QStringLiteral("RectangleVideo"));
  RectangleVideo->setAttribute(Qt::WA_StyledBackground);
  RectangleVideo->setStyleSheet(QStringLiteral("#RectangleVideo { background-color: #161616; }"));
  RectangleVideo->hide();

  TimerDraw = new QTimer(this);
  TimerDraw->setObjectName(QStringLiteral("TimerDraw"));
  TimerDraw->setInterval(40);
  connect(TimerDraw, &QTimer::timeout, this, [this] { TimerDrawTimer(); });
}

// The count-down bar is left out here because PanelKaraokeResized places it.
void TFormKaraokeMonitor::LayOutPanel() {
  const QRect all = PanelKaraoke->rect();
  for (QWidget* w : {static_cast<QWidget*>(ImageBackground), static_cast<QWidget*>(ImageCDG),
                     static_cast<QWidget*>(ImageYtb), static_cast<QWidget*>(LayoutLabelKaraoke)})
    w->setGeometry(all);
  ImageWatermark->setGeometry(ImageCDG->rect());
  // The logo keeps its size: in a 1024 x 600 panel it stands at (262, 185), and in a smaller panel
  // than itself it is cut evenly on both sides.
  ImageLogo->move((all.width() - ImageLogo->width()) / 2, (all.height() - ImageLogo->height()) / 2);
}

}  // namespace zv
