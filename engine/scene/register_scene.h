#pragma once

namespace engine {

class TypeRegistry;

// The scene module's component types, registered for scene data.
void RegisterSceneTypes(TypeRegistry& r);

}  // namespace engine
