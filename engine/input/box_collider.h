#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace engine {

// A tap area: a box of `size` around `center`, in the object's own
// coordinates (so the transform's scale and rotation apply).
class BoxCollider : public Component {
  TS_COMPONENT(BoxCollider)
 public:
  Vec3 center{};
  Vec3 size{1, 1, 0};

  // Whether a world point (its x and y) falls inside the box.
  bool ContainsWorldPoint(const Vec3& world) const;
  Vec3 worldCenter() const;

  static void Register(TypeRegistry& r);
};

}  // namespace engine
