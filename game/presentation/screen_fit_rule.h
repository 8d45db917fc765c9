#pragma once

#include "engine/core/math.h"

namespace game {

// What one screen shows round the camera, in world units.
struct VisibleArea {
  engine::Vec3 center{};
  float halfWidth = 20.0f / 3.0f;
  float halfHeight = 5;

  float left() const { return center.x - halfWidth; }
  float right() const { return center.x + halfWidth; }
  float top() const { return center.y + halfHeight; }
  float bottom() const { return center.y - halfHeight; }
};

// The one fitting rule of every scene: the 13.33 x 10 unit safe area round the
// camera is always wholly visible. A wider screen shows more width, a narrower
// one (portrait included) more height.
class ScreenFit {
 public:
  static constexpr float kSafeHalfWidth = 20.0f / 3.0f;
  static constexpr float kSafeHalfHeight = 5;

  // The camera's half-height that keeps the safe area in view on this screen.
  static float HalfHeightFor(int width, int height);
  static VisibleArea For(int width, int height, const engine::Vec3& center = {});
  // Round the main camera, on the current screen.
  static VisibleArea Current();
};

}  // namespace game
