#include "game/presentation/screen_fit_rule.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"

namespace game {

float ScreenFit::HalfHeightFor(int width, int height) {
  if (width <= 0 || height <= 0) return kSafeHalfHeight;
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  // At 1080 x 1920 the aspect is 0.5625 and the half-height 6.67 / 0.5625 = 11.85; at 16:9 it
  // stays 5.
  return std::max(kSafeHalfHeight, kSafeHalfWidth / aspect);
}

VisibleArea ScreenFit::For(int width, int height, const engine::Vec3& center) {
  VisibleArea a;
  a.center = center;
  a.halfHeight = HalfHeightFor(width, height);
  a.halfWidth =
      height > 0 ? a.halfHeight * static_cast<float>(width) / static_cast<float>(height) : kSafeHalfWidth;
  return a;
}

VisibleArea ScreenFit::Current() {
  engine::Vec3 c{};
  if (engine::Camera* cam = engine::Camera::Main())
    if (cam->sceneObject()) c = cam->sceneObject()->transform().position();
  c.z = 0;
  return For(engine::Screen::width(), engine::Screen::height(), c);
}

}  // namespace game
