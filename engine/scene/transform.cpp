/*
 * Works out world position, rotation and scale by climbing the chain of parents on each call.
 * Nothing is cached, so a moved parent need not tell its children. The setters go the other way
 * and store the local value that yields the wanted world one.
 */
#include "engine/scene/transform.h"

#include <cmath>

#include "engine/scene/game_object.h"

namespace engine {
namespace {

Vec3 RotateZ(const Vec3& v, float degrees) {
  if (degrees == 0) return v;
  const float r = degrees * kDegToRad;
  const float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// An axis scaled to 0 has lost its local coordinate, so the answer is 0 instead of a division by
// zero.
float SafeDiv(float a, float b) { return b == 0 ? 0 : a / b; }

}  // namespace

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

Vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vec3& world) {
  const Transform* p = parent();
  Set(localPosition_, p ? p->InverseTransformPoint(world) : world);
}

Vec3 Transform::eulerAngles() const {
  const Transform* p = parent();
  return p ? p->eulerAngles() + localEuler_ : localEuler_;
}

void Transform::SetEulerAngles(const Vec3& world) {
  const Transform* p = parent();
  Set(localEuler_, p ? world - p->eulerAngles() : world);
}

Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? p->lossyScale().Scaled(localScale_) : localScale_;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
  // Scale, turn, then shift: with position (10, 0), scale 2 and z at 90 degrees, local (1, 0)
  // becomes (2, 0), then (0, 2), then (10, 2).
  return position() + RotateZ(lossyScale().Scaled(local), eulerAngles().z);
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  const Vec3 s = lossyScale();
  const Vec3 d = RotateZ(world - position(), -eulerAngles().z);
  return {SafeDiv(d.x, s.x), SafeDiv(d.y, s.y), SafeDiv(d.z, s.z)};
}

}  // namespace engine
