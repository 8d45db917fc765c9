#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

// What a user waits for at a scene switch: when the scene's load began and
// when the first frame showing what the scene loads for (a level's pictures)
// was presented. --report prints both, so a measurement from outside can
// read them. Nanoseconds of the monotonic clock (CLOCK_MONOTONIC on Linux).
class SceneTiming {
 public:
  static int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  // A scene's load starts: what an earlier scene showed is no longer its.
  static void LoadBegan() {
    loadBegan_ = Now();
    ready_ = false;
    shown_ = 0;
  }
  // The scene's content is in place: the next frame presented shows it.
  static void ContentReady() {
    if (shown_ == 0) ready_ = true;
  }
  // After every frame presented.
  static void Presented() {
    if (!ready_) return;
    ready_ = false;
    shown_ = Now();
  }
  static int64_t loadBegan() { return loadBegan_; }
  // 0 until the content was shown.
  static int64_t shown() { return shown_; }

 private:
  static inline int64_t loadBegan_ = 0;
  static inline int64_t shown_ = 0;
  static inline bool ready_ = false;
};

}  // namespace engine
