// The level map's cost against the length of the level list: its first visit
// of a run reads the list, every later visit and page turn must not grow with it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/app/simulation.h"
#include "engine/scene/scene_object.h"
#include "game/content/json_text.h"
#include "game/content/load_app_config.h"
#include "game/core/global_variable.h"
#include "game/register_game.h"
#include "game/screens/level_map.h"

namespace {

using game::GlobalVariable;
using Clock = std::chrono::steady_clock;

std::string ListOf(int n) {
  game::OrderedJson list = {{"Ver", "3"}, {"web_prex", "http"}, {"web_app", "127.0.0.1:9/levels/"}};
  game::OrderedJson group = game::OrderedJson::object();
  for (int i = 1; i <= n; ++i) group["level" + std::to_string(i)] = {{"url", ""}, {"Ver", "1"}, {"CRC", "5"}};
  list["Lv1"] = group;
  list["Lv2"] = game::OrderedJson::object();
  list["Lv3"] = game::OrderedJson::object();
  return list.dump();
}

double Ms(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// The configuration object Home keeps, holding a list of n levels in Lv1,
// with the map on its first page.
void KeepListOf(int n) {
  auto* item = engine::SceneObject::Create("AppConfigDataItem");
  item->Add<game::LoadAppConfig>()->levelsInitData = ListOf(n);
  engine::SceneObject::KeepAcrossScenes(item);
  GlobalVariable::gameLevel = GlobalVariable::GameLevel::Lv1;
  GlobalVariable::levelMap_current_page = 1;
}

// From the scene start to its first page, on a later visit of the run; the
// first visit's reading of the list is the counter first_visit_ms.
void BM_OpenLevelMap(benchmark::State& state) {
  game::RegisterGameTypes();
  const int n = static_cast<int>(state.range(0));
  engine::Simulation sim;
  KeepListOf(n);
  const auto first = Clock::now();
  sim.Start("Level_Map");
  sim.Step();
  state.counters["first_visit_ms"] = Ms(first);
  for (auto _ : state) {
    sim.Start("Level_Map");
    sim.Step();
  }
  state.counters["levels"] = n;
}
BENCHMARK(BM_OpenLevelMap)->Arg(24)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

// One page turn and the frame that shows it, on the middle page of the list.
void BM_LevelMapPageTurn(benchmark::State& state) {
  game::RegisterGameTypes();
  const int n = static_cast<int>(state.range(0));
  engine::Simulation sim;
  KeepListOf(n);
  sim.Start("Level_Map");
  sim.Step();
  auto* map = engine::SceneObject::FindInScene<game::LevelMapControl>();
  if (!map) {
    state.SkipWithError("no level map");
    return;
  }
  const int middle = std::max(1, map->page_count / 2);
  int page = middle;
  for (auto _ : state) {
    map->canNextClick = true;  // the guard's 0.3 s are not what is measured
    page = page == middle ? std::min(middle + 1, map->page_count) : middle;
    map->TurnToPage(page);
    sim.Step();
  }
  state.counters["levels"] = n;
}
BENCHMARK(BM_LevelMapPageTurn)->Arg(24)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
