/*
 * Looks up a scene name by levelIdx when the button begins and opens that scene on a tap.
 */
#include "game/play/level_btn_control.h"

#include "engine/core/log.h"
#include "engine/input/box_collider.h"
#include "engine/scene/type_builder.h"
#include "game/core/global_variable.h"
#include "game/services/game_utility.h"

namespace game {

void LevelBtnControl::Register(engine::TypeRegistry& r) {
  r.Type<LevelBtnControl>()
      .Field("levelIdx", &LevelBtnControl::levelIdx)
      .Field("levelName", &LevelBtnControl::levelName)
      .Method("GoToLevel", &LevelBtnControl::GoToLevel)
      .Method("SetNoClick", &LevelBtnControl::SetNoClick);
}

void LevelBtnControl::OnBegin() {
  const auto& names = GlobalVariable::levelNames;
  // A bad index leaves levelName as the scene set it; GoToLevel still opens that name, or does
  // nothing when it is empty.
  if (levelIdx < 0 || levelIdx >= static_cast<int>(names.size())) {
    engine::Log::Warning("LevelBtnControl: levelIdx " + std::to_string(levelIdx) + " has no level");
    return;
  }
  levelName = names[levelIdx];
}

void LevelBtnControl::GoToLevel() {
  if (levelName.empty()) return;
  GameUtility::GoToSceneName(levelName);
}

void LevelBtnControl::SetNoClick() {
  // Only the collider is switched off: the button stays visible, and a direct call to GoToLevel
  // still works.
  if (auto* box = Get<engine::BoxCollider>()) box->SetEnabled(false);
}

}  // namespace game
