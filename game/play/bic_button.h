#pragma once

#include "game/play/mark_button.h"

namespace game {

// One mark of a built-in level's difference (left or right picture).
class BicButton : public MarkButton<GameControl, false> {
  TS_COMPONENT(BicButton)
 public:
  static void Register(engine::TypeRegistry& r);
};

}  // namespace game
