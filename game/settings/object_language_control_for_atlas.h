#pragma once

#include "engine/scene/scene_object.h"
#include "engine/scene/type_registry.h"

namespace game {

// A sprite with writing on it: its object name is the stem, the script suffix
// picks the simplified or traditional picture.
class ObjectLanguageControlForAtlas : public engine::Component {
  TS_COMPONENT(ObjectLanguageControlForAtlas)
 public:
  void SwitchLanguageForObjects();

  static void Register(engine::TypeRegistry& r);

 protected:
  void OnBegin() override;
};

}  // namespace game
