#pragma once

#include "engine/scene/scene_object.h"
#include "engine/scene/type_registry.h"

namespace game {

// The sprite camera's design resolution by device kind.
class AtlasCameraMultiPlatformControl : public engine::Component {
  TS_COMPONENT(AtlasCameraMultiPlatformControl)
 public:
  static void Register(engine::TypeRegistry& r);

 protected:
  void OnCreate() override;
};

}  // namespace game
