#pragma once

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"

namespace game {

class GameControl;

// A picture's wrong-tap handler in a built-in level.
class ErrorControl : public engine::Component {
  TS_COMPONENT(ErrorControl)
 public:
  engine::TemplateRef errorIcon;
  engine::Ref<engine::Camera> camera;
  engine::Ref<GameControl> gameControl;

  void OnDown();

  static void Register(engine::TypeRegistry& r);

 protected:
  void Start() override;

 private:
  void FindControl();
};

}  // namespace game
