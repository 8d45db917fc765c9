#include "game/parents/parent_gate.h"

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/platform/dialogs.h"
#include "game/services/game_utility.h"

namespace game {

std::mt19937& ParentGate::Random() {
  static std::mt19937 random{std::random_device{}()};
  return random;
}

void ParentGate::Seed(uint32_t seed) { Random().seed(seed); }

std::string GameUtility::GetParentQuestion(int& answer) {
  answer = 0;
  const int n = std::uniform_int_distribution<int>(1, 8)(ParentGate::Random());
  answer = 100 * n;
  return "100 X " + std::to_string(n) + " =";
}

void GameUtility::SpeakNeedToHelpForParent() {
  constexpr const char* kVoice = "Sounds/NeedToHelp";
  if (!engine::Resources::FindFile(kVoice, engine::AssetKind::Sound)) {
    engine::Log::Debug("SpeakNeedToHelpForParent: no clip " + std::string(kVoice));
    return;
  }
  if (ac.valid() && ac.isPlaying()) return;
  ac = engine::SoundManager::Get().PlaySound(kVoice);
}

void ParentGate::Show(bool withVoice, std::function<void()> onRight) {
  // Each dialog keeps the answer of its own question.
  auto answer = std::make_shared<int>(0);
  const std::string question = GameUtility::GetParentQuestion(*answer);
  const std::string message =
      GameUtility::LocalizedString("ForParents") + GameUtility::LocalizedString("ForParentsQT") + question;
  const std::vector<std::string> buttons = {GameUtility::LocalizedString("Cancel"),
                                            GameUtility::LocalizedString("Submit")};
  if (withVoice) GameUtility::SpeakNeedToHelpForParent();
  auto error = engine::Dialogs::ShowPrompt(
      "", message, buttons, true,
      [answer, onRight = std::move(onRight)](const std::string&, const std::string& typed) {
        // Compared as text: " 300" or "0300" is not the product.
        if (typed != std::to_string(*answer)) return;
        if (onRight) onRight();
      });
  if (error) engine::Log::Error("ParentGate: no dialog: " + *error);
}

}  // namespace game
