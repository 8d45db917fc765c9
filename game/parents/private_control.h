#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/type_registry.h"
#include "game/core/global_variable.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

namespace game {

// The consent scene "PrivateTip": passes straight on once consent is stored,
// otherwise sets up the consent dialog of the scene's UI panel.
class Private_Control : public engine::Component {
  TS_COMPONENT(Private_Control)
 public:
  static constexpr const char* kAgreeKey = "AgreeUserPrivate";

  static void Register(engine::TypeRegistry& r);
  // The stored text script, or the device's before one is stored.
  static GlobalVariable::OSLanguage ConsentLanguage();

 protected:
  void OnCreate() override;
  void OnBegin() override;

 private:
  static bool Agreed();
  void OnLink(const std::string& href, bool children);

  engine::Ref<engine::SceneObject> _mainView;
  engine::Ref<engine::SceneObject> winPanel1_, winPanel2_;
  engine::Ref<engine::Camera> camera_;
  engine::Color cameraBackground_{0, 0, 0, 1};
};

}  // namespace game
