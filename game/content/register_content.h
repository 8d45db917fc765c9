#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Downloaded levels and the app configuration: scene building, bundle download, the download test.
void RegisterContentTypes(engine::TypeRegistry& r);

}  // namespace game
