#pragma once

#include <string>
#include <variant>

namespace engine {

class GameObject;

// The one argument of a method called by name (messages, delayed calls, taps).
using Value = std::variant<std::monostate, bool, int, float, std::string, GameObject*>;

}  // namespace engine
