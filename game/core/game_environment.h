#pragma once

#include <memory>
#include <string>

#include "engine/scene/scene_switcher.h"

namespace game {

// Owns the scene-switch manager for the whole run.
class GameEnvironment {
 public:
  static GameEnvironment& Instance();
  // Drops the instance; the next Instance() makes a fresh one from "Config".
  static void Reset();

  engine::SceneSwitcher& sceneSwitcher() { return *switcher_; }
  const std::string& configName() const { return configName_; }
  // The level-progress record of the switcher, named after its configuration.
  const std::string& levelProgressName() const { return levelProgressName_; }

 private:
  GameEnvironment();
  engine::SceneSwitcher* switcher_;
  std::string configName_;
  std::string levelProgressName_;
};

}  // namespace game
