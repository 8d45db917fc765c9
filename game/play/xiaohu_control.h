#pragma once

#include "engine/scene/scene_object.h"

namespace game {

// A decoration that pulses without end.
class XiaohuControl : public engine::Component {
  TS_COMPONENT(XiaohuControl)
 public:
  engine::Ref<engine::SceneObject> com;

  void ComGoon();

  static void Register(engine::TypeRegistry& r);

 protected:
  void OnBegin() override;
};

}  // namespace game
