#include "engine/render/clip_area.h"

#include "engine/scene/game_object.h"

namespace engine {

std::optional<Rect> ClipArea::ClipOf(const GameObject& obj) {
  for (const GameObject* o = &obj; o; o = o->parent())
    for (const auto& c : o->components())
      if (auto* clip = dynamic_cast<const ClipArea*>(c.get()); clip && clip->enabled())
        if (auto r = clip->ScreenClipRect()) return r;
  return std::nullopt;
}

bool ClipArea::Admits(const GameObject& obj, const Vec3& screen) {
  for (const GameObject* o = &obj; o; o = o->parent())
    for (const auto& c : o->components())
      if (auto* clip = dynamic_cast<const ClipArea*>(c.get()); clip && clip->enabled())
        if (auto r = clip->ScreenClipRect())
          if (screen.x < r->x || screen.y < r->y || screen.x >= r->x + r->width || screen.y >= r->y + r->height)
            return false;
  return true;
}

}  // namespace engine
