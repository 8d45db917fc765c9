/*
 * Times two engine costs: stepping a world of 1000 objects that each turn themselves every frame,
 * with the backend off, and writing then reading back one integer in an on-disk preferences store.
 */
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/app/simulation.h"
#include "engine/prefs/prefs_store.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"
#include "engine/scene/type_registry.h"

namespace {

class Spinner : public engine::Component {
  TS_COMPONENT(Spinner)
 public:
  float angle = 0;

 protected:
  void Update() override {
    angle += 90.0f * engine::Time::deltaTime();
    transform().SetLocalRotation({0, 0, angle});
  }
};

void BM_FrameOf1000UpdatingObjects(benchmark::State& state) {
  engine::TypeRegistry::Get().Type<Spinner>();
  engine::Simulation::Config c;
  c.useBackend = false;
  engine::Simulation sim(c);
  for (int i = 0; i < 1000; ++i) {
    engine::SceneObject* o = engine::SceneObject::Create("o" + std::to_string(i));
    o->Add<Spinner>();
  }
  // One untimed step first, so that work done only on new objects' first frame stays out of the
  // figure.
  sim.Step();
  for (auto _ : state) sim.Step();
}
BENCHMARK(BM_FrameOf1000UpdatingObjects)->Unit(benchmark::kMicrosecond);

void BM_PrefsWriteThenRead(benchmark::State& state) {
  const std::string dir = std::filesystem::temp_directory_path() / "twinspot-bench-prefs";
  // The path is fixed, so leftovers of an interrupted run would otherwise be reopened.
  std::filesystem::remove_all(dir);
  engine::PrefsStore s;
  if (!s.Open(dir + "/prefs.sqlite").ok()) state.SkipWithError("cannot open the prefs store");
  int i = 0;
  for (auto _ : state) {
    // Keys repeat after 64 passes while the value keeps growing: pass 64 overwrites key 0's value
    // 0 with 64.
    s.SetInt("level_begin_Lv1_" + std::to_string(i % 64), i);
    benchmark::DoNotOptimize(s.GetInt("level_begin_Lv1_" + std::to_string(i % 64), 0));
    ++i;
  }
  s.Close();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsWriteThenRead)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("median", [](const std::vector<double>& v) {
      std::vector<double> c = v;
      // Partial sorting needs the mutable copy; of four values this picks index 2, the third
      // smallest, without averaging.
      std::nth_element(c.begin(), c.begin() + static_cast<long>(c.size() / 2), c.end());
      return c[c.size() / 2];
    });

}  // namespace
