#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/simulation.h"
#include "engine/audio/sound_log.h"
#include "engine/core/resources.h"
#include "engine/render/atlas_sprite.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scene_switcher.h"
#include "game/core/global_variable.h"
#include "game/register_game.h"
#include "game/services/game_utility.h"
#include "tests/support/test_assets.h"

namespace screens_test {

// The built-in scenes and content, with the level list a test writes.
class ScreensTest : public ::testing::Test {
 protected:
  void SetUp() override { game::RegisterGameTypes(); }

  // Writes the level list first, then links every built-in asset the temp
  // root does not hold yet, so nothing is ever written through a link.
  void UseLevelList(const std::string& list) {
    assets.Write("resources/levelsInitData_3.json", list);
    LinkBuiltIn();
  }
  void UseBuiltInLevelList() { LinkBuiltIn(); }

  void LinkBuiltIn() {
    namespace fs = std::filesystem;
    const fs::path from(builtIn), to(assets.root());
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(from, ec)) {
      const fs::path target = to / e.path().filename();
      const std::string name = e.path().filename().string();
      if ((name == "scenes" || name == "resources") && fs::is_directory(target)) {
        for (const auto& inner : fs::directory_iterator(e.path(), ec))
          if (!fs::exists(target / inner.path().filename()))
            fs::create_directory_symlink(inner.path(), target / inner.path().filename(), ec);
      } else if (!fs::exists(target)) {
        fs::create_directory_symlink(e.path(), target, ec);
        if (ec) fs::create_symlink(e.path(), target, ec);
      }
    }
    engine::SceneLoader::ClearCache();
  }

  std::unique_ptr<engine::Simulation> MakeSim(
      int width = 960, int height = 640, bool backend = false,
      std::vector<std::pair<std::string, std::string>> settings = {}) {
    engine::Simulation::Config c;
    c.settings = std::move(settings);
    c.useBackend = backend;
    c.width = width;
    c.height = height;
    return std::make_unique<engine::Simulation>(c);
  }

  static bool Arrived(engine::Simulation& sim, const std::string& scene, double timeout = 3) {
    return sim.RunUntil([&] { return sim.currentScene() == scene && !engine::SceneSwitcher::Get().busy(); },
                        timeout);
  }

  // Boots through the splash to the home screen, which makes the configuration object.
  void BootToHome(engine::Simulation& sim) {
    ASSERT_TRUE(sim.Start("SplashScreen"));
    ASSERT_TRUE(Arrived(sim, "Home"));
  }

  void OpenMap(engine::Simulation& sim, game::GlobalVariable::GameLevel group) {
    BootToHome(sim);
    game::GlobalVariable::gameLevel = group;
    game::GameUtility::GoToSceneName("Level_Map");
    ASSERT_TRUE(Arrived(sim, "Level_Map"));
    sim.RunFor(0.35);
  }

  // What a tap that gets past the double-tap guard leaves behind: a button
  // sound, and a switch the scene switcher had to refuse.
  static size_t ButtonClicks() {
    size_t n = 0;
    for (const auto& e : engine::SoundLog::Entries()) n += e.path == "EffectSounds/btnClick";
    return n;
  }
  static size_t RefusedSwitches(const engine::Simulation& sim) {
    size_t n = 0;
    for (const auto& t : sim.log().Texts())
      n += t.rfind("SceneSwitcher: switch to ", 0) == 0 && t.find(" ignored") != std::string::npos;
    return n;
  }

  static std::string SpriteOf(engine::Simulation& sim, const std::string& name) {
    engine::SceneObject* o = sim.Find(name);
    auto* s = o ? o->Get<engine::AtlasSprite>() : nullptr;
    return s ? s->spriteName : "<none:" + name + ">";
  }

  const std::string builtIn = engine::Resources::Root();
  testing_support::TempAssets assets;
};

// A level list of `n` built-in levels named prefix + number.
std::string Group(const std::string& prefix, int n, int netLevel = 0);
std::string List(const std::string& lv1, const std::string& lv2 = "{}", const std::string& lv3 = "{}");

}  // namespace screens_test
