/*
 * Overwrites static members one by one with fixed starting values, then resets the game
 * environment and sets up voice ducking again. Nothing is looped over, so a new process-wide value
 * needs its own line here, or it carries over from one test into the next.
 */
#include "game/reset_game_state.h"

#include "game/content/android_app_config.h"
#include "game/content/app_config_data_control.h"
#include "game/core/game_environment.h"
#include "game/core/global_variable.h"
#include "game/core/global_variable_android.h"
#include "game/play/voice_ducking.h"

namespace game {

void ResetGameState() {
  using GV = GlobalVariable;
  GV::canSound = 1;
  GV::canMusic = 1;
  GV::canSpeaker = 1;
  GV::mapOfButtonHasClick = false;
  // LevelMapControl opens on this stored page, but overwrites the count and size below each time
  // it starts.
  GV::levelMap_current_page = 1;
  GV::levelMap_page_count = 1;
  GV::levelMap_page_size = 16;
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
  GameEnvironment::Reset();
  ConfigureVoiceDucking();
}

}  // namespace game
