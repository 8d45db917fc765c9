#pragma once

#include <string>

#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_registry.h"

namespace game {

// The parents' on/off switch for zooming the level pictures. It shows the
// stored state when its scene opens; a tap flips it and stores it at once, so
// the next level follows it.
class ZoomSwitch : public engine::Component {
  TS_COMPONENT(ZoomSwitch)
 public:
  // The sprite that shows the state; this object when left empty.
  engine::Ref<engine::SceneObject> toggle;
  // The sprites are stem + "On" or "Off" + the script suffix: the state is
  // written on the switch.
  std::string spriteStem = "pzSwitch";

  void Click();
  // Redraws the switch in the current script.
  void SwitchLanguageForObjects();
  bool on() const { return on_; }

  static void Register(engine::TypeRegistry& r);

 protected:
  void OnBegin() override;

 private:
  void Show();
  bool on_ = true;
};

}  // namespace game
