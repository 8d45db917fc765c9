/*
 * Declares a component that refers to two buttons and a panel, with public click handlers, a
 * private Choose that takes a mode number, and a static Register for the type registry.
 */
#pragma once

#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_registry.h"

namespace game {

// Chinese / English voice selector.
class LanguageBtnControl : public engine::Component {
  TS_COMPONENT(LanguageBtnControl)
 public:
  engine::Ref<engine::SceneObject> cnBtn;
  engine::Ref<engine::SceneObject> enBtn;
  engine::Ref<engine::SceneObject> rightPanel;

  void SettingBtnColor();
  void CN_Click();
  void EN_Click();

  static void Register(engine::TypeRegistry& r);

 protected:
  void OnBegin() override;

 private:
  void Choose(int mode);
};

}  // namespace game
