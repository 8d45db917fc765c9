#pragma once

#include <optional>

namespace engine {

// Decorative loops (endless tweens, looping sprite animations) rest once
// nobody has touched the screen for a while, so a screen left alone stops
// drawing; the next touch wakes them where they stopped. Effects with an end
// are not decorative and always play out. Times are on the game clock.
class Rest {
 public:
  // Seconds without input before the loops rest; 0 or less: never.
  static void SetAfter(double seconds) { after_ = seconds; }
  static double after() { return after_; }

  // A new run or a new scene: the count starts again, nothing has rested.
  static void Reset(double now) {
    lastTouch_ = now;
    rested_ = 0;
  }

  // Input arrived: a rest in progress ends and the count starts again.
  static void Touch(double now) {
    if (resting(now)) rested_ += now - (lastTouch_ + after_);
    lastTouch_ = now;
  }

  static bool resting(double now) { return after_ > 0 && now - lastTouch_ >= after_; }

  // Game seconds spent resting so far, the running rest included: the clock
  // of a decorative loop is the game clock less this.
  static double rested(double now) { return rested_ + (resting(now) ? now - (lastTouch_ + after_) : 0.0); }

  // When the loops will rest without further input.
  static std::optional<double> restsAt() {
    if (after_ <= 0) return std::nullopt;
    return lastTouch_ + after_;
  }

 private:
  static inline double after_ = 15;
  static inline double lastTouch_ = 0;
  static inline double rested_ = 0;
};

}  // namespace engine
