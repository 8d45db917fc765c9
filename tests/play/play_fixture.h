#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/simulation.h"
#include "engine/audio/sound_log.h"
#include "engine/core/resources.h"
#include "engine/render/atlas_sprite.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_loader.h"
#include "game/core/register_game.h"

namespace playtest {

// The built assets, seen through a temporary root so a test may add scenes of
// its own (a copy of a real scene under another name, say).
class AssetRoot {
 public:
  AssetRoot() {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "twinspot-play-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    const fs::path built = TS_TEST_ASSET_DIR;
    for (const auto& entry : fs::directory_iterator(built)) {
      if (entry.path().filename() == "scenes") continue;
      fs::create_directory_symlink(entry.path(), root_ / entry.path().filename());
    }
    fs::create_directories(root_ / "scenes");
    for (const auto& entry : fs::directory_iterator(built / "scenes"))
      fs::create_symlink(entry.path(), root_ / "scenes" / entry.path().filename());
    previous_ = engine::Resources::Root();
    engine::Resources::SetRoot(root_.string());
    engine::SceneLoader::ClearCache();
  }
  ~AssetRoot() {
    engine::Resources::SetRoot(previous_);
    engine::SceneLoader::ClearCache();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  // A real scene under another name.
  void CopyScene(const std::string& from, const std::string& to) const {
    std::filesystem::copy_file(std::filesystem::path(TS_TEST_ASSET_DIR) / "scenes" / (from + ".json"),
                               root_ / "scenes" / (to + ".json"));
  }

 private:
  std::filesystem::path root_;
  std::string previous_;
};

inline engine::Simulation::Config HeadlessConfig(bool backend = false) {
  engine::Simulation::Config c;
  c.useBackend = backend;
  return c;
}

// A level scene running in the harness.
struct Level {
  explicit Level(bool backend = false) : sim(HeadlessConfig(backend)) { game::RegisterGameTypes(); }

  engine::GameObject* Obj(const std::string& name) const {
    engine::GameObject* o = sim.Find(name);
    EXPECT_NE(o, nullptr) << name;
    return o;
  }
  float Alpha(const std::string& name) const {
    auto* o = Obj(name);
    auto* s = o ? o->GetComponent<engine::AtlasSprite>() : nullptr;
    return s ? s->color.a : -1;
  }
  int Order(const std::string& name) const {
    auto* o = Obj(name);
    auto* s = o ? o->GetComponent<engine::AtlasSprite>() : nullptr;
    return s ? s->sortingOrder : -1;
  }
  // Entries of the sound log for this path.
  static std::vector<engine::SoundLogEntry> Sounds(const std::string& path) {
    std::vector<engine::SoundLogEntry> out;
    for (const auto& e : engine::SoundLog::Entries())
      if (e.path == path) out.push_back(e);
    return out;
  }
  static std::vector<engine::SoundLogEntry> SoundsStarting(const std::string& prefix) {
    std::vector<engine::SoundLogEntry> out;
    for (const auto& e : engine::SoundLog::Entries())
      if (e.path.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
  }

  mutable engine::Simulation sim;
};

}  // namespace playtest
