#pragma once

#include "engine/scene/scene_object.h"

namespace game {

// Drives the idle hint: the level controller on this object gets TimeCountAdd
// once a `period` while the level is played, from the moment it knows its
// differences (a downloaded level learns them only when it is built) until
// its last find. The ticks start again from each find.
class IdleHintTicker : public engine::Component {
  TS_COMPONENT(IdleHintTicker)
 public:
  float period = 1;

  static void Register(engine::TypeRegistry& r);

 protected:
  void Update() override;

 private:
  bool started_ = false;
  bool stopped_ = false;
  int lastCount_ = 0;
};

}  // namespace game
