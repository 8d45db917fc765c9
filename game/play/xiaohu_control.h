#pragma once

#include "engine/scene/game_object.h"

namespace game {

// A decoration that pulses without end.
class XiaohuControl : public engine::Component {
  TS_COMPONENT(XiaohuControl)
 public:
  engine::Ref<engine::GameObject> com;

  void ComGoon();

  static void Register(engine::TypeRegistry& r);

 protected:
  void Start() override;
};

}  // namespace game
