#pragma once

#include <cstdlib>
#include <string>

#include "engine/app/runtime.h"
#include "tests/support/xvfb.h"

namespace testing_support {

// Sends SDL to the X server's display instead of the dummy driver the tests
// otherwise run on.
inline void UseDisplay(const Xvfb& x) {
  setenv("DISPLAY", x.display().c_str(), 1);
  unsetenv("SDL_VIDEODRIVER");
}

// A 640 x 480 runtime, a real window unless headless.
inline engine::Runtime::Config Runtime640x480(const std::string& dataDir, const std::string& cacheDir,
                                              bool headless = false) {
  engine::Runtime::Config rc;
  rc.backend.headless = headless;
  rc.backend.width = 640;
  rc.backend.height = 480;
  rc.dataDir = dataDir;
  rc.cacheDir = cacheDir;
  return rc;
}

}  // namespace testing_support
