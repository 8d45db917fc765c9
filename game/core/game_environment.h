#pragma once

#include <string>

#include "engine/scene/scene_switcher.h"

namespace game {

// Owns the scene-switch manager for the whole run.
class GameEnvironment {
 public:
  static GameEnvironment& Instance();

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
