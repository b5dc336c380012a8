// Styles looked up by name for the karaoke panels of the main window and of the monitor: six dark
// backgrounds ("PanelkaraokeSty1".."PanelkaraokeSty6") that keep white karaoke text readable.
#pragma once

#include <QString>

#include <cstdint>

class QWidget;

namespace zv {

// Gives `panel` the named style and records the name (read back by StyleLookup); an unknown name leaves
// the style as it is and returns false. The panel keeps its object name.
bool ApplyStyleLookup(QWidget* panel, const QString& styleName);
QString StyleLookup(const QWidget* panel);

// The karaoke panel's style for the option BACK_STYLE; empty for values that leave the style.
QString KaraokePanelStyleName(std::uint32_t backStyle);

}  // namespace zv
