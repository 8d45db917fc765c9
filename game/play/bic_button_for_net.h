#pragma once

#include "game/play/mark_button.h"

namespace game {

// One mark of a downloaded level's difference (left or right picture).
class BicButtonForNet : public MarkButton<LevelNet1_GameControl, true> {
  TS_COMPONENT(BicButtonForNet)
 public:
  static void Register(engine::TypeRegistry& r);
};

}  // namespace game
