// Work whose allocations LeakSanitizer leaves out: for libraries of the system that keep what they
// allocate for good, where their stacks end inside the library and a suppression could not name them.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace zv::test {

template <class F>
auto outsideLeakCheck(F f) {
#if defined(__SANITIZE_ADDRESS__)
  __lsan::ScopedDisabler disabled;
#endif
  return f();
}

}  // namespace zv::test
