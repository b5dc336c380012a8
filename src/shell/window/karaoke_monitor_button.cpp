#include "shell/window/karaoke_monitor_button.h"

#include "lyrics/cdg_view.h"
#include "lyrics/karaoke_monitor.h"
#include "lyrics/karaoke_screen_widget.h"
#include "shell/tick/main_tick.h"
#include "shell/window/main_window.h"

#include <QLabel>
#include <QRect>
#include <QPushButton>

namespace zv {

TFormKaraokeMonitor& EnsureKaraokeMonitor(TwMainW& window) {
  if (!FormKaraokeMonitor) {
    FormKaraokeMonitor = new TFormKaraokeMonitor(&window);
    // The highlight glides between the ticks like the main one.
    FormKaraokeMonitor->LayoutLabelKaraoke->SetLyricClock([] { return LyricClockMs(); });
    FormKaraokeMonitor->SharedScreenPlace = [&window] {
      return QRect(window.PanelKaraoke->mapToGlobal(QPoint(0, 0)), window.PanelKaraoke->size());
    };
  }
  return *FormKaraokeMonitor;
}

void FreeKaraokeMonitor(TwMainW& window) {
  if (FormKaraokeMonitor && FormKaraokeMonitor->parentWidget() == &window) delete FormKaraokeMonitor;
}

void ButtonKarMonClick(TwMainW& window) {
  TFormKaraokeMonitor& monitor = EnsureKaraokeMonitor(window);
  if (monitor.isVisible()) {
    monitor.hide();
  } else {
    // The second screen starts with the main panel's logo, CD+G and video state.
    monitor.RectangleVideo->setVisible(!window.RectangleVideo->isHidden());
    monitor.Show(!window.ImageLogo->isHidden(), !window.ImageCDG->isHidden(), QString());
  }
  window.ButtonKarMon->setChecked(monitor.isVisible());
  window.activateWindow();  // the keyboard stays with the main window
}

void ConnectKaraokeMonitorButton(TwMainW& window) {
  QObject::connect(window.ButtonKarMon, &QPushButton::clicked, &window, [&window] { ButtonKarMonClick(window); });
}


}  // namespace zv
