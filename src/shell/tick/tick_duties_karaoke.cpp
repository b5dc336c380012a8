// The tick's duties for the CD+G picture, the songbook page and the karaoke monitor. Each tests that
// its object exists; the monitor's pictures are touched only while it is shown.
#include "lyrics/cdg_decoder.h"
#include "lyrics/cdg_view.h"
#include "lyrics/karaoke_monitor.h"
#include "lyrics/karaoke_screen.h"
#include "lyrics/picture_view.h"
#include "lyrics/songbook.h"
#include "playback/messages/log.h"
#include "shell/tick/tick_duties.h"
#include "shell/window/main_window.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>

namespace zv {

namespace {
TFormKaraokeMonitor* shownMonitor() { return KaraokeMonitorOn ? FormKaraokeMonitor : nullptr; }
}  // namespace

void TMainTickDuties::CdgAdvanceAndDraw(std::uint32_t ms) {
  CdgAdvance(int(ms));
  // Ten seconds of empty packets cost no copy and no repaint.
  if (CdgPictureChanged) w_.DRAWCDG();
}

void TMainTickDuties::HideCdgImages() {
  if (TFormKaraokeMonitor* m = shownMonitor()) m->ImageCDG->hide();
}

void TMainTickDuties::SongBookSetCurrentPos(std::uint32_t ms) {
  if (SongBookView) SongBookView->SetCurrentPos(ms);
}

void TMainTickDuties::SongBookClear() {
  if (SongBookView) SongBookView->Clear();
}

void TMainTickDuties::MonitorSetProgressMelody(unsigned ms) {
  if (TFormKaraokeMonitor* m = shownMonitor()) m->setProgressMelody(ms);
}

void TMainTickDuties::MonitorShowPicture(const QString& path, float opacity) {
  TFormKaraokeMonitor* m = shownMonitor();
  if (!m) return;
  QPixmap picture;
  if (!path.isEmpty() && QFileInfo(path).isFile()) {
    if (!picture.load(path)) LogTag(QStringLiteral("showpicture cannot read"), path);
    m->ImageBackground->SetOpacity(opacity);
  }
  m->ImageBackground->SetPicture(picture);  // an empty picture clears it and keeps the opacity
}

void TMainTickDuties::MonitorShowLogo() {
  TFormKaraokeMonitor* m = shownMonitor();
  if (!m) return;
  m->ImageLogo->show();
  if (!m->ImageYtb->isHidden()) m->ImageYtb->hide();
}

void TMainTickDuties::MonitorHideLogo() {
  if (TFormKaraokeMonitor* m = shownMonitor()) m->ImageLogo->hide();
}

void TMainTickDuties::MonitorHideVideo() {
  if (FormKaraokeMonitor) FormKaraokeMonitor->RectangleVideo->hide();
}

void TwMainW::DRAWCDG() {
  CopyBitmapRect(CdgWorkBitmap, CdgBitmap, 0, 0, 0, 16, CdgWidth, CdgHeight);
  CdgPictureChanged = false;
  ImageCDG->SetPicture(CdgBitmap);
  if (TFormKaraokeMonitor* m = shownMonitor()) m->ImageCDG->SetPicture(CdgBitmap);
}

}  // namespace zv
