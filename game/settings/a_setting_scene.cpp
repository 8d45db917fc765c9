/*
 * On the Huawei channel only, hides the first child of the active "Lines" object and raises the
 * group when the settings screen begins.
 */
#include "game/settings/a_setting_scene.h"

#include "engine/core/math.h"
#include "engine/scene/type_builder.h"
#include "game/core/global_variable_android.h"

namespace game {

void A_SettingScene::Register(engine::TypeRegistry& r) { r.Type<A_SettingScene>(); }

void A_SettingScene::OnBegin() {
  if (GlobalVariable_Android::appChannel != GlobalVariable_Android::AppChannel::Huawei) return;
  engine::SceneObject* lines = engine::SceneObject::FindActive("Lines");
  if (!lines) return;
  if (engine::SceneObject* first = lines->GetChild(0)) first->SetActive(false);
  // Moving the parent carries its children along, so the remaining lines keep their spacing.
  lines->transform().SetPosition(lines->transform().position() + engine::Vec3{0, 50.5f, 0});
}

}  // namespace game
