#include "lyrics/karaoke_monitor.h"

#include "lyrics/cdg_decoder.h"
#include "lyrics/cdg_view.h"
#include "lyrics/flat_progress_bar.h"
#include "lyrics/karaoke_screen.h"
#include "lyrics/karaoke_screen_widget.h"
#include "lyrics/panel_styles.h"
#include "lyrics/picture_view.h"
#include "lyrics/visual_options.h"
#include "playback/gui/window_fit.h"
#include "playback/messages/log.h"
#include "playback/services/media_services.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>

#include <algorithm>

#include <cmath>

namespace zv {

TFormKaraokeMonitor::TFormKaraokeMonitor(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint) {
  KeepOwnScreen(this);  // the audience's screen, not the operator's
  CreateControls();
  FormCreate();
}

TFormKaraokeMonitor::~TFormKaraokeMonitor() { FormDestroy(); }

void TFormKaraokeMonitor::FormCreate() {
  // The panel's eighteen labels and its slide make the monitor's karaoke screen.
  KaraokeMonitorScreen = &LayoutLabelKaraoke->Screen();
}

void TFormKaraokeMonitor::FormDestroy() {
  if (KaraokeMonitorScreen == &LayoutLabelKaraoke->Screen()) KaraokeMonitorScreen = nullptr;
  if (FormKaraokeMonitor == this) {
    FormKaraokeMonitor = nullptr;
    KaraokeMonitorOn = false;
  }
}

void TFormKaraokeMonitor::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormShow();
}

void TFormKaraokeMonitor::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  FormHide();
}

void TFormKaraokeMonitor::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PanelKaraoke->setGeometry(rect());
  RectangleVideo->setGeometry(rect());
}

void TFormKaraokeMonitor::FormShow() {
  KaraokeMonitorOn = true;
  Media().VideoInit();  // the monitor's video output exists as soon as the window shows
  Apply_Visual_Option();
  KaraokeMonitorScreen->StretchLabels(int(KARMONITOR_MODE_LINES));
  KaraokeMonitorScreen->Resize();
  if (PlayerActiveState == 1 || PlayerActiveState == 3) KaraokeMonitorScreen->StartScreen();
  // The picture as it is now, not at its next change.
  if (!CdgBitmap.isNull()) ImageCDG->SetPicture(CdgBitmap);
  TimerDraw->start();
}

void TFormKaraokeMonitor::FormHide() {
  KaraokeMonitorOn = false;
  TimerDraw->stop();
}

void TFormKaraokeMonitor::Apply_Visual_Option() {
  if (KaraokeMonitorScreen) ApplyMonitorKaraokeOptions(*KaraokeMonitorScreen);
  const QString style = KaraokePanelStyleName(BACK_STYLE);
  if (!style.isEmpty()) ApplyStyleLookup(PanelKaraoke, style);
  ImageBackground->SetWrapMode(WrapModeFromOption(PIC_STRETCHMODE, ImageBackground->WrapMode()));
  ImageBackground->SetOpacity(double(PIC_OPACITY) / 100.0);
}

void TFormKaraokeMonitor::PlaceFirstTime() {
  if (placed_) return;
  placed_ = true;
  // Its purpose is a second screen: there when there is one.
  const QList<QScreen*> screens = QGuiApplication::screens();
  QScreen* own = parentWidget() ? ScreenOf(parentWidget()) : QGuiApplication::primaryScreen();
  for (QScreen* s : screens) {
    if (s != own) {
      setGeometry(s->availableGeometry().adjusted(40, 40, -40, -40));
      return;
    }
  }
  if (!own) return;
  // One screen: over the karaoke panel's place, where it hides none of the operator's buttons.
  if (const QRect place = SharedScreenPlace ? SharedScreenPlace() : QRect(); place.isValid()) {
    setGeometry(place);
    FitIntoScreen(this, own);
    return;
  }
  // Else wholly on it, as far right as it fits beside the main window, for the user to move.
  const QRect main = parentWidget() ? parentWidget()->frameGeometry() : QRect();
  const QRect area = own->availableGeometry();
  move(std::min(main.isValid() ? main.right() + 1 : area.left(), area.right() + 1 - frameGeometry().width()),
       main.isValid() ? main.top() : area.top());
  FitIntoScreen(this, own);
}

void TFormKaraokeMonitor::Show(bool LogoShow, bool CdgShow, const QString& /*ExtraParam*/) {
  ImageLogo->setVisible(LogoShow);
  ImageCDG->setVisible(CdgShow);
  setProgressMelody(0);
  PlaceFirstTime();
  setVisible(true);
}

void TFormKaraokeMonitor::setProgressMelody(std::uint32_t sTime) {
  if (sTime == 0) {
    ProgressMelody->hide();
    PanimationMelody->stop();
    PanimationMelody->setDuration(1000);
    return;
  }
  ProgressMelody->show();
  PanimationMelody->stop();
  PanimationMelody->setDuration(int(sTime));
  PanimationMelody->start();
}

void TFormKaraokeMonitor::PanimationMelodyFinish() { ProgressMelody->hide(); }

void TFormKaraokeMonitor::PanelKaraokeResized() {
  const int x = int(std::trunc(PanelKaraoke->width() * 0.5)) - ProgressMelody->width() / 2;
  ProgressMelody->move(x, ProgressMelody->y());
  if (isVisible() && KaraokeMonitorScreen) KaraokeMonitorScreen->Resize();
}

void TFormKaraokeMonitor::PanelKaraokeDblClick() {
  hide();
  // Entering full screen maximises the window; leaving it makes it normal again.
  const bool full = !isFullScreen();
  if (full) normalPlace_ = geometry();
  setWindowState(full ? (Qt::WindowFullScreen | Qt::WindowMaximized) : Qt::WindowNoState);
  if (!full && normalPlace_.isValid()) setGeometry(normalPlace_);
  show();
  if (!full) FitIntoScreen(this);
  LogInt(QStringLiteral("windowstate"), full ? 2 : 0);
}

void TFormKaraokeMonitor::TimerDrawTimer() {
  if (KaraokeMonitorOn && IsYoutubeKind(CurrentSong.tipo)) {
    if (isVisible() && ImageYtb->isHidden() && YtbPlayerState > 0) ImageYtb->show();
    if (YtbPlayerState > 0) Media().YoutubeCaptureScreenshot();
    return;
  }
  if (!ImageYtb->isHidden()) ImageYtb->hide();
}

}  // namespace zv
