/*
 * Passes the one shared registry to each area's own register function in turn, so a new component
 * type is added in its area's function and only a whole new area needs a line here.
 */
#include "game/register_game.h"

#include "engine/scene/type_registry.h"
#include "game/authoring/register_authoring.h"
#include "game/content/register_content.h"
#include "game/parents/register_parents.h"
#include "game/play/register_play.h"
#include "game/presentation/register_presentation.h"
#include "game/screens/register_screens.h"
#include "game/settings/register_settings.h"

namespace game {

void RegisterGameTypes() {
  engine::TypeRegistry& r = engine::TypeRegistry::Get();
  RegisterContentTypes(r);
  RegisterPresentationTypes(r);
  RegisterPlayTypes(r);
  RegisterAuthoringTypes(r);
  RegisterScreensTypes(r);
  RegisterSettingsTypes(r);
  RegisterParentsTypes(r);
}

}  // namespace game
