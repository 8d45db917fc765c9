#pragma once

#include "game/play/wrong_tap_handler.h"

namespace game {

// A picture's wrong-tap handler in a downloaded level.
class ErrorControlForNet : public WrongTapHandler<LevelNet1_GameControl, true> {
  TS_COMPONENT(ErrorControlForNet)
 public:
  static void Register(engine::TypeRegistry& r);
};

}  // namespace game
