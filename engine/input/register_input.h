#pragma once

namespace engine {

class TypeRegistry;

// The input module's component types, registered for scene data.
void RegisterInputTypes(TypeRegistry& r);

}  // namespace engine
