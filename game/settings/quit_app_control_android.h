#pragma once

#include "engine/scene/scene_object.h"
#include "engine/scene/type_registry.h"

namespace game {

// The Android back key ends the app.
class QuitAppControl_Android : public engine::Component {
  TS_COMPONENT(QuitAppControl_Android)
 public:
  static void Register(engine::TypeRegistry& r);

 protected:
  void Update() override;
};

}  // namespace game
