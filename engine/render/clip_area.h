#pragma once

#include <optional>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace engine {

class SceneObject;

// Limits what its object's subtree draws, and where it can be tapped, to a
// screen rectangle (pixels, y down from the top-left): scrolled lists and
// panels show and take taps only inside their own frame.
class ClipArea : public Component {
 public:
  virtual std::optional<Rect> ScreenClipRect() const = 0;

  // The clip of the nearest clipping ancestor (the object itself included).
  static std::optional<Rect> ClipOf(const SceneObject& obj);
  // False when a clipping ancestor hides the screen point.
  static bool Admits(const SceneObject& obj, const Vec3& screen);
};

// A clip to a fixed world rectangle, whatever the object's own transform
// does: a picture that zooms in its place still shows only in its frame.
class ClipRect : public ClipArea {
  TS_COMPONENT(ClipRect)
 public:
  Vec3 center{};
  Vec3 size{1, 1, 0};

  std::optional<Rect> ScreenClipRect() const override;
  // Changes the rectangle; true when it moved (a frame must be drawn again).
  bool Set(const Vec3& worldCenter, const Vec3& worldSize);

  static void Register(TypeRegistry& r);
};

}  // namespace engine
