#include "game/core/game_environment.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace game {

namespace {
std::unique_ptr<GameEnvironment>& Slot() {
  static std::unique_ptr<GameEnvironment> instance;
  return instance;
}
}  // namespace

GameEnvironment& GameEnvironment::Instance() {
  auto& slot = Slot();
  if (!slot) slot.reset(new GameEnvironment());
  return *slot;
}

void GameEnvironment::Reset() { Slot().reset(); }

GameEnvironment::GameEnvironment() : switcher_(&engine::SceneSwitcher::Get()), configName_("Config") {
  // The switch configuration is a built-in resource; without it the fade
  // transition of GoToSceneName still works from its fixed path.
  auto text = engine::Resources::ReadText("Config");
  auto j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (j.is_object()) {
    if (j.contains("name") && j["name"].is_string()) configName_ = j["name"].get<std::string>();
    if (j.contains("transition") && j["transition"].is_string())
      switcher_->SetTransitionTemplate(j["transition"].get<std::string>());
  } else {
    engine::Log::Error("scene-switch configuration \"Config\" missing or not a JSON object");
  }
  levelProgressName_ = configName_;
}

}  // namespace game
