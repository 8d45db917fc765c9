#pragma once

#include "engine/core/math.h"
#include "engine/core/redraw.h"

namespace engine {

class SceneObject;

// Position, rotation (Euler degrees) and scale of one object. The engine is 2D:
// only the z rotation turns children; x and y rotations are kept as values.
class Transform {
 public:
  explicit Transform(SceneObject* owner) : owner_(owner) {}

  SceneObject* sceneObject() const { return owner_; }
  Transform* parent() const;

  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& p) { Set(localPosition_, p); }
  Vec3 localRotation() const { return localRotation_; }
  void SetLocalRotation(const Vec3& e) { Set(localRotation_, e); }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s) { Set(localScale_, s); }

  Vec3 position() const;
  void SetPosition(const Vec3& world);
  Vec3 rotation() const;
  void SetRotation(const Vec3& world);
  Vec3 worldScale() const;

  Vec3 LocalToWorld(const Vec3& local) const;
  Vec3 WorldToLocal(const Vec3& world) const;
  void Translate(const Vec3& delta) { SetPosition(position() + delta); }

 private:
  // A change is something the next frame may show, where this object and
  // its subtree are drawn.
  void Set(Vec3& field, const Vec3& v) {
    if (field.x == v.x && field.y == v.y && field.z == v.z) return;
    field = v;
    Moved();
  }
  void Moved();
  SceneObject* owner_;
  Vec3 localPosition_{};
  Vec3 localRotation_{};
  Vec3 localScale_ = Vec3::One();
};

}  // namespace engine
