// Any bytes as a downloaded level's layout: the scene builder and the count
// reader must refuse what they cannot use, never crash or take all memory.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/app/runtime.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/world.h"
#include "game/content/create_scene_data_control.h"
#include "game/content/scene_load_net_data_control.h"
#include "game/core/register_game.h"

namespace {

struct Builder {
  engine::World world;
  engine::TemplateRef quan;
  game::CreateSceneDataControl* builder = nullptr;
};

Builder* state = nullptr;

// The difference template's shape: two marks with their button and box.
constexpr const char* kQuanTemplate = R"({"name":"quan","children":[
  {"name":"L","components":[{"type":"BicButtonForNet"},{"type":"BoxCollider","size":[1,1,0]}]},
  {"name":"R","components":[{"type":"BicButtonForNet"},{"type":"BoxCollider","size":[1,1,0]}]}]})";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetThreshold(engine::LogLevel::Off);
  engine::RegisterEngineTypes();
  game::RegisterGameTypes();
  state = new Builder;
  state->world.MakeCurrent();
  std::string error;
  state->quan = engine::SceneLoader::ParseTemplate(kQuanTemplate, "quan_Template", nullptr, error);
  if (!state->quan) __builtin_trap();
  state->builder = engine::GameObject::Create("CreateSceneDataControl")->AddComponent<game::CreateSceneDataControl>();
  state->builder->quan_Template = state->quan;
  state->builder->middleCenter = engine::GameObject::Create("MiddleCenter");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)state->builder->InitSceneFromNetData(text);
  (void)game::SceneLoadNetDataControl::ReadJsonData_quanCount(text, "group1_count");
  for (const auto& child : state->builder->middleCenter->children()) engine::GameObject::Destroy(child.get());
  state->world.Step(0.02);
  return 0;
}
