#pragma once

namespace engine {

// Pixel size of the screen as game code sees it (the window, or the headless
// frame); the run's configured size until a back end says otherwise.
class Screen {
 public:
  static int width();
  static int height();
};

}  // namespace engine
