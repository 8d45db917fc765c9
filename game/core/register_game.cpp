#include "game/core/register_game.h"

#include "engine/scene/type_registry.h"
#include "game/content/load_app_config.h"

namespace game {

void RegisterGameTypes() {
  engine::TypeRegistry& r = engine::TypeRegistry::Get();
  LoadAppConfig::Register(r);
  AppConfigDataControl::Register(r);
  AndroidAppConfig::Register(r);
  LoadAppConfigs::Register(r);
}

}  // namespace game
