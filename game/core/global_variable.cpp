#include "game/core/global_variable.h"

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "game/core/game_manager.h"
#include "game/core/platform_bridge.h"

namespace game {

// The names read as "level", a group digit from 1 to 4, then 01 to 04, in ascending order.
const std::array<std::string, 16> GlobalVariable::levelNames = {
    "level101", "level102", "level103", "level104", "level201", "level202", "level203", "level204",
    "level301", "level302", "level303", "level304", "level401", "level402", "level403", "level404"};

std::string GlobalVariable::LevelKey(GameLevel group, int levelNumber) {
  return std::string(engine::EnumName(group)) + "_" + std::to_string(levelNumber);
}

std::string GlobalVariable::GroupName(GameLevel group) {
  switch (group) {
    case GameLevel::Lv1:
      return "Lv1";
    case GameLevel::Lv2:
      return "Lv2";
    case GameLevel::Lv3:
      return "Lv3";
  }
  return "Lv1";
}

int& GlobalVariable::GroupCount(GameLevel group) {
  switch (group) {
    case GameLevel::Lv1:
      return Lv1_Count;
    case GameLevel::Lv2:
      return Lv2_Count;
    case GameLevel::Lv3:
      return Lv3_Count;
  }
  return Lv1_Count;
}

void GlobalVariable::CheckUserOSLanguage() { osLanguage = OSLanguage::SimplifiedChinese; }

void GlobalVariable::GetUserSavedLanguage() {
  const std::string s = GameManager::Instance().GetUserSaveOsLanguage();
  osLanguage = s == "SimplifiedChinese" ? OSLanguage::SimplifiedChinese : OSLanguage::TraditionalChinese;
}

std::string GlobalVariable::GetOSLanguageSuffix() {
  return osLanguage == OSLanguage::SimplifiedChinese ? "-sc" : "-tc";
}

std::string GlobalVariable::GetDeviceOSLanguage() {
  const std::string t = QuillmereAndroidUntil::CheckUserOSLanguage();
  engine::Log::Debug("ANDROID return osl:" + t);
  // Only the exact locale text zh_TW gives "tc"; the "en" used when no locale is known gives "sc".
  if (t == "zh_TW") return "tc";
  return "sc";
}

std::string GlobalVariable::GetWebAddr() {
  std::string addr = engine::Settings::Get().GetString("server.config");
  if (addr.empty())
    addr = engine::Settings::Get().GetString("server.configDefault", "http://127.0.0.1:8089/");
  if (addr.empty() || addr.back() != '/') addr += "/";
  return addr;
}

// The parents' area links come from the settings, so a build can point them elsewhere.
std::string GlobalVariable::GetParentsZoneWebLink() {
  const std::string link = engine::Settings::Get().GetString("parents.webLink");
  if (!link.empty()) return link;
  std::string server = engine::Settings::Get().GetString("server.parentsZone");
  // An empty server stays empty here, where GetWebAddr would return "/".
  if (!server.empty() && server.back() != '/') server += "/";
  return server;
}

bool GlobalVariable::GetOpenWeChatFlag() {
  return engine::Settings::Get().GetString("parents.openWeChat") == "1";
}

}  // namespace game

namespace engine {

using game::GlobalVariable;

std::span<const std::pair<std::string_view, GlobalVariable::GameLevel>>
EnumTraits<GlobalVariable::GameLevel>::Values() {
  static constexpr std::pair<std::string_view, GlobalVariable::GameLevel> v[] = {
      {"Lv1", GlobalVariable::GameLevel::Lv1},
      {"Lv2", GlobalVariable::GameLevel::Lv2},
      {"Lv3", GlobalVariable::GameLevel::Lv3}};
  return v;
}

std::span<const std::pair<std::string_view, GlobalVariable::ReadLanguageMode>>
EnumTraits<GlobalVariable::ReadLanguageMode>::Values() {
  static constexpr std::pair<std::string_view, GlobalVariable::ReadLanguageMode> v[] = {
      {"en", GlobalVariable::ReadLanguageMode::en},
      {"cn", GlobalVariable::ReadLanguageMode::cn},
      {"ca", GlobalVariable::ReadLanguageMode::ca}};
  return v;
}

std::span<const std::pair<std::string_view, GlobalVariable::OSLanguage>>
EnumTraits<GlobalVariable::OSLanguage>::Values() {
  static constexpr std::pair<std::string_view, GlobalVariable::OSLanguage> v[] = {
      {"SimplifiedChinese", GlobalVariable::OSLanguage::SimplifiedChinese},
      {"TraditionalChinese", GlobalVariable::OSLanguage::TraditionalChinese},
      {"English", GlobalVariable::OSLanguage::English}};
  return v;
}

}  // namespace engine
