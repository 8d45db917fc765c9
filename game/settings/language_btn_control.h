/*
 * Declares a two-button selector that keeps no mode itself and works on the shared
 * GlobalVariable::readLanguageMode.
 */
#pragma once

#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/scene/type_registry.h"

namespace game {

// Chinese / English voice selector.
class LanguageBtnControl : public engine::Component {
  TS_COMPONENT(LanguageBtnControl)
 public:
  engine::Ref<engine::GameObject> cnBtn;
  engine::Ref<engine::GameObject> enBtn;
  engine::Ref<engine::GameObject> rightPanel;

  void SettingBtnColor();
  void CN_Click();
  void EN_Click();

  static void Register(engine::TypeRegistry& r);

 protected:
  void Start() override;

 private:
  // Takes a ReadLanguageMode as an int and casts it back unchecked, so pass only values of that
  // enum.
  void Choose(int mode);
};

}  // namespace game
