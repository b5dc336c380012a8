// Waiting on the user's notices: the exit shows a save that failed before the main window goes, and ends
// only once the user has answered it.
#pragma once

#include <cstdint>
#include <functional>

namespace zv {

// How many notices were asked for so far in this process (a caller compares two counts to see whether its
// work told the user something).
std::uint64_t NoticeCount();
// Runs `then` on the GUI thread once every notice shown or posted so far has been answered (at once when
// there is none).
void WhenNoticesAnswered(std::function<void()> then);

}  // namespace zv
