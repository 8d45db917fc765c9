#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/scene/type_registry.h"

namespace game {

// Process-wide game state with fixed start values; nothing here is persistent.
class GlobalVariable {
 public:
  enum class GameLevel { Lv1 = 0, Lv2 = 1, Lv3 = 2 };
  enum class ReadLanguageMode { en = 0, cn = 1, ca = 2 };
  enum class OSLanguage { SimplifiedChinese = 0, TraditionalChinese = 1, English = 2 };

  static inline int canSound = 1;
  static inline int canMusic = 1;
  static inline int canSpeaker = 1;
  static inline bool mapOfButtonHasClick = false;
  static inline int levelMap_current_page = 1;
  static inline int levelMap_page_count = 1;
  static inline int levelMap_page_size = 16;  // the map's page_size
  static inline GameLevel gameLevel = GameLevel::Lv1;
  static inline int current_levelId = 1;
  static inline std::string current_levelName;
  static inline int Lv1_Count = 0;
  static inline int Lv2_Count = 0;
  static inline int Lv3_Count = 0;
  static inline ReadLanguageMode readLanguageMode = ReadLanguageMode::cn;
  static inline OSLanguage osLanguage = OSLanguage::English;
  static inline std::string AppleAppId;
  static inline std::string shareFlag;
  static const std::array<std::string, 16> levelNames;

  static bool CanSoundAction() { return canSound == 1; }

  // Text script and device language.
  static void CheckUserOSLanguage();
  static void GetUserSavedLanguage();
  static std::string GetOSLanguageSuffix();
  static std::string GetDeviceOSLanguage();

  // The configuration server's base address, ending in "/".
  static std::string GetWebAddr();

  // The parents' area link, or the parents-zone server when no link is set.
  static std::string GetParentsZoneWebLink();
  static bool GetOpenWeChatFlag();

  // "Lv1", "Lv2" or "Lv3"; "Lv1" for a value outside the three.
  static std::string GroupName(GameLevel group);
  // "Lv1_3": the group's name, "_", the level number.
  static std::string LevelKey(GameLevel group, int levelNumber);
  static int& GroupCount(GameLevel group);
};

}  // namespace game

namespace engine {

template <>
struct EnumTraits<game::GlobalVariable::GameLevel> {
  static std::span<const std::pair<std::string_view, game::GlobalVariable::GameLevel>> Values();
};
template <>
struct EnumTraits<game::GlobalVariable::ReadLanguageMode> {
  static std::span<const std::pair<std::string_view, game::GlobalVariable::ReadLanguageMode>> Values();
};
template <>
struct EnumTraits<game::GlobalVariable::OSLanguage> {
  static std::span<const std::pair<std::string_view, game::GlobalVariable::OSLanguage>> Values();
};

}  // namespace engine
