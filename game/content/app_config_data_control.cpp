/*
 * Creates the configuration object when the component starts and calls WebDataInit on it. When
 * SpawnOnce returns null, that call is skipped, so it runs only for an object just made.
 */
#include "game/content/app_config_data_control.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"
#include "game/content/load_app_config.h"

namespace game {

void AppConfigDataControl::Register(engine::TypeRegistry& r) {
  r.Type<AppConfigDataControl>().Field("appConfigItemTemplate", &AppConfigDataControl::appConfigItemTemplate);
}

void AppConfigDataControl::OnBegin() {
  if (engine::SceneObject* made = SpawnOnce("AppConfigDataItem")) {
    if (auto* config = made->Get<LoadAppConfig>()) config->WebDataInit();
  }
}

}  // namespace game
