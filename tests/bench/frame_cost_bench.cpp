// What one frame of a level costs, through the whole runtime on the headless
// software renderer (960 x 640), with a fixed number of frames so that an
// instruction counter run from outside (scripts/bench-outside runs this under
// callgrind, collecting inside MeasuredFrame only) reads a cost per frame.
//
// BM_LevelFrame modes: 0 the still level drawn whole; 1 a scene fade over the
// still level; 2 a scene fade over the level while its loops move.
// BM_StillLevelFrame: a frame woken by a due call on a still level with N
// differences, where nothing drawn changes. BM_TappedLevelFrame: the frames
// after a difference is found on such a level. Both count the objects each
// frame looked at ("visited").
#include <benchmark/benchmark.h>

#include <string>

#include "engine/app/runtime.h"
#include "engine/app/simulation.h"
#include "engine/core/redraw.h"
#include "engine/input/box_collider.h"
#include "engine/input/tap_item.h"
#include "engine/render/atlas_sprite.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scene_switcher.h"
#include "game/register_game.h"
#include "tests/bench/bench_support.h"

namespace benchframe {

// The one function the outside counter collects in.
__attribute__((noinline)) void MeasuredFrame(engine::Runtime& runtime, double dt) { runtime.Frame(dt); }

}  // namespace benchframe

namespace {

constexpr int kFrames = 30;

bool StartLevel(benchmark::State& state, engine::Simulation& sim) {
  game::RegisterGameTypes();
  return benchsupport::StartOrSkip(state, sim, "levelA_1");
}

void BM_LevelFrame(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  engine::Simulation sim;
  if (!StartLevel(state, sim)) return;
  // Past the entry; a still level is one left alone long enough for its loops to rest.
  sim.RunFor(mode == 2 ? 2 : 17);
  if (mode >= 1) {
    auto* fade = engine::SceneObject::Create("Fade")->Add<engine::ScreenTransition>();
    fade->fadeOutTime = 1000;  // it never reaches its end here
    fade->Begin("Level_Map");
    sim.Step();
  }
  auto* backend = sim.runtime().backend();
  for (auto _ : state) {
    if (mode == 0) {
      // Forgets the last frame, so this one is drawn whole.
      backend->SetPartialRedraw(true);
      engine::Redraw::Mark();
    }
    benchframe::MeasuredFrame(sim.runtime(), sim.step());
  }
}
BENCHMARK(BM_LevelFrame)
    ->ArgName("mode")
    ->DenseRange(0, 2)
    ->Iterations(kFrames)
    ->Unit(benchmark::kMillisecond);

// Each difference is a pair of marks, one on each picture, as the builder makes them.
bool AddDifferences(benchmark::State& state, engine::Simulation& sim, int differences) {
  for (const char* side : {"Left", "Right"}) {
    engine::SceneObject* picture = sim.Find(side);
    if (!picture) {
      state.SkipWithError("no picture");
      return false;
    }
    for (int k = 0; k < differences; ++k) {
      engine::SceneObject* mark = engine::SceneObject::Create("quan" + std::to_string(k) + side);
      mark->SetParent(picture, false);
      auto* sprite = mark->Add<engine::AtlasSprite>();
      sprite->SetAtlas("ui");
      sprite->color.a = 0;
      mark->Add<engine::BoxCollider>();
      mark->Add<engine::TapItem>();
    }
  }
  return true;
}

void BM_StillLevelFrame(benchmark::State& state) {
  engine::Simulation sim;
  if (!StartLevel(state, sim)) return;
  if (!AddDifferences(state, sim, static_cast<int>(state.range(0)))) return;
  sim.RunFor(17);
  long long visited = 0;
  for (auto _ : state) {
    // What a due call does: it may have changed something, so a frame is looked at.
    engine::Redraw::Mark();
    benchframe::MeasuredFrame(sim.runtime(), sim.step());
    visited += sim.world().visits().total();
  }
  // Objects the frames looked at (updated and drawn), per frame.
  state.counters["visited"] =
      benchmark::Counter(static_cast<double>(visited), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StillLevelFrame)
    ->ArgName("differences")
    ->Arg(3)
    ->Arg(300)
    ->Arg(3000)
    ->Iterations(kFrames)
    ->Unit(benchmark::kMillisecond);

// The frames after a real difference is found on a still level with N
// differences: its ring shows, a star flies to the bar, a sparkle comes and goes.
constexpr int kTapFrames = 90;

void BM_TappedLevelFrame(benchmark::State& state) {
  engine::Simulation sim;
  if (!StartLevel(state, sim)) return;
  // Named apart from the level's own quan1L..quan3L, which the tap finds.
  if (!AddDifferences(state, sim, static_cast<int>(state.range(0)))) return;
  sim.RunFor(17);
  if (!sim.TapObject("quan1L")) {
    state.SkipWithError("no difference to tap");
    return;
  }
  long long visited = 0;
  for (auto _ : state) {
    benchframe::MeasuredFrame(sim.runtime(), sim.step());
    visited += sim.world().visits().total();
  }
  // Objects the frames looked at (updated and drawn), per frame.
  state.counters["visited"] =
      benchmark::Counter(static_cast<double>(visited), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TappedLevelFrame)
    ->ArgName("differences")
    ->Arg(3)
    ->Arg(300)
    ->Arg(3000)
    ->Iterations(kTapFrames)
    ->Unit(benchmark::kMillisecond);

}  // namespace
