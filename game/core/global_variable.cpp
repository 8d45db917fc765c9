#include "game/core/global_variable.h"

#include "engine/core/settings.h"

namespace game {

const std::array<std::string, 16> GlobalVariable::levelNames = {
    "level101", "level102", "level103", "level104", "level201", "level202", "level203", "level204",
    "level301", "level302", "level303", "level304", "level401", "level402", "level403", "level404"};

std::string GlobalVariable::LevelKey(GameLevel group, int levelNumber) {
  return std::string(engine::EnumName(group)) + "_" + std::to_string(levelNumber);
}

int& GlobalVariable::GroupCount(GameLevel group) {
  switch (group) {
    case GameLevel::Lv1: return Lv1_Count;
    case GameLevel::Lv2: return Lv2_Count;
    case GameLevel::Lv3: return Lv3_Count;
  }
  return Lv1_Count;
}

std::string GlobalVariable::GetWebAddr() {
  std::string addr = engine::Settings::Get().GetString("server.config");
  if (addr.empty()) addr = engine::Settings::Get().GetString("server.configDefault", "http://127.0.0.1:8089/");
  if (addr.empty() || addr.back() != '/') addr += "/";
  return addr;
}

}  // namespace game

namespace engine {

using game::GlobalVariable;
using game::GlobalVariable_Android;

std::span<const std::pair<std::string_view, GlobalVariable::GameLevel>> EnumTraits<GlobalVariable::GameLevel>::Values() {
  static constexpr std::pair<std::string_view, GlobalVariable::GameLevel> v[] = {
      {"Lv1", GlobalVariable::GameLevel::Lv1}, {"Lv2", GlobalVariable::GameLevel::Lv2}, {"Lv3", GlobalVariable::GameLevel::Lv3}};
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

std::span<const std::pair<std::string_view, GlobalVariable::OSLanguage>> EnumTraits<GlobalVariable::OSLanguage>::Values() {
  static constexpr std::pair<std::string_view, GlobalVariable::OSLanguage> v[] = {
      {"SimplifiedChinese", GlobalVariable::OSLanguage::SimplifiedChinese},
      {"TraditionalChinese", GlobalVariable::OSLanguage::TraditionalChinese},
      {"English", GlobalVariable::OSLanguage::English}};
  return v;
}

std::span<const std::pair<std::string_view, GlobalVariable_Android::AppChannel>>
EnumTraits<GlobalVariable_Android::AppChannel>::Values() {
  using C = GlobalVariable_Android::AppChannel;
  static constexpr std::pair<std::string_view, C> v[] = {
      {"AppStore", C::AppStore}, {"Mall360", C::Mall360}, {"XiaoMi", C::XiaoMi},   {"Baidu", C::Baidu},
      {"QQ", C::QQ},             {"GooglePlay", C::GooglePlay}, {"Amazon", C::Amazon}, {"lenovo", C::lenovo},
      {"uc", C::uc},             {"flyme", C::flyme},   {"mm", C::mm},           {"xiaomistore", C::xiaomistore},
      {"play", C::play},         {"play_huawei", C::play_huawei}, {"Huawei", C::Huawei}};
  return v;
}

}  // namespace engine
