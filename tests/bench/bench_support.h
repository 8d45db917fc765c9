#pragma once
// Pieces more than one benchmark sets up the same way.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/simulation.h"
#include "engine/core/resources.h"
#include "engine/scene/scene_object.h"
#include "game/content/load_app_config.h"
#include "game/core/global_variable.h"
#include "game/play/level_net1_game_control.h"

namespace benchsupport {

// A fresh folder under the temporary directory, empty when none could be made.
inline std::string TempDir(const std::string& tag) {
  std::string pattern = (std::filesystem::temp_directory_path() / ("twinspot-" + tag + "-XXXXXX")).string();
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

// A run through home, the first group's map, its first level twice (the
// next one opens only once it is won), settings and back, as a script for
// the program. It starts at the splash, as after a parent has agreed to the
// policies; the first level's button stands at the map's first marker.
inline void WriteJourneyScript(const std::string& path) {
  std::ofstream(path) << "at 1.5 tap btnPlay\n"
                         "at 2.5 tap group1\n"
                         "at 3.5 tapworld -2.85 2.25\n"
                         "at 5.0 expect-scene levelA_1\n"
                         "at 7.0 tap BtnBack\n"
                         "at 8.5 expect-scene Level_Map\n"
                         "at 9.0 tapworld -2.85 2.25\n"
                         "at 10.5 expect-scene levelA_1\n"
                         "at 12.5 tap BtnBack\n"
                         "at 14.0 expect-scene Level_Map\n"
                         "at 14.5 tap btnNext\n"
                         "at 15.0 tap btnSettings\n"
                         "at 16.0 tap Toggle2\n"
                         "at 16.2 tap btnBack\n"
                         "at 17.2 tap btnBack\n"
                         "at 18.2 expect-scene Level_Select\n"
                         "at 18.3 quit\n";
}

// The configuration object and globals as the map leaves them before it opens
// this level of the first group in "level_Net1".
inline game::LoadAppConfig* PrepareNetLevel(const std::string& level) {
  auto* item = engine::SceneObject::Create("AppConfigDataItem");
  auto* config = item->Add<game::LoadAppConfig>();
  config->levelsInitData = *engine::Resources::ReadText("levelsInitData_3");
  engine::SceneObject::KeepAcrossScenes(item);
  game::GlobalVariable::gameLevel = game::GlobalVariable::GameLevel::Lv1;
  game::GlobalVariable::current_levelName = level;
  return config;
}

// Steps a started "level_Net1" until its marks are built and the controller
// counts its differences (600 frames at the most); returns the frames taken.
inline int StepUntilNetLevelPlayable(engine::Simulation& sim) {
  int frames = 0;
  for (;;) {
    sim.Step();
    ++frames;
    auto* control = engine::SceneObject::FindInScene<game::LevelNet1_GameControl>();
    if ((control && control->needCount > 0) || frames > 600) return frames;
  }
}

// A 1920 x 1080 frame on the software renderer.
inline engine::Simulation::Config FullHd() {
  engine::Simulation::Config cfg;
  cfg.width = 1920;
  cfg.height = 1080;
  return cfg;
}

// Starts the scene; a scene that does not load skips the benchmark.
inline bool StartOrSkip(benchmark::State& state, engine::Simulation& sim, const std::string& scene) {
  if (sim.Start(scene)) return true;
  state.SkipWithError("scene did not load");
  return false;
}

}  // namespace benchsupport
