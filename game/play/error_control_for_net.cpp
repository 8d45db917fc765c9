#include "game/play/error_control_for_net.h"

#include "engine/scene/type_builder.h"
#include "game/play/level_net1_game_control.h"
#include "game/play/level_play_family.h"

namespace game {

void ErrorControlForNet::Register(engine::TypeRegistry& r) {
  r.Type<ErrorControlForNet>()
      .Field("errorIcon", &ErrorControlForNet::errorIcon)
      .Field("camera", &ErrorControlForNet::camera)
      .Field("gameControl", &ErrorControlForNet::gameControl)
      .Method("OnDown", &ErrorControlForNet::OnDown)
      .SafeForDownload();
}

void ErrorControlForNet::FindControl() {
  gameControl.Reset(engine::GameObject::FindObjectOfType<LevelNet1_GameControl>());
}

void ErrorControlForNet::Start() { FindControl(); }

void ErrorControlForNet::OnDown() {
  // A press may reach an object made this frame, before its start.
  if (!gameControl) FindControl();
  play::WrongTap(*this, gameControl.get(), camera.get(), errorIcon, true);
}

}  // namespace game
