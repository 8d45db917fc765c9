#pragma once

#include "engine/core/math.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_registry.h"
#include "game/presentation/screen_fit.h"

namespace game {

// Rescales and shifts its object once, when created, on one screen class.
class UI_FitForScreen : public engine::Component {
  TS_COMPONENT(UI_FitForScreen)
 public:
  AspectRatio aspectRatio = AspectRatio::Aspect16by9;
  engine::Vec3 scaleSize{1, 1, 1};
  engine::Vec3 offset{0, 0, 0};

  void Setting();
  engine::Vec3 GetCurrentScaleSize() const;

  static void Register(engine::TypeRegistry& r);

 protected:
  void OnCreate() override { Setting(); }
};

}  // namespace game
