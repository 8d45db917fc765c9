#pragma once

#include "game/play/wrong_tap_handler.h"

namespace game {

// A picture's wrong-tap handler in a built-in level.
class ErrorControl : public WrongTapHandler<GameControl, false> {
  TS_COMPONENT(ErrorControl)
 public:
  static void Register(engine::TypeRegistry& r);
};

}  // namespace game
