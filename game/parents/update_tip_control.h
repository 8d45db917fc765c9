#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace game {

// The update notice: asks for a grown-up's help, offers the app's market page
// and a way on.
class UpdateTip_Control : public engine::Component {
  TS_COMPONENT(UpdateTip_Control)
 public:
  std::string sceneName = "Home";

  void CloseWin();
  void UpateLink_Click();
  static void GoToSceneName_NotAddSuffix(const std::string& sceneName);
  static void GoToSceneName_NotAddSuffix(const std::string& sceneName, bool needFadeIn);

  static void Register(engine::TypeRegistry& r);

 protected:
  void OnCreate() override;
  void OnBegin() override;
};

}  // namespace game
