// The options window's table: one row per control, naming the control, its page and the two transforms
// between the option and the control. Show and Apply are two loops over it; so is the round-trip test.
#pragma once

#include "playback/state/options.h"

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace zv {

// The scroll times behind the items of both scroll-speed lists: the player's own table under the
// window's name.
inline constexpr const auto& KarScrollTimes = ScrollTimes;

struct TOptionRow {
  int page = 0;
  QString control;                        // the control's object name in the options window
  std::function<void(QWidget*)> show;     // the option into the control
  std::function<void(QWidget*)> apply;    // the control into the option; empty: the row writes nothing
};

// In the order of the pages. A list that shows no item for its option leaves the option as it was at
// Apply (a vanished device, an unplugged MIDI port, a scroll time outside the table).
const std::vector<TOptionRow>& OptionTable();

// The colour lists: named colours, and the option's own value as one more item when it is none of them.
void ShowColour(QWidget* combo, unsigned argb);

}  // namespace zv
