#pragma once

#include <optional>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class GameObject;

// Limits what its object's subtree draws, and where it can be tapped, to a
// screen rectangle (pixels, y down from the top-left): scrolled lists and
// panels show and take taps only inside their own frame.
class ClipArea : public Component {
 public:
  virtual std::optional<Rect> ScreenClipRect() const = 0;

  // The clip of the nearest clipping ancestor (the object itself included).
  static std::optional<Rect> ClipOf(const GameObject& obj);
  // False when a clipping ancestor hides the screen point.
  static bool Admits(const GameObject& obj, const Vec3& screen);
};

}  // namespace engine
