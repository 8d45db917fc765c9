/*
 * Handles the settings screen's own actions, of which only going back to the map has an effect.
 */
#include "game/settings/settings_screen.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/render/atlas_sprite.h"
#include "engine/scene/type_builder.h"
#include "game/core/game_manager.h"
#include "game/core/global_variable.h"
#include "game/presentation/game_utility_ui.h"
#include "game/services/game_utility.h"

namespace game {

void SettingScene::Register(engine::TypeRegistry& r) {
  // RateUs and ShowMoreApps have empty bodies but are registered, so their names still resolve
  // when a button refers to them.
  r.Type<SettingScene>()
      .Method("OnBackMap", &SettingScene::OnBackMap)
      .Method("RateUs", &SettingScene::RateUs)
      .Method("ShowMoreApps", &SettingScene::ShowMoreApps);
}

void SettingScene::OnBackMap() {
  GameUtility_UI::PlayButtonSound("btnClick");
  GameUtility::GoToSceneName("Level_Map");
}

}  // namespace game
