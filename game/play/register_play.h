#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Level play: controllers, marks, pictures, hint button, award and props.
void RegisterPlayTypes(engine::TypeRegistry& r);

}  // namespace game
