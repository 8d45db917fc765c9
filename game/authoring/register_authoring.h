#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// The level editor's components: layout export and its file.
void RegisterAuthoringTypes(engine::TypeRegistry& r);

}  // namespace game
