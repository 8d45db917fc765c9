/*
 * Clears the level map's shared state each time the level-group screen begins, and offers the way
 * back to the home scene.
 */
#include "game/screens/level_select_control.h"

#include "engine/scene/type_builder.h"
#include "game/core/global_variable.h"
#include "game/presentation/game_utility_ui.h"
#include "game/services/game_utility.h"

namespace game {
namespace {

using GV = GlobalVariable;

}  // namespace

void LevelSelectControl::Register(engine::TypeRegistry& r) {
  r.Type<LevelSelectControl>().Method("BackToHome", &LevelSelectControl::BackToHome);
}

void LevelSelectControl::OnBegin() {
  GV::mapOfButtonHasClick = false;
  GV::current_levelName.clear();
  GV::levelMap_current_page = 1;
  GV::levelMap_page_count = 1;
}

void LevelSelectControl::BackToHome() {
  // The flag is global and outlives this scene, so OnBegin must clear it; after the first tap,
  // later ones do nothing.
  if (GV::mapOfButtonHasClick) return;
  GV::mapOfButtonHasClick = true;
  GameUtility_UI::PlayButtonSound("btnClick");
  GameUtility::GoToSceneName("Home");
}

}  // namespace game
