#include "game/presentation/screen_fit_camera.h"

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"
#include "game/presentation/screen_fit_rule.h"

namespace game {

void ScreenFitCamera::Register(engine::TypeRegistry& r) { r.Type<ScreenFitCamera>(); }

void ScreenFitCamera::Apply() {
  auto* cam = Get<engine::Camera>();
  if (!cam) return;
  const float half = ScreenFit::HalfHeightFor(engine::Screen::width(), engine::Screen::height());
  if (cam->halfHeight != half) cam->halfHeight = half;
}

}  // namespace game
