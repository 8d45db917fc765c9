/*
 * Measures two loads that grow with the size of the level data: a layout with thousands of
 * differences, and a level map whose group lists tens of thousands of levels. Each benchmark
 * generates its JSON in memory and gives it to the game's own code, one through a packed bundle
 * and the other through a kept configuration object, then advances the simulation by explicit
 * steps. The global level name, group and page select the data, so they are set before the scene
 * starts.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/app/simulation.h"
#include "engine/bundle/bundle.h"
#include "engine/bundle/bundle_packer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type_builder.h"
#include "game/content/json_text.h"
#include "game/content/load_app_config.h"
#include "game/content/scene_load_net_data_control.h"
#include "game/core/global_variable.h"
#include "game/register_game.h"

namespace {

using game::GlobalVariable;

// A layout of n differences in the export's own form.
std::string ManyDifferences(int n) {
  std::string text = "{\"group1_count\":\"" + std::to_string(n) + "\",\"group1\":[";
  // For n = 2 this lists "quan1","quan2"; the same names are the keys of parts1 below, so both
  // loops must build them alike.
  for (int k = 1; k <= n; ++k) text += (k > 1 ? ",\"quan" : "\"quan") + std::to_string(k) + "\"";
  text += "],\"parts1\":{";
  for (int k = 1; k <= n; ++k) {
    const std::string d = "quan" + std::to_string(k);
    // Every difference gets the same left mark at x -3 and right mark at x 3, so n raises the
    // number of marks and not their spread.
    text += (k > 1 ? ",\"" : "\"") + d + "\":{\"Pos\":[\"0\",\"0\",\"0\"],\"" + d +
            "L\":[\"-3\",\"0\",\"0\"],\"Box_" + d + "L\":[\"1\",\"1\",\"0.2\"],\"" + d +
            "R\":[\"3\",\"0\",\"0\"],\"Box_" + d + "R\":[\"1\",\"1\",\"0.2\"]}";
  }
  return text + "}}";
}

// A downloaded level with n differences: its marks built and handed to the
// controller, then the frame in which they all start.
void BM_BuildManyDifferences(benchmark::State& state) {
  game::RegisterGameTypes();
  const int n = static_cast<int>(state.range(0));
  const std::string layout = ManyDifferences(n);
  auto packed = engine::BundlePacker::Pack(
      {{"CreateNetDataConfigs/levelT_1.json", std::vector<uint8_t>(layout.begin(), layout.end())}});
  // A failed pack is turned into a failed open, so the one check below covers both steps.
  auto opened = packed.ok() ? engine::Bundle::OpenMemory(std::move(packed->bytes), "bench")
                            : engine::BundleOpenResult(packed.status());
  if (!opened.ok()) {
    state.SkipWithError("cannot pack the bench bundle");
    return;
  }
  GlobalVariable::current_levelName = "levelT_1";
  engine::Simulation::Config c;
  c.settings = {{"server.probe", "http://127.0.0.1:9/probe.html"}};
  engine::Simulation sim(c);
  for (auto _ : state) {
    sim.Start("level_Net1");
    sim.Step();
    auto* loader = engine::SceneObject::FindInScene<game::SceneLoadNetDataControl>();
    if (auto error = loader->CreateScenesObjects((*opened))) state.SkipWithError(error->c_str());
    sim.Step();
  }
  state.SetComplexityN(n);
}
// With 20000 differences against 4000, linear cost would show as about five times the time.
BENCHMARK(BM_BuildManyDifferences)->Arg(4000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The level map of a group that lists many levels: from the scene start to its first page.
void BM_LevelMapOfHugeList(benchmark::State& state) {
  game::RegisterGameTypes();
  const int n = static_cast<int>(state.range(0));
  game::OrderedJson list = {{"Ver", "3"}, {"web_prex", "http"}, {"web_app", "127.0.0.1:9/levels/"}};
  game::OrderedJson group = game::OrderedJson::object();
  for (int i = 1; i <= n; ++i)
    group["level" + std::to_string(i)] = {{"url", "x"}, {"Ver", "1"}, {"CRC", "5"}};
  list["Lv1"] = group;
  const std::string text = list.dump();
  engine::Simulation sim;
  auto* item = engine::SceneObject::Create("AppConfigDataItem");
  item->Add<game::LoadAppConfig>()->levelsInitData = text;
  // sim.Start changes the scene, and the list must outlive that for the map to read it.
  engine::SceneObject::KeepAcrossScenes(item);
  GlobalVariable::gameLevel = GlobalVariable::GameLevel::Lv1;
  GlobalVariable::levelMap_current_page = 1;
  for (auto _ : state) {
    sim.Start("Level_Map");
    sim.Step();
  }
}
BENCHMARK(BM_LevelMapOfHugeList)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
