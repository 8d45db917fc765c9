#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/simulation.h"
#include "engine/backend/dialogs.h"
#include "engine/core/resources.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_object.h"
#include "game/content/json_text.h"
#include "game/content/load_app_config.h"
#include "game/core/global_variable.h"
#include "game/register_game.h"
#include "tests/net/net_test_support.h"

namespace leveltest {

// The built assets with a streaming folder of the test's own, so a test says
// which bundles are shipped.
class NetLevelAssets {
 public:
  NetLevelAssets() : previous_(engine::Resources::Root()) {
    namespace fs = std::filesystem;
    const fs::path built = TS_TEST_ASSET_DIR;
    for (const auto& e : fs::directory_iterator(built)) {
      if (e.path().filename() == "streaming") continue;
      fs::create_directory_symlink(e.path(), fs::path(root_.Path()) / e.path().filename());
    }
    fs::create_directories(Streaming());
    engine::Resources::SetRoot(root_.Path());
    engine::SceneLoader::ClearCache();
  }
  ~NetLevelAssets() {
    engine::Resources::SetRoot(previous_);
    engine::SceneLoader::ClearCache();
  }
  std::string Streaming() const { return root_ / "streaming"; }
  // Ships a published bundle of the content tree under its own file name.
  void Ship(const std::string& file, const std::string& as = {}) const {
    std::filesystem::copy_file(Tree() + file, Streaming() + "/" + (as.empty() ? file : as));
  }
  static std::string Tree() { return std::string(TS_TEST_ASSET_DIR) + "/../content-tree/levels/"; }
  static std::string BuiltList() {
    return *engine::ReadWholeFile(std::string(TS_TEST_ASSET_DIR) + "/resources/levelsInitData_3.json");
  }

 private:
  nettest::TempDir root_;
  std::string previous_;
};

// The state a net level is opened from: the first group, level 5, no prompt open.
inline void ResetNetLevelState() {
  game::RegisterGameTypes();
  engine::Dialogs::Clear();
  game::GlobalVariable::gameLevel = game::GlobalVariable::GameLevel::Lv1;
  game::GlobalVariable::current_levelId = 5;
}

// A logic-only simulation on these folders whose reachability probe asks probe.
inline engine::Simulation::Config NetLevelConfig(const std::string& dataDir, const std::string& cacheDir,
                                                 const std::string& probe) {
  engine::Simulation::Config c;
  c.useBackend = false;
  c.dataDir = dataDir;
  c.cacheDir = cacheDir;
  c.settings = {{"server.probe", probe}, {"net.connectTimeoutSeconds", "2"}};
  return c;
}
inline std::unique_ptr<engine::Simulation> NetLevelSim(const std::string& dataDir,
                                                       const std::string& cacheDir,
                                                       const std::string& probe) {
  return std::make_unique<engine::Simulation>(NetLevelConfig(dataDir, cacheDir, probe));
}

// The configuration object as the home screen leaves it, holding this list.
inline game::LoadAppConfig* MakeConfig(const std::string& list) {
  engine::SceneObject* item = engine::SceneObject::Create("AppConfigDataItem");
  auto* config = item->Add<game::LoadAppConfig>();
  config->levelsInitData = list;
  engine::SceneObject::KeepAcrossScenes(item);
  return config;
}

// The built list with its level addresses pointing at base ("http://host:port/")
// and, when given, one entry replaced.
inline std::string ListFor(const std::string& base, const std::string& group = {},
                           const std::string& level = {}, const game::OrderedJson& entry = nullptr) {
  auto j = game::OrderedJson::parse(NetLevelAssets::BuiltList());
  const std::string host = base.substr(base.find("://") + 3);
  j["web_app"] = host + "levels/";
  if (!level.empty()) j[group][level] = entry;
  return j.dump();
}

}  // namespace leveltest
