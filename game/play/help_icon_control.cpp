/*
 * Passes a tap on the hint button to the scene's level controller, with one handler for each level
 * family. If the scene has no controller of that family, the tap does nothing.
 */
#include "game/play/help_icon_control.h"

#include "engine/scene/type_builder.h"
#include "game/play/game_control.h"
#include "game/play/level_net1_game_control.h"

namespace game {

void HelpIcon_Control::Register(engine::TypeRegistry& r) {
  r.Type<HelpIcon_Control>()
      .Method("OnClick", &HelpIcon_Control::OnClick)
      .Method("OnClickForNet", &HelpIcon_Control::OnClickForNet);
}

void HelpIcon_Control::OnClick() {
  if (auto* c = engine::SceneObject::FindInScene<GameControl>()) c->ShowHelpTip();
}

void HelpIcon_Control::OnClickForNet() {
  if (auto* c = engine::SceneObject::FindInScene<LevelNet1_GameControl>()) c->ShowHelpTip();
}

}  // namespace game
