#include "game/presentation/background_fill.h"

#include <algorithm>
#include <cmath>

#include "engine/render/atlas_sprite.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"
#include "game/presentation/screen_fit_rule.h"

namespace game {

void BackgroundFill::Register(engine::TypeRegistry& r) {
  r.Type<BackgroundFill>().Method("Apply", &BackgroundFill::Apply);
}

void BackgroundFill::Apply() {
  auto* sprite = Get<engine::AtlasSprite>();
  if (!sprite) return;
  const engine::Rect rect = sprite->LocalRect();
  if (rect.width <= 0 || rect.height <= 0) return;
  fittedW_ = engine::Screen::width();
  fittedH_ = engine::Screen::height();
  const VisibleArea a = ScreenFit::Current();
  // Covers the area round its own position, with a hair to spare against rounding.
  const engine::Vec3 p = transform().position();
  const float needW = 2 * (a.halfWidth + std::fabs(p.x - a.center.x)) + 0.02f;
  const float needH = 2 * (a.halfHeight + std::fabs(p.y - a.center.y)) + 0.02f;
  const float s = std::max(needW / rect.width, needH / rect.height);
  transform().SetLocalScale({s, s, transform().localScale().z});
}

void BackgroundFill::Update() {
  if (fittedW_ != engine::Screen::width() || fittedH_ != engine::Screen::height()) Apply();
  // Fitted: nothing to do until the screen changes size (a sprite with no
  // size yet is tried again next frame).
  if (fittedW_ == engine::Screen::width() && fittedH_ == engine::Screen::height()) RestUntilScreenResize();
}

}  // namespace game
