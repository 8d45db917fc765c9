/*
 * Finds the clip areas on an object and its ancestors, for drawing and for taps. ClipOf stops at
 * the nearest rectangle, while Admits checks the point against the whole chain; both skip disabled
 * areas and those that give no rectangle.
 */
#include "engine/render/clip_area.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"

namespace engine {

std::optional<Rect> ClipArea::ClipOf(const SceneObject& obj) {
  for (const SceneObject* o = &obj; o; o = o->parent())
    for (const auto& c : o->components())
      if (auto* clip = dynamic_cast<const ClipArea*>(c.get()); clip && clip->enabled())
        if (auto r = clip->ScreenClipRect()) return r;
  return std::nullopt;
}

// Edges are half-open: a rectangle at x 100 of width 50 admits 100 but not 150. With no clip in
// the chain the point is admitted.
bool ClipArea::Admits(const SceneObject& obj, const Vec3& screen) {
  for (const SceneObject* o = &obj; o; o = o->parent())
    for (const auto& c : o->components())
      if (auto* clip = dynamic_cast<const ClipArea*>(c.get()); clip && clip->enabled())
        if (auto r = clip->ScreenClipRect())
          if (screen.x < r->x || screen.y < r->y || screen.x >= r->x + r->width ||
              screen.y >= r->y + r->height)
            return false;
  return true;
}

std::optional<Rect> ClipRect::ScreenClipRect() const {
  const View v = Camera::CurrentView();
  // The top-left corner takes the larger world y, as screen y runs down.
  const Vec3 a = v.WorldToScreen({center.x - size.x * 0.5f, center.y + size.y * 0.5f, 0});
  const Vec3 b = v.WorldToScreen({center.x + size.x * 0.5f, center.y - size.y * 0.5f, 0});
  return Rect{a.x, a.y, std::max(0.0f, b.x - a.x), std::max(0.0f, b.y - a.y)};
}

// z is not compared, so a change of z alone is not stored.
bool ClipRect::Set(const Vec3& worldCenter, const Vec3& worldSize) {
  if (center.x == worldCenter.x && center.y == worldCenter.y && size.x == worldSize.x &&
      size.y == worldSize.y)
    return false;
  center = worldCenter;
  size = worldSize;
  return true;
}

void ClipRect::Register(TypeRegistry& r) {
  r.Type<ClipRect>().Field("center", &ClipRect::center).Field("size", &ClipRect::size);
}

}  // namespace engine
