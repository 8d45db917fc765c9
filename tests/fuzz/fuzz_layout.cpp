// Any bytes as a downloaded level's layout, in a level bundle: building the
// level from it (the scene builder, the count reader and the controller's
// marks) must refuse what it cannot use, never crash or take all memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/runtime.h"
#include "engine/bundle/bundle.h"
#include "engine/bundle/bundle_packer.h"
#include "engine/core/log.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/content/create_scene_data_control.h"
#include "game/content/scene_load_net_data_control.h"
#include "game/play/level_net1_game_control.h"
#include "game/register_game.h"

namespace {

// Made once with new and never deleted, so the raw pointers stay usable across inputs. The objects
// and the world are shared by all runs, so each input has to clear away what it built.
struct Builder {
  engine::World world;
  engine::TemplateRef quan;
  game::CreateSceneDataControl* builder = nullptr;
  game::SceneLoadNetDataControl* loader = nullptr;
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
  // The world is made current before the first SceneObject::Create, so the objects made below have
  // a world to go into.
  state = new Builder;
  state->world.MakeCurrent();
  auto quan = engine::SceneLoader::ParseTemplate(kQuanTemplate, "quan_Template", nullptr);
  // The template is fixed text, so a failed parse is a broken setup and no input's doing; it stops
  // the run at once.
  if (!quan.ok()) __builtin_trap();
  state->quan = *quan;
  state->builder = engine::SceneObject::Create("CreateSceneDataControl")->Add<game::CreateSceneDataControl>();
  state->builder->quan_Template = state->quan;
  state->builder->middleCenter = engine::SceneObject::Create("MiddleCenter");
  engine::SceneObject::Create("LevelNet1_GameControl")->Add<game::LevelNet1_GameControl>();
  state->loader =
      engine::SceneObject::Create("SceneLoadNetDataControl")->Add<game::SceneLoadNetDataControl>();
  // The same levelT_1 is in the entry name packed for each input; change both together, or the
  // loader asks for a level the bundle does not hold.
  state->loader->levelName = "levelT_1";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto packed = engine::BundlePacker::Pack(
      {{"CreateNetDataConfigs/levelT_1.json", std::vector<uint8_t>(text.begin(), text.end())}});
  // Only the entry's content comes from the input, its name being fixed, so whatever the bytes are
  // they must pack and open again. A failure in either is reported as a crash.
  if (!packed.ok()) __builtin_trap();
  auto opened = engine::Bundle::OpenMemory(std::move(packed->bytes), "fuzz");
  if (!opened.ok()) __builtin_trap();
  (void)state->loader->CreateScenesObjects(*opened);
  (void)game::SceneLoadNetDataControl::ReadJsonData_quanCount(text, "group1_count");
  // What one input built goes before the next arrives, followed by a step of the world; otherwise
  // objects would pile up over the run and a crash would depend on earlier inputs.
  for (const auto& child : state->builder->middleCenter->children()) engine::SceneObject::Remove(child.get());
  state->world.Step(0.02);
  return 0;
}
