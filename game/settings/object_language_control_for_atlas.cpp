/*
 * Picks a sprite's picture by language: OnBegin runs the two GlobalVariable language calls first,
 * then SwitchLanguageForObjects joins the object's name and the language suffix into the image
 * name. Renaming the object therefore changes which picture is looked up.
 */
#include "game/settings/object_language_control_for_atlas.h"

#include "engine/scene/type_builder.h"
#include "game/core/global_variable.h"
#include "game/services/game_utility.h"

namespace game {

void ObjectLanguageControlForAtlas::Register(engine::TypeRegistry& r) {
  r.Type<ObjectLanguageControlForAtlas>().Method("SwitchLanguageForObjects",
                                                 &ObjectLanguageControlForAtlas::SwitchLanguageForObjects);
}

void ObjectLanguageControlForAtlas::OnBegin() {
  GlobalVariable::CheckUserOSLanguage();
  GlobalVariable::GetUserSavedLanguage();
  SwitchLanguageForObjects();
}

void ObjectLanguageControlForAtlas::SwitchLanguageForObjects() {
  GameUtility::changeAtlasSpriteImage(sceneObject(),
                                      sceneObject()->name() + GlobalVariable::GetOSLanguageSuffix());
}

}  // namespace game
