/*
 * Fills the shared type registry module by module: scene, render, input, audio, then UI.
 * Runtime::Init calls it before its other work, ahead of any scene load.
 */
#include "engine/app/register_engine.h"

#include "engine/audio/register_audio.h"
#include "engine/input/register_input.h"
#include "engine/render/register_render.h"
#include "engine/scene/register_scene.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/ui_widgets.h"

namespace engine {

void RegisterEngineTypes() {
  TypeRegistry& r = TypeRegistry::Get();
  RegisterSceneTypes(r);
  RegisterRenderTypes(r);
  RegisterInputTypes(r);
  RegisterAudioTypes(r);
  RegisterUITypes(r);
}

}  // namespace engine
