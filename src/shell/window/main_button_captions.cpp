// The main buttons' captions after the visual options and the karaoke panel's resize: the wait bar
// centred, LOAD or START, the text sheet's zoom, the next mode's caption.
#include "shell/window/main_window.h"

#include "playback/state/options.h"
#include "shell/panels/karaoke_panel.h"
#include "shell/panels/next_song_box.h"
#include "shell/tick/tick_texts.h"

#include <QProgressBar>
#include <QPushButton>

namespace zv {

void TwMainW::SetMainButtonCaptions() {
  ProgressMelody->move(Nearest(Nearest(PanelKaraoke->width()) * 0.5) - ProgressMelody->width() / 2,
                       ProgressMelody->y());
  ButtonStartPlay->setText(NO_AUTOSTART ? QStringLiteral("LOAD") : QStringLiteral("START / NEXT"));
  NextBox->ButtonStatusStart->setText(NO_AUTOSTART ? QStringLiteral("LOAD") : QStringLiteral("START"));
  KaraokePanel->ApplyTextZoom();
  const int mode = PLAYNEXT_MODE;
  if (mode >= 0 && mode <= 4) CycleMixTypes(mode);
}

}  // namespace zv
