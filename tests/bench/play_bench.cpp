#include <benchmark/benchmark.h>

#include "engine/app/simulation.h"
#include "engine/scene/scene_loader.h"
#include "game/register_game.h"

namespace {

// From the scene file to the end of the first frame (drawn when `render`):
// parse, build, every OnCreate and OnBegin, one frame.
void LoadLevelA1(benchmark::State& state, bool render) {
  engine::Simulation::Config c;
  c.useBackend = render;
  engine::Simulation sim(c);
  game::RegisterGameTypes();
  for (auto _ : state) {
    engine::SceneLoader::ClearCache();
    if (!sim.world().LoadSceneNow("levelA_1")) {
      state.SkipWithError("levelA_1 did not load");
      break;
    }
    sim.Step();
  }
}

void BM_LoadLevelA1ToFirstFrame(benchmark::State& state) { LoadLevelA1(state, false); }
void BM_LoadLevelA1ToFirstDrawnFrame(benchmark::State& state) { LoadLevelA1(state, true); }
BENCHMARK(BM_LoadLevelA1ToFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLevelA1ToFirstDrawnFrame)->Unit(benchmark::kMillisecond);

// A load in a fresh run (its own renderer), atlases and pictures decoded from
// disk; the run's own start-up is not counted.
void BM_FirstLoadLevelA1(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      engine::Simulation::Config c;
      engine::Simulation sim(c);
      game::RegisterGameTypes();
      engine::SceneLoader::ClearCache();
      state.ResumeTiming();
      if (!sim.Start("levelA_1")) {
        state.SkipWithError("levelA_1 did not load");
        break;
      }
      sim.Step();
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstLoadLevelA1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
