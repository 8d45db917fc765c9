#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"
#include "engine/scene/type_registry.h"

namespace engine {
class Bundle;
class SceneObject;
class UIList;
}  // namespace engine

namespace game {

// A simpler more-apps screen: the shipped bundle "appslist.1" alone, its
// entries as the template has them, the ids from a built-in resource.
class AppsList_NetControl : public engine::Component {
  TS_COMPONENT(AppsList_NetControl)
 public:
  std::string packageName = "AppsList";
  std::string configDataName;
  engine::Ref<engine::SceneObject> _mainView;
  std::vector<std::string> appIds;
  engine::Ref<engine::UIList> _list;
  std::shared_ptr<engine::Bundle> bundle;

  static constexpr const char* kBundle = "appslist.1";

  void UI_DataInit();
  void GoToHome();
  static void Register(engine::TypeRegistry& r);

 protected:
  void OnBegin() override;

 private:
  engine::Routine LoadUIPackage();
};

}  // namespace game
