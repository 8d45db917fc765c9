#pragma once

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"

namespace game {

class LevelNet1_GameControl;

// A picture's wrong-tap handler in a downloaded level.
class ErrorControlForNet : public engine::Component {
  TS_COMPONENT(ErrorControlForNet)
 public:
  engine::TemplateRef errorIcon;
  engine::Ref<engine::Camera> camera;
  engine::Ref<LevelNet1_GameControl> gameControl;

  void OnDown();

  static void Register(engine::TypeRegistry& r);

 protected:
  void Start() override;

 private:
  void FindControl();
};

}  // namespace game
