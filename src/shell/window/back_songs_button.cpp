#include "shell/window/back_songs_button.h"

#include "playback/messages/messages.h"

#include <QFontMetrics>

namespace zv {

QFont TBackSongsButton::CaptionFont(QFont font) {
  font.setPointSize(12);
  return font;
}

QString TBackSongsButton::Caption(bool on) { return on ? Messages[186] + QStringLiteral(" ON") : Messages[186]; }

QSize TBackSongsButton::sizeHint() const {
  // The longer caption on one line, whichever the switch shows now: switching never resizes the bar.
  const QFontMetrics fm(CaptionFont(font()));
  const QSize caption(fm.horizontalAdvance(Caption(true)) + 12, fm.height() + 4);
  return caption.expandedTo(QPushButton::sizeHint());
}

}  // namespace zv
