/*
 * Puts a question to a grown-up in a text prompt and runs the caller's action only when the typed
 * text matches the expected number. Show returns once the dialog is requested; the comparison
 * happens later in the dialog's callback.
 */
#include "game/parents/parent_gate.h"

#include <memory>
#include <string>

#include "engine/backend/dialogs.h"
#include "engine/core/log.h"
#include "game/services/game_utility.h"

namespace game {

std::mt19937& ParentGate::Random() { return GameUtility::ParentQuestionRandom(); }

void ParentGate::Seed(uint32_t seed) { Random().seed(seed); }

void ParentGate::Show(bool withVoice, std::function<void()> onRight) {
  // Each dialog keeps the answer of its own question.
  auto answer = std::make_shared<int>(0);
  // Writes the expected number through the reference into the shared int, which the callback keeps
  // alive after Show has returned.
  const std::string question = GameUtility::GetParentQuestion(*answer);
  const std::string message =
      GameUtility::LocalizedString("ForParents") + GameUtility::LocalizedString("ForParentsQT") + question;
  const std::vector<std::string> buttons = {GameUtility::LocalizedString("Cancel"),
                                            GameUtility::LocalizedString("Submit")};
  if (withVoice) GameUtility::SpeakNeedToHelpForParent();
  engine::Status shown = engine::Dialogs::ShowPrompt(
      "", message, buttons, true,
      [answer, onRight = std::move(onRight)](const std::string&, const std::string& typed) {
        // Compared as text: " 300" or "0300" is not the product.
        if (typed != std::to_string(*answer)) return;
        // An empty action is allowed; calling an empty std::function would throw.
        if (onRight) onRight();
      });
  if (!shown.ok()) engine::Log::Error("ParentGate: no dialog: " + shown.error());
}

}  // namespace game
