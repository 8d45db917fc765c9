#pragma once

#include <string>

#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_registry.h"

namespace game {

// A volume slider of the parents' area: press anywhere on the track or drag
// the knob. The volume is heard at once while dragging and stored on release.
class VolumeSlider : public engine::Component {
  TS_COMPONENT(VolumeSlider)
 public:
  // "music", or "effects" for voices and effects.
  std::string channel = "music";
  engine::Ref<engine::SceneObject> knob;
  // Optional "70%" beside the track.
  engine::Ref<engine::SceneObject> valueText;
  // The knob's travel either side of the slider's centre, in its own units.
  float halfWidth = 1.5f;

  void OnDown();
  float value() const { return value_; }

  static void Register(engine::TypeRegistry& r);

 protected:
  void OnBegin() override;
  void Update() override;

 private:
  void FollowPointer();
  void Show();
  bool dragging_ = false;
  float value_ = 1;
};

}  // namespace game
