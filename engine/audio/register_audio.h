#pragma once

namespace engine {

class TypeRegistry;

// The audio module's component types, registered for scene data.
void RegisterAudioTypes(TypeRegistry& r);

}  // namespace engine
