/*
 * Passes the registry to ScreenTransition, which registers itself for scene data.
 */
#include "engine/scene/register_scene.h"

#include "engine/scene/scene_switcher.h"

namespace engine {

void RegisterSceneTypes(TypeRegistry& r) { ScreenTransition::Register(r); }

}  // namespace engine
