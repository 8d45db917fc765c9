/*
 * Stores the button's group in the shared gameLevel before changing scene, because the level map
 * reads it on opening; the shared click flag turns away further taps until the map clears it.
 */
#include "game/screens/btn_level_select.h"

#include "engine/scene/type_builder.h"
#include "game/presentation/game_utility_ui.h"
#include "game/services/game_utility.h"

namespace game {
namespace {

using GV = GlobalVariable;

}  // namespace

void Btn_LevelSelect::Register(engine::TypeRegistry& r) {
  r.Type<Btn_LevelSelect>()
      .Field("gameLevel", &Btn_LevelSelect::gameLevel)
      .Method("OnClick", &Btn_LevelSelect::OnClick);
}

void Btn_LevelSelect::OnClick() {
  if (GV::mapOfButtonHasClick) return;
  GV::mapOfButtonHasClick = true;
  GameUtility_UI::PlayButtonSound("btnClick");
  GV::gameLevel = gameLevel;
  GameUtility::GoToSceneName("Level_Map");
}

}  // namespace game
