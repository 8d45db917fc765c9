#include "game/play/error_control.h"

#include "game/play/game_control.h"
#include "game/play/level_play_family.h"

namespace game {

void ErrorControl::Register(engine::TypeRegistry& r) {
  r.Type<ErrorControl>()
      .Field("errorIcon", &ErrorControl::errorIcon)
      .Field("camera", &ErrorControl::camera)
      .Field("gameControl", &ErrorControl::gameControl)
      .Method("OnDown", &ErrorControl::OnDown);
}

void ErrorControl::Start() {
  engine::GameObject* owner = engine::GameObject::Find("GameControl");
  gameControl.Reset(owner ? owner->GetComponent<GameControl>() : nullptr);
  camera.Reset(engine::GameObject::FindObjectOfType<engine::Camera>());
}

void ErrorControl::OnDown() { play::WrongTap(*this, gameControl.get(), camera.get(), errorIcon, false); }

}  // namespace game
