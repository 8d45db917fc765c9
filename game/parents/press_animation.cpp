/*
 * Plays the press of a button as two scale tweens and runs the caller's action between them.
 */
#include "game/parents/press_animation.h"

#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween.h"

namespace game {

void PressAnimation(engine::GameObject* button, float pressed, std::function<void()> action) {
  // Without a button the action is not run either.
  if (!button) return;
  engine::Ref<engine::GameObject> target(button);
  engine::Tween::ScaleTo(button, {pressed, pressed, 1}, 0.1f).OnComplete([target, action = std::move(action)] {
    if (engine::GameObject* b = target.get()) engine::Tween::ScaleTo(b, {1, 1, 1}, 0.1f);
    // Outside the button check, so it runs even when the button is gone.
    if (action) action();
  });
}

}  // namespace game
