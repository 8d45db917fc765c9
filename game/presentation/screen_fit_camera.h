#pragma once

#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace game {

// On every scene's camera: takes the fitting rule's height, and again at once
// when the window changes size.
class ScreenFitCamera : public engine::Component {
  TS_COMPONENT(ScreenFitCamera)
 public:
  static void Register(engine::TypeRegistry& r);

 protected:
  void OnCreate() override { Apply(); }
  void Update() override { Apply(); }

 private:
  void Apply();
};

}  // namespace game
