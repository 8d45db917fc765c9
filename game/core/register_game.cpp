#include "game/core/register_game.h"

#include "engine/scene/type_registry.h"
#include "game/authoring/level_types.h"
#include "game/content/load_app_config.h"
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
}

}  // namespace game
