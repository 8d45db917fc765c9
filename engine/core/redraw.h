#pragma once

namespace engine {

// Whether the next frame can look different from the last one shown. Anything
// that moves, shows, hides, recolours, creates or removes what is drawn (and
// anything that runs game code: input, a delayed call, a routine) raises it;
// the frame loop presents and keeps ticking only while it is up.
class Redraw {
 public:
  static void Mark() { flag_ = true; }
  static bool pending() { return flag_; }
  // Takes the flag for the frame about to be drawn.
  static bool Take() {
    const bool was = flag_;
    flag_ = false;
    return was;
  }

 private:
  static inline bool flag_ = true;
};

}  // namespace engine
