// What the media windows (YouTube, PDF, file browser) ask of the main window beyond ShellServices, as a
// seam with do-nothing defaults; the shell installs the real one, tests install fakes.
#pragma once

#include <QString>

namespace zv {

class MediaHost {
public:
  virtual ~MediaHost() = default;
};

MediaHost& Host();
// Not owned; null restores the default. Returns the previous host.
MediaHost* InstallMediaHost(MediaHost* host);

}  // namespace zv
