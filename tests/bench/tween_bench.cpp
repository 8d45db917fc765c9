/*
 * Measures one update of the tween manager with thousands of endless tweens alive. Objects and
 * tweens are all created before timing starts. The loop then moves a clock of its own and calls
 * the manager directly, without stepping or drawing the scene.
 */
#include <benchmark/benchmark.h>

#include "engine/app/simulation.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"

namespace {

using engine::LoopType;
using engine::SceneObject;
using engine::Tween;

// One frame of the tween manager with 10,000 endless tweens running: moves,
// scales, rotations and value tweens in equal parts, on objects under parents.
void BM_TweenFrame(benchmark::State& state) {
  engine::Simulation::Config config;
  config.useBackend = false;
  engine::Simulation sim(config);
  const int count = static_cast<int>(state.range(0));
  float sink = 0;
  SceneObject* parent = nullptr;
  for (int i = 0; i < count; ++i) {
    // A new parent for every 100 objects, so 10000 tweens hang under 100 parents.
    if (i % 100 == 0) parent = SceneObject::Create("P");
    SceneObject* o = SceneObject::Create("T");
    o->SetParent(parent);
    // Seven durations from 0.5 to 1.1 s (i = 13 gives 1.1) keep the loops from all turning over in
    // the same frame.
    const float d = 0.5f + static_cast<float>(i % 7) * 0.1f;
    switch (i % 4) {
      case 0:
        Tween::MoveTo(o, {1, 2, 0}, d).SetLoop(LoopType::PingPong);
        break;
      case 1:
        Tween::ScaleTo(o, {1.5f, 1.5f, 1}, d).SetEase(engine::Ease::Linear).SetLoop(LoopType::PingPong);
        break;
      case 2:
        Tween::RotateBy(o, {0, 0, 360}, d).SetEase(engine::Ease::Linear).SetLoop(LoopType::Restart);
        break;
      default:
        Tween::Value(o, 0, 1, d, [&sink](float v) { sink += v; }).SetLoop(LoopType::PingPong);
        break;
    }
  }
  double now = 0;
  for (auto _ : state) {
    // A fixed 1/60 s per pass keeps the work independent of the machine's speed.
    now += 1.0 / 60.0;
    engine::TweenManager::Get().Update(now);
  }
  benchmark::DoNotOptimize(sink);
  state.counters["tweens"] = static_cast<double>(engine::TweenManager::Get().Count());
}

BENCHMARK(BM_TweenFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
