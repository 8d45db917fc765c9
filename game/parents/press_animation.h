#pragma once

#include <functional>

namespace engine {
class SceneObject;
}

namespace game {

// The press of a UI button: down to `pressed` in 0.1 s, then back to 1 in
// 0.1 s while the action runs at once (it does not wait for the scale-back).
void PressAnimation(engine::SceneObject* button, float pressed, std::function<void()> action);

}  // namespace game
