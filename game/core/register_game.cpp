/*
 * Registers the game's component types with the engine and puts the static game state back to its
 * start values. RegisterGameTypes fetches the one registry and hands it on, and ResetGameState
 * writes the static fields one by one. Nothing here touches the prefs store, so saved settings and
 * progress survive a reset.
 */
#include "game/core/register_game.h"

#include "engine/scene/type_registry.h"
#include "game/authoring/level_types.h"
#include "game/content/load_app_config.h"
#include "game/core/game_environment.h"
#include "game/core/global_variable.h"
#include "game/parents/register_parents.h"
#include "game/play/register_play.h"
#include "game/presentation/fade_change_control.h"
#include "game/presentation/fade_change_text_control.h"
#include "game/screens/register_screens.h"

namespace game {

void RegisterGameTypes() {
  engine::TypeRegistry& r = engine::TypeRegistry::Get();
  LoadAppConfig::Register(r);
  AppConfigDataControl::Register(r);
  AndroidAppConfig::Register(r);
  LoadAppConfigs::Register(r);
  FadeChangeControl::Register(r);
  FadeChangeTextControl::Register(r);
  RegisterPlayTypes(r);
  RegisterLevelTypes(r);
  RegisterScreenTypes();
  RegisterParentsTypes(r);
}

// The values repeat the initialisers in GlobalVariable and GlobalVariable_Android; a field added
// there has to be added here, or it keeps its old value through a reset.
void ResetGameState() {
  using GV = GlobalVariable;
  GV::canSound = 1;
  GV::canMusic = 1;
  GV::canSpeaker = 1;
  GV::mapOfButtonHasClick = false;
  GV::levelMap_current_page = 1;
  GV::levelMap_page_count = 1;
  GV::gameLevel = GV::GameLevel::Lv1;
  GV::current_levelId = 1;
  GV::current_levelName.clear();
  GV::Lv1_Count = 0;
  GV::Lv2_Count = 0;
  GV::Lv3_Count = 0;
  GV::readLanguageMode = GV::ReadLanguageMode::cn;
  GV::osLanguage = GV::OSLanguage::English;
  GV::AppleAppId.clear();
  GV::shareFlag.clear();

  using GA = GlobalVariable_Android;
  GA::appChannel = GA::AppChannel::Huawei;
  GA::policyType = GA::PolicyType::User;
  GA::viewPolicyFromPage = GA::ViewPolicyFromPage::FisrtStart;
  GA::iAppVersion = 1;
  GA::skipUpdateVersion = false;
  GA::saveNewAppVersion_flag = "AndroidNewVersion";

  AppConfigDataControl::IsHaveappConfigItem = false;
  AndroidAppConfig::IsHaveappConfigItem = false;
  // References taken from GameEnvironment::Instance() dangle after this; call Instance() again,
  // which reads "Config" anew.
  GameEnvironment::Reset();
}

}  // namespace game
