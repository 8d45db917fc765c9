#include "game/services/game_utility.h"

#include "game/core/game_environment.h"

namespace game {
namespace {

constexpr const char* kFadeTransition = "Transitions/FadeTransition";

}  // namespace

void GameUtility::GoToSceneName(const std::string& sceneName) {
  engine::SceneSwitcher& s = GameEnvironment::Instance().sceneSwitcher();
  s.SetTransitionTemplate(kFadeTransition);
  s.SwitchTo(sceneName);
}

void GameUtility::GoToSceneName_NotAddSuffix(const std::string& sceneName) { GoToSceneName(sceneName); }

void GameUtility::GoToSceneName_NotAddSuffix(const std::string& sceneName, bool needFadeIn) {
  if (needFadeIn) {
    GoToSceneName(sceneName);
  } else {
    GameEnvironment::Instance().sceneSwitcher().LoadDirect(sceneName);
  }
}

}  // namespace game
