#pragma once

#include <string>
#include <variant>

namespace engine {

class SceneObject;

// The one argument of a method called by name (messages, delayed calls, taps).
using Value = std::variant<std::monostate, bool, int, float, std::string, SceneObject*>;

}  // namespace engine
