#pragma once

#include <chrono>
#include <optional>

namespace engine {

class Runtime;

// Paces the frames of a run. On the real clock a frame runs only when
// something can change: while nothing moves and nothing is due, the loop
// sleeps until an input event, a wake-up, or the next delayed call, timed
// routine wait or delayed removal. Game time still follows the real clock.
// A fixed step runs frame after frame, as fast as they come.
class FrameLoop {
 public:
  struct Options {
    std::optional<double> fixedStep;
    // A headless run has no vsync to wait on: active frames come this often.
    double headlessFrameSeconds = 1.0 / 60.0;
  };

  FrameLoop(Runtime& runtime, Options options);

  // Waits as long as nothing can change, then runs one frame. externalDue is
  // a game time the caller needs a frame at (a script step, a screenshot).
  void Turn(std::optional<double> externalDue = std::nullopt);

  // Turns of the loop: frames run after a wait or one after another.
  unsigned long long wakeups() const { return wakeups_; }
  // Seconds the last turn slept before its frame.
  double lastSleep() const { return lastSleep_; }

 private:
  bool Idle() const;
  Runtime& runtime_;
  Options options_;
  std::chrono::steady_clock::time_point last_;
  bool slept_ = false;
  bool first_ = true;
  unsigned long long wakeups_ = 0;
  double lastSleep_ = 0;
};

}  // namespace engine
