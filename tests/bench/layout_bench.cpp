/*
 * Measures how long the scene builder takes to turn one layout text into scene objects. The text
 * is read from its bundle once, before timing. One builder, found in a started level scene, serves
 * every iteration.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/app/simulation.h"
#include "engine/bundle/bundle.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"
#include "game/content/create_scene_data_control.h"
#include "game/register_game.h"

namespace {

// The scene builder on the layout of a 7-difference level (a shipped Lv3 bundle).
void BM_InitSceneSevenDifferences(benchmark::State& state) {
  game::RegisterGameTypes();
  auto opened = engine::Bundle::OpenFile(std::string(TS_BUILD_ASSET_DIR) + "/streaming/leveld_1.1");
  if (!opened.ok()) {
    state.SkipWithError("no shipped Lv3 bundle; build the assets first");
    return;
  }
  const std::string layout = (*opened)->LoadText("levelD_1").value_or("");
  engine::Simulation sim;
  sim.Start("level_Net1");
  sim.Step();
  auto* builder = engine::SceneObject::FindInScene<game::CreateSceneDataControl>();
  if (!builder) {
    state.SkipWithError("level_Net1 has no scene builder");
    return;
  }
  for (auto _ : state) {
    if (auto err = builder->InitSceneFromNetData(layout)) state.SkipWithError(err->c_str());
    state.PauseTiming();
    // Without this clearing, each pass would add its marks to those of the pass before. The
    // removal and the frame after it run with the timer paused, so only the building is counted.
    for (const auto& child : builder->middleCenter->children()) engine::SceneObject::Remove(child.get());
    sim.Step();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InitSceneSevenDifferences)->Unit(benchmark::kMicrosecond);

}  // namespace
