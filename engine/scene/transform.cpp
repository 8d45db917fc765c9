/*
 * Stores nothing but local values and works out world values on demand by recursing up the parent
 * chain, so moving a parent needs no update of its children. World setters convert into the
 * parent's space first. A changed value ends in Moved, which asks for a redraw and notes the owner
 * with its world, if it has one.
 */
#include "engine/scene/transform.h"

#include <cmath>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

Vec3 RotateZ(const Vec3& v, float degrees) {
  if (degrees == 0) return v;
  const float r = degrees * kDegToRad;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// A zero scale cannot be undone, so that axis maps to 0 instead of infinity or NaN.
float SafeDiv(float a, float b) { return b == 0 ? 0 : a / b; }

}  // namespace

void Transform::Moved() {
  Redraw::Mark();
  if (World* w = owner_ ? owner_->world() : nullptr) w->NoteDrawChange(*owner_);
}

Transform* Transform::parent() const {
  SceneObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

Vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->LocalToWorld(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vec3& world) {
  const Transform* p = parent();
  Set(localPosition_, p ? p->WorldToLocal(world) : world);
}

Vec3 Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() + localRotation_ : localRotation_;
}

void Transform::SetRotation(const Vec3& world) {
  const Transform* p = parent();
  Set(localRotation_, p ? world - p->rotation() : world);
}

Vec3 Transform::worldScale() const {
  const Transform* p = parent();
  return p ? p->worldScale().Scaled(localScale_) : localScale_;
}

Vec3 Transform::LocalToWorld(const Vec3& local) const {
  // Scale first, then turn, then move: local (1, 0) under scale 2, rotation 90 and position (10,
  // 0) becomes (2, 0), then (0, 2), then (10, 2).
  return position() + RotateZ(worldScale().Scaled(local), rotation().z);
}

Vec3 Transform::WorldToLocal(const Vec3& world) const {
  const Vec3 s = worldScale();
  const Vec3 d = RotateZ(world - position(), -rotation().z);
  return {SafeDiv(d.x, s.x), SafeDiv(d.y, s.y), SafeDiv(d.z, s.z)};
}

}  // namespace engine
