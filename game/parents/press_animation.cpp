/*
 * Chains two scale tweens into a button press, with the action run between them; for a null button
 * neither the tweens nor the action run.
 */
#include "game/parents/press_animation.h"

#include "engine/scene/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"

namespace game {

void PressAnimation(engine::SceneObject* button, float pressed, std::function<void()> action) {
  if (!button) return;
  engine::Ref<engine::SceneObject> target(button);
  engine::Tween::ScaleTo(button, {pressed, pressed, 1}, 0.1f)
      .OnComplete([target, action = std::move(action)] {
        // The button may be gone by now; the action runs regardless.
        if (engine::SceneObject* b = target.get()) engine::Tween::ScaleTo(b, {1, 1, 1}, 0.1f);
        if (action) action();
      });
}

}  // namespace game
