#include "game/play/error_control.h"

#include "engine/scene/type_builder.h"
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

void ErrorControl::FindControl() {
  engine::GameObject* owner = engine::GameObject::Find("GameControl");
  gameControl.Reset(owner ? owner->GetComponent<GameControl>() : nullptr);
}

void ErrorControl::Start() {
  FindControl();
  camera.Reset(engine::GameObject::FindObjectOfType<engine::Camera>());
}

void ErrorControl::OnDown() {
  // A press may reach an object made this frame, before its start.
  if (!gameControl) FindControl();
  play::WrongTap(*this, gameControl.get(), camera.get(), errorIcon, false);
}

}  // namespace game
