#include "game/play/idle_hint_ticker.h"

#include "engine/core/log.h"
#include "engine/scene/type_builder.h"
#include "game/play/game_control.h"
#include "game/play/level_net1_game_control.h"

namespace game {
namespace {

struct LevelState {
  engine::Component* controller = nullptr;
  bool known = false;  // the level's differences are known
  bool ended = false;
  int count = 0;
};

template <class Control>
LevelState StateOf(Control* c) {
  return {c, c->needCount > 0, c->isGameEnd, c->count};
}

LevelState Lookup(engine::SceneObject& obj) {
  if (auto* c = obj.Get<GameControl>()) return StateOf(c);
  if (auto* c = obj.Get<LevelNet1_GameControl>()) return StateOf(c);
  return {};
}

}  // namespace

void IdleHintTicker::Register(engine::TypeRegistry& r) {
  r.Type<IdleHintTicker>().Field("period", &IdleHintTicker::period);
}

void IdleHintTicker::Update() {
  if (stopped_) return;
  const LevelState s = Lookup(*sceneObject());
  if (!s.controller) {
    engine::Log::Warning("IdleHintTicker: no level controller on \"" + sceneObject()->name() + "\"");
    stopped_ = true;
    return;
  }
  if (s.ended) {
    // The built-in controller cancels the ticks itself; the downloaded one does not.
    s.controller->CancelCalls("TimeCountAdd");
    stopped_ = true;
    return;
  }
  // Ticks count from the last find, so the hint comes a whole ten periods after it.
  if (s.known && period > 0 && (!started_ || s.count != lastCount_)) {
    s.controller->CancelCalls("TimeCountAdd");
    s.controller->CallRepeating("TimeCountAdd", period, period);
    started_ = true;
    lastCount_ = s.count;
  }
}

}  // namespace game
