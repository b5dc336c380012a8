// How the program was started: set once from the command line, read everywhere.
#pragma once

#include <atomic>

namespace zv {

// Started as the karaoke window of a sibling application: no database, no secondary windows, no notices.
inline std::atomic<bool> HostedMode{false};
inline std::atomic<bool> NoMidiMode{false};

}  // namespace zv
