/*
 * Tests points against a box in the object's own coordinates and registers its fields by name.
 */
#include "engine/input/box_collider.h"

#include <cmath>

#include "engine/render/render_types.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"

namespace engine {

bool BoxCollider::ContainsWorldPoint(const Vec3& world) const {
  const Transform& t = transform();
  // Uses the object's own z, so the depth of the point passed in is ignored.
  const Vec3 local = t.WorldToLocal({world.x, world.y, t.position().z});
  // Edges count as inside, and a negative size acts like a positive one.
  return std::fabs(local.x - center.x) <= std::fabs(size.x) * 0.5f &&
         std::fabs(local.y - center.y) <= std::fabs(size.y) * 0.5f;
}

Vec3 BoxCollider::worldCenter() const { return transform().LocalToWorld(center); }

void BoxCollider::Register(TypeRegistry& r) {
  r.Type<BoxCollider>()
      .Field("center", &BoxCollider::center)
      .Field("size", &BoxCollider::size)
      .SafeForDownload();
}

}  // namespace engine
