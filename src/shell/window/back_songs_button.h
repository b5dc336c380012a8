// The main window's background-songs switch. It paints its own caption, larger than its designed text
// and with "ON" while the songs are on, so it asks its layout for the room of that caption, not of the
// plain text it was made with.
#pragma once

#include <QFont>
#include <QPushButton>
#include <QString>

namespace zv {

class TBackSongsButton : public QPushButton {
public:
  using QPushButton::QPushButton;

  // The font the caption is painted in, made from the button's own.
  static QFont CaptionFont(QFont font);
  // The caption as painted, in the interface's language.
  static QString Caption(bool on);

  // Also its least size: a push button's minimum follows its size hint.
  QSize sizeHint() const override;
};

}  // namespace zv
