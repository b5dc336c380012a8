// The shell's MediaHost: what the media windows ask of the main window, answered from its controls.
#pragma once

#include "media/media_host.h"

namespace zv {

class TwMainW;

class TMainMediaHost : public MediaHost {
public:
  explicit TMainMediaHost(TwMainW& window) : w_(window) {}
  void ShowMainWindow() override;

private:
  [[maybe_unused]] TwMainW& w_;
};

}  // namespace zv
