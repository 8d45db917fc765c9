/*
 * Hands one type registry to the Register function of each content component class in turn, so the
 * list of types is kept here while the classes themselves describe what they expose.
 */
#include "game/content/register_content.h"

#include "game/content/android_app_config.h"
#include "game/content/app_config_data_control.h"
#include "game/content/create_scene_data_control.h"
#include "game/content/load_app_config.h"
#include "game/content/load_app_configs.h"
#include "game/content/scene_load_net_data_control.h"
#include "game/content/test_net_downding.h"

namespace game {

void RegisterContentTypes(engine::TypeRegistry& r) {
  LoadAppConfig::Register(r);
  AppConfigDataControl::Register(r);
  AndroidAppConfig::Register(r);
  LoadAppConfigs::Register(r);
  CreateSceneDataControl::Register(r);
  SceneLoadNetDataControl::Register(r);
  TestNetDownding::Register(r);
}

}  // namespace game
