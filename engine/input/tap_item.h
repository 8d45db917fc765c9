#pragma once

#include <string>

#include "engine/core/name.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_registry.h"

namespace engine {

class SceneObject;

// Makes its object's collider tappable: a press on it calls `onDown` on the
// components of `target` (its own object when empty), and a release over the
// same item calls `onClick`.
class TapItem : public Component {
  TS_COMPONENT(TapItem)
 public:
  Ref<SceneObject> target;
  std::string onDown = "OnDown";
  std::string onClick = "OnClick";

  void SendDown();
  void SendClick();

  static void Register(TypeRegistry& r);

 protected:
  void OnLoaded(LoadContext&) override { Intern(); }
  void OnCreate() override { Intern(); }
  Status CheckLoaded() const override;

 private:
  void Intern();
  void Send(Name method, const std::string& text);
  Name downName_, clickName_;
  std::string internedDown_, internedClick_;
};

}  // namespace engine
