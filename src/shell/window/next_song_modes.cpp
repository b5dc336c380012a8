// The next mode and the clearing of the next song: plain routines of the main window, also called by
// the keyboard map, the visual options and the file browser.
#include "shell/window/main_window.h"

#include "playback/services/shell_services.h"
#include "playback/state/options.h"
#include "playback/state/player_state.h"
#include "shell/panels/next_song_box.h"

#include <QLabel>
#include <QPushButton>

namespace zv {

QString NextModeCaption(int mode) {
  switch (mode) {
    case pnStart: return QStringLiteral("NextMode : START");
    case pnFadeOut: return QStringLiteral("NextMode : FADE OUT");
    case pnMix1: return QStringLiteral("NextMode : MIX1 (STD)");
    case pnMix2: return QStringLiteral("NextMode : MIX2 (FAST)");
    case pnMix3: return QStringLiteral("NextMode : MIX3 (LONG)");
    default: return {};
  }
}

void TwMainW::CycleMixTypes(int mode) {
  if (FadeRunning) return;  // the running fade keeps the mode it started with
  if (mode < 0) {
    const int now = PLAYNEXT_MODE;
    PLAYNEXT_MODE = TPlayNextMode(now > 3 ? 0 : now + 1);
  } else {
    PLAYNEXT_MODE = TPlayNextMode(mode);
  }
  const QString caption = NextModeCaption(PLAYNEXT_MODE);
  if (!caption.isEmpty()) ButtonModeNext->setText(caption);
}

void TwMainW::RectangleNextClick() {
  NextSong.filename.clear();
  LabelNext->setText(QStringLiteral("STOP"));
  LabelNextSinger->setText(QStringLiteral("-"));
  Shell().SetNextFullScreenCaption(QString());
  Shell().PaintSongTypeLabels();
}

}  // namespace zv
