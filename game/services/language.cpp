/*
 * Chooses between Simplified and Traditional Chinese in two ways: osLanguage holds the saved
 * choice and sets the resource suffix, while the device language is asked from the platform and
 * selects the part of a localised text. Neither value updates the other.
 */
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/core/game_manager.h"
#include "game/core/global_variable.h"
#include "game/services/game_utility.h"
#include "game/services/platform_bridge.h"

namespace game {

// Sets a fixed starting value without asking the device; GetUserSavedLanguage replaces it when
// called afterwards.
void GlobalVariable::CheckUserOSLanguage() { osLanguage = OSLanguage::SimplifiedChinese; }

void GlobalVariable::GetUserSavedLanguage() {
  const std::string s = GameManager::Instance().GetUserSaveOsLanguage();
  // Only an exact match selects Simplified; any other stored text gives Traditional.
  osLanguage = s == "SimplifiedChinese" ? OSLanguage::SimplifiedChinese : OSLanguage::TraditionalChinese;
}

std::string GlobalVariable::GetOSLanguageSuffix() {
  return osLanguage == OSLanguage::SimplifiedChinese ? "-sc" : "-tc";
}

std::string GlobalVariable::GetDeviceOSLanguage() {
  const std::string t = QuillmereAndroidUntil::CheckUserOSLanguage();
  engine::Log::Debug("ANDROID return osl:" + t);
  // Only the exact code zh_TW counts as tc; zh_HK, for example, gives sc.
  if (t == "zh_TW") return "tc";
  return "sc";
}

std::string GameUtility::LocalizedString(const std::string& skey) {
  auto text = engine::Resources::LoadText("languageText");
  if (!text) {
    engine::Log::Error("resource languageText missing");
    return {};
  }
  const auto j = nlohmann::ordered_json::parse(*text, nullptr, false);
  if (!j.is_object()) {
    engine::Log::Error("resource languageText is not a JSON object");
    return {};
  }
  auto it = j.find(skey);
  if (it == j.end() || !it->is_string()) return {};
  std::vector<std::string> parts;
  const std::string value = it->get<std::string>();
  size_t start = 0;
  // The last part has no closing bar, so it is added before the loop ends.
  for (;;) {
    const size_t bar = value.find('|', start);
    parts.push_back(value.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  const size_t index = GlobalVariable::GetDeviceOSLanguage() == "tc" ? 2 : 1;
  // The bounds check covers texts with too few parts: a|b has nothing at index 2, so tc gets an
  // empty string.
  return index < parts.size() ? parts[index] : std::string();
}

}  // namespace game
