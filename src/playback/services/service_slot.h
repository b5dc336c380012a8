// Holds the installed implementation of a seam to an upper layer, with a do-nothing default.
#pragma once

namespace zv {

template <class Services>
class ServiceSlot {
public:
  Services& get() { return *installed_; }
  // Installs `services` (not owned; null restores the default); returns the previous ones.
  Services* install(Services* services) {
    Services* previous = installed_ == &default_ ? nullptr : installed_;
    installed_ = services ? services : &default_;
    return previous;
  }

private:
  Services default_;
  Services* installed_ = &default_;
};

}  // namespace zv
